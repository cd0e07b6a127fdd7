#pragma once

#include <functional>
#include <memory>
#include <string>

#include "control/launch/RocketLaunch.h"
#include "engine/i18n/Translate.h"
#include "engine/render/IRenderer.h"
#include "screens/adapters/ScenePopupShell.h"

namespace rf {

class Button;
class IEffectPlayer;
class IScreenTransitionAnimation;
class NavigationSystem;
class Node;
class Scheduler;
class Text;

// The card the next run opens with: what the launched run came to (its time
// on the game's clock, the cash it earned, the investors it brought and the
// income factor they give, the quickest run so far). The figures are the
// simulation's (RunSummary); the card only writes them. Its button closes
// it onto the new run, which is already built behind it.
class RunSummaryCard {
public:
    // The nodes go on `canvas`; everything given outlives the card.
    RunSummaryCard(Node& canvas, Scheduler& scheduler, NavigationSystem& navigation, IEffectPlayer& effects);
    RunSummaryCard(const RunSummaryCard&) = delete;
    RunSummaryCard& operator=(const RunSummaryCard&) = delete;
    ~RunSummaryCard();

    // Fills the card and opens it; under reduced motion it stands still at
    // once (no show transition).
    void Show(const RunSummary& run);
    void SetCanvasSize(Vec2 size);

    // The rows' names and values, one row a line, as the card writes them.
    static void Describe(const RunSummary& run, std::string& names, std::string& values);

    ScenePopupShell& Shell() { return _shell; }
    Button& ContinueButton() const { return _continue; }
    // A second button beside the continue button (the boardroom's): off
    // until set; a tap calls `onTap`, whose screen opens over the card.
    void SetSecondButton(const Msg& caption, std::function<void()> onTap);
    Button& SecondButton() const { return _second; }

private:
    // One button in the middle, or two side by side.
    void PlaceButtons();

    NavigationSystem& _navigation;
    IEffectPlayer& _effects;
    ScenePopupShell _shell;
    Text& _names;
    Text& _values;
    Text& _record;
    Button& _continue;
    Text* _caption = nullptr;
    Button& _second;
    std::function<void()> _onSecond;
    // The shell's own show transition, kept aside while motion is reduced.
    std::unique_ptr<IScreenTransitionAnimation> _showTransition;
};

}  // namespace rf
