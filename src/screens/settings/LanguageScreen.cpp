/*
 * Lists the device's language and the named languages as buttons and colours the one in force.
 * Choice 0 stands for the device and choice i for language i - 1, an offset that the labels,
 * Chosen and Choose must all share. The choice itself lives in PlayerChoices; a tap writes it
 * there and ShowChosen reads it back.
 */
#include "screens/settings/LanguageScreen.h"

#include <any>
#include <string>

#include "control/PlayerChoices.h"
#include "engine/i18n/Languages.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "screens/art/UpgradePopupArt.h"

namespace rf {

namespace {

constexpr Color kInk{93, 52, 24, 255};
constexpr Color kChosen{129, 199, 132, 255};
constexpr Color kOther{255, 255, 255, 255};
constexpr Vec2 kWide{860, 104};
constexpr Vec2 kHalf{420, 104};

}  // namespace

LanguageScreen::LanguageScreen(Node& canvas, Scheduler& scheduler) : _shell(canvas, "LanguagePopup", scheduler) {
    _shell.SetTitle(Msg("Language"));
    _shell.SetBody("");
    Node& panel = _shell.Panel();
    for (std::size_t i = 0; i < kChoices; ++i) {
        // The device's on its own row, then two columns of names.
        const std::size_t cell = i == 0 ? 0 : i - 1;
        // Choices 1 and 2 share the row at 150, choice 3 starts the next at 34. The 116 step
        // leaves 12 between cards 104 high.
        const Vec2 at = i == 0 ? Vec2{0, 270} : Vec2{(cell % 2 == 0 ? -220.0f : 220.0f), 150.0f - 116.0f * (cell / 2)};
        Node& node = MakeChild(panel, "Choice" + std::to_string(i), at, i == 0 ? kWide : kHalf);
        _faces[i] = &node.AddComponent<Sprite>(std::string(UpgradePopupArt::kCard));
        _buttons[i] = &node.AddComponent<Button>();
        const Vec2 size = i == 0 ? kWide : kHalf;
        Text& label = MakeLabel(node, "Label", {0, 0}, {size.x - 30, size.y - 20}, 44, kInk, TextAlign::Center);
        label.SetShrinkToFit(true);
        if (i == 0) {
            label.SetText(Msg("Device language"));
        } else {
            // Each language in its own name, in every language.
            label.SetText(Languages::All()[i - 1].ownName);
        }
        _buttons[i]->AddListener([this, i] { Choose(i); });
    }
    _shell.Screen().OnShowCallback = [this](const std::any&) { ShowChosen(); };
    // Needs every face to exist, so it follows the loop.
    ShowChosen();
}

std::size_t LanguageScreen::Chosen() const {
    if (PlayerChoices::FollowsSystemLanguage()) return 0;
    const int index = Languages::IndexOf(PlayerChoices::Language());
    // A stored language that is not in the list falls back to the device's row.
    return index < 0 ? 0 : static_cast<std::size_t>(index) + 1;
}

void LanguageScreen::Choose(std::size_t i) {
    if (i >= kChoices) return;
    // Choice 0 has no table entry, so it must not reach the i - 1 lookup; it stores an empty code
    // instead.
    PlayerChoices::SetLanguage(i == 0 ? std::string() : std::string(Languages::All()[i - 1].code));
    ShowChosen();
}

void LanguageScreen::ShowChosen() {
    const std::size_t chosen = Chosen();
    for (std::size_t i = 0; i < kChoices; ++i) _faces[i]->SetColor(i == chosen ? kChosen : kOther);
}

}  // namespace rf
