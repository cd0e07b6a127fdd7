#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Vec3.h"
#include "numbers/LargeNumber.h"

namespace rf {

class Text;

// The cash badge of a tapped golden roll: "+35K" rising from the unit and
// fading out.
class SpecialGoldenTextPresenter final : public Component {
public:
    static constexpr float kRise = 0.74f;
    static constexpr float kSeconds = 1.4f;

    // A new child "GoldenBadge" of `parent` (a world node), hidden.
    static SpecialGoldenTextPresenter& Create(Node& parent);

    // At (position x, position y + 0.74) with the amount.
    void ShowBadge(Vec3 position, const LargeNumber& amount);
    void Tick(float dt);

    bool IsShown() const;
    const std::string& AmountText() const;
    Vec3 StartPosition() const { return _start; }

private:
    Text* _goldenAmountText = nullptr;
    std::string _text;
    Vec3 _start;
    float _time = -1.0f;
};

}  // namespace rf
