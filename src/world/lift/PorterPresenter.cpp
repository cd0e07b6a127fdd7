/*
 * Draws the lift: a shaft strip and a cabin, two separate trees under the world node. Update
 * drives it and works in a fixed order: it rebinds if the delivery system holds another porter or
 * state, cuts the shaft to the camera, then moves the cabin, redraws the load and lamps, and last
 * decides what is in view from the position just set. The loading bar and the departure that hides
 * the reminder come through subscriptions made in Bind. During a replay the cabin's place, load
 * and lamps stay as last drawn.
 */
#include "world/lift/PorterPresenter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/OrthographicCamera.h"
#include "engine/scene/Text.h"
#include "engine/scene/ViewLink.h"
#include "numbers/Utils.h"
#include "production/IMinerSystem.h"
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

constexpr Vec2 kCabinSize{1.5f, WorldLayout::kCabinHeight};
constexpr float kRowHeight = 0.26f;
constexpr float kBarWidth = 1.25f;
// The upper edge of the drawn shaft, 0.3 below the yard's ground. It is a different height from
// WorldLayout::kShaftTop, where the cabin's path begins.
constexpr float kShaftTop = WorldLayout::kYardGround - 0.3f;

}  // namespace

PorterPresenter::PorterPresenter(Node& world, DeliverySystem& delivery, const IMinerSystem& lines,
                                 IEffectPlayer& effects)
    : _delivery(delivery), _lines(lines), _effects(effects) {
    const float shaftWidth = 2.0f * WorldLayout::kShaftHalfWidth;
    // The size and place given here are provisional; LayOutShaft sets both again on each Update
    // that has a part of the shaft in view.
    _shaft = &TransportArt::AddSprite(world, "LiftShaft", TransportArt::kShaft, {shaftWidth, 1.0f},
                                      {WorldLayout::kShaftX, kShaftTop});

    _root = &world.CreateChild("Lift");
    // The node that takes taps is 0.2 wider than the cabin's picture, 1.7 against 1.5.
    _root->SetSize({kCabinSize.x + 0.2f, kCabinSize.y});
    _root->SetRaycastTarget(true);
    _root->AddComponent<WorldTapTarget>([this] { HandleClick(); });
    // The link and the tap handler both refer to this object, which the scene does not own, so the
    // destructor has to cut them.
    _root->AddComponent<ViewLink<PorterPresenter>>(*this);
    _cable = &TransportArt::AddSprite(*_root, "Cable", TransportArt::kCable, {0.08f, 0.0f}, {0.0f, 0.0f});
    TransportArt::AddSprite(*_root, "Cabin", TransportArt::kCabin, kCabinSize, {0.0f, 0.0f});
    const float floorTop = -kCabinSize.y * 0.5f + 0.58f;
    // The rows stack upward from the cabin's floor without gaps: their centres lie 0.13, 0.39,
    // 0.65 and 0.91 above it. ShowRows relies on this order, bottom row first.
    for (int i = 0; i < 4; ++i) {
        _rows[i] =
            &TransportArt::AddSprite(*_root, "Row" + std::to_string(i + 1), TransportArt::kCartRow, {1.2f, kRowHeight},
                                     {0.0f, floorTop + kRowHeight * (static_cast<float>(i) + 0.5f)});
    }
    // The lit and unlit picture of each lamp share one place, and SetLamps keeps one of the two
    // switched on.
    const float lampY = kCabinSize.y * 0.5f - 0.46f;
    _upOff = &TransportArt::AddSprite(*_root, "UpInactive", TransportArt::kLampUpOff, {0.34f, 0.34f}, {-0.33f, lampY});
    _upOn = &TransportArt::AddSprite(*_root, "UpActive", TransportArt::kLampUpOn, {0.34f, 0.34f}, {-0.33f, lampY});
    _downOff =
        &TransportArt::AddSprite(*_root, "DownInactive", TransportArt::kLampDownOff, {0.34f, 0.34f}, {0.33f, lampY});
    _downOn = &TransportArt::AddSprite(*_root, "DownActive", TransportArt::kLampDownOn, {0.34f, 0.34f}, {0.33f, lampY});

    Node& plaque = TransportArt::AddSprite(*_root, "AmountPanel", TransportArt::kPlaque, {1.7f, 0.52f},
                                           {0.0f, kCabinSize.y * 0.5f + 0.36f});
    _amount = &TransportArt::AddText(plaque, "Amount", {1.6f, 0.5f}, {0.0f, 0.0f}, 0.38f, {255, 255, 255, 255});

    _bar = &TransportArt::AddSprite(*_root, "ProgressBar", TransportArt::kBarFrame, {kBarWidth + 0.1f, 0.24f},
                                    {0.0f, 0.5f});
    Node& fill =
        TransportArt::AddSprite(*_bar, "Fill", TransportArt::kBarFill, {0.0f, 0.16f}, {-kBarWidth * 0.5f, 0.0f});
    // The left edge stays at -0.625 while the helper widens the fill up to 1.25.
    fill.SetPivot({0.0f, 0.5f});
    _fillTarget = std::make_unique<NodeRectTarget>(fill);
    _progress = std::make_unique<ProgressBarHelper>(*_fillTarget, 0.0f, true, kBarWidth);
    _bar->SetActive(false);

    _reminder = &TransportArt::AddSprite(*_root, "TutorialReminder", TransportArt::kReminder, {0.7f, 0.8f},
                                         {0.0f, kCabinSize.y * 0.5f + 1.1f});
    _reminder->SetActive(false);

    TransportArt::SetLayerTree(*_shaft, WorldLayout::kShaftSortingLayer);
    TransportArt::SetLayerTree(*_root, WorldLayout::kShaftSortingLayer);
    // Shaft and cabin share a sorting layer; one step more in order draws the cabin tree over the
    // shaft.
    TransportArt::AddOrderTree(*_root, 1);
    _root->SetLocalPosition(WorldLayout::kShaftX, WorldLayout::kShaftTop);
    // Until the first Update binds a porter, the cabin shows no goods, both lamps dark and a zero.
    ShowRows(0);
    SetLamps();
    _amount->SetText("0");
}

// The nodes stay in the scene until it goes; switched off they take no
// taps that would reach this object.
PorterPresenter::~PorterPresenter() {
    // The streams go first, as their callbacks use this object and its nodes.
    _subscriptions.Clear();
    if (auto* link = _root->GetComponent<ViewLink<PorterPresenter>>()) link->Forget();
    if (auto* tap = _root->GetComponent<WorldTapTarget>()) tap->SetEnabled(false);
    _root->SetActive(false);
    _shaft->SetActive(false);
}

// Cuts the travelled floors into a whole segment and a fraction. At 2.5 the cabin stands two line
// steps and a half below the top; 30.9 is still inside the last segment and 31 gives no position.
std::optional<Vec3> PorterPresenter::PathPosition(float floors) {
    const auto k = static_cast<int>(std::trunc(floors));
    // The sign is tested on the float itself, since truncation turns -0.4 into segment 0.
    if (floors < 0.0f || k < 0 || k >= kSegments) return std::nullopt;
    const float f = floors - static_cast<float>(k);
    if (f < 0.0f || f > 1.0f) return std::nullopt;
    const float start = WorldLayout::kShaftTop - WorldLayout::kLineStep * static_cast<float>(k);
    return Vec3{WorldLayout::kShaftX, start - WorldLayout::kLineStep * f, 0.0f};
}

// The limits belong to the lower row count except at a quarter. With a capacity of 200, a load of
// 49 shows one row, 50 and 100 show two, 150 shows three and 151 shows four.
int PorterPresenter::CartRows(const LargeNumber& money, const LargeNumber& capacity) {
    if (money.coefficient <= 0.0) return 0;
    // Tested before the division, so a positive load in a cart of zero capacity counts as full and
    // nothing is divided by zero.
    if (money >= capacity) return 4;
    const auto f = static_cast<float>((money / capacity).TryParseToDouble());
    // Written as a negation so that a result that is not a number shows no rows, like a ratio too
    // small for a float.
    if (!(f > 0.0f)) return 0;
    if (f < 0.25f) return 1;
    if (f <= 0.5f) return 2;
    if (f <= 0.75f) return 3;
    return 4;
}

bool PorterPresenter::Replaying() const {
    return _state != nullptr && _state->simulatedTime.Value() > 0.0f;
}

void PorterPresenter::Bind(Porter* porter) {
    _subscriptions.Clear();
    _porter = porter;
    _state = porter != nullptr ? &porter->State() : nullptr;
    // Both marks are set to values no real load or capacity is expected to have, so the next full
    // Update redraws the amount and the rows.
    _shownMoney = LargeNumber(-1.0);
    _shownCapacity = LargeNumber(-1.0);
    _bar->SetActive(false);
    if (porter == nullptr) return;
    // The present state is taken as already seen: a lift that is idle when it is bound does not
    // count as one that has just come to rest.
    _lastState = porter->GetStateName();
    _subscriptions += porter->LoadingProgress().Subscribe([this](const float& p) { OnLoadingProgress(p); });
    _subscriptions += porter->StartMovingToTargetPoint().Subscribe([this](const int&) {
        if (!Replaying()) SetReminderShown(false);
    });
}

// The bar shows strictly between the ends, so 0 and 1 both hide it. Progress reported during a
// replay is dropped.
void PorterPresenter::OnLoadingProgress(float progress) {
    if (Replaying()) return;
    _progress->Progress(progress);
    _bar->SetActive(progress != 0.0f && progress < 1.0f);
}

void PorterPresenter::Update(float deltaSeconds, const OrthographicCamera& camera) {
    Porter* porter = _delivery.GetMainPorter();
    // The state's address is compared too, because a porter can stay the same object while its
    // state is replaced, and the pointer kept here would then be stale.
    if (porter != _porter || (porter != nullptr && &porter->State() != _state)) Bind(porter);
    LayOutShaft(camera);
    _progress->Update();
    // The cabin is not moved on this path, yet the camera may have been, so its visibility is
    // still worked out from the last position. Without a porter it is switched off.
    if (_porter == nullptr || Replaying()) {
        _root->SetActive(
            !_hidden && _porter != nullptr &&
            TransportArt::InView(camera, _root->LocalPosition().y - 2.0f, _root->LocalPosition().y + 2.5f));
        return;
    }
    // No position means a distance outside the shaft; the cabin then stays where it was.
    if (const auto at = PathPosition(_state->progressDistance.Value())) _root->SetLocalPosition(*at);
    const LargeNumber& money = _state->Money();
    const LargeNumber& capacity = _porter->Capacity().Value();
    // Read once into a local, because two conditions below depend on the same answer.
    const bool redraw = _notation.Changed();
    if (!(money == _shownMoney) || !(capacity == _shownCapacity) || redraw) {
        // A new capacity alone changes the rows but not the text, so the number is left as it is.
        if (!(money == _shownMoney) || redraw) {
            _amountText = Utils::LNToString(money, -1);
            _amount->SetText(_amountText);
        }
        _shownMoney = money;
        _shownCapacity = capacity;
        ShowRows(CartRows(money, capacity));
    }
    SetLamps();
    const StateNames state = _porter->GetStateName();
    // The state is polled here, so the callback runs once for each change to Idle that an Update
    // sees, and not for a rest that begins and ends between two of them.
    if (state != _lastState) {
        _lastState = state;
        if (state == StateNames::Idle && onCameToRest) onCameToRest(*this);
    }
    if (_reminder->ActiveSelf()) {
        _reminderTime += deltaSeconds;
        _reminder->SetLocalPosition(0.0f, kCabinSize.y * 0.5f + 1.1f + Motion::Bob(0.12f, _reminderTime * 6.0f));
    }

    const float y = _root->LocalPosition().y;
    // The extra 1.6 above the cabin's top makes room for the amount plate and the reminder, which
    // would otherwise vanish at the lower screen edge while still in view.
    _root->SetActive(!_hidden && TransportArt::InView(camera, y - kCabinSize.y * 0.5f, y + kCabinSize.y * 0.5f + 1.6f));
    const float cabinTop = y + kCabinSize.y * 0.5f;
    // The cable spans from the cabin's top to the shaft's. With the cabin's top 3 units below, it
    // is 3 long and centred 1.5 above the cabin; at or above the shaft's top it is switched off.
    const float cable = std::max(0.0f, kShaftTop - cabinTop);
    _cable->SetActive(cable > 0.0f);
    _cable->SetSize({0.08f, cable});
    _cable->SetLocalPosition(0.0f, kCabinSize.y * 0.5f + cable * 0.5f);
}

// The strip covers the overlap of shaft and view, with 1.5 units to spare at each end. For a shaft
// from -1 to -40 and a camera at -20 with half height 10, it runs from -8.5 to -31.5: 23 high,
// centred at -20.
void PorterPresenter::LayOutShaft(const OrthographicCamera& camera) {
    const int lines = static_cast<int>(_lines.GetCatwalks().size());
    const float bottom = WorldLayout::Underground(lines).Top();
    const float viewTop = camera.Position().y + camera.OrthographicSize() + 1.5f;
    const float viewBottom = camera.Position().y - camera.OrthographicSize() - 1.5f;
    const float top = std::min(kShaftTop, viewTop);
    const float low = std::max(bottom, viewBottom);
    _shaft->SetActive(top > low);
    // With no overlap the height would be zero or negative, so the size is left alone.
    if (top <= low) return;
    _shaft->SetSize({2.0f * WorldLayout::kShaftHalfWidth, top - low});
    _shaft->SetLocalPosition(WorldLayout::kShaftX, (top + low) * 0.5f);
}

// A lift that is not moving, or not bound, shows both lamps dark. A moving one lights exactly one:
// up on the way home, down otherwise.
void PorterPresenter::SetLamps() {
    const bool moving = _porter != nullptr && _porter->GetStateName() == StateNames::Moving;
    const bool up = moving && _porter->IsGoHome();
    const bool down = moving && !up;
    _upOn->SetActive(up);
    _upOff->SetActive(!up);
    _downOn->SetActive(down);
    _downOff->SetActive(!down);
}

void PorterPresenter::ShowRows(int rows) {
    for (int i = 0; i < 4; ++i) _rows[i]->SetActive(i < rows);
}

// The callback goes to the delivery system whatever the view is bound to; the reminder and the
// sound do not depend on what comes of the tap.
void PorterPresenter::HandleClick(std::function<void()> onFinishCycle) {
    _delivery.TapLift(std::move(onFinishCycle));
    SetReminderShown(false);
    _effects.PlaySound(Audio::character_tap);
}

void PorterPresenter::SetReminderShown(bool shown) {
    _reminder->SetActive(shown);
    _reminderTime = 0.0f;
}

// Counts the nodes' own switches, so rows still count while the whole cabin is out of view.
int PorterPresenter::RowsShown() const {
    int n = 0;
    for (const Node* row : _rows) n += row->ActiveSelf() ? 1 : 0;
    return n;
}
bool PorterPresenter::UpLampLit() const {
    return _upOn->ActiveSelf() && !_upOff->ActiveSelf();
}
bool PorterPresenter::DownLampLit() const {
    return _downOn->ActiveSelf() && !_downOff->ActiveSelf();
}
bool PorterPresenter::ProgressBarShown() const {
    return _bar->ActiveSelf();
}
bool PorterPresenter::ReminderShown() const {
    return _reminder->ActiveSelf();
}
const std::string& PorterPresenter::AmountText() const {
    return _amount->DisplayText();
}

}  // namespace rf
