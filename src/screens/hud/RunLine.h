#pragma once

#include <cstdint>

#include "engine/i18n/Translate.h"
#include "engine/render/IRenderer.h"
#include "numbers/LargeNumber.h"

namespace rf {

class ILaunchControl;
class Node;
class Text;

// The HUD's line under the card that tells the run, the investors and the
// income factor they give, once there is a second run or any investor. The
// text is written again only when the run or the investors change.
class RunLine {
public:
    // The label goes on `canvas`; `launch` outlives the line.
    RunLine(Node& canvas, const ILaunchControl& launch);
    RunLine(const RunLine&) = delete;
    RunLine& operator=(const RunLine&) = delete;

    void Refresh();
    void SetCanvasSize(Vec2 size);

    const Text& Label() const { return _text; }

private:
    I18n::LanguageWatch _language;
    const ILaunchControl& _launch;
    Text& _text;
    int32_t _shownRun = 0;
    LargeNumber _shownInvestors{-1.0};
};

}  // namespace rf
