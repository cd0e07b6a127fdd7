/*
 * Writes the figures of a finished run into a popup and opens it through the navigation system.
 * Describe turns the run into two strings that stand side by side as columns, and Show fills the
 * labels, places the buttons and settles the transition before the screen is shown. Whether there
 * is a second button depends only on `_onSecond`, which SetSecondButton sets and PlaceButtons
 * reads.
 */
#include "screens/popups/launch/RunSummaryCard.h"

#include <string>
#include <utility>

#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Motion.h"
#include "engine/scene/NodeBuild.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "screens/IScreenTransitionAnimation.h"
#include "screens/NavigationSystem.h"
#include "screens/popups/launch/LaunchLook.h"
#include "screens/popups/launch/LaunchPopup.h"

namespace rf {

namespace {

using LaunchLook::kAmount;
using LaunchLook::kGreen;
using LaunchLook::kInk;

// Each call adds one line to both strings, which is what keeps a name level with its value. A line
// break inside either text would shift the rows below it in that column only.
void Row(std::string& names, std::string& values, const char* name, const std::string& value) {
    names += name;
    names += '\n';
    values += value;
    values += '\n';
}

// The seconds must fit an int; with 32 bits that is about 68 years.
std::string Duration(int64_t seconds) {
    return Utils::GenerateLongTimeTextDays(static_cast<int>(seconds));
}

}  // namespace

RunSummaryCard::RunSummaryCard(Node& canvas, Scheduler& scheduler, NavigationSystem& navigation, IEffectPlayer& effects)
    : _navigation(navigation),
      _effects(effects),
      _shell(canvas, "RunSummaryPopup", scheduler),
      _names(MakeLabel(_shell.Panel(), "Names", {-200.0f, 0.0f}, {440.0f, 480.0f}, 50.0f, kInk, TextAlign::Left)),
      _values(MakeLabel(_shell.Panel(), "Values", {215.0f, 0.0f}, {390.0f, 480.0f}, 50.0f, kAmount, TextAlign::Right)),
      _record(MakeLabel(_shell.Panel(), "Record", {0, -250.0f}, {860.0f, 70.0f}, 44.0f, kGreen)),
      _continue(LaunchLook::Pill(_shell.Panel(), "Continue", {0, -380.0f}, {460.0f, 140.0f}, 56.0f, "")),
      _second(LaunchLook::Pill(_shell.Panel(), "SecondButton", {230.0f, -380.0f}, {400.0f, 140.0f}, 52.0f, "")) {
    _second.GetNode().SetActive(false);
    // The listener reads `_onSecond` at the tap, so SetSecondButton can replace the action without
    // adding another listener.
    _second.AddListener([this] {
        if (_onSecond) _onSecond();
    });
    // Relies on Pill naming its caption node "Text"; the result of Find is used unchecked.
    _caption = _continue.GetNode().Find("Text")->GetComponent<Text>();
    _continue.AddListener([this] {
        _effects.PlaySound(Audio::buttop_tap);
        _shell.Screen().RequestClose();
    });
    _shell.SetTitle(Msg("Rocket launched!"));
    Node& body = _shell.Body().GetNode();
    body.SetLocalPosition(0.0f, 320.0f);
    body.SetSize({860.0f, 70.0f});
}

// Defined here, where IScreenTransitionAnimation is included: the unique_ptr member needs the
// complete type to delete it, and the header only declares it.
RunSummaryCard::~RunSummaryCard() = default;

void RunSummaryCard::Describe(const RunSummary& run, std::string& names, std::string& values) {
    names.clear();
    values.clear();
    Row(names, values, Tr("Run time"), Duration(run.seconds));
    Row(names, values, Tr("Cash earned"), Utils::LNToString(run.earned, -1));
    Row(names, values, Tr("Investors gained"), "+" + Utils::LNToString(run.investors, -1));
    Row(names, values, Tr("Income now"), LaunchPopup::FactorText(run.factor));
    Row(names, values, Tr("Quickest run"), Duration(run.quickestSeconds));
}

void RunSummaryCard::Show(const RunSummary& run) {
    std::string names;
    std::string values;
    Describe(run, names, values);
    _names.SetText(names);
    _values.SetText(values);
    _shell.SetBody(Format(Tr("Run %d is over: here is what it came to"), run.run));
    // A first run has nothing to beat, so the line appears from run 2 on. Otherwise the empty text
    // wipes what an earlier show left.
    _record.SetText(run.quickest && run.run > 1 ? Tr("Your quickest run yet!") : "");
    PlaceButtons();
    _caption->SetText(Format(Tr("Start run %d"), run.run + 1));
    ScreenPresenter& screen = _shell.Screen();
    // Under reduced motion the transition moves from the screen into `_showTransition`; a later
    // show with motion moves it back. The inner test matters when two reduced shows follow each
    // other: the screen's pointer is already null the second time, and moving it would destroy the
    // transition kept aside.
    if (Motion::Reduced()) {
        if (screen.OnShowTransitionAnimation) _showTransition = std::move(screen.OnShowTransitionAnimation);
    } else if (_showTransition) {
        screen.OnShowTransitionAnimation = std::move(_showTransition);
    }
    _navigation.Show(screen);
}

// An empty `onTap` takes the second button away again and puts the continue button back in the
// middle.
void RunSummaryCard::SetSecondButton(const Msg& caption, std::function<void()> onTap) {
    _second.GetNode().Find("Text")->GetComponent<Text>()->SetText(caption);
    _onSecond = std::move(onTap);
    PlaceButtons();
}

void RunSummaryCard::PlaceButtons() {
    const bool second = static_cast<bool>(_onSecond);
    _second.GetNode().SetActive(second);
    // As a pair, both buttons are 400 wide and centred at -220 and 220, so they cover -420 to -20
    // and 20 to 420 with a gap of 40. Alone, the continue button is 460 wide at the centre.
    _continue.GetNode().SetLocalPosition(second ? -220.0f : 0.0f, -380.0f);
    _continue.GetNode().SetSize({second ? 400.0f : 460.0f, 140.0f});
    _second.GetNode().SetLocalPosition(220.0f, -380.0f);
}

void RunSummaryCard::SetCanvasSize(Vec2 size) {
    _shell.SetCanvasSize(size);
}

}  // namespace rf
