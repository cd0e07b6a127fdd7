#include "screens/settings/SettingsScreen.h"

#include <string>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/PointerEvent.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "screens/art/SettingsArt.h"
#include "screens/settings/CustomToggle.h"
#include "sound/SoundManager.h"
#include "state/PrefsHelper.h"

namespace rf {

namespace {

constexpr Color kLabel{93, 52, 24, 255};
constexpr Color kLink{21, 101, 192, 255};
constexpr Color kHint{141, 110, 99, 255};
constexpr Vec2 kSwitchSize{210, 104};

CanvasGroup& MakeFace(Node& toggle, const char* name, std::string_view art, float alpha) {
    Node& face = toggle.CreateChild(name);
    face.SetSize(kSwitchSize);
    CanvasGroup& group = face.AddComponent<CanvasGroup>();
    group.SetAlpha(alpha);
    face.AddComponent<Sprite>(std::string(art));
    return group;
}

// A row of the panel: its plate, icon, label and switch.
CustomToggle& MakeSwitchRow(Node& panel, const char* name, float y, std::string_view icon, const char* label,
                            bool isOn) {
    Node& row = panel.CreateChild(name);
    row.SetLocalPosition(0, y);
    row.SetSize({860, 170});
    row.AddComponent<Sprite>(std::string(SettingsArt::kRow));
    Node& iconNode = row.CreateChild("Icon");
    iconNode.SetLocalPosition(-340, 0);
    iconNode.SetSize({120, 120});
    iconNode.AddComponent<Sprite>(std::string(icon));
    MakeLabel(row, "Label", {-40, 0}, {400, 100}, 66, kLabel, TextAlign::Left).SetText(label);

    Node& node = row.CreateChild("Switch");
    node.SetLocalPosition(280, 0);
    node.SetSize(kSwitchSize);
    CustomToggle& toggle = node.AddComponent<CustomToggle>();
    toggle.IsOn = isOn;
    toggle.ActiveCG = &MakeFace(node, "On", SettingsArt::kSwitchOn, isOn ? 1.0f : 0.0f);
    toggle.InactiveCG = &MakeFace(node, "Off", SettingsArt::kSwitchOff, isOn ? 0.0f : 1.0f);
    // Long enough to see the switch change its face.
    toggle.transitionDuration = 0.15f;
    return toggle;
}

// Hands the pointer over the legal text to its links.
class LegalLinksTap final : public Component {
public:
    explicit LegalLinksTap(TermsTextBehavior& links) : _links(links) {}
    void OnAttached() override { GetNode().SetRaycastTarget(true); }
    void OnPointerDown(PointerEvent& event) override {
        _links.OnPointerDown(event.screenPosition);
        event.Use();
    }
    void OnPointerUp(PointerEvent& event) override {
        _links.OnPointerUp();
        event.Use();
    }
    void OnPointerClick(PointerEvent& event) override {
        _links.OnPointerClick(event.screenPosition);
        event.Use();
    }

private:
    TermsTextBehavior& _links;
};

}  // namespace

void SettingsScreen::RegisterArt(ArtRegistry& art) {
    SettingsArt::Register(art);
}

void SettingsScreen::ApplyMusic(bool enabled) {
    PrefsHelper::SaveMusicEnabled(enabled);
    if (SoundManager* sound = SoundManager::instance()) sound->SetMusicEnabled(enabled);
}

void SettingsScreen::ApplySound(bool enabled) {
    PrefsHelper::SaveSoundEnabled(enabled);
    if (SoundManager* sound = SoundManager::instance()) sound->SetSoundEnabled(enabled);
}

SettingsScreen::SettingsScreen(Node& canvas, Scheduler& scheduler, IUrlOpener& browser, std::string_view webAddress)
    : _shell(canvas, "SettingsPopup", scheduler),
      _music(MakeSwitchRow(_shell.Panel(), "MusicRow", 190, SettingsArt::kMusicIcon, "Music",
                           PrefsHelper::IsMusicEnabled())),
      _sound(MakeSwitchRow(_shell.Panel(), "SoundRow", -10, SettingsArt::kSoundIcon, "Sound",
                           PrefsHelper::IsSoundEnabled())),
      _legal(MakeLabel(_shell.Panel(), "Legal", {0, -260}, {880, 90}, 46, kLink, TextAlign::Center)),
      _legalText(_legal),
      _links(_legalText, browser, webAddress) {
    _shell.SetTitle("Settings");
    _shell.SetBody("");
    _legal.SetText(kLegalText);
    _legal.GetNode().AddComponent<LegalLinksTap>(_links);
    MakeLabel(_shell.Panel(), "Hint", {0, -390}, {880, 70}, 38, kHint, TextAlign::Center)
        .SetText("Your progress is saved as you play.");
    _music.AddListener([](bool on) { ApplyMusic(on); });
    _sound.AddListener([](bool on) { ApplySound(on); });
}

SettingsScreen::~SettingsScreen() = default;

}  // namespace rf
