/*
 * Tests the popup that sells workers for a production line, and the confirmation that unlocks a
 * new line. Lines are first brought to a chosen worker count without paying, then the popup is
 * opened and tapped like a player would. Each purchase is checked from both sides: what the popup
 * shows, and what the line, the money and the sound counts became. The expected numbers are
 * computed from the line itself, so the popup has to agree with the simulation and not with fixed
 * prices.
 */
#include <string>

#include "UpgradePopupFixture.h"
#include "common/TestNames.h"
#include "control/Purchases.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "numbers/Utils.h"
#include "screens/ColorManager.h"
#include "screens/popups/upgrade/UpgradePopupView.h"
#include "state/GlobalConstant.h"

namespace rf {
namespace {

constexpr const char* kButton = "ActionPanel/UpgradeButton";
constexpr const char* kPrice = "ActionPanel/UpgradeButton/Price";
constexpr const char* kLevel = "Header/Level";
constexpr const char* kMilestone = "Header/NextMilestone";
constexpr const char* kFill = "Header/BarTrack/Fill";

// Compares exactly, without a tolerance, so a colour matches only when it carries the very same
// component values.
bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct LinePopup : test::UpgradePopupFixture {
    static constexpr Popup kPopup = Popup::UpgradeCatwalk;

    // Brings a line to the given worker count without a purchase, so neither money nor the upgrade
    // counter is involved. Only the difference is added: a line that already has 1 worker gets 2
    // more to reach 3. Own is skipped for a line that is already owned.
    MinerGenerator& OwnedLine(int id, int workers) {
        MinerGenerator& line = LineAt(id);
        if (!line.IsOwned().Value()) line.Own();
        line.IncrementMinerCount(workers - line.GetMinerCount().Value());
        return line;
    }
    void Open(MinerGenerator& line) {
        game.Main().Opener().ShowUpgradeModelPopup(line);
        Settle();
        ASSERT_TRUE(IsOnTop(kPopup));
    }
    // The price depends on the count at the time of the call, so a test that buys must take it
    // before the tap.
    LargeNumber PriceOfNext(MinerGenerator& line) {
        LargeNumber price;
        line.GetPriceForRigCount(price, line.GetMinerCount().Value() + 1);
        return price;
    }
    // The track's width less 8 is the fill's full length, so the result runs from 0 at a fresh
    // milestone to 1 at the top level.
    float BarFraction() {
        const Node& fill = At(kPopup, kFill);
        return fill.Size().x / (UpgradePopupView::kBarWidth - 8.0f);
    }
    const Button& BuyButton() { return *At(kPopup, kButton).GetComponent<Button>(); }
};

TEST_F(LinePopup, AWorkerCostsExactlyThePriceShownAndTheNextPriceFollows) {
    MinerGenerator& line = OwnedLine(0, 3);
    const LargeNumber start(5000.0);
    SetMoney(start);
    Open(line);
    Shot("line_popup");
    const LargeNumber price = PriceOfNext(line);
    // A copy, because the tap replaces the text this would otherwise refer to.
    const std::string shown = TextOf(kPopup, kPrice);
    EXPECT_EQ(shown, Utils::LNToString(price, -1));
    EXPECT_EQ(TextOf(kPopup, kLevel), "Level 3");
    EXPECT_EQ(Shell(kPopup).Title().DisplayText(), "Conveyer 1");
    // Income per cycle now and its increase with one more worker.
    const LargeNumber profit = line.CalculatePurePPPForLevel(3);
    EXPECT_EQ(TextOf(kPopup, "Row0/Value"), Utils::LNToString(profit, -1));
    // The increase is the income with 4 workers less the income with 3, subtracted first and
    // formatted afterwards.
    EXPECT_EQ(TextOf(kPopup, "Row0/Delta"), "+" + Utils::LNToString(line.CalculatePurePPPForLevel(4) - profit, -1));
    EXPECT_TRUE(BuyButton().Interactable());

    const long upgraded = game.TimesPlayed(Audio::upgraded);
    Tap(kPopup, kButton);
    EXPECT_EQ(line.GetMinerCount().Value(), 4);
    EXPECT_EQ(State().Money(), start - price);
    EXPECT_EQ(Utils::LNToString(start - State().Money(), -1), shown);
    EXPECT_EQ(game.TimesPlayed(Audio::upgraded), upgraded + 1);
    // The three workers from OwnedLine are not counted; only the tapped purchase is.
    EXPECT_EQ(State().lineUpgradeCounter, 1);
    EXPECT_EQ(TextOf(kPopup, kLevel), "Level 4");
    EXPECT_EQ(TextOf(kPopup, kPrice), Utils::LNToString(PriceOfNext(line), -1));
    EXPECT_TRUE(IsOnTop(kPopup)) << "buying keeps the popup open";
}

// Money at the price buys; a unit less greys the button, reddens the price
// and a tap changes nothing.
struct Affordability {
    // How far the cash lies below the price: 0 is exactly enough, 1 is one unit short.
    double shortBy;
    bool buys;
};
struct LinePopupAffordability : LinePopup, ::testing::WithParamInterface<Affordability> {};

TEST_P(LinePopupAffordability, TheButtonFollowsTheCash) {
    MinerGenerator& line = OwnedLine(0, 2);
    const LargeNumber money = PriceOfNext(line) - LargeNumber(GetParam().shortBy);
    // Opened with plenty of cash, so the greyed look in the short case has to come from the later
    // change and not from the opening.
    SetMoney(LargeNumber(1e9));
    Open(line);
    // The cash changes while the popup is open.
    SetMoney(money);
    game.Idle(1);
    EXPECT_EQ(BuyButton().Interactable(), GetParam().buys);
    const Color price = At(kPopup, kPrice).GetComponent<Text>()->GetColor();
    // Comparing with the negated flag checks both directions: red when short, and not red when the
    // cash suffices.
    EXPECT_EQ(SameColor(price, ColorManager::GetRedTextColor()), !GetParam().buys);
    EXPECT_EQ(SameColor(At(kPopup, kButton).GetComponent<Sprite>()->GetColor(), UpgradePopupView::kDisabledTint),
              !GetParam().buys);
    if (!GetParam().buys) Shot("line_popup_short");

    Tap(kPopup, kButton);
    EXPECT_EQ(line.GetMinerCount().Value(), GetParam().buys ? 3 : 2);
    // Paying with exactly the price leaves zero; a refused tap leaves the sum untouched.
    EXPECT_EQ(State().Money(), GetParam().buys ? LargeNumber() : money);
}

// The generator turns the amount into a test name, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cash, LinePopupAffordability,
                         ::testing::Values(Affordability{0.0, true}, Affordability{1.0, false}),
                         [](const auto& p) { return "ShortBy" + testing::NumberName(p.param.shortBy); });

TEST_F(LinePopup, TheBoostTextBarAndSoundFollowTheMilestones) {
    // The asset's first milestones: 10 (one minion a cycle), 25 (two).
    MinerGenerator& line = OwnedLine(0, 9);
    SetMoney(LargeNumber(1e12));
    Open(line);
    EXPECT_EQ(TextOf(kPopup, kMilestone), "Next boost at level 10");
    // The bar starts at level 1 and is full at 10, a span of 9. Nine workers are 8 steps along,
    // hence 8/9.
    EXPECT_NEAR(BarFraction(), 8.0f / 9.0f, 1e-4);
    EXPECT_EQ(TextOf(kPopup, "Row2/Value"), "1");
    // The tenth worker brings the first milestone but no further minion, so the increase is zero.
    EXPECT_EQ(TextOf(kPopup, "Row2/Delta"), "+0");

    const long milestone = game.TimesPlayed(Audio::milestone_reached);
    Tap(kPopup, kButton);
    EXPECT_EQ(game.TimesPlayed(Audio::milestone_reached), milestone + 1);
    EXPECT_EQ(TextOf(kPopup, kMilestone), "Next boost at level 25");
    // At 10 the bar starts over towards 25.
    EXPECT_NEAR(BarFraction(), 0.0f, 1e-4);

    // The worker that reaches 25 adds a minion to every cycle.
    line.IncrementMinerCount(24 - line.GetMinerCount().Value());
    game.Idle(1);
    EXPECT_EQ(TextOf(kPopup, "Row2/Delta"), "+1");
    EXPECT_NEAR(BarFraction(), 14.0f / 15.0f, 1e-4);
}

TEST_F(LinePopup, AtTheTopItShowsTheMaxStateWithoutBuyControls) {
    MinerGenerator& line = OwnedLine(0, 800);
    SetMoney(LargeNumber(1.0, 10));
    Open(line);
    Shot("line_popup_max");
    EXPECT_EQ(TextOf(kPopup, kLevel), "Level 800 (MAX)");
    EXPECT_EQ(TextOf(kPopup, kMilestone), GlobalConstant::max_level_reached);
    EXPECT_FALSE(At(kPopup, "ActionPanel").ActiveSelf());
    EXPECT_TRUE(At(kPopup, "MaxRibbon").ActiveSelf());
    for (const char* delta : {"Row0/Delta", "Row1/Delta", "Row2/Delta"}) EXPECT_FALSE(At(kPopup, delta).ActiveSelf());
    // Full at the top, where a milestone with another one ahead would leave it empty.
    EXPECT_NEAR(BarFraction(), 1.0f, 1e-4);
    // Where the button was, a tap buys nothing.
    const LargeNumber money = State().Money();
    game.TapPixel(PixelOf(At(kPopup, "MaxRibbon")));
    game.Idle(2);
    EXPECT_EQ(line.GetMinerCount().Value(), 800);
    EXPECT_EQ(State().Money(), money);
}

TEST_F(LinePopup, ItFollowsTheLastLineShownOnly) {
    // The two lines start with different counts, so a level shown for the wrong line is noticed.
    MinerGenerator& first = OwnedLine(0, 5);
    MinerGenerator& second = OwnedLine(1, 2);
    SetMoney(LargeNumber(1e9));
    Open(first);
    // The same popup serves both lines, so it is closed and faded out before it opens for the
    // second.
    ASSERT_TRUE(game.Main().CloseTopPopup());
    Settle();
    Open(second);
    EXPECT_EQ(Shell(kPopup).Title().DisplayText(), "Conveyer 2");
    Tap(kPopup, kButton);
    EXPECT_EQ(second.GetMinerCount().Value(), 3);
    EXPECT_EQ(first.GetMinerCount().Value(), 5);
    // The first line's changes no longer reach the popup.
    first.IncrementMinerCount(4);
    game.Idle(1);
    EXPECT_EQ(TextOf(kPopup, kLevel), "Level 3");
}

// The unlock confirmation buys the line it names at the price it shows.
TEST_F(LinePopup, TheUnlockPopupBuysTheLineAtThePriceShownAndCloses) {
    // The null check in the loop keeps the first line that is up for sale, so the test does not
    // depend on a particular id.
    MinerGenerator* locked = nullptr;
    for (const auto& g : Sim().Lines().GetGenerators())
        if (locked == nullptr && Sim().Shop().QuoteUnlockLine(*g).available) locked = g.get();
    ASSERT_NE(locked, nullptr) << "a fresh game has a line up for sale";
    const Popup unlock = Popup::UnlockCatwalk;
    const LargeNumber price = locked->GetBasePrice();

    // Short of cash: greyed and refused.
    SetMoney(price - LargeNumber(1.0));
    game.Main().Opener().ShowUnlockCatwalk(locked->GetMinerSettings());
    Settle();
    ASSERT_TRUE(IsOnTop(unlock));
    EXPECT_EQ(TextOf(unlock, "ActionButton/Price"), Utils::LNToString(price, -1));
    EXPECT_FALSE(At(unlock, "ActionButton").GetComponent<Button>()->Interactable());
    Tap(unlock, "ActionButton");
    EXPECT_FALSE(locked->IsOwned().Value());

    // Enough now, while it is open.
    const LargeNumber start = price * 3.0;
    SetMoney(start);
    game.Idle(1);
    Shot("unlock_popup");
    // Asserted, since every check after the tap relies on the button being live.
    ASSERT_TRUE(At(unlock, "ActionButton").GetComponent<Button>()->Interactable());
    const long unlocked = game.TimesPlayed(Audio::line_unlocked);
    Tap(unlock, "ActionButton");
    EXPECT_TRUE(locked->IsOwned().Value());
    EXPECT_EQ(State().Money(), start - price);
    EXPECT_EQ(game.TimesPlayed(Audio::line_unlocked), unlocked + 1);
    // Gives the popup time to fade out. No test code closes it: unlike the worker popup, it leaves
    // by itself after the purchase, and the empty stack proves it.
    Settle();
    EXPECT_EQ(game.root.Navigation().GetStackCount(), 0);
}

}  // namespace
}  // namespace rf
