#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Reactive.h"
#include "engine/scene/Component.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Vec3.h"
#include "numbers/LargeNumber.h"
#include "numbers/Utils.h"
#include "transport/StateNames.h"

namespace rf {

class DeliverySystem;
class HeadlessDeliveryManPresenter;
class IEffectPlayer;
class NodeRectTarget;
class Porter;
class PorterState;
class ProgressBarHelper;
class SpineAnimation;
class Text;

// One delivery man on screen: a minion walking over the yard between the
// warehouse's hatch (distance 1) and the rocket (distance 0), with the
// amount he carries, a loading bar, a pose for each state of his carrier,
// and his tap. He follows the headless view the delivery system spawned for
// the carrier (its shift and layer too) and never moves money.
class DeliveryManPresenter final : public Component {
public:
    // Builds the view's nodes below `parent`. Taps go to `delivery`.
    static DeliveryManPresenter& Build(Node& parent, DeliverySystem& delivery, IEffectPlayer& effects);

    DeliveryManPresenter(DeliverySystem& delivery, IEffectPlayer& effects);
    ~DeliveryManPresenter() override;

    // Binds the view to a spawned delivery man.
    void OnSpawned(HeadlessDeliveryManPresenter& headless, Pool<DeliveryManPresenter>& pool);
    void OnDespawned();
    HeadlessDeliveryManPresenter* Headless() const { return _headless; }
    // The plate with his load over his head, and its size in world units.
    Node& AmountPanel() const { return *_amountPanel; }
    static constexpr Vec2 kAmountPanelSize{1.45f, 0.5f};

    // Follows the carrier: position, pose, amount, shift and layer.
    void Follow(float deltaSeconds);
    // Runs once at the start of every unloading at the rocket (the yard's
    // minions and its builder set off).
    std::function<void()> onUnload;

    // A tap: the delivery system's tap on the carrier (with the tutorial's
    // callback, or none), the tap sound, the reminder hidden.
    void HandleClick(std::function<void()> action = nullptr);

    // The ends of the walk, in world units, before the shift.
    static Vec3 StartPoint();
    static Vec3 EndPoint();
    // Where a delivery man `distance` along his walk stands with `shift`.
    // The shift counts twice: the walk's ends and the position each take it,
    // so the first two men walk 0.4 apart.
    static Vec3 WalkPosition(float distance, Vec3 shift);
    // The pose of a carrier state: "idleHome", "idleShop", "walkToShop",
    // "walkToHome".
    static std::string_view PoseFor(StateNames state, bool goingHome);

    // The tutorial's reminder; a tap or a departure hides it.
    // `onCameToRest` (empty until the tutorial exists) decides on it when the
    // man goes idle.
    void SetReminderShown(bool shown);
    std::function<void(DeliveryManPresenter&)> onCameToRest;

    std::string_view CurrentPose() const;
    const std::string& AmountText() const;
    bool ProgressBarShown() const;
    bool ReminderShown() const;
    int AppliedLayer() const { return _layer; }

private:
    void Bind(Porter* porter);
    bool Replaying() const;
    void OnLoadingProgress(float progress);
    void OnState(StateNames state);

    DeliverySystem& _delivery;
    IEffectPlayer& _effects;
    Node* _body = nullptr;
    SpineAnimation* _skeleton = nullptr;
    Text* _amount = nullptr;
    Node* _amountPanel = nullptr;
    Node* _bar = nullptr;
    Node* _reminder = nullptr;
    std::unique_ptr<NodeRectTarget> _fillTarget;
    std::unique_ptr<ProgressBarHelper> _progress;

    HeadlessDeliveryManPresenter* _headless = nullptr;
    Porter* _porter = nullptr;
    PorterState* _state = nullptr;
    SubscriptionBag _subscriptions;
    LargeNumber _shownMoney{-1.0};
    Utils::NotationWatch _notation;
    std::string _amountText;
    int _layer = 0;
    float _reminderTime = 0.0f;
};

}  // namespace rf
