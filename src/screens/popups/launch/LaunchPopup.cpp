/*
 * Builds a card on the canvas and the popup its button opens. Refresh and HideCard only switch the
 * card, while Open asks the launch control again, writes a new preview into the labels and then
 * shows the shell's screen. Confirming asks the screen to close and runs the callback; the launch
 * itself is not carried out here.
 */
#include "screens/popups/launch/LaunchPopup.h"

#include <string>
#include <utility>

#include "control/launch/ILaunchControl.h"
#include "engine/i18n/TextFormat.h"
#include "engine/scene/Button.h"
#include "engine/scene/NodeBuild.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "screens/NavigationSystem.h"
#include "screens/art/HudArt.h"
#include "screens/hud/HudLayout.h"
#include "screens/popups/launch/LaunchLook.h"

namespace rf {

namespace {

using LaunchLook::kAmount;
using LaunchLook::kInk;
using LaunchLook::Pill;
constexpr Color kCard{255, 248, 225, 240};

}  // namespace

// Initialisation follows the header's member order: `_shell` has to stand before the labels and
// `_confirm`, since they are made as children of its panel.
LaunchPopup::LaunchPopup(Node& canvas, Scheduler& scheduler, ILaunchControl& launch, NavigationSystem& navigation,
                         IEffectPlayer& effects, std::function<void()> onConfirm)
    : _launch(launch),
      _navigation(navigation),
      _effects(effects),
      _onConfirm(std::move(onConfirm)),
      _card(MakeChild(canvas, "LaunchCard", {0, 0}, {HudLayout::kCardWidth, HudLayout::kCardHeight})),
      _shell(canvas, "LaunchPopup", scheduler),
      _investors(MakeLabel(_shell.Panel(), "Investors", {0, 170.0f}, {860.0f, 120.0f}, 100.0f, kAmount)),
      _factor(MakeLabel(_shell.Panel(), "Factor", {0, 70.0f}, {860.0f, 70.0f}, 50.0f, kInk)),
      _kept(MakeLabel(_shell.Panel(), "Kept", {0, -30.0f}, {860.0f, 70.0f}, 42.0f, kInk)),
      _restart(MakeLabel(_shell.Panel(), "Restarts", {0, -150.0f}, {860.0f, 150.0f}, 40.0f, kInk)),
      _confirm(Pill(_shell.Panel(), "Action", {0, -330.0f}, {520.0f, 150.0f}, 64.0f, Msg("Launch!"))) {
    _card.AddComponent<Sprite>(std::string(HudArt::kPillButton)).SetColor(kCard);
    // At least a phone's smallest legible size, left of the control.
    MakeLabel(_card, "Name", {-125.0f, 40.0f}, {470.0f, 70.0f}, 36.0f, kInk).SetText(Msg("Rocket ready for launch!"));
    MakeLabel(_card, "Hint", {-125.0f, -30.0f}, {470.0f, 60.0f}, 36.0f, kAmount)
        .SetText(Msg("Launch it for investors"));
    _open = &Pill(_card, "Launch", {250.0f, 0.0f}, {220.0f, 120.0f}, 48.0f, MsgC("action", "Launch"));
    _open->AddListener([this] { Open(); });
    // Hidden until a Refresh has asked the launch control, so the card never offers a launch
    // before that.
    _card.SetActive(false);

    _shell.SetTitle(Msg("Launch the rocket?"));
    Node& body = _shell.Body().GetNode();
    body.SetLocalPosition(0.0f, 290.0f);
    body.SetSize({860.0f, 70.0f});
    _shell.SetBody(Msg("Investors join for this run's cash:"));
    _confirm.AddListener([this] {
        _effects.PlaySound(Audio::buttop_tap);
        _shell.Screen().RequestClose();
        // Runs after the close request; with an empty callback the button just closes the popup.
        if (_onConfirm) _onConfirm();
    });
}

std::string LaunchPopup::FactorText(const LargeNumber& factor) {
    return "x" + Utils::LNToString(factor, 2);
}

void LaunchPopup::Refresh() {
    _card.SetActive(_launch.CanLaunch());
}

void LaunchPopup::HideCard() {
    _card.SetActive(false);
}

void LaunchPopup::SetCanvasSize(Vec2 size) {
    // The quest card's place and size.
    const float scale = HudLayout::CardScale(size);
    const float bottom = HudLayout::CardBottom(size);
    // Positions count from the middle of the canvas and name the card's centre. On a canvas 1000
    // wide the left edge is at -500, so the centre lies at -500 plus the margin plus half the
    // scaled card width.
    _card.SetLocalScale(scale);
    _card.SetLocalPosition(-size.x * 0.5f + HudLayout::kCardMarginX + HudLayout::kCardWidth * scale * 0.5f,
                           bottom + HudLayout::kCardHeight * scale * 0.5f);
    _shell.SetCanvasSize(size);
}

void LaunchPopup::Open() {
    // The card keeps its state between Refresh calls, so it may still be showing when the rocket
    // can no longer go. Asking here keeps the sound, `onOpen` and the popup from following such a
    // tap.
    if (!_launch.CanLaunch()) return;
    _effects.PlaySound(Audio::buttop_tap);
    if (onOpen) onOpen();
    // Taken anew at each opening; the labels then keep these figures while the popup is up.
    const LaunchPreview p = _launch.Preview();
    // TRANSLATORS: the investors a launch brings ("+12 investors").
    _investors.SetText(Format(Tr("+%s investors"), Utils::LNToString(p.earned, -1)));
    // TRANSLATORS: the income factor now and after the launch ("Income x1.2  ->  x1.5").
    _factor.SetText(Format(Tr("Income %s  ->  %s"), FactorText(p.factor), FactorText(p.factorAfter)));
    _kept.SetText(Format(Tr("You keep: your investors, run %d next"), p.nextRun));
    // "a, b, c,\nd, e and f": the simulation's list, three to a line.
    std::string list;
    // Each pass writes the separator before its item. Five items give "a, b, c,\nd and e": the
    // break comes at i = 3, and " and " at i = 4. The last item is tested first, so four items
    // stay on one line as "a, b, c and d". A single item gets no separator.
    for (std::size_t i = 0; i < p.resets.size(); ++i) {
        if (i + 1 == p.resets.size() && i > 0) {
            // TRANSLATORS: between the last two items of a list ("lines, cash and managers").
            list += TrC("list", " and ");
        } else if (i > 0) {
            list += i % 3 == 0 ? TrC("list", ",\n") : TrC("list", ", ");
        }
        // The copy gives TrC a terminated string, and the temporary lives until the append is
        // done.
        list += TrC("launch reset", std::string(p.resets[i]).c_str());
    }
    // TRANSLATORS: %s is the list of what a launch starts again.
    _restart.SetText(Format(Tr("Starting again: %s"), list));
    // Shown last, once the labels hold this preview and not the one of an earlier opening.
    _navigation.Show(_shell.Screen());
}

}  // namespace rf
