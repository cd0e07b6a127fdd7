#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "composition/views/ManagerAndSettingsViews.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "engine/Reactive.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "engine/scene/ViewLink.h"
#include "numbers/Utils.h"
#include "platform/PlayedGame.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/QuestTracker.h"
#include "progress/TutorialProgress.h"
#include "progress/TutorialSteps.h"
#include "quests/tutorial/TutorScreenController.h"
#include "settings/GameSettings.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/LocalSaveController.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "state/QuestState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/camera/MainCameraHelper.h"
#include "world/lift/PorterPresenter.h"
#include "world/lines/CatwalkPresenter.h"
#include "world/lines/LineViews.h"
#include "world/managers/ManagerPresenter.h"
#include "world/warehouse/DeliveryPresenter.h"

namespace rf {
namespace {

constexpr int S(TutorialSteps s) {
    return static_cast<int>(s);
}

// What held when a step was announced.
struct Seen {
    int step;
    int phase;
    bool saved;
    bool canScroll;
};

// A new player's game, played by tapping where the tutorial points.
struct TutorialGame : ::testing::Test {
    TutorialGame() {
        steps = g->root.Simulation().Tutorial().Step().Subscribe([this](const int& step) {
            seen.push_back({step, PrefsHelper::GetTutorPhase(), Saved(), g->Main().CameraHelper().canScroll});
        });
    }

    Scene& GetScene() { return g->Main().GetScene(); }
    TutorScreenController& Tutor() { return g->Main().Tutor(); }
    GameSession& Game() { return g->root.Simulation(); }
    GameState& State() { return Game().State(); }
    int Step() const { return g->root.Simulation().Tutorial().CurrentStep(); }
    bool Saved() { return std::filesystem::exists(g->dir.Path() / std::string(LocalSaveController::kFileName)); }
    LineViews& Lines() {
        for (const auto& v : g->Main().Views())
            if (auto* lines = dynamic_cast<LineViews*>(v.get())) return *lines;
        throw std::runtime_error("no line views");
    }
    ManagerPopupPresenter& ManagerPopup() { return ManagerAndSettingsViews::Find(g->Main().Views())->Manager(); }

    // The screen pixel at a node's centre.
    Vec2 CentreOf(const Node& n) {
        const Vec2 min = n.RectMin();
        const Vec2 size = n.Size();
        return GetScene().NodeToScreen(n).Apply({min.x + size.x * 0.5f, min.y + size.y * 0.5f});
    }
    Node* Target() { return Tutor().IsOpen() && !Tutor().Targets().empty() ? Tutor().Targets().front() : nullptr; }
    // Frames until a highlight is up, at most `seconds` of game time.
    bool WaitForHighlight(float seconds = 40.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (Target() != nullptr) return true;
            g->Idle(1);
        }
        return false;
    }
    // Taps the highlighted object where it is drawn, and lets a few frames
    // pass (popups have their transitions).
    void TapHighlight() {
        ASSERT_TRUE(WaitForHighlight()) << "no highlight at step " << Step();
        g->Idle(30);  // a popup's scale-in
        Node* target = Target();
        ASSERT_NE(target, nullptr);
        g->TapPixel(CentreOf(*target));
        g->Idle(5);
    }
    // With RF_TUTORIAL_SHOTS set to a folder, the frame as drawn goes there.
    void Shot(const char* name) {
        const char* folder = std::getenv("RF_TUTORIAL_SHOTS");
        if (folder == nullptr) return;
        g->Run(1);
        g->backend.WritePng(std::filesystem::path(folder) / name);
    }
    void SetCash(double amount) { State().playerMoney.SetValueAndForceNotify(LargeNumber(amount)); }
    // Taps wherever the tutorial points until `step` is announced; returns
    // with its highlight (if it has one) untouched.
    void PlayUntil(TutorialSteps step) {
        for (int guard = 0; guard < 60; ++guard) {
            for (int i = 0; i < 60 * 40 && Target() == nullptr && Step() != S(step); ++i) g->Idle(1);
            if (Step() == S(step)) {
                WaitForHighlight(1.0f);
                return;
            }
            ASSERT_NE(Target(), nullptr) << "no highlight at step " << Step();
            TapHighlight();
        }
        FAIL() << "never reached step " << S(step) << ", at " << Step();
    }

    std::unique_ptr<test::PlayedGame> g = std::make_unique<test::PlayedGame>(450, 975, false);
    std::vector<Seen> seen;
    Subscription steps;
};

TEST_F(TutorialGame, TappingWhereItPointsPlaysTheWholeTutorial) {
    ASSERT_EQ(PrefsHelper::GetTutorPhase(), 0);
    ASSERT_FALSE(PrefsHelper::IsTutorFinished());
    ASSERT_EQ(Step(), S(TutorialSteps::unlock_first_line));

    // The guided phase: every step points somewhere until the delivery
    // manager is hired.
    if (std::getenv("RF_TUTORIAL_SHOTS") != nullptr) {
        ASSERT_TRUE(WaitForHighlight());
        g->Idle(40);
        Shot("step01-unlock-sign.png");
        PlayUntil(TutorialSteps::activate_elevator);
        g->Idle(40);
        Shot("step03-lift.png");
        PlayUntil(TutorialSteps::show_upgradebutton_arrow);
        g->Idle(40);
        Shot("step05-upgrade-button.png");
        PlayUntil(TutorialSteps::show_hire_button_arrow);
        g->Idle(40);
        Shot("step12-hire-button.png");
    }
    PlayUntil(TutorialSteps::hard_firstpart_finish);
    ASSERT_EQ(Step(), S(TutorialSteps::hard_firstpart_finish));
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), 1);
    EXPECT_FALSE(Tutor().IsShown()) << "the overlay goes with the hard phase";

    // The free phase: the lift manager's step comes with his price.
    g->Idle(30);
    if (std::getenv("RF_TUTORIAL_SHOTS") != nullptr) {
        g->Idle(60);
        Shot("step10-free-phase.png");
    }
    EXPECT_NE(Step(), S(TutorialSteps::show_warehouse_manager_arrow));
    SetCash(Game().Settings().warehouseManagerPrice.TryParseToDouble() + 50);
    TapHighlight();  // the lift manager's spot
    ASSERT_EQ(Step(), S(TutorialSteps::show_hire_button_arrow));
    TapHighlight();  // his hire button
    ASSERT_EQ(Step(), S(TutorialSteps::unlock_catwalk_manager));
    EXPECT_TRUE(Game().Delivery().GetMainPorter()->State().is_auto);
    EXPECT_EQ(PrefsHelper::GetTutorPhase(), 2);

    // No more pointing: the player hires a line manager on his own.
    g->Idle(30);
    EXPECT_FALSE(Tutor().IsOpen());
    CatwalkPresenter* line = Lines().Find(0);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->Manager().GetNode().ActiveInHierarchy()) << "step 14 shows line 0's manager";
    SetCash(5000);
    g->TapPixel(CentreOf(line->Manager().GetNode()));
    g->Idle(40);
    g->TapPixel(CentreOf(ManagerPopup().HireButton()));
    g->Idle(5);
    EXPECT_EQ(Step(), S(TutorialSteps::tutorial_finished));
    EXPECT_TRUE(PrefsHelper::IsTutorFinished());
    EXPECT_TRUE(Game().Lines().GetGenerators().front()->IsAutoMiner());

    const std::vector<int> chain = {1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 10, 13, 12, 14, 15};
    std::vector<int> got;
    for (const Seen& s : seen) got.push_back(s.step);
    EXPECT_EQ(got, chain);
    for (const Seen& s : seen) {
        const bool hard = s.step != 10 && s.step < 13 && s.phase == 0;
        // Announced before the delivery manager is hired: locked and unsaved.
        if (hard) {
            EXPECT_FALSE(s.saved) << "saved during the guided phase, at step " << s.step;
            EXPECT_FALSE(s.canScroll) << "camera free during the guided phase, at step " << s.step;
        }
    }

    // The quest chain has moved past every tutorial quest (with the cash
    // given it goes on past "Collect 2000 Cash" at once), and saving works.
    for (int i = 0; i < 60 * 20 && State().questState->questType < QuestType::collect_coins_2000x; ++i) g->Idle(1);
    EXPECT_GE(State().questState->questType, QuestType::collect_coins_2000x);
    EXPECT_GE(Game().Quests().CompletedCount(), 10);
    g->Idle(60 * 4);
    // The write runs on the file worker, on real time: a loaded machine may
    // not have finished it within these frames.
    Game().FlushFiles();
    EXPECT_TRUE(Saved());
}

// Points beside the highlighted object, in canvas units from its edges.
struct Beside {
    const char* where;
    float dx, dy;  // in multiples of the target's half size
};

TEST_F(TutorialGame, TapsBesideTheTargetMoveNothingOn) {
    const Beside points[] = {{"left", -1.6f, 0.0f}, {"right", 1.6f, 0.0f},   {"below", 0.0f, -2.2f},
                             {"above", 0.0f, 3.0f}, {"top corner", -50, 60}, {"bottom corner", 50, -60}};
    const auto tapBeside = [&](const char* stage) {
        ASSERT_TRUE(WaitForHighlight());
        g->Idle(30);
        Node* target = Target();
        ASSERT_NE(target, nullptr);
        const int step = Step();
        const Vec2 centre = CentreOf(*target);
        const Vec2 half{target->Size().x * 0.5f, target->Size().y * 0.5f};
        const Vec2 min = target->RectMin();
        const Vec2 c{min.x + target->Size().x * 0.5f, min.y + target->Size().y * 0.5f};
        for (const Beside& b : points) {
            // Far points are clamped to the screen.
            Vec2 at = GetScene().NodeToScreen(*target).Apply({c.x + b.dx * half.x, c.y + b.dy * half.y});
            at.x = std::clamp(at.x, 2.0f, 448.0f);
            at.y = std::clamp(at.y, 2.0f, 973.0f);
            if (std::abs(at.x - centre.x) < 1.0f && std::abs(at.y - centre.y) < 1.0f) continue;
            g->TapPixel(at);
            g->Idle(20);
            EXPECT_EQ(Step(), step) << stage << ": a tap " << b.where << " moved the tutorial on";
            EXPECT_EQ(Target(), target) << stage << ": a tap " << b.where << " closed the highlight";
        }
    };

    // Step 1: the line stays locked and no popup opens.
    tapBeside("unlock sign");
    EXPECT_FALSE(Game().Lines().GetGenerators().front()->IsOwned().Value());
    EXPECT_EQ(g->root.Main()->Navigation().GetStackCount(), 0);

    // The lift's step: it stays at rest, nothing is spent.
    PlayUntil(TutorialSteps::activate_elevator);
    ASSERT_EQ(Step(), S(TutorialSteps::activate_elevator));
    const LargeNumber before = State().Money();
    tapBeside("lift");
    EXPECT_EQ(Game().Delivery().GetMainPorter()->GetStateName(), StateNames::Idle);
    EXPECT_FALSE(Game().Lines().GetGenerators().front()->OnChangeActiveState().Value())
        << "line 0 started beside the lift's highlight";
    EXPECT_TRUE(State().Money() == before);

    // Between highlights (the lift on its trip) the overlay still blocks:
    // the line does not start.
    TapHighlight();
    ASSERT_EQ(Target(), nullptr);
    ASSERT_TRUE(Tutor().IsShown());
    CatwalkPresenter* line = Lines().Find(0);
    ASSERT_NE(line, nullptr);
    g->TapPixel(CentreOf(line->TapArea()));
    g->Idle(5);
    EXPECT_FALSE(Game().Lines().GetGenerators().front()->OnChangeActiveState().Value())
        << "line 0 started while the tutorial waited for the lift";
}

// The cash is short of the delivery manager's price after the second guided
// delivery: the manager is not offered yet, and the quest "Collect 100 Cash"
// still completes once the cash is there.
TEST_F(TutorialGame, ShortCashAfterTheSecondDeliveryWaitsForTheManagerAndTheQuest) {
    PlayUntil(TutorialSteps::activate_courier_v2);
    ASSERT_EQ(Step(), S(TutorialSteps::activate_courier_v2));
    const LargeNumber price = Game().Settings().shopManagerPrice;
    // Too little in the warehouse for the price, and nothing in the wallet.
    DeliveryState& warehouse = *State().DeliveryState;
    warehouse.DecrementAmount(warehouse.Money());
    warehouse.IncrementMoney(LargeNumber(price.TryParseToDouble() * 0.2));
    SetCash(0);
    ASSERT_EQ(State().questState->questType, QuestType::collect_coins_100x);

    TapHighlight();  // the delivery man
    ASSERT_TRUE(WaitForHighlight());
    EXPECT_LT(State().Money().TryParseToDouble(), price.TryParseToDouble());
    EXPECT_NE(Step(), S(TutorialSteps::show_shop_manager_arrow)) << "offered a manager the player cannot pay";
    EXPECT_EQ(Step(), S(TutorialSteps::activate_first_line_v2)) << "another guided round earns the price";
    g->Idle(120);
    EXPECT_EQ(State().questState->questType, QuestType::collect_coins_100x);

    // Rounds until the manager is offered: by then he can be paid, and the
    // quest has counted the cash.
    double cashAtOffer = -1;
    Subscription offer = Game().Tutorial().Step().Subscribe([&](const int& step) {
        if (step == S(TutorialSteps::show_shop_manager_arrow)) cashAtOffer = State().Money().TryParseToDouble();
    });
    PlayUntil(TutorialSteps::show_shop_manager_arrow);
    ASSERT_EQ(Step(), S(TutorialSteps::show_shop_manager_arrow));
    EXPECT_GE(cashAtOffer, price.TryParseToDouble());
    for (int i = 0; i < 60 * 5 && State().questState->questType == QuestType::collect_coins_100x; ++i) g->Idle(1);
    EXPECT_EQ(State().questState->questType, QuestType::hire_shop_manager_1x);

    TapHighlight();  // the manager's spot
    TapHighlight();  // hire
    EXPECT_EQ(Step(), S(TutorialSteps::hard_firstpart_finish));
    EXPECT_TRUE(Game().Delivery().DeliveryManPorters().front()->State().is_auto);
}

// The back key closes a popup under its highlight: the tutorial points at
// what opens it again instead of leaving the overlay blocking for good.
TEST_F(TutorialGame, APopupClosedUnderItsHighlightIsOfferedAgain) {
    PlayUntil(TutorialSteps::show_upgradebutton_arrow);
    CatwalkPresenter* line = Lines().Find(0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(Target(), &line->UpgradeButton());
    TapHighlight();  // opens the line popup, whose buy button is pointed at
    ASSERT_NE(Target(), nullptr);
    ASSERT_NE(Target(), &line->UpgradeButton());
    g->Escape();
    g->Idle(60);
    EXPECT_EQ(Target(), &line->UpgradeButton());
    PlayUntil(TutorialSteps::activate_first_line_v2);
    EXPECT_EQ(State().firstLineUpgraded, 1);
}

// From the free phase on an idle manual line, and the lift once it rests
// while line 0 holds stock, invite a tap a second later; the tap takes the
// invitation away. Nothing is offered in the guided phase.
TEST_F(TutorialGame, IdleObjectsInviteATapInTheFreePhaseOnly) {
    PorterPresenter* lift = GetScene().World().GetComponentInChildren<ViewLink<PorterPresenter>>()->Get();
    ASSERT_NE(lift, nullptr);
    CatwalkPresenter* line = nullptr;
    const auto lineReminder = [&] {
        line = Lines().Find(0);
        const Node* r = line != nullptr ? line->GetNode().Find("TutorReminder") : nullptr;
        return r != nullptr && r->ActiveInHierarchy();
    };
    MinerGenerator& lineZero = *Game().Lines().GetGenerators().front();
    const auto waitLineIdle = [&] {
        for (int i = 0; i < 60 * 20 && lineZero.OnChangeActiveState().Value(); ++i) g->Idle(1);
    };

    PlayUntil(TutorialSteps::activate_elevator);
    g->Idle(90);
    EXPECT_FALSE(lineReminder()) << "offered during the guided phase";

    PlayUntil(TutorialSteps::hard_firstpart_finish);
    waitLineIdle();
    g->Idle(70);
    ASSERT_TRUE(lineReminder());
    g->TapPixel(CentreOf(line->TapArea()));
    g->Idle(2);
    ASSERT_TRUE(lineZero.OnChangeActiveState().Value()) << "the tap started the line";
    EXPECT_FALSE(lineReminder());
    EXPECT_FALSE(lift->ReminderShown());
    waitLineIdle();
    g->Idle(30);
    EXPECT_FALSE(lineReminder()) << "before a second has passed";
    g->Idle(40);
    EXPECT_TRUE(lineReminder());

    // The lift's trip; then it rests, and line 0 gets stock again.
    g->TapPixel(CentreOf(lift->Root()));
    g->Idle(60);
    const Porter& porter = *Game().Delivery().GetMainPorter();
    for (int i = 0; i < 60 * 30 && porter.GetStateName() != StateNames::Idle; ++i) g->Idle(1);
    EXPECT_FALSE(lift->ReminderShown()) << "line 0 holds nothing to fetch";
    g->TapPixel(CentreOf(line->TapArea()));
    g->Idle(2);
    waitLineIdle();
    g->Idle(70);
    EXPECT_TRUE(lift->ReminderShown());
    g->TapPixel(CentreOf(lift->Root()));
    g->Idle(2);
    EXPECT_FALSE(lift->ReminderShown());
}

// After the delivery manager the lift manager's step waits for his price.
// Meanwhile his spot shows, dimmed, with the price, and an arrow that blocks
// nothing points at what earns the cash: the lift while the line holds
// stock, else the idle line. Once the cash covers the price the step's own
// highlight takes over.
TEST_F(TutorialGame, WhileAStepWaitsForCashItsTargetAndTheNextTapAreShown) {
    PlayUntil(TutorialSteps::hard_firstpart_finish);
    ASSERT_EQ(Step(), S(TutorialSteps::hard_firstpart_finish));
    DeliveryPresenter* warehouse = GetScene().World().GetComponentInChildren<ViewLink<DeliveryPresenter>>()->Get();
    PorterPresenter* lift = GetScene().World().GetComponentInChildren<ViewLink<PorterPresenter>>()->Get();
    CatwalkPresenter* line = Lines().Find(0);
    ASSERT_NE(warehouse, nullptr);
    ASSERT_NE(lift, nullptr);
    ASSERT_NE(line, nullptr);
    ManagerPresenter& spot = warehouse->LiftManager();
    MinerGenerator& lineZero = *Game().Lines().GetGenerators().front();
    const Porter& porter = *Game().Delivery().GetMainPorter();
    const LargeNumber price = Game().Settings().warehouseManagerPrice;
    const auto waitUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 60 * 30 && !done(); ++i) g->Idle(1);
        g->Idle(2);
    };
    // The hint's tip lies at the node's rectangle, on screen.
    const auto hintAt = [&](const Node& n) {
        if (!Tutor().IsHintShown()) return false;
        const Vec2 tip = GetScene().NodeToScreen(Tutor().Hint().Root()).Apply({0.0f, 0.0f});
        const Affine2 toScreen = GetScene().NodeToScreen(n);
        const Vec2 a = toScreen.Apply(n.RectMin());
        const Vec2 b = toScreen.Apply({n.RectMin().x + n.Size().x, n.RectMin().y + n.Size().y});
        const float slack = 8.0f;
        return tip.x >= std::min(a.x, b.x) - slack && tip.x <= std::max(a.x, b.x) + slack &&
               tip.y >= std::min(a.y, b.y) - slack && tip.y <= std::max(a.y, b.y) + slack;
    };

    SetCash(price.TryParseToDouble() * 0.6);
    waitUntil([&] { return !lineZero.OnChangeActiveState().Value() && porter.GetStateName() == StateNames::Idle; });
    if (lineZero.GetState()->Money().coefficient != 0.0) {
        // Stock left from the last round: the lift first.
        EXPECT_TRUE(hintAt(lift->Root()));
        g->TapPixel(CentreOf(lift->Root()));
        waitUntil([&] { return porter.GetStateName() == StateNames::Idle; });
    }
    ASSERT_EQ(Step(), S(TutorialSteps::hard_firstpart_finish));
    EXPECT_TRUE(spot.GetNode().ActiveInHierarchy()) << "the spot waits in sight";
    EXPECT_TRUE(spot.PriceTag().ActiveInHierarchy());
    EXPECT_EQ(spot.PriceTag().GetComponentInChildren<Text>()->DisplayText(), Utils::LNToString(price, -1));
    EXPECT_LT(spot.ClosedState().GetComponent<Sprite>()->Alpha(), 1.0f) << "dimmed";
    EXPECT_FALSE(Tutor().IsShown()) << "nothing blocks the game";
    EXPECT_TRUE(hintAt(line->Worker().GetNode())) << "the idle line";

    // The tap goes through to the line; its stock then goes to the lift.
    g->TapPixel(CentreOf(line->TapArea()));
    g->Idle(2);
    ASSERT_TRUE(lineZero.OnChangeActiveState().Value()) << "the tap started the line";
    EXPECT_FALSE(hintAt(line->Worker().GetNode()));
    waitUntil([&] { return !lineZero.OnChangeActiveState().Value(); });
    EXPECT_TRUE(hintAt(lift->Root())) << "the line's stock";
    g->TapPixel(CentreOf(lift->Root()));
    g->Idle(2);
    EXPECT_NE(porter.GetStateName(), StateNames::Idle) << "the tap sent the lift";
    EXPECT_TRUE(hintAt(line->Worker().GetNode()));

    // The price is there: the step and its highlight, the tag and hint gone.
    SetCash(price.TryParseToDouble());
    ASSERT_TRUE(WaitForHighlight(2.0f));
    EXPECT_EQ(Step(), S(TutorialSteps::show_warehouse_manager_arrow));
    EXPECT_EQ(Target(), &spot.GetNode());
    EXPECT_FALSE(Tutor().IsHintShown());
    EXPECT_FALSE(spot.PriceTag().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(spot.ClosedState().GetComponent<Sprite>()->Alpha(), 1.0f);
}

// A node's rectangle in screen pixels.
struct ScreenRect {
    float left, right, top, bottom;  // y grows downwards
    bool Overlaps(const ScreenRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};
ScreenRect RectOnScreen(Scene& scene, const Node& n) {
    const Affine2 toScreen = scene.NodeToScreen(n);
    const Vec2 a = toScreen.Apply(n.RectMin());
    const Vec2 b = toScreen.Apply({n.RectMin().x + n.Size().x, n.RectMin().y + n.Size().y});
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

// Every step of the guided phase says in a line what its object does, and
// the line covers neither the object nor the arrow pointing at it (which
// never covers the object either). Between
// them the steps name the lift, the warehouse, the delivery men and what a
// manager is.
TEST_F(TutorialGame, EachGuidedStepSaysALineClearOfItsTargetAndArrow) {
    std::string said;
    float lockedFor = 0.0f, longestLocked = 0.0f;
    for (int guard = 0; guard < 60 && Step() != S(TutorialSteps::hard_firstpart_finish); ++guard) {
        for (int i = 0; i < 60 * 40 && Target() == nullptr && Step() != S(TutorialSteps::hard_firstpart_finish); ++i) {
            // Blocked with nothing to tap: a carrier on its guided trip.
            const bool locked = Tutor().IsShown() && !Tutor().IsOpen();
            lockedFor = locked ? lockedFor + test::PlayedGame::kFrame : 0.0f;
            longestLocked = std::max(longestLocked, lockedFor);
            g->Idle(1);
        }
        if (Step() == S(TutorialSteps::hard_firstpart_finish)) break;
        g->Idle(30);
        Node* target = Target();
        ASSERT_NE(target, nullptr) << "no highlight at step " << Step();
        const TutorLine& line = Tutor().Line();
        ASSERT_TRUE(line.IsShown()) << "no line at step " << Step();
        const std::string& text = line.Caption().DisplayText();
        EXPECT_FALSE(text.empty()) << "step " << Step();
        said += text + "\n";
        const ScreenRect plate = RectOnScreen(GetScene(), line.Root());
        EXPECT_FALSE(plate.Overlaps(RectOnScreen(GetScene(), *target)))
            << "the line covers the target at step " << Step();
        EXPECT_FALSE(plate.Overlaps(RectOnScreen(GetScene(), Tutor().Arrow().Arrow())))
            << "the line covers the arrow at step " << Step();
        // Nor does the arrow, through a whole bounce, cover what it points at.
        bool covered = false;
        for (int i = 0; i < 60; ++i, g->Idle(1))
            covered = covered ||
                      RectOnScreen(GetScene(), Tutor().Arrow().Arrow()).Overlaps(RectOnScreen(GetScene(), *target));
        EXPECT_FALSE(covered) << "the arrow covers its target at step " << Step();
        lockedFor = 0.0f;
        TapHighlight();
    }
    ASSERT_EQ(Step(), S(TutorialSteps::hard_firstpart_finish));
    for (const char* word : {"Elevator", "Warehouse", "Delivery men", "manager"})
        EXPECT_NE(said.find(word), std::string::npos) << "never says what the " << word << " is for:\n" << said;
    std::printf("guided phase: longest stretch blocked with nothing to tap %.1f s\n", longestLocked);
}

// A tap the overlay holds back is never silently lost: beside the target
// the arrow pulses; while a carrier is on its guided trip (nothing to tap)
// the step's line does.
TEST_F(TutorialGame, ATapTheTutorialHoldsBackIsAnswered) {
    ASSERT_TRUE(WaitForHighlight());
    g->Idle(30);
    const Node& arrow = Tutor().Arrow().Root();
    const auto pulses = [&](const Node& n) {
        float most = 0.0f;
        for (int i = 0; i < 12; ++i) {
            g->Idle(1);
            most = std::max(most, n.LocalScale().x);
        }
        return most > 1.02f;
    };
    EXPECT_FALSE(pulses(arrow)) << "pulses untapped";
    g->TapPixel({60.0f, 300.0f});  // the sky, far from the unlock sign
    EXPECT_TRUE(pulses(arrow)) << "the arrow did not answer the tap";
    EXPECT_EQ(Step(), S(TutorialSteps::unlock_first_line));

    PlayUntil(TutorialSteps::activate_elevator);
    TapHighlight();  // the lift sets off; nothing is highlighted on its trip
    ASSERT_EQ(Target(), nullptr);
    ASSERT_TRUE(Tutor().IsShown());
    CatwalkPresenter* line = Lines().Find(0);
    ASSERT_NE(line, nullptr);
    g->TapPixel(CentreOf(line->TapArea()));
    EXPECT_TRUE(pulses(Tutor().Line().Root())) << "the line did not answer the tap";
    EXPECT_GE(Tutor().HeldBackTaps(), 2);
    EXPECT_EQ(Tutor().UnansweredTaps(), 0);
}

// The guided hire's arrow stands clear of the "HIRE" button.
TEST_F(TutorialGame, TheHireArrowLeavesTheButtonUncovered) {
    PlayUntil(TutorialSteps::show_hire_button_arrow);
    ASSERT_TRUE(WaitForHighlight());
    g->Idle(30);
    const Node& hire = ManagerPopup().HireButton();
    ASSERT_EQ(Target(), &hire);
    for (int i = 0; i < 60; ++i) {  // a whole bounce and more
        g->Idle(1);
        ASSERT_FALSE(RectOnScreen(GetScene(), Tutor().Arrow().Arrow()).Overlaps(RectOnScreen(GetScene(), hire)))
            << "frame " << i;
    }
}

// After the guided phase the lift manager's step only points: the screen
// is never locked, the player's taps go on working the line, and a tap on
// the spot while the cash has been spent opens the popup unguided, after
// which the spot is pointed at again.
TEST_F(TutorialGame, TheLiftManagersStepPointsWithoutLockingTheScreen) {
    PlayUntil(TutorialSteps::hard_firstpart_finish);
    DeliveryPresenter* warehouse = GetScene().World().GetComponentInChildren<ViewLink<DeliveryPresenter>>()->Get();
    ASSERT_NE(warehouse, nullptr);
    Node& spot = warehouse->LiftManager().GetNode();
    MinerGenerator& lineZero = *Game().Lines().GetGenerators().front();
    CatwalkPresenter* line = Lines().Find(0);
    ASSERT_NE(line, nullptr);
    const double price = Game().Settings().warehouseManagerPrice.TryParseToDouble();
    float lockedFor = 0.0f, longestLocked = 0.0f;
    const auto idle = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const bool popup = g->root.Main()->Navigation().GetStackCount() > 0;
            const bool locked = Tutor().IsShown() && Tutor().Overlay().IsRaycastTarget() && !popup;
            lockedFor = locked ? lockedFor + test::PlayedGame::kFrame : 0.0f;
            longestLocked = std::max(longestLocked, lockedFor);
            g->Idle(1);
        }
    };

    SetCash(price + 50);
    ASSERT_TRUE(WaitForHighlight(2.0f));
    ASSERT_EQ(Step(), S(TutorialSteps::show_warehouse_manager_arrow));
    ASSERT_EQ(Target(), &spot);
    EXPECT_NE(Tutor().Line().Caption().DisplayText().find("manager"), std::string::npos);
    idle(60 * 5);  // a player busy elsewhere
    for (int i = 0; i < 60 * 20 && lineZero.OnChangeActiveState().Value(); ++i) idle(1);
    g->TapPixel(CentreOf(line->TapArea()));
    idle(2);
    EXPECT_TRUE(lineZero.OnChangeActiveState().Value()) << "the tap on the line was swallowed";
    EXPECT_EQ(Target(), &spot) << "the arrow still points at the spot";

    // The cash spent: the spot's popup opens without a guided hire.
    SetCash(price * 0.5);
    g->TapPixel(CentreOf(spot));
    idle(40);
    EXPECT_EQ(Step(), S(TutorialSteps::show_warehouse_manager_arrow));
    EXPECT_GT(g->root.Main()->Navigation().GetStackCount(), 0) << "his popup opens";
    g->Escape();
    idle(120);
    EXPECT_EQ(Target(), &spot) << "pointed at again";

    SetCash(price + 50);
    TapHighlight();  // the spot
    ASSERT_EQ(Step(), S(TutorialSteps::show_hire_button_arrow));
    TapHighlight();  // hire
    EXPECT_EQ(Step(), S(TutorialSteps::unlock_catwalk_manager));
    EXPECT_EQ(longestLocked, 0.0f) << "the free phase locked the screen";
}

// A reload in the free phase, while the cash is short of the lift manager:
// the pieces show as the steps before left them, so the lift's plate stays
// hidden where his spot stands with its price tag (after a reload the plate
// showed the manager's "500" over its own "20").
TEST_F(TutorialGame, AReloadShowsThePiecesAsItsStepsLeftThem) {
    PlayUntil(TutorialSteps::hard_firstpart_finish);
    SetCash(Game().Settings().warehouseManagerPrice.TryParseToDouble() * 0.2);
    // What is in sight, by name; and whether the lift manager's price tag
    // lies over the lift's plate.
    struct Pieces {
        std::map<std::string, bool> shown;
        bool overlap = false;
    };
    const auto look = [&] {
        g->Idle(30);
        DeliveryPresenter* warehouse = GetScene().World().GetComponentInChildren<ViewLink<DeliveryPresenter>>()->Get();
        CatwalkPresenter* line = Lines().Find(0);
        if (warehouse == nullptr || line == nullptr) throw std::runtime_error("no warehouse or line view");
        const Node& plate = warehouse->ElevatorButton();
        const Node& tag = warehouse->LiftManager().PriceTag();
        Pieces p;
        p.shown = {{"lift plate", plate.ActiveInHierarchy()},
                   {"warehouse plate", warehouse->ShopButton().ActiveInHierarchy()},
                   {"stock", warehouse->StockPanel().ActiveInHierarchy()},
                   {"lift manager", warehouse->LiftManager().GetNode().ActiveInHierarchy()},
                   {"warehouse manager", warehouse->ShopManager().GetNode().ActiveInHierarchy()},
                   {"line manager", line->Manager().GetNode().ActiveInHierarchy()},
                   {"price tag", tag.ActiveInHierarchy()}};
        p.overlap = plate.ActiveInHierarchy() && tag.ActiveInHierarchy() &&
                    RectOnScreen(GetScene(), plate).Overlaps(RectOnScreen(GetScene(), tag));
        return p;
    };
    const Pieces played = look();
    EXPECT_TRUE(played.shown.at("price tag")) << "the lift manager's spot waits with its price";
    EXPECT_FALSE(played.overlap);

    Game().SaveAndWait();
    Game().Controller().Reload();
    for (int i = 0; i < 60 && g->root.ActiveScene() == Scenes::MainScene; ++i) g->Run(1);
    ASSERT_EQ(g->root.ActiveScene(), Scenes::LoadingScene);
    for (int i = 0; i < 600 && g->root.ActiveScene() != Scenes::MainScene; ++i) g->Run(1);
    ASSERT_NE(g->root.Main(), nullptr);
    const Pieces reloaded = look();
    EXPECT_EQ(reloaded.shown, played.shown);
    EXPECT_FALSE(reloaded.overlap) << "the manager's price lies over the lift's plate";
}

// A player who has finished the tutorial (the other views' tests) meets no
// overlay and a free camera, whatever step is announced.
TEST(TutorialFinishedGame, MeetsNoOverlay) {
    test::PlayedGame g;
    g.root.Simulation().Tutorial().SetStep(TutorialSteps::activate_elevator);
    g.Idle(60);
    EXPECT_FALSE(g.Main().Tutor().IsShown());
    EXPECT_TRUE(g.Main().CameraHelper().canScroll);
}

}  // namespace
}  // namespace rf
