#pragma once

#include <functional>
#include <utility>

#include "engine/scene/Component.h"

namespace rf {

// Makes a world object tappable. The main scene calls it for a tap that
// landed on the object's node (a raycast target) and did not drag the
// camera, so a world object never fires at the end of a scroll.
class WorldTapTarget final : public Component {
public:
    explicit WorldTapTarget(std::function<void()> onTap = nullptr) : _onTap(std::move(onTap)) {}
    void SetOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }
    // Switched off, taps pass to whatever lies under the object.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    // Runs once, before the next tap's own action (the tutorial's reaction
    // to a tap on the object it points at); null takes it back.
    void SetBeforeTap(std::function<void()> beforeTap) { _beforeTap = std::move(beforeTap); }
    bool HasBeforeTap() const { return static_cast<bool>(_beforeTap); }
    void Tap() {
        if (!_enabled) return;
        if (_beforeTap) {
            // Moved out first: it may set another.
            std::function<void()> before = std::move(_beforeTap);
            _beforeTap = nullptr;
            before();
        }
        if (_onTap) _onTap();
    }

private:
    std::function<void()> _onTap;
    std::function<void()> _beforeTap;
    bool _enabled = true;
};

}  // namespace rf
