/*
 * Polls the launch preview for one line of text, rebuilds it only when the run, the investors or
 * the language changed, and places it under the card when the canvas size is set.
 */
#include "screens/hud/RunLine.h"

#include <string>

#include "control/launch/ILaunchControl.h"
#include "engine/i18n/TextFormat.h"
#include "engine/scene/NodeBuild.h"
#include "numbers/Utils.h"
#include "screens/hud/HudLayout.h"
#include "screens/popups/launch/LaunchPopup.h"

namespace rf {

RunLine::RunLine(Node& canvas, const ILaunchControl& launch)
    : _launch(launch), _text(MakeLabel(canvas, "RunLine", {0, 0}, {1000.0f, 56.0f}, 40.0f, {93, 52, 24, 255})) {
    _text.GetNode().SetActive(false);
}

void RunLine::Refresh() {
    const LaunchPreview p = _launch.Preview();
    const bool show = p.run > 1 || p.investors > LargeNumber{};
    _text.GetNode().SetActive(show);
    // The start pair, run 0 and investors -1, cannot pass the test for `show`, so the first
    // visible refresh writes the text.
    if (show && (p.run != _shownRun || !(p.investors == _shownInvestors) || _language.Changed())) {
        _shownRun = p.run;
        _shownInvestors = p.investors;
        // TRANSLATORS: the run, the investors and their income factor ("Run 2  -  35 investors, income x1.35").
        _text.SetText(Format(Tr("Run %d  -  %s investors, income %s"), p.run, Utils::LNToString(p.investors, -1),
                             LaunchPopup::FactorText(p.factor)));
    }
}

void RunLine::SetCanvasSize(Vec2 size) {
    // On a canvas 2000 high with both scales at 1: 1000 - 300 - 180 - 50 = 470.
    _text.GetNode().SetLocalPosition(0.0f, HudLayout::CardBottom(size) - 50.0f);
}

}  // namespace rf
