/*
 * Registers the upgrade popups' art, then adds one view group that holds four popups and ties each
 * to its shell in the main scene and to the game's data and systems. Lift and shop are the same
 * class, told apart by the shell, the rows and the limit they are given. The popups live as long
 * as the group.
 */
#include <memory>

#include "composition/MainScene.h"
#include "composition/MainSceneViews.h"
#include "control/GameSession.h"
#include "control/extras/GameExtras.h"
#include "production/MinerSystem.h"
#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/CarrierUpgradePopup.h"
#include "screens/popups/upgrade/CatwalkUnlockPopup.h"
#include "screens/popups/upgrade/CatwalkUpgradePopup.h"
#include "screens/popups/upgrade/ShopUpgradeRows.h"
#include "screens/popups/upgrade/WarehouseUpgradeRows.h"
#include "transport/DeliverySystem.h"

namespace rf {

namespace {

// The line, unlock, lift and warehouse popups, filled into their shells.
class UpgradePopups final : public MainSceneViews {
public:
    explicit UpgradePopups(MainSceneContext& c)
        : line(c.main.PopupView(MainScene::Popup::UpgradeCatwalk), c.game.Data(), c.game.Shop(), c.effects,
               c.game.GetScheduler()),
          unlock(c.main.PopupView(MainScene::Popup::UnlockCatwalk), c.game.Data(), c.game.Lines(), c.game.Shop(),
                 c.effects),
          lift(c.main.PopupView(MainScene::Popup::UpgradeElevator), c.game.Data(), c.game.Delivery(),
               std::make_unique<WarehouseUpgradeRows>(c.game.Data(), c.game.Delivery(), c.game.Shop()), c.effects,
               c.game.GetScheduler()),
          shop(c.main.PopupView(MainScene::Popup::UpgradeShop), c.game.Data(), c.game.Delivery(),
               std::make_unique<ShopUpgradeRows>(c.game.Data(), c.game.Delivery(), c.game.Shop()), c.effects,
               c.game.GetScheduler()) {
        // One CashRate is shared by address, so it must outlive the popups; unlock is given none.
        const CashRate* rate = &c.game.Extras().Rate();
        line.SetCashRate(rate);
        lift.SetCashRate(rate);
        shop.SetCashRate(rate);
        // Addresses rather than copies, so a popup can see figures that change after it was built.
        // The shop popup takes the warehouse's limit.
        lift.SetLimit(&c.game.Limits().lift);
        shop.SetLimit(&c.game.Limits().warehouse);
    }

    void Update(float deltaSeconds) override {
        // unlock is left out, so it gets no frame time from this group.
        line.Update(deltaSeconds);
        lift.Update(deltaSeconds);
        shop.Update(deltaSeconds);
    }

    CatwalkUpgradePopup line;
    CatwalkUnlockPopup unlock;
    CarrierUpgradePopup lift;
    CarrierUpgradePopup shop;
};

}  // namespace

void AddUpgradePopups(MainSceneContext& context, MainSceneViewList& views) {
    // Comes before the popups are built, so the art is registered when their constructors run.
    UpgradePopupArt::Register(context.art);
    views.push_back(std::make_unique<UpgradePopups>(context));
}

}  // namespace rf
