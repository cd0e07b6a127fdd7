/*
 * Turns pointer events into listener calls and press notifications. A click event reaches Click,
 * which checks interactability and then walks the listener list by index. Listeners may change
 * that list while it is walked, so removal during a click only marks entries with id 0, and the
 * outermost Click erases them once _notifying is back to 0.
 */
#include "engine/scene/Button.h"

#include <algorithm>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/PointerEvent.h"

namespace rf {

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    // Ids start at 1, which leaves 0 free as the mark of a removed listener.
    const ListenerId id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveListener(ListenerId id) {
    for (Listener& l : _listeners) {
        if (l.id == id) {
            l.id = 0;
            _removed = true;
        }
    }
    // Erasing during a click would shift the entries under the index Click is using.
    if (_notifying == 0 && _removed) {
        std::erase_if(_listeners, [](const Listener& l) { return l.id == 0; });
        _removed = false;
    }
}

void Button::RemoveAllListeners() {
    for (Listener& l : _listeners) {
        l.id = 0;
    }
    _removed = !_listeners.empty();
    if (_notifying == 0) {
        _listeners.clear();
        _removed = false;
    }
}

std::size_t Button::ListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const Listener& l) { return l.id != 0; }));
}

bool Button::IsInteractable() const {
    return _interactable && EffectiveGroupState(GetNode()).interactable;
}

void Button::Click() {
    if (!IsInteractable()) {
        return;
    }
    ++_notifying;
    // Listeners added during the click wait for the next one.
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_listeners[i].id == 0) {
            continue;
        }
        // Called from a local: a listener may add listeners and so move the list.
        auto call = std::move(_listeners[i].call);
        call();
        // Put back so the next click can call it again. The index still fits, because entries are
        // only appended or marked while _notifying is above 0.
        _listeners[i].call = std::move(call);
    }
    if (--_notifying == 0 && _removed) {
        std::erase_if(_listeners, [](const Listener& l) { return l.id == 0; });
        _removed = false;
    }
}

void Button::OnAttached() {
    GetNode().SetRaycastTarget(true);
}

void Button::OnPointerDown(PointerEvent& event) {
    event.Use();
    ++_pressed;
    _downs.OnNext(event.finger);
}

void Button::OnPointerUp(PointerEvent& event) {
    event.Use();
    // Held at 0 so that a release without a counted press cannot make later presses go unnoticed.
    _pressed = std::max(0, _pressed - 1);
    _ups.OnNext(event.finger);
}

void Button::OnPointerClick(PointerEvent& event) {
    event.Use();
    Click();
}

}  // namespace rf
