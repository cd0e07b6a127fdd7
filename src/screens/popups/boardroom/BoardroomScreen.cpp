/*
 * Builds a row of labels and a button for each upgrade and fills them from the board's quotes.
 * Fill asks for a quote per upgrade, Describe turns it into texts in the shared `_text`, and the
 * row's labels take them. Fill runs when the popup is shown and after a purchase that succeeds;
 * nothing here follows the board between those moments. An upgrade's enum value is both its index
 * in `_rows` and its place on the panel.
 */
#include "screens/popups/boardroom/BoardroomScreen.h"

#include <any>
#include <cmath>

#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "screens/popups/launch/LaunchLook.h"
#include "screens/popups/launch/LaunchPopup.h"

namespace rf {

namespace {

using LaunchLook::kAmount;
using LaunchLook::kGreen;
using LaunchLook::kInk;

constexpr Color kGrey{170, 160, 150, 255};
constexpr Color kFactor{150, 100, 60, 255};
// Six rows of three lines fill the panel under its title bar (panel units).
constexpr float kRowStep = 136.0f;
// With the origin at the panel's centre, the product is the title bar's lower edge; half a step
// further down is the first row's centre.
constexpr float kFirstRowY = ScenePopupShell::kPanelHeight * (0.5f - ScenePopupShell::kTitleBarShare) - 0.5f * kRowStep;
constexpr float kLineStep = 40.0f;
constexpr float kFont = 36.0f;
constexpr float kTextX = -150.0f;
constexpr Vec2 kTextSize{600.0f, 44.0f};

const char* NameOf(BoardroomUpgrade upgrade) {
    switch (upgrade) {
        case BoardroomUpgrade::Managers:
            return Tr("Cheaper managers");
        case BoardroomUpgrade::LiftStart:
            return Tr("Lift head start");
        case BoardroomUpgrade::StartLines:
            return Tr("Lines at the start");
        case BoardroomUpgrade::VideoBoosters:
            return Tr("Longer video boosts");
        case BoardroomUpgrade::SpecialUnits:
            return Tr("Special units");
        case BoardroomUpgrade::TimeAway:
            break;
    }
    // TimeAway shares this return with a value that has no case, so a new upgrade needs its own
    // case here and in EffectText.
    return Tr("Pay for time away");
}

std::string Percent(double share) {
    // Rounds to a tenth of a percent, which also removes the noise of 1.0 - 0.9: 0.0999... becomes
    // 100 tenths, then 10.
    return Utils::LNToString(LargeNumber(std::round(share * 1000.0) / 10.0), 1) + "%";
}

}  // namespace

BoardroomScreen::BoardroomScreen(Node& canvas, Scheduler& scheduler, Boardroom& board, IEffectPlayer& effects)
    : _shell(canvas, "BoardroomPopup", scheduler), _board(board), _effects(effects) {
    _shell.SetTitle(Msg("Boardroom"));
    _shell.SetBody("");
    for (const BoardroomUpgrade upgrade : kBoardroomUpgrades) {
        const auto i = static_cast<std::size_t>(upgrade);
        const float y = kFirstRowY - kRowStep * static_cast<float>(i);
        Node& row = MakeChild(_shell.Panel(), std::string(BoardroomUpgradeKey(upgrade)), {0, y}, {900.0f, kRowStep});
        UpgradeRow& r = _rows[i];
        r.name = &MakeLabel(row, "Name", {kTextX, kLineStep}, kTextSize, kFont, kInk, TextAlign::Left);
        r.effect = &MakeLabel(row, "Effect", {kTextX, 0}, kTextSize, kFont, kAmount, TextAlign::Left);
        r.factor = &MakeLabel(row, "Factor", {kTextX, -kLineStep}, kTextSize, kFont, kFactor, TextAlign::Left);
        r.buy = &LaunchLook::Pill(row, "Buy", {310.0f, 0}, {290.0f, 104.0f}, kFont, "");
        // Relies on Pill giving the button a child named `Text`; Fill writes the price there.
        r.caption = r.buy->GetNode().Find("Text")->GetComponent<Text>();
        r.buy->AddListener([this, upgrade] {
            // Another result leaves the rows as they were, without a sound.
            if (_board.Buy(upgrade) != PurchaseResult::Bought) return;
            _effects.PlaySound(Audio::buttop_tap);
            // Paying changes the investors left, so the other rows' factors and whether they can
            // be afforded may change too.
            Fill();
        });
    }
    _shell.Screen().OnShowCallback = [this](const std::any&) { Fill(); };
}

std::string BoardroomScreen::EffectText(BoardroomUpgrade upgrade, double effect) {
    switch (upgrade) {
        case BoardroomUpgrade::Managers:
            // An effect of 0.9 takes 0.1 off and reads as -10%.
            return "-" + Percent(1.0 - effect);
        case BoardroomUpgrade::LiftStart:
            // TRANSLATORS: the level the lift starts a run at
            return Format(Tr("level %d"), static_cast<int>(std::lround(effect)));
        case BoardroomUpgrade::StartLines: {
            const auto lines = static_cast<int>(std::lround(effect));
            return Format(TrN("%d line", "%d lines", lines), lines);
        }
        case BoardroomUpgrade::VideoBoosters:
            // The effect multiplies 7200 seconds: 1.5 gives 10800, three hours.
            return Utils::GenerateShotTimeTextHours(static_cast<int>(std::lround(effect * 7200.0)));
        case BoardroomUpgrade::SpecialUnits:
        case BoardroomUpgrade::TimeAway:
            break;
    }
    // Here the effect is a factor, of which the part above 1 is shown: 1.25 gives +25%.
    return "+" + Percent(effect - 1.0);
}

void BoardroomScreen::Describe(BoardroomUpgrade upgrade, const BoardroomQuote& quote, RowText& out) {
    out.name = std::string(NameOf(upgrade)) + "  " + std::to_string(quote.level) + "/" + std::to_string(quote.levels);
    // TRANSLATORS: the income factor the investors give, e.g. "income x2.5"
    const std::string now = Format(Tr("income %s"), LaunchPopup::FactorText(quote.factor));
    if (quote.level >= quote.levels) {
        // TRANSLATORS: an upgrade bought to its last level, e.g. "10 lines (top level)"
        out.effect = Format(Tr("%s (top level)"), EffectText(upgrade, quote.effect));
        out.factor = now;
        // Has to be emptied, since Fill reuses one RowText for row after row and hides the button
        // on an empty caption.
        out.caption.clear();
        return;
    }
    out.effect = EffectText(upgrade, quote.effect) + " \u2192 " + EffectText(upgrade, quote.effectAfter);
    out.factor = now + " \u2192 " + LaunchPopup::FactorText(quote.factorAfter);
    const LargeNumber& price = quote.purchase.price;
    // The plural form needs a whole number. A price of 1 gives the singular; from 1e15 on, well
    // before the conversion to an integer could overflow, 2 stands in to pick a plural.
    const long long whole = price.TryParseToDouble() < 1e15 ? std::llround(price.TryParseToDouble()) : 2;
    out.caption = Format(TrN("%s investor", "%s investors", whole), Utils::LNToString(price, -1));
}

void BoardroomScreen::Fill() {
    for (const BoardroomUpgrade upgrade : kBoardroomUpgrades) {
        const BoardroomQuote q = _board.Quote(upgrade);
        Describe(upgrade, q, _text);
        UpgradeRow& r = _rows[static_cast<std::size_t>(upgrade)];
        r.name->SetText(_text.name);
        r.effect->SetText(_text.effect);
        r.factor->SetText(_text.factor);
        r.caption->SetText(_text.caption);
        r.buy->GetNode().SetActive(!_text.caption.empty());
        r.buy->SetInteractable(q.purchase.affordable);
        if (Sprite* pill = r.buy->GetNode().GetComponent<Sprite>())
            pill->SetColor(q.purchase.affordable ? kGreen : kGrey);
    }
}

}  // namespace rf
