#include <memory>

#include "composition/MainScene.h"
#include "composition/MainSceneViews.h"
#include "control/GameSession.h"
#include "control/extras/GameExtras.h"
#include "engine/scene/Scene.h"
#include "production/MinerSystem.h"
#include "screens/MainScreenNavigationSystem.h"
#include "world/art/ManagerArt.h"
#include "world/art/TransportArt.h"
#include "world/delivery/DeliveryManPool.h"
#include "world/lift/PorterPresenter.h"
#include "world/warehouse/DeliveryPresenter.h"
#include "world/yard/MinionSpawner.h"
#include "world/yard/VexmorPresenter.h"

namespace rf {

namespace {

// The lift, the warehouse and the delivery men, driven after the
// simulation's frame.
class TransportViews final : public MainSceneViews {
public:
    explicit TransportViews(MainSceneContext& context)
        : _scene(context.scene),
          _warehouse(context.scene.World(), context.game.Data(), context.game.Delivery(), context.game.Shop(),
                     context.effects,
                     DeliveryPresenter::Actions{
                         [&opener = context.opener] { opener.ShowUpgradeElevator(); },
                         [&opener = context.opener] { opener.ShowUpgradeShop(); },
                         [&opener = context.opener](const ManagerInfo& info) { opener.ShowManagerPopup(info); }}),
          _lift(context.scene.World(), context.game.Delivery(), context.game.Lines(), context.effects),
          _men(context.scene.World(), context.game.Delivery(), context.effects) {
        _warehouse.SetCashRate(&context.game.Extras().Rate());
        _warehouse.SetCarrierLimits(&context.game.Limits());
        // An unload sets the yard going: ten minions and the builder's throw.
        // The yard is built after this group, so it is looked up on the
        // first unload.
        _men.onUnload = [this] {
            if (_spawner == nullptr) _spawner = _scene.World().GetComponentInChildren<MinionSpawner>();
            if (_builder == nullptr) _builder = _scene.World().GetComponentInChildren<VexmorPresenter>();
            if (_spawner != nullptr) _spawner->SpawnMinions(MinionSpawner::kMinionsPerDelivery);
            if (_builder != nullptr) _builder->ThrowMoney();
        };
    }

    void Update(float deltaSeconds) override {
        const OrthographicCamera& camera = _scene.Camera();
        _warehouse.Update(deltaSeconds, camera);
        _lift.Update(deltaSeconds, camera);
        _men.Update(deltaSeconds, camera);
    }

    PorterPresenter& Lift() { return _lift; }
    DeliveryPresenter& Warehouse() { return _warehouse; }
    DeliveryManPool& DeliveryMen() { return _men; }

private:
    Scene& _scene;
    DeliveryPresenter _warehouse;
    PorterPresenter _lift;
    DeliveryManPool _men;
    MinionSpawner* _spawner = nullptr;
    VexmorPresenter* _builder = nullptr;
};

}  // namespace

// The main scene's views of the lift, the warehouse and the delivery men.
void AddTransportViews(MainSceneContext& context, MainSceneViewList& views) {
    TransportArt::Register(context.art);
    ManagerArt::Register(context.art);
    views.push_back(std::make_unique<TransportViews>(context));
}

}  // namespace rf
