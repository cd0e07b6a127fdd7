/*
 * Builds the welcome-back panel and runs one showing of it, from the reported amount to its
 * collection. The shell's show callback passes the data to OnShow, which arms a pending flag,
 * fills the texts and decides on the double offer. The action control and the hide callback both
 * end in Collect, and the flag lets just the first of them through. The callbacks capture this
 * object, so it must live as long as the shell can call them.
 */
#include "screens/popups/welcome/WelcomeBackPopup.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/HudArt.h"

namespace rf {

namespace {

constexpr Color kInk{93, 52, 24, 255};
constexpr Color kAmount{230, 120, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

Button& ActionControl(Node& panel, const char* name, const Msg& caption, Color tint) {
    Node& node = MakeChild(panel, name, {0, -330.0f}, {520.0f, 150.0f});
    node.AddComponent<Sprite>(std::string(HudArt::kPillButton)).SetColor(tint);
    MakeLabel(node, "Text", {0, 4.0f}, {500.0f, 150.0f}, 64.0f, kWhite).SetText(caption);
    return node.AddComponent<Button>();
}

}  // namespace

WelcomeBackPopup::WelcomeBackPopup(ScenePopupShell& shell, IEffectPlayer& effects)
    : _shell(shell),
      _effects(effects),
      earningAmountText(MakeLabel(shell.Panel(), "EarningAmount", {0, -120.0f}, {860.0f, 130.0f}, 110.0f, kAmount)),
      timeSpentText(MakeLabel(shell.Panel(), "TimeSpent", {0, 210.0f}, {860.0f, 90.0f}, 66.0f, kInk)),
      actionButton(ActionControl(shell.Panel(), "Action", Msg("Collect"), {67, 160, 71, 255})),
      _doubleButton(ActionControl(shell.Panel(), "Double", Msg("x2 Video"), {255, 152, 0, 255})) {
    // Neither closes the popup nor collects: the owner calls ShowDoubled once the doubled total is
    // known.
    _doubleButton.AddListener([this] {
        _effects.PlaySound(Audio::buttop_tap);
        if (watchForDouble) watchForDouble();
    });
    ShowDoubleOffer(false);
    shell.SetTitle(Msg("Welcome back!"));
    // From the top the panel reads as one sentence: these words at 290, the time at 210, "and your
    // factory earned" at 130, then the amount at -120.
    Node& body = shell.Body().GetNode();
    body.SetLocalPosition(0.0f, 290.0f);
    body.SetSize({860.0f, 70.0f});
    shell.SetBody(Msg("You were away for"));
    MakeLabel(shell.Panel(), "Earned", {0, 130.0f}, {860.0f, 70.0f}, 50.0f, kInk)
        .SetText(Msg("and your factory earned"));
    // Between the two lines of words, clear of both.
    Node& pile = MakeChild(shell.Panel(), "Coins", {0, 20.0f}, {124.0f, 124.0f});
    pile.AddComponent<Sprite>(std::string(HudArt::kCoinPile));
    // Collects before asking to close, so the hide callback that follows finds nothing pending.
    actionButton.AddListener([this] {
        _effects.PlaySound(Audio::buttop_tap);
        Collect();
        _shell.Screen().RequestClose();
    });
    // Closed by the back key or the backdrop: collected all the same.
    shell.Screen().OnHideCallback = [this] { Collect(); };
    // The pointer form of any_cast gives null for another type, so a showing without
    // WelcomeBackData changes nothing here.
    shell.Screen().OnShowCallback = [this](const std::any& extra) {
        if (const auto* data = std::any_cast<WelcomeBackData>(&extra)) OnShow(*data);
    };
}

void WelcomeBackPopup::ShowDoubleOffer(bool offered) {
    _doubleButton.GetNode().SetActive(offered);
    // Side by side with the offer, alone in the middle without.
    actionButton.GetNode().SetLocalPosition(offered ? 215.0f : 0.0f, -330.0f);
    // Centres at 215 and -215 are 430 apart, so two controls 400 wide leave a gap of 30.
    actionButton.GetNode().SetSize({offered ? 400.0f : 520.0f, 150.0f});
    _doubleButton.GetNode().SetLocalPosition(-215.0f, -330.0f);
    _doubleButton.GetNode().SetSize({400.0f, 150.0f});
}

void WelcomeBackPopup::ShowDoubled(const LargeNumber& total) {
    ConfigureViews(total);
    ShowDoubleOffer(false);
}

void WelcomeBackPopup::Collect() {
    if (!_collectPending) return;
    // Cleared before the callback runs, so closing the popup from inside it cannot collect twice.
    _collectPending = false;
    if (onCollected) onCollected(actionButton.GetNode());
}

void WelcomeBackPopup::OnShow(const WelcomeBackData& data) {
    // Must come before ConfigureViews, which reports the amount only while a collection is
    // pending.
    _collectPending = true;
    ConfigureViews(data.minedOffline);
    ShowDoubleOffer(doubleOffered && doubleOffered());
    timeSpentText.SetText(Utils::GenerateLongTimeTextDays(data.timeSpent));
}

void WelcomeBackPopup::ConfigureViews(const LargeNumber& newCapacity) {
    earningAmountText.SetText(Utils::LNToString(newCapacity, -1));
    if (_collectPending && onAmountShown) onAmountShown(newCapacity);
}

}  // namespace rf
