#pragma once

#include <functional>
#include <vector>

#include "engine/Reactive.h"
#include "engine/scene/Component.h"

namespace rf {

// A tappable control: its node becomes a raycast target, and a press and
// release over it call the click listeners, while it and every canvas
// group above it are interactable. It takes the pointer events of its
// subtree, interactable or not, so a tap on a disabled button does not fall
// through to what lies behind it.
class Button : public Component {
public:
    using ListenerId = int;

    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    // Safe from inside a listener: the rest of that click is not delivered.
    void RemoveAllListeners();
    std::size_t ListenerCount() const;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Own flag and canvas groups together.
    bool IsInteractable() const;

    // Calls the listeners as a tap would.
    void Click();

    // Press and release of the button, with the finger (hold-to-repeat
    // listens to these). Sent whether or not the button is interactable.
    const Subject<int>& PointerDowns() const { return _downs; }
    const Subject<int>& PointerUps() const { return _ups; }
    bool IsPressed() const { return _pressed > 0; }

    void OnAttached() override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;

private:
    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };
    std::vector<Listener> _listeners;
    ListenerId _nextId = 1;
    int _notifying = 0;
    bool _removed = false;
    bool _interactable = true;
    int _pressed = 0;
    Subject<int> _downs;
    Subject<int> _ups;
};

}  // namespace rf
