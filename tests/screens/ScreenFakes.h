/*
 * Replaces a popup's root and a rectangle with plain values, so screen code can run without a
 * scene. The code under test writes through the interfaces, and tests read the public fields
 * directly.
 */
#pragma once

#include <string>
#include <vector>

#include "common/RecordingEffects.h"
#include "screens/IEffectPlayer.h"
#include "screens/IRectTarget.h"
#include "screens/IScreenRoot.h"
#include "screens/ValueTargets.h"

namespace rf::test {

// A popup root that starts hidden; moving it to the front is counted.
struct FakeRoot final : IScreenRoot {
    explicit FakeRoot(std::string n = "Popup", bool withPanel = true) : name(std::move(n)), hasPanel(withPanel) {}
    std::string name;
    bool hasPanel;
    ValueAlphaTarget group;
    ValueScaleTarget panel;
    int toFront = 0;
    std::string_view Name() const override { return name; }
    IAlphaTarget& CanvasGroup() override { return group; }
    // Null stands for a root without children, as an overlay has; callers must check before
    // scaling.
    IScaleTarget* Panel() override { return hasPanel ? &panel : nullptr; }
    void SetAsLastSibling() override { ++toFront; }
};

struct FakeRect final : IRectTarget {
    // AdapterTest gives its node the same 100 by 20 to compare the two, so change both together.
    float width = 100.0f, height = 20.0f, x = 0.0f, y = 0.0f, z = 0.0f, scale = 1.0f;
    float Width() const override { return width; }
    float Height() const override { return height; }
    void SetWidth(float w) override { width = w; }
    float LocalX() const override { return x; }
    float LocalY() const override { return y; }
    void SetLocalPosition(float nx, float ny, float nz) override {
        x = nx;
        y = ny;
        z = nz;
    }
    void SetScale(float s) override { scale = s; }
};

}  // namespace rf::test
