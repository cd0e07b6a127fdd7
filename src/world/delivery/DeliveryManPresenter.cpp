/*
 * Builds one delivery man's nodes and keeps them in step with the porter behind a headless view.
 * Build runs once and fills the node pointers that the other methods use unchecked; OnSpawned and
 * OnDespawned then tie the view to a carrier and release it. Follow polls the position, layer,
 * pose and amount on each call, while the loading bar, the unload and rest callbacks and the
 * hiding of the reminder react to the porter's streams as they fire. Both paths hold still while
 * the state has simulated time left.
 */
#include "world/delivery/DeliveryManPresenter.h"

#include <algorithm>
#include <cmath>

#include "control/headless/HeadlessDeliveryViews.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "screens/ProgressBarHelper.h"
#include "screens/adapters/NodeRectTarget.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"
#include "world/art/TransportArt.h"

namespace rf {

namespace {

// The height also places what hangs over the head: the plate sits at 1.25 + 0.3 = 1.55 and the bar
// at 1.25 + 0.72 = 1.97.
constexpr Vec2 kBodySize{1.0f, 1.25f};
constexpr float kBarWidth = 0.9f;
// The height about which Follow bobs the reminder, shared with Build so that it starts from the
// same place.
constexpr float kReminderY = 2.15f;

}  // namespace

// The component is attached first and its pointers are filled in as the nodes appear, so the view
// is usable once this returns.
DeliveryManPresenter& DeliveryManPresenter::Build(Node& parent, DeliverySystem& delivery, IEffectPlayer& effects) {
    Node& root = parent.CreateChild("DeliveryMan");
    root.SetSize(kBodySize);
    // With the pivot at the bottom centre, the root's position is the point where his feet stand.
    root.SetPivot({0.5f, 0.0f});
    root.SetRaycastTarget(true);
    DeliveryManPresenter& view = root.AddComponent<DeliveryManPresenter>(delivery, effects);
    root.AddComponent<WorldTapTarget>([&view] { view.HandleClick(); });

    view._body = &root.CreateChild("Body");
    view._body->SetSize(kBodySize);
    // Raised by half its height, 0.625, the body stands on the root's origin. Follow mirrors this
    // node and not the root, so the amount stays readable when he turns.
    view._body->SetLocalPosition(0.0f, kBodySize.y * 0.5f);
    view._skeleton = &view._body->AddComponent<SpineAnimation>(std::string(TransportArt::kDeliveryMan));
    view._skeleton->DefineAnimation(std::string(TransportArt::kIdleHome), 2.0f);
    view._skeleton->DefineAnimation(std::string(TransportArt::kIdleShop), 2.0f);
    view._skeleton->DefineAnimation(std::string(TransportArt::kWalkToShop), 0.5f);
    view._skeleton->DefineAnimation(std::string(TransportArt::kWalkToHome), 0.5f);
    view._skeleton->SetAnimation(0, TransportArt::kIdleHome, true);

    Node& plaque = TransportArt::AddSprite(root, "AmountPanel", TransportArt::kPlaque, kAmountPanelSize,
                                           {0.0f, kBodySize.y + 0.3f});
    view._amountPanel = &plaque;
    view._amount = &TransportArt::AddText(plaque, "Amount", {kAmountPanelSize.x - 0.12f, 0.44f}, {0.0f, 0.0f}, 0.37f,
                                          {255, 255, 255, 255});
    view._amount->SetShrinkToFit(true);
    view._amount->SetText("0");

    view._bar = &TransportArt::AddSprite(root, "ProgressBar", TransportArt::kBarFrame, {kBarWidth + 0.1f, 0.2f},
                                         {0.0f, kBodySize.y + 0.72f});
    Node& fill =
        TransportArt::AddSprite(*view._bar, "Fill", TransportArt::kBarFill, {0.0f, 0.13f}, {-kBarWidth * 0.5f, 0.0f});
    // The pivot on the left edge keeps that edge at -0.45 while the helper widens the fill toward
    // the full 0.9.
    fill.SetPivot({0.0f, 0.5f});
    view._fillTarget = std::make_unique<NodeRectTarget>(fill);
    view._progress = std::make_unique<ProgressBarHelper>(*view._fillTarget, 0.0f, true, kBarWidth);
    view._bar->SetActive(false);

    view._reminder =
        &TransportArt::AddSprite(root, "TutorialReminder", TransportArt::kReminder, {0.6f, 0.7f}, {0.0f, kReminderY});
    view._reminder->SetActive(false);

    // The layer is set after the last child is added, so that the whole tree gets it.
    TransportArt::SetLayerTree(root, WorldLayout::kDeliveryMenSortingLayer);
    // Nothing in this class switches the root on again; that is up to whoever hands the view out.
    root.SetActive(false);
    return view;
}

DeliveryManPresenter::DeliveryManPresenter(DeliverySystem& delivery, IEffectPlayer& effects)
    : _delivery(delivery), _effects(effects) {}

DeliveryManPresenter::~DeliveryManPresenter() = default;

Vec3 DeliveryManPresenter::StartPoint() {
    return {WorldLayout::kDeliveryWalkRocketX, WorldLayout::kDeliveryWalkY, 0.0f};
}

Vec3 DeliveryManPresenter::EndPoint() {
    return {WorldLayout::kDeliveryWalkWarehouseX, WorldLayout::kDeliveryWalkY, 0.0f};
}

// Distances outside 0 to 1 are held at the ends, so 1.2 still stands at the warehouse. At distance
// 0.25 with a shift of 0.1 in x he stands a quarter of the way from the rocket, moved by 0.2.
Vec3 DeliveryManPresenter::WalkPosition(float distance, Vec3 shift) {
    const float d = std::clamp(distance, 0.0f, 1.0f);
    const Vec3 a = StartPoint(), b = EndPoint();
    return {a.x + (b.x - a.x) * d + 2.0f * shift.x, a.y + (b.y - a.y) * d + 2.0f * shift.y,
            a.z + (b.z - a.z) * d + 2.0f * shift.z};
}

// The direction matters for a moving carrier alone. Downloading and Idle leave the switch and
// share the home pose, which is also the answer for a value outside the enum.
std::string_view DeliveryManPresenter::PoseFor(StateNames state, bool goingHome) {
    switch (state) {
        case StateNames::Moving:
            return goingHome ? TransportArt::kWalkToHome : TransportArt::kWalkToShop;
        case StateNames::Uploading:
            return TransportArt::kIdleShop;
        case StateNames::Downloading:
        case StateNames::Idle:
            break;
    }
    return TransportArt::kIdleHome;
}

void DeliveryManPresenter::OnSpawned(HeadlessDeliveryManPresenter& headless, Pool<DeliveryManPresenter>&) {
    _headless = &headless;
    // The sorting orders still hold what the last use added: a view left at layer 2 carries 20,
    // which is taken off here. Follow can then add the new layer counting from zero.
    if (_layer != 0) TransportArt::AddOrderTree(GetNode(), -10 * _layer);
    _layer = 0;
    Bind(headless.GetPorter());
}

// The applied layer is kept on purpose, because the next OnSpawned needs it to undo the sorting
// orders.
void DeliveryManPresenter::OnDespawned() {
    Bind(nullptr);
    _headless = nullptr;
}

// True while the carrier still works through simulated time; without a bound state it is false.
bool DeliveryManPresenter::Replaying() const {
    return _state != nullptr && _state->simulatedTime.Value() > 0.0f;
}

void DeliveryManPresenter::Bind(Porter* porter) {
    // The old subscriptions go before the pointers change, so no event of the former porter is
    // judged by the new state.
    _subscriptions.Clear();
    _porter = porter;
    _state = porter != nullptr ? &porter->State() : nullptr;
    // An amount no load is expected to have, so the next Follow writes the text even if the new
    // carrier holds as much as the old one.
    _shownMoney = LargeNumber(-1.0);
    _bar->SetActive(false);
    if (porter == nullptr) return;
    _subscriptions += porter->LoadingProgress().Subscribe([this](const float& p) { OnLoadingProgress(p); });
    // Every state change counts, also one that is over before the next frame.
    _subscriptions += porter->CurrentStateName().SubscribeChanges([this](const StateNames& state) {
        if (!Replaying()) OnState(state);
    });
    // The departure hides the reminder, but one that happens during a replay leaves it as it was.
    _subscriptions += porter->StartMovingToTargetPoint().Subscribe([this](const int&) {
        if (!Replaying()) SetReminderShown(false);
    });
}

// The fill is set before the bar is shown. Both ends hide it: 0 means nothing has begun and 1
// means the loading is done, while 0.4 shows it.
void DeliveryManPresenter::OnLoadingProgress(float progress) {
    if (Replaying()) return;
    _progress->Progress(progress);
    _bar->SetActive(progress != 0.0f && progress < 1.0f);
}

// Reached through changes of state and not by polling, so an unloading shorter than a frame still
// runs its callback. An unset callback is skipped.
void DeliveryManPresenter::OnState(StateNames state) {
    if (state == StateNames::Uploading && onUnload) onUnload();
    if (state == StateNames::Idle && onCameToRest) onCameToRest(*this);
}

void DeliveryManPresenter::Follow(float deltaSeconds) {
    // The bar advances ahead of the early returns, so it keeps moving during a replay or with no
    // carrier.
    _progress->Update();
    if (_headless == nullptr) return;
    // The headless view may hold a different porter after a reload; the pointers are compared on
    // each call and the streams moved over before anything is read.
    if (_headless->GetPorter() != _porter) Bind(_headless->GetPorter());
    if (_porter == nullptr || !_porter->HasState() || Replaying()) return;
    if (_headless->Layer() != _layer) {
        // The call adds to the present orders, so it gets the difference: going from layer 1 to
        // layer 3 adds 20.
        TransportArt::AddOrderTree(GetNode(), 10 * (_headless->Layer() - _layer));
        _layer = _headless->Layer();
    }
    const Vec3 shift{_headless->ShiftX(), _headless->ShiftY(), _headless->ShiftZ()};
    GetNode().SetLocalPosition(WalkPosition(_state->progressDistance.Value(), shift));

    const StateNames state = _porter->GetStateName();
    const std::string_view pose = PoseFor(state, _porter->IsGoHome());
    // Setting the pose again on each call would restart the loop, so it is set when it differs
    // from the running one.
    if (pose != _skeleton->CurrentAnimation()) _skeleton->SetAnimation(0, pose, true);
    // Facing the way he walks; the bag hand leads toward the rocket.
    _body->SetLocalScale({state == StateNames::Moving && !_porter->IsGoHome() ? -1.0f : 1.0f, 1.0f});

    // The text is rebuilt when the load differs from the one shown or when the watch reports a
    // change of notation.
    const LargeNumber& money = _state->Money();
    if (!(money == _shownMoney) || _notation.Changed()) {
        _shownMoney = money;
        _amountText = Utils::LNToString(money, -1);
        _amount->SetText(_amountText);
    }
    if (_reminder->ActiveSelf()) {
        _reminderTime += deltaSeconds;
        _reminder->SetLocalPosition(0.0f, kReminderY + Motion::Bob(0.1f, _reminderTime * 6.0f));
    }
}

// The porter is taken from the headless view, so a tap between a reload and the next Follow
// reaches the current carrier. Without one the action is dropped, but the sound and the hiding
// still happen.
void DeliveryManPresenter::HandleClick(std::function<void()> action) {
    if (_headless != nullptr && _headless->GetPorter() != nullptr)
        _delivery.TapDeliveryMan(*_headless->GetPorter(), std::move(action));
    SetReminderShown(false);
    _effects.PlaySound(Audio::character_tap);
}

void DeliveryManPresenter::SetReminderShown(bool shown) {
    _reminder->SetActive(shown);
    // Starting the clock again makes each showing begin at the same point of the bob.
    _reminderTime = 0.0f;
}

std::string_view DeliveryManPresenter::CurrentPose() const {
    return _skeleton->CurrentAnimation();
}
const std::string& DeliveryManPresenter::AmountText() const {
    return _amount->DisplayText();
}
bool DeliveryManPresenter::ProgressBarShown() const {
    return _bar->ActiveSelf();
}
bool DeliveryManPresenter::ReminderShown() const {
    return _reminder->ActiveSelf();
}

}  // namespace rf
