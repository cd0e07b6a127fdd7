/*
 * Checks which picture a manager spot shows when closed or hired, how its placeholder follows the
 * cash, and what a tap does. The spots are built under a node of the fixture's own but on the
 * running game's player data, so cash set through the game state reaches them. Taps end in two
 * recorders: the effect player counts tap sounds, and the popup callback counts openings and keeps
 * the last offer it was given.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "screens/IEffectPlayer.h"
#include "world/WorldTapTarget.h"
#include "world/lines/LinesGame.h"
#include "world/managers/ManagerPresenter.h"

namespace rf {
namespace {

class CountingEffects final : public IEffectPlayer {
public:
    void PlaySound(Audio audio) override {
        if (audio == Audio::character_tap) ++taps;
    }
    int taps = 0;
};

// A spot of its own, outside the scene, on the game's player data; the
// popup callback keeps what it was shown.
struct ManagerSpot : test::LinesGame {
    ManagerPresenter& Make(ManagerType type) {
        return ManagerPresenter::Create(
            root, type, Sim().Data(),
            [this](const ManagerInfo& info) {
                ++opened;
                shown = info;
            },
            &effects);
    }
    // An offer at a fixed price, quoted against the game's cash.
    ManagerInfo Offer(double price, int* hires = nullptr) {
        ManagerInfo info;
        // The cash is read on each call of quote, not when the offer is made, so one offer of 1000
        // is out of reach at 999 and covered at 1000.
        info.quote = [this, price] { return PurchaseQuote::Of(LargeNumber(price), true, State().Money()); };
        info.description = "runs the line";
        info.managerType = ManagerType::lift;
        // The counter is held by pointer, so it must outlive every copy of the info, the one kept
        // in shown included.
        if (hires != nullptr) info.onButtonDown = [hires] { ++*hires; };
        return info;
    }
    void Money(double amount) { State().playerMoney.SetValue(LargeNumber(amount)); }
    static void Tap(ManagerPresenter& spot) { spot.GetNode().GetComponent<WorldTapTarget>()->Tap(); }

    // A derived fixture's members are destroyed before the base's g, so the game data handed to
    // Make outlives this node.
    Node root;
    CountingEffects effects;
    int opened = 0;
    std::optional<ManagerInfo> shown;
};

TEST_F(ManagerSpot, HiredShowsOnlyTheManagerOfItsTypeAndThePlaceholderComesBackWhenClosed) {
    const std::pair<ManagerType, const char*> cases[] = {
        {ManagerType::catwalk, "CatwalkMan"}, {ManagerType::lift, "LiftMan"}, {ManagerType::shop, "ShopMan"}};
    for (auto [type, name] : cases) {
        SCOPED_TRACE(name);
        ManagerPresenter& spot = Make(type);
        Node* mine = spot.GetNode().Find(name);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(&spot.GetActiveManagerObject(), mine);
        spot.SetToCloseState();
        EXPECT_FALSE(spot.IsOwn());
        EXPECT_TRUE(spot.ClosedState().ActiveSelf());
        EXPECT_FALSE(mine->ActiveSelf());
        spot.SetToActiveState();
        EXPECT_TRUE(spot.IsOwn());
        EXPECT_FALSE(spot.ClosedState().ActiveSelf());
        // All three figures are checked, so a second one left active beside the right one fails
        // too.
        for (const char* other : {"CatwalkMan", "LiftMan", "ShopMan"})
            EXPECT_EQ(spot.GetNode().Find(other)->ActiveSelf(), other == std::string_view(name)) << other;
        spot.SetToCloseState();
        EXPECT_TRUE(spot.ClosedState().ActiveSelf());
        EXPECT_FALSE(mine->ActiveSelf());
    }
}

TEST_F(ManagerSpot, ThePlaceholderShowsWhetherTheCashCoversThePriceAndFollowsIt) {
    ManagerPresenter& spot = Make(ManagerType::catwalk);
    spot.SetToCloseState();
    Money(999.0);
    spot.SetInfo(Offer(1000.0));
    const Sprite* picture = spot.ClosedState().GetComponent<Sprite>();
    EXPECT_FALSE(spot.IsAvailableShown());
    EXPECT_EQ(picture->Art(), ManagerPresenter::kUnavailableArt);
    // No frame runs between setting the cash and looking, so the spot has to react to the change
    // itself.
    Money(1000.0);
    EXPECT_TRUE(spot.IsAvailableShown()) << "cash equal to the price is enough";
    EXPECT_EQ(picture->Art(), ManagerPresenter::kAvailableArt);
    Money(10.0);
    EXPECT_FALSE(spot.IsAvailableShown());
    // A new, cheaper offer is judged at once against the cash there is.
    spot.SetInfo(Offer(5.0));
    EXPECT_TRUE(spot.IsAvailableShown());
    // Without an offer the cash no longer matters.
    spot.ClearInfo();
    // Zero would not cover even the last offer of 5, so a picture that stays available shows the
    // cleared offer is no longer consulted.
    Money(0.0);
    EXPECT_TRUE(spot.IsAvailableShown());
}

TEST_F(ManagerSpot, ATapOpensThePopupWithTheOfferUntilTheManagerIsHired) {
    ManagerPresenter& spot = Make(ManagerType::lift);
    spot.SetToCloseState();
    Tap(spot);
    EXPECT_EQ(opened, 0) << "no offer, no popup";

    int hires = 0;
    spot.SetInfo(Offer(250.0, &hires));
    Tap(spot);
    ASSERT_EQ(opened, 1);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->Quote().price, LargeNumber(250.0));
    EXPECT_EQ(shown->description, "runs the line");
    EXPECT_EQ(shown->managerType, ManagerType::lift);
    ASSERT_TRUE(shown->onButtonDown);
    shown->onButtonDown();
    EXPECT_EQ(hires, 1) << "the popup's button hires through the owner's action";
    // Two taps so far but one sound: the tap without an offer was silent.
    EXPECT_EQ(effects.taps, 1);

    spot.SetToActiveState();
    Tap(spot);
    EXPECT_EQ(opened, 1) << "a hired manager opens nothing";
}

}  // namespace
}  // namespace rf
