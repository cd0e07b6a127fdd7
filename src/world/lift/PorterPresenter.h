#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Reactive.h"
#include "engine/scene/Vec3.h"
#include "numbers/LargeNumber.h"
#include "numbers/Utils.h"
#include "transport/StateNames.h"

namespace rf {

class DeliverySystem;
class IEffectPlayer;
class IMinerSystem;
class Node;
class NodeRectTarget;
class OrthographicCamera;
class Porter;
class PorterState;
class ProgressBarHelper;
class Text;

// The lift on screen ("Elevator"): the cabin in its shaft, the amount it
// carries, four rows of goods by fill, the up and down lamps, a loading bar
// while it loads or unloads, and its tap. It follows the lift's carrier as
// the delivery system holds it (rebinding when the game is reloaded) and
// never moves money; while the carrier replays time away it keeps still.
// The shaft reaches down to the lowest line the line system shows. Both
// systems outlive the view.
class PorterPresenter {
public:
    // The shaft as one-floor segments from the warehouse level down.
    static constexpr int kSegments = 31;

    PorterPresenter(Node& world, DeliverySystem& delivery, const IMinerSystem& lines, IEffectPlayer& effects);
    ~PorterPresenter();
    PorterPresenter(const PorterPresenter&) = delete;
    PorterPresenter& operator=(const PorterPresenter&) = delete;

    // Follows the carrier and keeps only what the camera sees switched on.
    void Update(float deltaSeconds, const OrthographicCamera& camera);

    // A tap: the delivery system's tap on the lift (with the tutorial's
    // finish callback, or none), the tap sound, the reminder hidden.
    void HandleClick(std::function<void()> onFinishCycle = nullptr);

    // Where the cabin stands after `floors` floors travelled; none outside
    // the shaft (negative, or 31 and more), where the lift stays put.
    static std::optional<Vec3> PathPosition(float floors);
    // How many of the four rows of goods a load shows in a cart of
    // `capacity`.
    static int CartRows(const LargeNumber& money, const LargeNumber& capacity);

    // The tutorial's reminder that invites a tap; a tap or a departure hides
    // it. `onCameToRest` (empty until the tutorial exists) is where the
    // tutorial decides whether to show it when the lift goes idle.
    void SetReminderShown(bool shown);
    std::function<void(PorterPresenter&)> onCameToRest;
    // The tutorial keeps the cabin out of sight until its lift step.
    void SetHidden(bool hidden) { _hidden = hidden; }
    bool IsHidden() const { return _hidden; }

    Node& Root() const { return *_root; }
    Node& Shaft() const { return *_shaft; }
    const Porter* BoundPorter() const { return _porter; }
    int RowsShown() const;
    bool UpLampLit() const;
    bool DownLampLit() const;
    bool ProgressBarShown() const;
    bool ReminderShown() const;
    const std::string& AmountText() const;

private:
    void Bind(Porter* porter);
    bool Replaying() const;
    void ShowRows(int rows);
    void SetLamps();
    void OnLoadingProgress(float progress);
    void LayOutShaft(const OrthographicCamera& camera);

    DeliverySystem& _delivery;
    const IMinerSystem& _lines;
    IEffectPlayer& _effects;

    Node* _shaft = nullptr;
    Node* _root = nullptr;
    Node* _cable = nullptr;
    Node* _rows[4] = {};
    Node* _upOn = nullptr;
    Node* _upOff = nullptr;
    Node* _downOn = nullptr;
    Node* _downOff = nullptr;
    Node* _bar = nullptr;
    Node* _reminder = nullptr;
    Text* _amount = nullptr;
    std::unique_ptr<NodeRectTarget> _fillTarget;
    std::unique_ptr<ProgressBarHelper> _progress;

    Porter* _porter = nullptr;
    PorterState* _state = nullptr;
    SubscriptionBag _subscriptions;
    LargeNumber _shownMoney{-1.0};
    Utils::NotationWatch _notation;
    LargeNumber _shownCapacity{-1.0};
    std::string _amountText;
    StateNames _lastState = StateNames::Idle;
    float _reminderTime = 0.0f;
    bool _hidden = false;
};

}  // namespace rf
