#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "screens/settings/ICustomToggle.h"

namespace rf {

class CanvasGroup;
class CustomOptionGroup;

// An on/off switch for the canvas: it shows its state by cross-fading two
// canvas groups (one drawn when on, one when off), tells its listeners about
// every change before the state changes, can mirror a linked switch and can
// be a member of an option group. A tap on its node flips it (or, in a group,
// selects it). Fades run in the switch's own frames and stop with its node.
class CustomToggle final : public Component, public ICustomToggle {
public:
    bool IsOn = false;
    CanvasGroup* ActiveCG = nullptr;
    CanvasGroup* InactiveCG = nullptr;
    CustomOptionGroup* customOptionGroup = nullptr;
    CustomToggle* LinkedToggle = nullptr;
    float MaxInactiveOpacity = 1.0f;
    float transitionDuration = 0.01f;

    // ICustomToggle
    bool IsBlocked() const override { return _blocked; }
    void SetBlocked(bool blocked) override { _blocked = blocked; }
    void Toggle(bool isOn, bool callByLinked) override;
    ListenerId AddListener(std::function<void(bool)> listener) override;
    void ClearListeners() override { _listeners.clear(); }
    bool IsEnabled() const override { return IsOn; }

    // Takes the listener away one frame later: a change made in this frame
    // still reaches it.
    void RemoveListener(ListenerId id);
    std::size_t ListenerCount() const { return _listeners.size(); }

    // What a tap on the switch does.
    void Tap();
    // Fades still running.
    int RunningFades() const;

    void OnAttached() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnPointerClick(PointerEvent& event) override;

private:
    struct Listener {
        ListenerId id = 0;
        std::function<void(bool)> call;
        bool removing = false;
    };
    struct Fade {
        CanvasGroup* group = nullptr;
        float t = 0;
        float max = 1;
        bool in = false;
        bool running = false;
    };
    // Two fades per change; a few changes may overlap.
    static constexpr std::size_t kFadeSlots = 8;

    void StartFade(CanvasGroup* group, bool in, float max);
    // One frame of a fade; false once it has ended.
    bool StepFade(Fade& fade, float deltaSeconds) const;

    std::vector<Listener> _listeners;
    ListenerId _nextId = 1;
    bool _blocked = false;
    std::array<Fade, kFadeSlots> _fades{};
    std::size_t _nextSlot = 0;
    float _lastDelta = 1.0f / 60.0f;
};

}  // namespace rf
