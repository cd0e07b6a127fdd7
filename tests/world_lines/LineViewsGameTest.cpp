/*
 * Plays the game through a test harness and compares what the line views show with the simulation
 * state behind them. The fixture reaches both sides through one PlayedGame: purchases go in
 * through the simulation's shop, taps go in through the views, and idle frames in between let each
 * side catch up with the other. Tests therefore change state, pass at least one frame, and only
 * then read what a view displays.
 */
#include <gtest/gtest.h>

#include "../engine/MallocCounter.h"
#include "control/GameController.h"
#include "control/HeadlessGame.h"
#include "control/Purchases.h"
#include "control/SpecialRolls.h"
#include "numbers/Utils.h"
#include "platform/PlayedGame.h"
#include "production/CatwalkState.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"
#include "engine/scene/SpineAnimation.h"
#include "control/headless/HeadlessCatwalkPresenter.h"
#include "world/lines/LineViews.h"
#include "world/lines/UnlockNextCatwalkPresenter.h"
#include "world/lines/ToiletRollPresenter.h"
#include "world/specialrolls/SpecialGoldenTextPresenter.h"

namespace rf {
namespace {

struct LinesGame : ::testing::Test {
    HeadlessGame& Sim() { return g.root.Simulation(); }
    GameState& State() { return Sim().State(); }
    // Ids count from zero and index the generator list unchecked, so Line(2) is what the tests
    // call line three.
    MinerGenerator& Line(int id) { return *Sim().Lines().GetGenerators()[static_cast<std::size_t>(id)]; }
    // Searches the main view list by dynamic type on each call and throws when nothing matches, so
    // callers can use the reference without a null check.
    LineViews& Views() {
        for (const auto& v : g.Main().Views())
            if (auto* lines = dynamic_cast<LineViews*>(v.get())) return *lines;
        throw std::logic_error("no line views");
    }
    // Replaces the balance instead of adding to it, so calling it again after purchases restores
    // the same amount.
    void Rich() { State().playerMoney.SetValue(LargeNumber(1.0, 5)); }
    // Buys lines 0..last (with the cash to do so) and lets a frame pass.
    void Own(int last) {
        Rich();
        for (int id = 0; id <= last; ++id) {
            // Lines already owned are skipped, which makes the helper independent of what a new
            // game starts with.
            if (!Line(id).IsOwned().Value()) {
                // A failed ASSERT returns from Own only; the calling test still carries on.
                ASSERT_EQ(Sim().Shop().UnlockLine(Line(id)), PurchaseResult::Bought) << id;
            }
            g.Idle(1);
        }
    }
    test::PlayedGame g;
};

TEST_F(LinesGame, ATapOnAnIdleLineRunsOneCycleAndItsMoneyShowsInTheStockText) {
    Own(0);
    CatwalkPresenter* view = Views().Find(0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsActivePictureShown());
    EXPECT_EQ(view->StockText(), "0");
    view->TapArea().GetComponent<WorldTapTarget>()->Tap();
    EXPECT_TRUE(Line(0).IsActivated());
    EXPECT_EQ(view->Worker().CurrentAnimation(), "push");
    const double period = Line(0).GetCurrentPeriod().Value();
    // Waits 1.3 periods at 60 frames a second plus 5 spare frames: a period of 2 gives 156 + 5 =
    // 161 frames.
    g.Idle(static_cast<int>(period * 1.3 * 60) + 5);
    EXPECT_FALSE(Line(0).IsActivated()) << "one cycle, then the line stops";
    const LargeNumber stock = Line(0).GetState()->Money();
    // Without this check a line that earned nothing would pass the next comparison, since the text
    // already read "0" before the tap.
    ASSERT_FALSE(stock.IsZero());
    EXPECT_EQ(view->StockText(), Utils::LNToString(stock, -1));
    EXPECT_EQ(view->QueueSize(), 5u);
}

TEST_F(LinesGame, BuyingLineTwoShowsLineThreesSignOnTheNextFrame) {
    Own(0);
    CatwalkPresenter* third = Views().Find(2);
    // Before line two is bought the third view may not exist at all, and either case counts as
    // showing no sign.
    EXPECT_TRUE(third == nullptr || !third->IsUnlockSignShown());
    Rich();
    ASSERT_EQ(Sim().Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    g.Idle(1);
    // Looked up again because the earlier pointer may be null.
    third = Views().Find(2);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third->Source(), nullptr);
    EXPECT_TRUE(third->Source()->IsUnlockAvailable()) << "the line system offers line 3";
    EXPECT_TRUE(third->IsUnlockSignShown());
    EXPECT_FALSE(third->IsActivePictureShown());
    EXPECT_EQ(third->UnlockSign().Price(), Line(2).GetBasePrice());
}

TEST_F(LinesGame, EachLineViewStandsAtItsRow) {
    Own(2);
    // Runs one past the last owned id, so the locked line below must have a view in place too.
    for (int id = 0; id <= 3; ++id) {
        CatwalkPresenter* view = Views().Find(id);
        ASSERT_NE(view, nullptr) << id;
        // Rows step down by 4.885 from -6.25, so id 2 stands at -9.77 - 6.25 = -16.02.
        EXPECT_FLOAT_EQ(view->GetNode().WorldPosition().y, static_cast<float>(id) * -4.885f - 6.25f) << id;
    }
}

TEST_F(LinesGame, ATappedGoldenUnitPaysTenCyclesAndShowsTheBadge) {
    Own(0);
    Rich();
    ASSERT_EQ(Sim().Shop().HireLineManager(Line(0)), PurchaseResult::Bought);
    g.Idle(30);
    SpecialRolls& rolls = Sim().Controller().GetSpecialRolls();
    const SpecialRoll* offer = nullptr;
    // The draw is random, so it repeats until a golden offer comes up, at most 60 times; a null
    // result just leads to another try.
    for (int i = 0; i < 60 && (offer == nullptr || offer->type != SpecialRollType::golden); ++i) {
        if (rolls.CurrentOffer() != nullptr) rolls.OnSpecialRollFell();
        offer = rolls.SetRandomSpecialRoll();
    }
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->type, SpecialRollType::golden);
    g.Idle(1);
    CatwalkPresenter* view = Views().Find(0);
    ToiletRollPresenter* carrier = nullptr;
    // The carrier is found by pointer identity with the offer, not by its type.
    for (std::size_t i = 0; i < view->QueueSize(); ++i)
        if (view->QueueAt(i).CarriedSpecialRoll() == offer) carrier = &view->QueueAt(i);
    ASSERT_NE(carrier, nullptr) << "the offer is on a unit of its line";
    EXPECT_TRUE(carrier->IsSpecialLookShown());

    const LargeNumber expected = Line(0).GetProfitPerPeriod().Value() * 10.0;
    // No frame passes between this reading and the check after the tap, so ordinary line income
    // cannot blur the exact sum.
    const LargeNumber before = State().Money();
    carrier->GetNode().GetComponent<WorldTapTarget>()->Tap();
    EXPECT_EQ(State().Money(), before + expected);
    EXPECT_EQ(rolls.CurrentOffer(), nullptr);
    EXPECT_FALSE(carrier->IsSpecialLookShown());
    EXPECT_TRUE(Views().Badge().IsShown());
    EXPECT_EQ(Views().Badge().AmountText(), "+" + Utils::LNToString(expected, -1));
}

TEST_F(LinesGame, ALockedLineSignRefusesWithoutTheMoney) {
    Own(0);
    CatwalkPresenter* second = Views().Find(1);
    ASSERT_NE(second, nullptr);
    State().playerMoney.SetValue(LargeNumber(0.0));
    g.Idle(1);
    EXPECT_FALSE(second->UnlockSign().IsInteractable());
    // Calls the handler directly although the sign is disabled, so the refusal must hold in the
    // purchase path as well.
    second->UnlockSign().HandleClick();
    EXPECT_FALSE(Line(1).IsOwned().Value());
    State().playerMoney.SetValue(second->UnlockSign().Price());
    g.Idle(1);
    EXPECT_TRUE(second->UnlockSign().IsInteractable()) << "money equal to the price is enough";
}

TEST_F(LinesGame, AWarmFrameWithManyLinesOnScreenAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    Own(9);
    Rich();
    for (int id = 0; id <= 9; ++id) Sim().Shop().HireLineManager(Line(id));
    // Warm: every unit has fallen a few times, the pools are grown.
    g.Run(600);
    // The update is measured apart from the full run below, so a failure shows which of the two
    // allocated.
    const long updating = test::MallocsDuring([&] { g.Idle(120); });
    EXPECT_EQ(updating, 0) << "the frame's update";
    const long mallocs = test::MallocsDuring([&] { g.Run(120); });
    EXPECT_EQ(mallocs, 0);
    // Guards against a zero count reached merely because few views existed.
    EXPECT_GE(Views().ViewCount(), 10u);
}

}  // namespace
}  // namespace rf
