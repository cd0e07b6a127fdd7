#pragma once

#include <functional>
#include <memory>
#include <string>

#include "control/launch/RocketLaunch.h"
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
    // An empty place beside the continue button for a second one (the
    // boardroom's); `onSecondButton` is what it calls.
    Node& SecondButtonSlot() const { return _secondSlot; }
    std::function<void()> onSecondButton;

private:
    NavigationSystem& _navigation;
    IEffectPlayer& _effects;
    ScenePopupShell _shell;
    Text& _names;
    Text& _values;
    Text& _record;
    Button& _continue;
    Text* _caption = nullptr;
    Node& _secondSlot;
    // The shell's own show transition, kept aside while motion is reduced.
    std::unique_ptr<IScreenTransitionAnimation> _showTransition;
};

}  // namespace rf
