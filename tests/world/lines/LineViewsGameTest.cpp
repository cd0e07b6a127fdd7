#include <gtest/gtest.h>
#include "common/CountingRenderer.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/TimeUntilText.h"
#include "composition/GameInput.h"
#include "composition/MainScene.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/SpecialRolls.h"
#include "control/extras/CashRate.h"
#include "control/extras/GameExtras.h"
#include "control/headless/HeadlessCatwalkPresenter.h"
#include "engine/MallocCounter.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "platform/PlayedGame.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "screens/NavigationSystem.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/LocalSaveController.h"
#include "state/LocalStorageHelper.h"
#include "state/PlayerData.h"
#include "state/SaveManager.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"
#include "world/lines/LineViews.h"
#include "world/lines/LinesGame.h"
#include "world/lines/ToiletRollPresenter.h"
#include "world/lines/UnlockNextCatwalkPresenter.h"
#include "world/specialrolls/SpecialGoldenTextPresenter.h"

namespace rf {
namespace {

using test::CountingRenderer;

using test::LinesGame;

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
    g.Idle(static_cast<int>(period * 1.3 * 60) + 5);
    EXPECT_FALSE(Line(0).IsActivated()) << "one cycle, then the line stops";
    const LargeNumber stock = Line(0).GetState()->Money();
    ASSERT_FALSE(stock.IsZero());
    EXPECT_EQ(view->StockText(), Utils::LNToString(stock, -1));
    EXPECT_EQ(view->QueueSize(), 5u);
}

TEST_F(LinesGame, BuyingLineTwoShowsLineThreesSignOnTheNextFrame) {
    Own(0);
    CatwalkPresenter* third = Views().Find(2);
    EXPECT_TRUE(third == nullptr || !third->IsUnlockSignShown());
    Rich();
    ASSERT_EQ(Sim().Shop().UnlockLine(Line(1)), PurchaseResult::Bought);
    g.Idle(1);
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
    for (int id = 0; id <= 3; ++id) {
        CatwalkPresenter* view = Views().Find(id);
        ASSERT_NE(view, nullptr) << id;
        EXPECT_FLOAT_EQ(view->GetNode().WorldPosition().y, static_cast<float>(id) * -4.885f - 6.25f) << id;
    }
}

TEST_F(LinesGame, ATappedGoldenUnitPaysTenCyclesAndShowsTheBadge) {
    Own(0);
    Rich();
    ASSERT_EQ(Sim().Shop().HireLineManager(Line(0)), PurchaseResult::Bought);
    g.Idle(30);
    SpecialRolls& rolls = Rolls();
    const SpecialRoll* offer = OfferOf(SpecialRollType::golden);
    ASSERT_NE(offer, nullptr);
    g.Idle(1);
    ToiletRollPresenter* carrier = Carrier(0, offer);
    ASSERT_NE(carrier, nullptr) << "the offer is on a unit of its line";
    EXPECT_TRUE(carrier->IsSpecialLookShown());

    const LargeNumber expected = Line(0).GetProfitPerPeriod().Value() * 10.0;
    const LargeNumber before = State().Money();
    carrier->GetNode().GetComponent<WorldTapTarget>()->Tap();
    EXPECT_EQ(State().Money(), before + expected);
    EXPECT_EQ(rolls.CurrentOffer(), nullptr);
    EXPECT_FALSE(carrier->IsSpecialLookShown());
    EXPECT_TRUE(Views().Badge().IsShown());
    EXPECT_EQ(Views().Badge().AmountText(), "+" + Utils::LNToString(expected, -1));
    // Its words are drawn over everything on the lines, their plates included
    // (drawing order: sorting layer, then order in layer).
    const auto key = [](const Node& n) { return std::pair{n.SortingLayer(), n.OrderInLayer()}; };
    std::pair<int, int> highest{0, 0};
    std::vector<const Node*> stack{&Views().Find(0)->GetNode()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < n->ChildCount(); ++i) stack.push_back(&n->Child(i));
        if (n->GetComponent<Sprite>() != nullptr || n->GetComponent<Text>() != nullptr)
            highest = std::max(highest, key(*n));
    }
    for (const char* part : {"Shadow", "Amount"}) {
        const Node* word = Views().Badge().GetNode().Find(part);
        ASSERT_NE(word, nullptr) << part;
        EXPECT_GT(key(*word), highest) << part << " is drawn under the line's plates";
    }
}

struct SpecialSoundCase {
    SpecialRollType type;
    Audio sound;
};
constexpr SpecialSoundCase kSpecialSounds[] = {{SpecialRollType::golden, Audio::special_golden},
                                               {SpecialRollType::green, Audio::special_green},
                                               {SpecialRollType::blue, Audio::special_blue}};

struct SpecialSounds : LinesGame, ::testing::WithParamInterface<SpecialSoundCase> {};

// Each kind of special unit sounds its own sound when tapped, and no other
// kind's.
TEST_P(SpecialSounds, ATappedSpecialUnitSoundsItsOwn) {
    const SpecialSoundCase c = GetParam();
    Own(0);
    Rich();
    ASSERT_EQ(Sim().Shop().HireLineManager(Line(0)), PurchaseResult::Bought);
    g.Idle(30);
    const SpecialRoll* offer = OfferOf(c.type);
    ASSERT_NE(offer, nullptr);
    g.Idle(1);
    ToiletRollPresenter* carrier = Carrier(0, offer);
    ASSERT_NE(carrier, nullptr);
    long before[std::size(kSpecialSounds)];
    for (std::size_t i = 0; i < std::size(kSpecialSounds); ++i) before[i] = g.TimesPlayed(kSpecialSounds[i].sound);
    carrier->GetNode().GetComponent<WorldTapTarget>()->Tap();
    for (std::size_t i = 0; i < std::size(kSpecialSounds); ++i) {
        const SpecialSoundCase& other = kSpecialSounds[i];
        EXPECT_EQ(g.TimesPlayed(other.sound) - before[i], other.type == c.type ? 1 : 0) << AudioName(other.sound);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialSounds, ::testing::ValuesIn(kSpecialSounds),
                         [](const auto& p) { return std::string(AudioName(p.param.sound)); });

TEST_F(LinesGame, ALockedLineSignRefusesWithoutTheMoney) {
    Own(0);
    CatwalkPresenter* second = Views().Find(1);
    ASSERT_NE(second, nullptr);
    State().playerMoney.SetValue(LargeNumber(0.0));
    g.Idle(1);
    EXPECT_FALSE(second->UnlockSign().IsInteractable());
    second->UnlockSign().HandleClick();
    EXPECT_FALSE(Line(1).IsOwned().Value());
    State().playerMoney.SetValue(second->UnlockSign().Price());
    g.Idle(1);
    EXPECT_TRUE(second->UnlockSign().IsInteractable()) << "money equal to the price is enough";
}

// One tap on the sign buys the line, with the money it shows (no popup in
// between), and sounds it once.
TEST_F(LinesGame, ATapOnTheSignBuysTheLineAtOnce) {
    Own(0);
    g.Idle(2);
    CatwalkPresenter* second = Views().Find(1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->IsUnlockSignShown());
    const LargeNumber price = second->UnlockSign().Price();
    State().playerMoney.SetValue(price + LargeNumber(5.0));
    g.Idle(1);
    const long sounded = g.TimesPlayed(Audio::line_unlocked);
    second->UnlockSign().HandleClick();
    g.Idle(2);
    EXPECT_TRUE(Line(1).IsOwned().Value());
    EXPECT_NEAR(State().playerMoney.Value().TryParseToDouble(), 5.0, 1e-6);
    EXPECT_EQ(g.root.Navigation().Top(), nullptr) << "no popup asks first";
    EXPECT_EQ(g.TimesPlayed(Audio::line_unlocked), sounded + 1);
}

// Under a line's upgrade price and the next line's price, while out of
// reach, how long the cash takes to them at the rate it is really growing;
// nothing while it stands still or once it is reached.
TEST_F(LinesGame, PlatesTellTheTimeUntilAPriceOutOfReach) {
    // Bought with the starting cash: no rise of the cash before the test's.
    ASSERT_EQ(Sim().Shop().UnlockLine(Line(0)), PurchaseResult::Bought);
    State().playerMoney.SetValue(LargeNumber(0.0));
    g.Idle(400);
    CatwalkPresenter* first = Views().Find(0);
    CatwalkPresenter* second = Views().Find(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->UpgradeTimeUntilText(), "") << "the cash stands still";
    EXPECT_EQ(second->UnlockTimeUntilText(), "");

    // 0.6 a second, for ten seconds.
    for (int i = 0; i < 600; ++i) {
        State().playerMoney.SetValue(State().Money() + LargeNumber(0.01));
        g.Idle(1);
    }
    const CashRate& rate = Sim().Extras().Rate();
    const struct {
        const char* plate;
        std::string text;
        LargeNumber price;
    } plates[] = {{"upgrade", first->UpgradeTimeUntilText(), Sim().Shop().QuoteWorker(Line(0)).price},
                  {"unlock", second->UnlockTimeUntilText(), second->UnlockSign().Price()}};
    for (const auto& p : plates) {
        SCOPED_TRACE(p.plate);
        ASSERT_LT(State().Money(), p.price);
        const int64_t now = rate.SecondsUntil(p.price);
        ASSERT_GT(now, 0);
        // Worked out at most a second ago.
        EXPECT_NEAR(static_cast<double>(test::SecondsOfTimeUntil(p.text)), static_cast<double>(now),
                    2.0 + 0.05 * static_cast<double>(now))
            << p.text;
    }

    Rich();
    g.Idle(1);
    EXPECT_EQ(first->UpgradeTimeUntilText(), "") << "reached at once";
    EXPECT_EQ(second->UnlockTimeUntilText(), "");
}

// The level-up arrows bob to catch the eye, and stand still under reduced
// motion: the line's and the warehouse's.
class LevelUpArrows : public LinesGame, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelUpArrows, BobUnlessMotionIsReduced) {
    const bool reduced = GetParam();
    Own(0);
    Rich();
    g.Main().SetReduceMotion(reduced);
    g.Idle(2);
    CatwalkPresenter* line = Views().Find(0);
    ASSERT_NE(line, nullptr);
    Scene& scene = g.Main().GetScene();
    const Node* arrows[] = {line->GetNode().Find("UpgradeArrow"),
                            scene.Find("World/Warehouse/UpgradeLift/LevelUpArrow"),
                            scene.Find("World/Warehouse/UpgradeWarehouse/LevelUpArrow")};
    for (const Node* arrow : arrows) {
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->ActiveSelf()) << arrow->Name() << ": the cash covers its price";
        float low = arrow->LocalPosition().y, high = low;
        for (int i = 0; i < 30; ++i) {
            g.Idle(1);
            low = std::min(low, arrow->LocalPosition().y);
            high = std::max(high, arrow->LocalPosition().y);
        }
        if (reduced) {
            EXPECT_FLOAT_EQ(high, low) << arrow->Name();
        } else {
            EXPECT_GT(high - low, 0.05f) << arrow->Name();
        }
    }
    g.Main().SetReduceMotion(false);
}

INSTANTIATE_TEST_SUITE_P(Motion, LevelUpArrows, ::testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("Reduced") : std::string("Full"); });

TEST_F(LinesGame, AWarmFrameWithManyLinesOnScreenAllocatesNothing) {
    if (!test::kMallocCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    Own(9);
    Rich();
    for (int id = 0; id <= 9; ++id) Sim().Shop().HireLineManager(Line(id));
    SpecialRolls& rolls = Sim().Controller().GetSpecialRolls();
    const auto offerOneNow = [&] {
        if (rolls.CurrentOffer() == nullptr && rolls.CurrentEffect() == nullptr) {
            ASSERT_NE(rolls.SetRandomSpecialRoll(), nullptr);
        }
    };
    // A frame as the main loop runs it (update, then drawing), without the
    // loop's closing save.
    const GameInput none;
    CountingRenderer counting;
    const auto frame = [&] {
        g.Step(none);
        g.root.Draw(counting);
    };
    // Warm: every unit has fallen a few times, the pools and the drawing's
    // buffers are grown, the special-roll panel has shown and hidden once.
    for (int i = 0; i < 300; ++i) frame();
    offerOneNow();
    for (int i = 0; i < 600; ++i) frame();
    // The recorder of played sounds is the test's, not the game's.
    g.audio.played.reserve(g.audio.played.size() + 256);
    // Another offer from the window's start, so its unit, the panel's
    // countdown and its hiding are measured.
    offerOneNow();

    // Left out: frames in which the simulation created a new offer or effect
    // record, which is not the views' frame path. A frame in which the
    // 3-second tick saved the game, or a finished write was handed over,
    // takes no more than a save does.
    constexpr int kFrames = 600;
    const LocalStorageHelper& storage = Sim().Saves().Controller().Storage();
    int measured = 0;
    long mallocs = 0;
    std::string where;
    const std::size_t trianglesBefore = counting.triangles;
    for (int f = 0; f < kFrames; ++f) {
        const bool needSave = Sim().Controller().NeedSave();
        const int32_t savedAt = Sim().Data().GetLastSaveTime();
        const int written = storage.SucceededWriteCount();
        const void* offer = rolls.CurrentOffer();
        const void* effect = rolls.CurrentEffect();
        const long n = test::MallocsDuring(frame);
        // A finished write handed over (and the next queued one started on
        // its thread) is the save's work too, wherever the worker's timing
        // puts it.
        const bool saved = (needSave && !Sim().Controller().NeedSave()) || Sim().Data().GetLastSaveTime() != savedAt ||
                           storage.SucceededWriteCount() != written;
        const bool created = (rolls.CurrentOffer() != nullptr && rolls.CurrentOffer() != offer) ||
                             (rolls.CurrentEffect() != nullptr && rolls.CurrentEffect() != effect);
        if (created) continue;
        if (saved) {
            EXPECT_LT(n, test::kSaveFrameMallocs) << "the saving frame " << f;
            continue;
        }
        ++measured;
        mallocs += n;
        if (n != 0) where += " frame " + std::to_string(f) + ": " + std::to_string(n);
    }
    EXPECT_EQ(mallocs, 0) << where;
    EXPECT_GE(measured, kFrames * 9 / 10) << "too few frames without a save to say anything";
    EXPECT_GE(Views().ViewCount(), 10u);
    EXPECT_GT(counting.triangles - trianglesBefore, 1000u * kFrames) << "the lines were drawn";
}

}  // namespace
}  // namespace rf
