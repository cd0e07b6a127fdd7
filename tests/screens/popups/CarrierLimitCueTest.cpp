#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "UpgradePopupFixture.h"
#include "control/CarrierLimits.h"
#include "control/Purchases.h"
#include "numbers/Utils.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"

namespace rf {
namespace {

using Popup = MainScene::Popup;

constexpr const char* kHeldBack = "HeldBack";
std::tuple<int, int, int> Rgb(Color c) {
    return {c.r, c.g, c.b};
}
const std::tuple<int, int, int> kWhite{255, 255, 255};

// The lift and the warehouse each made the limit of a 40-worker line, and
// then raised until they keep up.
struct LimitCase {
    const char* name;
    Popup popup;
    void (*open)(MainScreenNavigationSystem&);
    const CarrierLimit& (*part)(const CarrierLimits&);
    bool (*marker)(const DeliveryPresenter&);
    bool (*otherMarker)(const DeliveryPresenter&);
    Color (*level)(const DeliveryPresenter&);
    // The lift's level while this carrier is the limit (a level-1 lift is
    // the limit itself; a fast one leaves it to the delivery men).
    int liftLevel;
    // The carriers raised to `keepUpLevel` so they keep up.
    std::vector<Porter*> (*carriers)(GameSession&);
    int keepUpLevel;
};

const LimitCase kCases[] = {
    {"Lift", Popup::UpgradeLift, [](MainScreenNavigationSystem& o) { o.ShowUpgradeLift(); },
     [](const CarrierLimits& l) -> const CarrierLimit& { return l.lift; },
     [](const DeliveryPresenter& w) { return w.LiftLimitShown(); },
     [](const DeliveryPresenter& w) { return w.ShopLimitShown(); },
     [](const DeliveryPresenter& w) { return w.LiftLevelColor(); }, 1,
     [](GameSession& g) { return std::vector<Porter*>{g.Delivery().GetMainPorter()}; }, 41},
    {"Warehouse", Popup::UpgradeWarehouse, [](MainScreenNavigationSystem& o) { o.ShowUpgradeWarehouse(); },
     [](const CarrierLimits& l) -> const CarrierLimit& { return l.warehouse; },
     [](const DeliveryPresenter& w) { return w.ShopLimitShown(); },
     [](const DeliveryPresenter& w) { return w.LiftLimitShown(); },
     [](const DeliveryPresenter& w) { return w.ShopLevelColor(); }, 41,
     [](GameSession& g) { return g.Delivery().DeliveryManPorters(); }, 300},
};

struct CarrierLimitCue : test::UpgradePopupFixture, ::testing::WithParamInterface<LimitCase> {
    void SetUp() override {
        MinerGenerator& line = LineAt(0);
        if (!line.IsOwned().Value()) line.Own();
        SetMoney(LargeNumber(1e9));
        ASSERT_EQ(Sim().Shop().HireLineManager(line), PurchaseResult::Bought);
        ASSERT_EQ(Sim().Shop().HireLiftManager(), PurchaseResult::Bought);
        ASSERT_EQ(Sim().Shop().HireWarehouseManager(), PurchaseResult::Bought);
        SetMoney(LargeNumber{});
        game.Idle(2);
    }

    const LimitCase& Case() const { return GetParam(); }
    // The rule, worked out here from the systems, not read from the views.
    CarrierLimit Rule() { return Case().part(CarrierLimits::Of(Sim().Lines(), Sim().Delivery())); }
    static void SetLevel(const std::vector<Porter*>& carriers, int level) {
        for (Porter* carrier : carriers) {
            carrier->State().porterLevel = level;
            carrier->RecalculateAttributes();
        }
    }
    void MakeLimit() {
        LineAt(0).IncrementMinerCount(39);
        SetLevel({Sim().Delivery().GetMainPorter()}, Case().liftLevel);
        game.Idle(2);
    }
    void KeepUp() {
        SetLevel(Case().carriers(Sim()), Case().keepUpLevel);
        game.Idle(2);
    }
    bool HeldBackShown() { return At(Case().popup, kHeldBack).ActiveInHierarchy(); }
    void Open() {
        Case().open(game.Main().Opener());
        Settle();
        ASSERT_TRUE(IsOnTop(Case().popup));
    }
};

TEST_P(CarrierLimitCue, ThePlateShowsTheLimitOnlyWhileTheCarrierCannotKeepUp) {
    ASSERT_FALSE(Rule().Limits());
    EXPECT_FALSE(Case().marker(Plates()));
    EXPECT_EQ(Rgb(Case().level(Plates())), kWhite);

    MakeLimit();
    ASSERT_TRUE(Rule().Limits());
    EXPECT_TRUE(Case().marker(Plates()));
    EXPECT_FALSE(Case().otherMarker(Plates())) << "only one carrier is the limit here";
    // The level pulses: over a second it takes several colours.
    std::set<std::tuple<int, int, int>> colours;
    for (int i = 0; i < 60; ++i) {
        game.Idle(1);
        colours.insert(Rgb(Case().level(Plates())));
    }
    EXPECT_GT(colours.size(), 2u);

    KeepUp();
    ASSERT_FALSE(Rule().Limits());
    EXPECT_FALSE(Case().marker(Plates()));
    EXPECT_EQ(Rgb(Case().level(Plates())), kWhite);
}

TEST_P(CarrierLimitCue, ThePopupSaysByHowMuchTheRuleHoldsIncomeBack) {
    Open();
    EXPECT_FALSE(HeldBackShown()) << "nothing is held back";

    // While the popup is open the line outgrows the carrier.
    MakeLimit();
    const CarrierLimit rule = Rule();
    ASSERT_TRUE(rule.Limits());
    EXPECT_TRUE(HeldBackShown());
    EXPECT_EQ(TextOf(Case().popup, kHeldBack), "Holding back " + Utils::LNToString(rule.heldBackPerSecond, -1) + "/s");
    Shot((std::string("limit_") + Case().name).c_str());

    // Closed and opened again it still says so.
    ASSERT_TRUE(game.Main().CloseTopPopup());
    Settle();
    Open();
    EXPECT_TRUE(HeldBackShown());

    KeepUp();
    ASSERT_FALSE(Rule().Limits());
    EXPECT_FALSE(HeldBackShown());
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarrierLimitCue, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LimitCase>& p) { return p.param.name; });

}  // namespace
}  // namespace rf
