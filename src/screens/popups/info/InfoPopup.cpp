/*
 * Puts a message popup together inside a shell it is given: an OK button and a badge are added to
 * the shell's panel, while title, description and close control stay the shell's own. The texts
 * arrive later, as the payload of the screen's show callback or by a direct ConfigureViews call.
 */
#include "screens/popups/info/InfoPopup.h"

#include <any>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/HudArt.h"

namespace rf {

namespace {

Button& ActionControl(Node& panel) {
    Node& node = panel.CreateChild("Action");
    node.SetLocalPosition(0.0f, -330.0f);
    node.SetSize({460.0f, 150.0f});
    node.AddComponent<Sprite>(std::string(HudArt::kPillButton)).SetColor({67, 160, 71, 255});
    Node& label = node.CreateChild("Text");
    label.SetLocalPosition(0.0f, 4.0f);
    label.SetSize({440.0f, 150.0f});
    Text& text = label.AddComponent<Text>();
    text.SetText(Msg("OK"));
    text.SetFontSize(66.0f);
    text.SetColor({255, 255, 255, 255});
    return node.AddComponent<Button>();
}

}  // namespace

InfoPopup::InfoPopup(ScenePopupShell& shell, IEffectPlayer& effects)
    : _shell(shell), _effects(effects), actionButton(ActionControl(shell.Panel())) {
    Node& badge = shell.Panel().CreateChild("Badge");
    badge.SetLocalPosition(0.0f, 220.0f);
    badge.SetSize({150.0f, 150.0f});
    badge.AddComponent<Sprite>(std::string(HudArt::kInfoBadge));
    Node& body = shell.Body().GetNode();
    body.SetLocalPosition(0.0f, -20.0f);
    body.SetSize({860.0f, 380.0f});
    actionButton.AddListener([this] {
        _effects.PlaySound(Audio::buttop_tap);
        _shell.Screen().RequestClose();
    });
    // The payload has to be exactly an InfoPopupData. For an empty any or another type the pointer
    // form of any_cast gives null instead of throwing, and the popup then keeps the texts it had.
    // The lambda holds `this`, so the popup must live as long as the screen can call it.
    shell.Screen().OnShowCallback = [this](const std::any& extra) {
        if (const auto* data = std::any_cast<InfoPopupData>(&extra)) ConfigureViews(*data);
    };
}

void InfoPopup::ConfigureViews(const InfoPopupData& data) {
    _shell.SetTitle(data.title);
    _shell.SetBody(data.description);
}

const Text& InfoPopup::TitleText() const {
    return _shell.Title();
}
const Text& InfoPopup::DescriptionText() const {
    return _shell.Body();
}
// The component is dereferenced unchecked: the shell's close control must carry a Button.
Button& InfoPopup::CancelButton() const {
    return *_shell.CloseControl().GetComponent<Button>();
}

}  // namespace rf
