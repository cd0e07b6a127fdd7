#include "screens/settings/CustomToggle.h"

#include <algorithm>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/PointerEvent.h"
#include "screens/settings/CustomOptionGroup.h"

namespace rf {

void CustomToggle::OnAttached() {
    GetNode().SetRaycastTarget(true);
    _listeners.reserve(4);
}

void CustomToggle::Start() {
    // Brings a linked switch to this one's state; this one keeps its pictures.
    Toggle(IsOn, false);
}

void CustomToggle::Toggle(bool isOn, bool callByLinked) {
    if (!callByLinked && LinkedToggle != nullptr) {
        LinkedToggle->Toggle(isOn, true);
        if (LinkedToggle->customOptionGroup != nullptr)
            LinkedToggle->customOptionGroup->DisableAllToggleExcluding(LinkedToggle);
    }
    if (isOn == IsOn) return;
    // Listeners hear of the change before it is made. One may add or clear
    // listeners: only those there at the start are called, while they last.
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count && i < _listeners.size(); ++i) {
        const std::function<void(bool)> call = _listeners[i].call;
        if (call) call(isOn);
    }
    IsOn = isOn;
    if (isOn) {
        StartFade(ActiveCG, true, 1.0f);
        StartFade(InactiveCG, false, 1.0f);
    } else {
        StartFade(InactiveCG, true, MaxInactiveOpacity);
        StartFade(ActiveCG, false, 1.0f);
    }
}

ICustomToggle::ListenerId CustomToggle::AddListener(std::function<void(bool)> listener) {
    const ListenerId id = _nextId++;
    _listeners.push_back({id, std::move(listener), false});
    return id;
}

void CustomToggle::RemoveListener(ListenerId id) {
    for (Listener& l : _listeners)
        if (l.id == id) l.removing = true;
}

void CustomToggle::Tap() {
    if (_blocked) return;
    if (customOptionGroup != nullptr && IsOn) {
        if (customOptionGroup->IsTwoTogglesActive) {
            // Re-announces the selection.
            customOptionGroup->DisableAllToggleExcluding(this);
            IsOn = false;
            Toggle(true, false);
        }
        // A selected radio switch is not switched off by a tap.
        return;
    }
    if (customOptionGroup != nullptr) customOptionGroup->DisableAllToggleExcluding(this);
    Toggle(!IsOn, false);
}

void CustomToggle::OnPointerClick(PointerEvent& event) {
    Tap();
    event.Use();
}

void CustomToggle::StartFade(CanvasGroup* group, bool in, float max) {
    if (group == nullptr) return;
    // Slots are reused round the robin: with more changes than slots in
    // flight, the oldest fade gives way.
    Fade& fade = _fades[_nextSlot];
    _nextSlot = (_nextSlot + 1) % kFadeSlots;
    fade = Fade{group, 0.0f, max, in, true};
    // The first step runs at once.
    fade.running = StepFade(fade, _lastDelta);
}

bool CustomToggle::StepFade(Fade& fade, float deltaSeconds) const {
    if (fade.t > transitionDuration) {
        fade.group->SetAlpha(fade.in ? fade.max : 0.0f);
        return false;
    }
    fade.t += deltaSeconds;
    const float share = transitionDuration > 0 ? fade.t / transitionDuration : 1.0f;
    if (fade.in) {
        fade.group->SetAlpha(std::clamp(share * fade.max, 0.0f, fade.max));
    } else {
        fade.group->SetAlpha(std::clamp(1.0f - share, 0.0f, 1.0f));
    }
    return true;
}

void CustomToggle::Update(float deltaSeconds) {
    _lastDelta = deltaSeconds;
    // A listener marked for removal goes in the frame after it was marked.
    std::erase_if(_listeners, [](const Listener& l) { return l.removing; });
    for (Fade& fade : _fades)
        if (fade.running) fade.running = StepFade(fade, deltaSeconds);
}

int CustomToggle::RunningFades() const {
    return static_cast<int>(std::count_if(_fades.begin(), _fades.end(), [](const Fade& f) { return f.running; }));
}

}  // namespace rf
