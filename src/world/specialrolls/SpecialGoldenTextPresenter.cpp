/*
 * Shows a golden cash amount that pops up at a given point, rises and disappears. Create builds
 * one hidden badge with a dark shadow text under the bright one; ShowBadge fills in both texts and
 * starts the clock, and Tick moves the badge until the time is up. A negative _time means that no
 * badge is running.
 */
#include "world/specialrolls/SpecialGoldenTextPresenter.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"

namespace rf {

SpecialGoldenTextPresenter& SpecialGoldenTextPresenter::Create(Node& parent) {
    Node& node = parent.CreateChild("GoldenBadge");
    node.SetSize({3.0f, 0.8f});
    node.SetSorting(2, 0);
    auto& badge = node.AddComponent<SpecialGoldenTextPresenter>();
    // Each node draws by its own sorting: the words, not only their node, go
    // over the lines' plates.
    Node& shadow = node.CreateChild("Shadow");
    shadow.SetSorting(2, 1);
    shadow.SetSize({3.0f, 0.8f});
    shadow.SetLocalPosition(0.04f, -0.04f);
    auto& shadowText = shadow.AddComponent<Text>();
    shadowText.SetFontSize(0.62f);
    shadowText.SetColor({120, 72, 0, 255});
    shadowText.SetShrinkToFit(true);
    Node& label = node.CreateChild("Amount");
    label.SetSorting(2, 2);
    label.SetSize({3.0f, 0.8f});
    badge._goldenAmountText = &label.AddComponent<Text>();
    badge._goldenAmountText->SetFontSize(0.62f);
    badge._goldenAmountText->SetColor({255, 214, 0, 255});
    // A long amount stays within the room between the worker and the plate.
    badge._goldenAmountText->SetShrinkToFit(true);
    badge._text.reserve(24);
    node.SetActive(false);
    return badge;
}

// There is a single badge, so a call during a run restarts it with the new position and amount.
// The shadow must get the same text, or the old amount would show beneath the new one.
void SpecialGoldenTextPresenter::ShowBadge(Vec3 position, const LargeNumber& amount) {
    _start = {position.x, position.y + kRise, GetNode().LocalPosition().z};
    _text.assign("+");
    _text += Utils::LNToString(amount, -1);
    _goldenAmountText->SetText(_text);
    if (Node* shadow = GetNode().Find("Shadow")) shadow->GetComponent<Text>()->SetText(_text);
    GetNode().SetWorldPosition(_start);
    GetNode().SetActive(true);
    _time = 0.0f;
}

// The rise is linear while the extra size shrinks with the square of the time left. Halfway, at
// 0.7 s, t is 0.5: the badge is 0.45 above its start and its scale is 1 + 0.25 x 0.25 = 1.0625,
// down from 1.25.
void SpecialGoldenTextPresenter::Tick(float dt) {
    if (_time < 0.0f) return;
    _time += dt;
    const float t = std::min(_time / kSeconds, 1.0f);
    GetNode().SetWorldPosition({_start.x, _start.y + 0.9f * t, _start.z});
    GetNode().SetLocalScale(1.0f + 0.25f * (1.0f - t) * (1.0f - t));
    if (_time >= kSeconds) {
        _time = -1.0f;
        GetNode().SetActive(false);
    }
}

bool SpecialGoldenTextPresenter::IsShown() const {
    return GetNode().ActiveSelf();
}
const std::string& SpecialGoldenTextPresenter::AmountText() const {
    return _goldenAmountText->DisplayText();
}

}  // namespace rf
