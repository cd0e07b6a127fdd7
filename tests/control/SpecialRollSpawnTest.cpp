/*
 * Checks when a special roll is offered, which line and kind it gets, and how it ends. A test
 * typically calls Start, which creates `rolls`, then moves time with Run or Step and reads the
 * result from `rolls`, the game state, needSpawn and the recorded events. A roll is the current
 * offer for five seconds, then stays carried by its line until it is tapped, falls or its line is
 * hidden. While it exists needSpawn is held down and no other can be made; its end raises the
 * flag, which starts a new interval. SetRandomSpecialRoll makes an offer directly, without waiting
 * for the interval.
 */
#include <functional>
#include <map>
#include <set>

#include "SpecialRollFixture.h"
#include "engine/RandomSeed.h"
#include "production/MinerSystem.h"

namespace rf::test {
namespace {

class SpecialRollSpawnTest : public SpecialRollFixture {};

TEST_F(SpecialRollSpawnTest, TheFirstRollComesAfterTheIntervalOnAManagedLine) {
    Start();
    // 198 frames of 0.05 s, or 9.9 s; the two frames run below complete the interval.
    Run(kInterval - 0.1);
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    EXPECT_TRUE(events.Named("special_roll_appeared").empty());

    Run(0.1);
    const SpecialRoll* roll = rolls->CurrentOffer();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(State().SpecialRoll.get(), roll);
    EXPECT_TRUE(roll->catwalkId == 0 || roll->catwalkId == 1);
    EXPECT_EQ(rolls->OfferCatwalkId(), roll->catwalkId);
    EXPECT_FLOAT_EQ(roll->catwalkPosition.y, MinerSystem::GetCatwalkYPos(roll->catwalkId));
    EXPECT_EQ(roll->duration, 5);
    EXPECT_TRUE(roll->isSpawned);
    EXPECT_EQ(roll->startTime, clock.UnixNow());
    EXPECT_EQ(rolls->OfferTimeLeft(), 5);
    EXPECT_FALSE(needSpawn.Value());

    const auto appeared = events.Named("special_roll_appeared");
    ASSERT_EQ(appeared.size(), 1u);
    EXPECT_EQ(appeared[0].type, std::string(SpecialRolls::TypeName(roll->type)));
}

// A way to keep the timed offer from coming. setUp runs after Start, so it changes the lines or
// the flag under rolls that are already running.
struct NoOfferCase {
    const char* name;
    std::function<void(SpecialRollLines&, ReactiveProperty<bool>&)> setUp;
    // A line still qualifies, so an offer asked for directly is made.
    bool directOfferMade;
};

class SpecialRollNoOfferTest : public SpecialRollFixture, public ::testing::WithParamInterface<NoOfferCase> {};

TEST_P(SpecialRollNoOfferTest, NothingIsOffered) {
    Start();
    GetParam().setUp(lines, needSpawn);
    // Three intervals, so later tries are covered as well as the first.
    Run(3 * kInterval);
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    EXPECT_TRUE(events.Named("special_roll_appeared").empty());
    // Asked last, because success creates an offer. The flag holds back just the timed offers,
    // while a missing line stops direct ones too.
    EXPECT_EQ(rolls->SetRandomSpecialRoll() != nullptr, GetParam().directOfferMade);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// use letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialRollNoOfferTest,
    ::testing::Values(NoOfferCase{"flag_down",
                                  [](SpecialRollLines&, ReactiveProperty<bool>& flag) { flag.SetValue(false); }, true},
                      NoOfferCase{"no_manager",
                                  [](SpecialRollLines& l, ReactiveProperty<bool>&) {
                                      l.SetManaged(0, false);
                                      l.SetManaged(1, false);
                                  },
                                  false},
                      // A managed line without a view is not on screen to carry a roll.
                      NoOfferCase{"managed_lines_not_shown",
                                  [](SpecialRollLines& l, ReactiveProperty<bool>&) {
                                      l.Hide(0);
                                      l.Hide(1);
                                  },
                                  false}),
    [](const ::testing::TestParamInfo<NoOfferCase>& p) { return std::string(p.param.name); });

TEST_F(SpecialRollSpawnTest, RaisingTheFlagStartsTheCountAnew) {
    Start();
    needSpawn.SetValue(false);
    Run(2 * kInterval);
    // Time spent with the flag down earns nothing: after 20 s the roll still needs the full 10 s
    // from this raise.
    needSpawn.SetValueAndForceNotify(true);
    Run(kInterval - 0.1);
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    Run(0.1);
    EXPECT_NE(rolls->CurrentOffer(), nullptr);
}

TEST_F(SpecialRollSpawnTest, ALineGettingAManagerLaterIsFoundAtTheNextTry) {
    lines.SetManaged(0, false);
    lines.SetManaged(1, false);
    Start();
    Run(kInterval + 0.5);
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    lines.SetManaged(1, true);
    // The try at 10 s found no manager and the next is due at 20 s. This stops at 19.9 s, and the
    // 0.2 s after it crosses that point.
    Run(kInterval - 0.6);
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    Run(0.2);
    ASSERT_NE(rolls->CurrentOffer(), nullptr);
    EXPECT_EQ(rolls->OfferCatwalkId(), 1);
}

TEST_F(SpecialRollSpawnTest, OneAtATimeAndTheFlagReadsFalseWhileOneIsShown) {
    Start(2.0f);
    Run(2.0);
    const SpecialRoll* first = rolls->CurrentOffer();
    ASSERT_NE(first, nullptr);
    // 60 frames are 3 s, longer than the 2 s interval yet shorter than the five-second offer, so a
    // second roll would have had time to come while the first is still current.
    for (int i = 0; i < 60; ++i) {
        // Buying the second line raises it; the next frame lowers it again.
        if (i == 10) needSpawn.SetValueAndForceNotify(true);
        Step();
        EXPECT_FALSE(needSpawn.Value()) << "frame " << i;
    }
    EXPECT_EQ(rolls->CurrentOffer(), first);
    EXPECT_EQ(rolls->SetRandomSpecialRoll(), nullptr);
    EXPECT_EQ(events.Named("special_roll_appeared").size(), 1u);
}

TEST_F(SpecialRollSpawnTest, OnlyManagedLinesAreChosenAndTheKindsAreEvenlyDrawn) {
    Start();
    std::map<int, int> byLine;
    std::map<SpecialRollType, int> byType;
    constexpr int kDraws = 600;
    for (int i = 0; i < kDraws; ++i) {
        const SpecialRoll* roll = rolls->SetRandomSpecialRoll();
        ASSERT_NE(roll, nullptr);
        ++byLine[roll->catwalkId];
        ++byType[roll->type];
        // Makes room for the next draw, since a second roll is refused while one exists.
        rolls->OnSpecialRollFell();
    }
    EXPECT_EQ(byLine.count(2), 0u) << "line 2 is manual";
    // About 300 draws are expected per line and 200 per kind. The bounds accept more than 240 for
    // each line and 151 to 249 for each kind, which leaves room for chance.
    EXPECT_GT(byLine[0], kDraws / 2 - 60);
    EXPECT_GT(byLine[1], kDraws / 2 - 60);
    ASSERT_EQ(byType.size(), 3u);
    for (const SpecialRollType t : {SpecialRollType::green, SpecialRollType::golden, SpecialRollType::blue}) {
        EXPECT_GT(byType[t], kDraws / 3 - 50) << SpecialRolls::TypeName(t);
        EXPECT_LT(byType[t], kDraws / 3 + 50) << SpecialRolls::TypeName(t);
    }
}

TEST_F(SpecialRollSpawnTest, AnOfferClearsTheTapFlagAndAGoldenOnePaysTenCyclesOfItsLine) {
    lines.SetManaged(0, false);
    lines.SetManaged(2, true);
    lines.SetManaged(1, false);
    Start();
    State().removeSpecialRollByClick = true;
    const SpecialRoll* roll = OfferOf(SpecialRollType::golden);
    ASSERT_NE(roll, nullptr);
    EXPECT_FALSE(State().removeSpecialRollByClick);
    EXPECT_EQ(roll->catwalkId, 2);
    EXPECT_EQ(lines.Line(2).GetProfitPerPeriod().Value(), LargeNumber(3500.0));
    EXPECT_EQ(roll->goldAmount, LargeNumber(35000.0));
}

// The panel's five seconds end only the panel's offer: the unit keeps its
// roll, still worth a tap, and no new one comes until it is taken or falls.
TEST_F(SpecialRollSpawnTest, AnOfferEndsOnThePanelAfterFiveSecondsButItsUnitKeepsTheRoll) {
    Start();
    const SpecialRoll* roll = OfferOf(SpecialRollType::golden);
    ASSERT_NE(roll, nullptr);
    // Copied because the tap below ends the roll before the amounts are compared.
    const LargeNumber gold = roll->goldAmount;
    const int line = roll->catwalkId;
    // OfferOf can go through rolls of other kinds first, so later counts are compared with this
    // one rather than with 1.
    const std::size_t appeared = events.Named("special_roll_appeared").size();
    int raised = 0;
    Subscription watch = needSpawn.SubscribeChanges([&](const bool& v) { raised += v ? 1 : 0; });
    const LargeNumber cash = State().Money();

    Run(2.0);
    EXPECT_EQ(rolls->OfferTimeLeft(), 3);
    // 4.9 s in, four whole seconds have passed and 5 - 4 = 1 is left; 0.2 s later the offer runs
    // out.
    Run(2.9);
    EXPECT_EQ(rolls->OfferTimeLeft(), 1);
    EXPECT_NE(rolls->CurrentOffer(), nullptr);
    Run(0.2);
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    EXPECT_EQ(State().SpecialRoll, nullptr);
    EXPECT_EQ(rolls->OfferTimeLeft(), 0);
    EXPECT_EQ(rolls->OfferCatwalkId(), -1);
    EXPECT_FALSE(rolls->IsAvailableSpecialRoll()) << "the panel hides";
    EXPECT_EQ(rolls->CarriedRoll(), roll);
    EXPECT_EQ(rolls->CarriedCatwalkId(), line);
    // Losing the panel's offer must not raise the flag, as the line still carries the roll.
    EXPECT_EQ(raised, 0);

    // Long after, with the flag raised by a purchase, nothing new comes.
    needSpawn.SetValueAndForceNotify(true);
    Run(3 * kInterval);
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    EXPECT_EQ(rolls->SetRandomSpecialRoll(), nullptr);
    EXPECT_EQ(events.Named("special_roll_appeared").size(), appeared);

    const SpecialRollUse use = rolls->UseSpecialRoll();
    EXPECT_EQ(use.type, SpecialRollType::golden);
    EXPECT_EQ(use.catwalkId, line);
    EXPECT_EQ(State().Money(), cash + gold);
    EXPECT_EQ(rolls->CarriedRoll(), nullptr);
    EXPECT_TRUE(needSpawn.Value());
    EXPECT_EQ(events.Named("special_roll_used").size(), 1u);
    // The next one comes a whole interval after the tap.
    Run(kInterval - 0.2);
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    Run(0.2);
    EXPECT_NE(rolls->CurrentOffer(), nullptr);
}

TEST_F(SpecialRollSpawnTest, AKeptRollEndsWhenItsUnitFallsOrItsLineLeavesTheScreen) {
    for (const bool fall : {true, false}) {
        SCOPED_TRACE(fall ? "fell" : "line hidden");
        Start();
        const SpecialRoll* roll = rolls->SetRandomSpecialRoll();
        ASSERT_NE(roll, nullptr);
        const int line = roll->catwalkId;
        Run(5.2);
        ASSERT_EQ(rolls->CurrentOffer(), nullptr);
        ASSERT_NE(rolls->CarriedRoll(), nullptr);
        ASSERT_FALSE(needSpawn.Value());
        if (fall) {
            rolls->OnSpecialRollFell();
        } else {
            // A hidden line is noticed only by the frame's update, hence the Step; a fall acts at
            // once. The line is shown again for the next pass.
            lines.Hide(line);
            Step();
            lines.Show(line);
        }
        EXPECT_EQ(rolls->CarriedRoll(), nullptr);
        EXPECT_TRUE(needSpawn.Value());
        EXPECT_EQ(rolls->UseSpecialRoll().type, SpecialRollType::empty);
        EXPECT_TRUE(events.Named("special_roll_used").empty());
    }
}

// Each start seeds the game's random source afresh: over many starts the
// first roll's kind comes out green, golden and blue a third of the time each.
TEST_F(SpecialRollSpawnTest, ManyStartsOfferEveryKindInEqualShares) {
    Start();
    constexpr int kStarts = 600;
    std::map<SpecialRollType, int> kinds;
    std::set<uint32_t> seeds;
    for (int i = 0; i < kStarts; ++i) {
        const uint32_t seed = FreshSeed();
        seeds.insert(seed);
        // `rolls` draws from this same source, so reseeding it stands in for a new start.
        random.seed(seed);
        const SpecialRoll* roll = rolls->SetRandomSpecialRoll();
        ASSERT_NE(roll, nullptr);
        ++kinds[roll->type];
        rolls->OnSpecialRollFell();
    }
    // Passes with 599 or 600 distinct seeds, so a single chance repeat is tolerated.
    EXPECT_GT(seeds.size(), static_cast<std::size_t>(kStarts - 2)) << "starts repeat their seed";
    // Pearson's chi-square over three kinds (2 degrees of freedom): 27.6 is
    // exceeded by a fair source once in a million runs.
    const double expected = kStarts / 3.0;
    // Each kind is expected 200 times. Counts of 230, 190 and 180, for example, give 4.5 + 0.5 + 2
    // = 7, well under the limit.
    double chi = 0.0;
    for (const SpecialRollType type : {SpecialRollType::green, SpecialRollType::golden, SpecialRollType::blue}) {
        const double d = kinds[type] - expected;
        chi += d * d / expected;
    }
    EXPECT_LT(chi, 27.6) << "green " << kinds[SpecialRollType::green] << ", golden " << kinds[SpecialRollType::golden]
                         << ", blue " << kinds[SpecialRollType::blue];
}

TEST_F(SpecialRollSpawnTest, AFallenRollEndsTheOfferAndAsksForANewOne) {
    Start();
    ASSERT_NE(rolls->SetRandomSpecialRoll(), nullptr);
    // Lets a frame pass with the roll present, so the flag is down and its rise after the fall can
    // be seen.
    Step();
    ASSERT_FALSE(needSpawn.Value());
    rolls->OnSpecialRollFell();
    EXPECT_EQ(rolls->CurrentOffer(), nullptr);
    EXPECT_TRUE(needSpawn.Value());
    // Nothing left to fall.
    rolls->OnSpecialRollFell();
    EXPECT_TRUE(events.Named("special_roll_used").empty());
}

TEST_F(SpecialRollSpawnTest, NothingIsOfferedOrTakenBeforeTheDataIsReady) {
    // Built by hand because Start would finish loading first.
    rolls = std::make_unique<SpecialRolls>(scheduler, random, needSpawn);
    rolls->Construct(*playerData, lines, 0.5f);
    // 2 s of frames, four times the 0.5 s interval, so the missing data is what holds the offers
    // back.
    for (int i = 0; i < 40; ++i) {
        scheduler.Advance(kDt);
        rolls->Update(kDt);
    }
    EXPECT_EQ(rolls->SetRandomSpecialRoll(), nullptr);
    EXPECT_EQ(rolls->UseSpecialRoll().type, SpecialRollType::empty);
    EXPECT_FALSE(rolls->IsAvailableSpecialRoll());
    EXPECT_TRUE(events.events.empty());
}

TEST_F(SpecialRollSpawnTest, ATapWithoutAnOfferDoesNothing) {
    Start();
    const LargeNumber cash = State().Money();
    const SpecialRollUse use = rolls->UseSpecialRoll();
    EXPECT_EQ(use.type, SpecialRollType::empty);
    EXPECT_EQ(State().Money(), cash);
    EXPECT_FALSE(State().removeSpecialRollByClick);
    EXPECT_TRUE(events.Named("special_roll_used").empty());
}

// The controller hosts them: its frame offers rolls once the data is ready,
// after the interval it drew, and SetRandomSpecialRoll is its own.
TEST_F(SpecialRollSpawnTest, TheGameControllerOffersAfterItsDrawnInterval) {
    FinishLoading();
    controller = std::make_unique<GameController>(scheduler, frameTime, random);
    controller->Construct(*playerData, lines, delivery, scenes, navigation, notifications);
    const float interval = controller->spawnSpecialRollInterval;
    ASSERT_GE(interval, 2.0f);
    ASSERT_LE(interval, 59.0f);
    EXPECT_EQ(controller->GetSpecialRolls().SpawnInterval(), interval);

    const int frames = static_cast<int>(interval / kDt);
    // Stops two frames short and then runs four, so the drawn interval is crossed whatever its
    // remainder against the frame time. With 10 s, 198 frames give 9.9 s and 202 give 10.1 s.
    for (int i = 0; i < frames - 2; ++i) Frame(kDt);
    EXPECT_EQ(controller->GetSpecialRolls().CurrentOffer(), nullptr);
    for (int i = 0; i < 4; ++i) Frame(kDt);
    ASSERT_NE(controller->GetSpecialRolls().CurrentOffer(), nullptr);
    EXPECT_FALSE(controller->needSpawnSpecialRoll.Value());
    EXPECT_EQ(controller->SetRandomSpecialRoll(), nullptr) << "one at a time";
    controller->GetSpecialRolls().OnSpecialRollFell();
    EXPECT_TRUE(controller->needSpawnSpecialRoll.Value());
    EXPECT_NE(controller->SetRandomSpecialRoll(), nullptr);
}

}  // namespace
}  // namespace rf::test
