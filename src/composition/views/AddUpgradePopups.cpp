/*
 * Fills the main scene's four upgrade popup shells with their contents and steps three of them
 * each frame. The lift and the warehouse share one popup class and differ in the rows object each
 * is given to own. The cash rate and the carrier limits are handed over as pointers, so they must
 * stay valid for as long as the popups use them.
 */
#include <memory>

#include "composition/MainScene.h"
#include "composition/MainSceneBuilders.h"
#include "control/CarrierLimits.h"
#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/CarrierUpgradePopup.h"
#include "screens/popups/upgrade/CatwalkUnlockPopup.h"
#include "screens/popups/upgrade/CatwalkUpgradePopup.h"
#include "screens/popups/upgrade/LiftUpgradeRows.h"
#include "screens/popups/upgrade/WarehouseUpgradeRows.h"
#include "transport/DeliverySystem.h"

namespace rf {

namespace {

// The line, unlock, lift and warehouse popups, filled into their shells.
class UpgradePopups final : public MainSceneViews {
public:
    UpgradePopups(MainSceneContext& c, const UpgradesSim& sim)
        : line(c.main.PopupView(MainScene::Popup::UpgradeCatwalk), sim.data, sim.shop, c.effects, c.scheduler),
          unlock(c.main.PopupView(MainScene::Popup::UnlockCatwalk), sim.data, sim.lines, sim.shop, c.effects),
          lift(c.main.PopupView(MainScene::Popup::UpgradeLift), sim.data, sim.delivery,
               std::make_unique<LiftUpgradeRows>(sim.data, sim.delivery, sim.shop), c.effects, c.scheduler),
          shop(c.main.PopupView(MainScene::Popup::UpgradeWarehouse), sim.data, sim.delivery,
               std::make_unique<WarehouseUpgradeRows>(sim.data, sim.delivery, sim.shop), c.effects, c.scheduler) {
        const CashRate* rate = &sim.cashRate;
        line.SetCashRate(rate);
        lift.SetCashRate(rate);
        shop.SetCashRate(rate);
        // Both popups are of the same class, so swapping the two limits would still compile.
        lift.SetLimit(&sim.limits.lift);
        shop.SetLimit(&sim.limits.warehouse);
    }

    // The unlock popup is left out: it is built without a scheduler, gets no cash rate and has no
    // step here.
    void Update(float deltaSeconds) override {
        line.Update(deltaSeconds);
        lift.Update(deltaSeconds);
        shop.Update(deltaSeconds);
    }

    CatwalkUpgradePopup line;
    CatwalkUnlockPopup unlock;
    CarrierUpgradePopup lift;
    // The warehouse's popup, not to be confused with sim.shop, which is passed to the rows.
    CarrierUpgradePopup shop;
};

}  // namespace

void AddUpgradePopups(MainSceneContext& context, const UpgradesSim& sim, MainSceneViewList& views) {
    UpgradePopupArt::Register(context.art);
    views.push_back(std::make_unique<UpgradePopups>(context, sim));
}

}  // namespace rf
