/*
 * Follows the special-roll panel through an offer and the effect that a tap can turn it into. The
 * fixture buys lines and a manager, draws an offer of the wanted type and lets frames pass until
 * the panel and a unit both show it. From there an offer either runs out, is taken as gold, or
 * becomes a green or blue effect with its own countdown. The tests tell these endings apart by the
 * panel's alpha, its ring and the number of closing sounds. The last test taps the panel itself to
 * move the camera.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "world/WorldTapTarget.h"
#include "world/art/SpecialRollArt.h"
#include "world/lines/LinesGame.h"
#include "world/specialrolls/RadialProgressImage.h"
#include "world/specialrolls/SpecialRollsPanelPresenter.h"

namespace rf {
namespace {

struct PanelGame : test::LinesGame {
    // Lines 0..last bought, only `last` run by a manager, so every offer
    // goes to it.
    void ManagedUpTo(int last) {
        Own(last);
        // Buying the lines has spent some of the cash, so it is filled up again before the manager
        // is hired.
        Rich();
        ASSERT_EQ(Sim().Shop().HireLineManager(Line(last)), PurchaseResult::Bought);
        g.Idle(30);
    }
    SpecialRollsPanelPresenter& Panel() { return Views().Panel(); }
    // Both counts cover the whole game so far, so a test takes a starting value and compares the
    // difference.
    long Started() const { return g.TimesPlayed(Audio::shop_open); }
    long Completed() const { return g.TimesPlayed(Audio::popup_closed); }
    // Frames until `done` holds, at most `limit`; whether it came.
    template <class Done>
    bool IdleUntil(Done done, int limit) {
        // The condition is tested before each frame, so one that already holds costs no frame; the
        // test after the loop covers the last frame run.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            g.Idle(1);
        }
        return done();
    }
    // An offer of `type`, shown on the panel and on a unit of line 0.
    ToiletRollPresenter* ShownOffer(SpecialRollType type) {
        // Null means either that no offer of this type was drawn or that no unit carries it. The
        // unit is looked up on the line named by the offer itself.
        const SpecialRoll* offer = OfferOf(type);
        if (offer == nullptr) return nullptr;
        g.Idle(2);
        return Carrier(offer->catwalkId, offer);
    }
};

TEST_F(PanelGame, AnOfferShowsAClockwiseCountdownAndHidesWithTheCompleteSoundWhenItEnds) {
    ManagedUpTo(0);
    ASSERT_EQ(Panel().Alpha(), 0.0f);
    const long started = Started(), completed = Completed();
    ASSERT_NE(ShownOffer(SpecialRollType::golden), nullptr);

    EXPECT_TRUE(Panel().IsShown());
    // OfferOf may draw and drop several rolls, but no frame passes between the draws, so the panel
    // starts just once.
    EXPECT_EQ(Started(), started + 1) << "the start sound, once";
    EXPECT_TRUE(Panel().Ring().Clockwise());
    EXPECT_EQ(Panel().LogoArt(), SpecialRollArt::kGoldenLogo);
    const Color ring = Panel().Ring().GetColor(), back = Panel().RingBackground().GetColor();
    EXPECT_EQ(ring.r, Panel().goldenProgressColor.r);
    EXPECT_EQ(ring.g, Panel().goldenProgressColor.g);
    EXPECT_EQ(back.g, Panel().goldenProgressBgColor.g);
    // The ring runs down over the offer's 5 seconds of frame time.
    const float before = Panel().Progress();
    // Sixty frames are one second, a fifth of the countdown, so the progress should drop by 0.2.
    g.Idle(60);
    EXPECT_NEAR(before - Panel().Progress(), 1.0f / 5.0f, 0.01f);
    EXPECT_EQ(Completed(), completed) << "nothing has ended yet";

    // Untapped, the offer ends (its countdown, or its unit's fall).
    ASSERT_TRUE(IdleUntil([&] { return Rolls().CurrentOffer() == nullptr; }, 6 * 60));
    // The offer is gone before the panel is: fading out takes further frames, so it is waited for
    // separately.
    ASSERT_TRUE(IdleUntil([&] { return Panel().Alpha() == 0.0f; }, 60)) << "the hide animation ends";
    EXPECT_EQ(Completed(), completed + 1);
    EXPECT_EQ(Started(), started + 1);
    EXPECT_FLOAT_EQ(Panel().Ring().Fill(), 1.0f) << "an idle ring is full";
}

// The panel's countdown ends the panel's offer only: the unit still carries
// its golden roll and pays on a tap until it has fallen.
TEST_F(PanelGame, AUnitKeepsItsRollAfterThePanelsOfferEnded) {
    ManagedUpTo(0);
    // A slow line: its unit is still on the belt when the panel's 5 s end.
    Line(0).AddNewExternalPeriodCoef("slow", 4.0f);
    ToiletRollPresenter* carrier = ShownOffer(SpecialRollType::golden);
    ASSERT_NE(carrier, nullptr);
    const SpecialRoll* roll = carrier->CarriedSpecialRoll();
    // Copied before the tap, since the unit gives up its roll when it pays.
    const LargeNumber gold = roll->goldAmount;
    ASSERT_TRUE(IdleUntil([&] { return Rolls().CurrentOffer() == nullptr; }, 6 * 60));
    ASSERT_TRUE(IdleUntil([&] { return Panel().Alpha() == 0.0f; }, 60));
    // The same roll object must still be on the unit although CurrentOffer is already null; the
    // two are tracked apart.
    ASSERT_EQ(carrier->CarriedSpecialRoll(), roll) << "the unit lost its roll with the panel's offer";
    // Read right before the tap, so that just the tap and one frame lie between the two amounts.
    const LargeNumber cash = State().Money();
    carrier->GetNode().GetComponent<WorldTapTarget>()->Tap();
    g.Idle(1);
    EXPECT_EQ(State().Money(), cash + gold);
    EXPECT_EQ(carrier->CarriedSpecialRoll(), nullptr);
    EXPECT_EQ(Rolls().CarriedRoll(), nullptr);
}

TEST_F(PanelGame, AnEffectRunsTheRingCounterClockwiseInItsColourWithItsParticles) {
    struct Case {
        SpecialRollType type;
        std::string_view logo;
        bool green;
    };
    ManagedUpTo(0);
    for (const Case c : {Case{SpecialRollType::green, SpecialRollArt::kGreenLogo, true},
                         Case{SpecialRollType::blue, SpecialRollArt::kBlueLogo, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ToiletRollPresenter* carrier = ShownOffer(c.type);
        ASSERT_NE(carrier, nullptr);
        // Taken anew in each round, because the round before ended with a closing sound of its
        // own.
        const long completed = Completed();
        carrier->GetNode().GetComponent<WorldTapTarget>()->Tap();
        g.Idle(2);
        ASSERT_NE(Rolls().CurrentEffect(), nullptr);

        EXPECT_TRUE(Panel().IsShown()) << "the roll gave way to its effect without hiding";
        EXPECT_FALSE(Panel().Ring().Clockwise());
        EXPECT_EQ(Panel().LogoArt(), c.logo);
        const Color expected = c.green ? Panel().greenProgressColor : Panel().blueProgressColor;
        EXPECT_EQ(Panel().Ring().GetColor().r, expected.r);
        EXPECT_EQ(Panel().Ring().GetColor().b, expected.b);
        EXPECT_EQ(Panel().IsGreenParticlePlaying(), c.green);
        EXPECT_EQ(Panel().IsBlueParticlePlaying(), !c.green);
        g.Idle(60);
        // The 2 frames after the tap and these 60 make 62, or 1.033 seconds of 10, leaving about
        // 0.897 of the ring.
        EXPECT_NEAR(Panel().Progress(), 1.0f - 62.0f / 60.0f / 10.0f, 0.02f) << "10 seconds to run";

        // Eleven seconds of frames leave a margin of about two seconds over what remains of the
        // effect.
        ASSERT_TRUE(IdleUntil([&] { return Rolls().CurrentEffect() == nullptr; }, 11 * 60));
        ASSERT_TRUE(IdleUntil([&] { return Panel().Alpha() == 0.0f; }, 60));
        EXPECT_EQ(Completed(), completed + 1) << "a run-out effect is announced";
        // The particles are given another second and a half after the panel has faded before they
        // must have stopped.
        g.Idle(90);
        EXPECT_FALSE(Panel().IsGreenParticlePlaying() || Panel().IsBlueParticlePlaying())
            << "the particles end with the panel";
    }
}

TEST_F(PanelGame, ATakenGoldenRollHidesThePanelWithoutTheCompleteSound) {
    ManagedUpTo(0);
    ToiletRollPresenter* carrier = ShownOffer(SpecialRollType::golden);
    ASSERT_NE(carrier, nullptr);
    ASSERT_TRUE(Panel().IsShown());
    // Counted after the offer has appeared, so a closing sound from the tap or the fade would show
    // as a difference.
    const long completed = Completed();
    carrier->GetNode().GetComponent<WorldTapTarget>()->Tap();
    ASSERT_TRUE(IdleUntil([&] { return Panel().Alpha() == 0.0f; }, 60));
    EXPECT_EQ(Completed(), completed);
}

TEST_F(PanelGame, ATapOnThePanelGlidesTheCameraToTheLineOfTheRoll) {
    ManagedUpTo(5);
    Panel().HandleClick();
    EXPECT_FALSE(g.Main().Drag().IsGliding()) << "nothing on offer, nowhere to go";

    const SpecialRoll* offer = OfferOf(SpecialRollType::blue);
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->catwalkId, 5);
    g.Idle(2);
    ASSERT_TRUE(Panel().IsShown());
    const float lineY = Views().Find(5)->GetNode().WorldPosition().y;
    // The camera cannot pass its limits, so for a line beyond one of them the glide ends at the
    // limit and not at the line's own height.
    const float target =
        std::clamp(lineY, g.Main().CameraHelper().GetBottomLimit(), g.Main().CameraHelper().GetTopLimit());
    // Without a real distance to cover, a tap that did nothing would also pass the final position
    // check.
    ASSERT_GT(g.CameraY() - target, 5.0f) << "the line lies well below the view";

    Scene& scene = g.Main().GetScene();
    // The panel's own origin is turned into a screen pixel, so this tap goes through the game's
    // input and not straight to HandleClick as above.
    const Vec2 at = scene.NodeToScreen(Panel().GetNode()).Apply({0.0f, 0.0f});
    g.TapPixel(at);
    // The glide eases out over a few seconds, the longer the farther.
    ASSERT_TRUE(IdleUntil([&] { return !g.Main().Drag().IsGliding(); }, 600));
    EXPECT_NEAR(g.CameraY(), target, 0.05f);
    EXPECT_FALSE(g.Main().Drag().IsFingerInputBlocked()) << "the player can scroll again";
}

}  // namespace
}  // namespace rf
