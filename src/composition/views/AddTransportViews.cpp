#include <memory>

#include "composition/MainScene.h"
#include "composition/MainSceneBuilders.h"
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
    TransportViews(MainSceneContext& context, const TransportSim& sim)
        : _scene(context.scene),
          _warehouse(context.scene.World(), sim.data, sim.delivery, sim.shop, context.effects,
                     DeliveryPresenter::Actions{
                         [&opener = context.opener] { opener.ShowUpgradeLift(); },
                         [&opener = context.opener] { opener.ShowUpgradeWarehouse(); },
                         [&opener = context.opener](const ManagerInfo& info) { opener.ShowManagerPopup(info); }}),
          _lift(context.scene.World(), sim.delivery, sim.lines, context.effects),
          _men(context.scene.World(), sim.delivery, context.effects) {
        _warehouse.SetCashRate(&sim.cashRate);
        _warehouse.SetCarrierLimits(&sim.limits);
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
void AddTransportViews(MainSceneContext& context, const TransportSim& sim, MainSceneViewList& views) {
    TransportArt::Register(context.art);
    ManagerArt::Register(context.art);
    views.push_back(std::make_unique<TransportViews>(context, sim));
}

}  // namespace rf
