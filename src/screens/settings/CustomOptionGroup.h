#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace rf {

class ICustomToggle;

// Makes the switches below its node behave like radio buttons: selecting one
// switches the others off, or, with `IsTwoTogglesActive`, leaves the
// previously selected one on as well.
class CustomOptionGroup final : public Component {
public:
    bool ShooldAllwaysActive = false;
    bool IsTwoTogglesActive = false;

    // Finds its members (the switches among its node's active descendants,
    // in tree order) and settles the first selection. The scene calls it
    // before the first frame; calling it again finds the members anew.
    void Start() override;
    void DisableAllToggleExcluding(ICustomToggle* excludeToggle);

    const std::vector<ICustomToggle*>& Toggles() const { return _toggles; }
    ICustomToggle* LastActive() const { return lastActieCustomToggle; }

private:
    std::vector<ICustomToggle*> _toggles;
    ICustomToggle* lastActieCustomToggle = nullptr;
};

}  // namespace rf
