/*
 * Builds the settings popup and turns taps on it into stored choices. Local helpers create the
 * rows, buttons and link handler as nodes under the shell's panel; the constructor keeps
 * references to them and attaches the listeners. A tap on a switch or a stepping row writes to
 * PlayerChoices first, and only then reaches the sound manager, the row's text or the owner's
 * callback. The other buttons just call the callback the owner has set. The stepping rows' texts
 * are read back by ShowChoices after each step, not tracked here.
 */
#include "screens/settings/SettingsScreen.h"

#include <string>

#include "control/PlayerChoices.h"
#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/PointerEvent.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/art/SettingsArt.h"
#include "screens/art/UpgradePopupArt.h"
#include "screens/settings/CustomToggle.h"
#include "sound/SoundManager.h"

namespace rf {

namespace {

constexpr Color kLabel{93, 52, 24, 255};
constexpr Color kLink{21, 101, 192, 255};
constexpr Color kHint{141, 110, 99, 255};
constexpr Vec2 kSwitchSize{210, 104};

// One face of a switch. Both faces fill the same rectangle, each under its own CanvasGroup, so
// changing from one to the other needs only their alphas. The start values are opposites (1 and
// 0), which puts the switch in its stored state without a transition.
CanvasGroup& MakeFace(Node& toggle, const char* name, std::string_view art, float alpha) {
    Node& face = toggle.CreateChild(name);
    face.SetSize(kSwitchSize);
    CanvasGroup& group = face.AddComponent<CanvasGroup>();
    group.SetAlpha(alpha);
    face.AddComponent<Sprite>(std::string(art));
    return group;
}

// The rows are placed 120 apart (275, 155, 35, -85, -205), so this height leaves a gap of 8
// between them. A taller row needs new y values in the constructor.
constexpr float kRowHeight = 112.0f;

// A row's plate with its icon (if any) and label.
Node& MakeRow(Node& panel, const char* name, float y, std::string_view icon, const Msg& label) {
    Node& row = panel.CreateChild(name);
    row.SetLocalPosition(0, y);
    row.SetSize({860, kRowHeight});
    row.AddComponent<Sprite>(std::string(SettingsArt::kRow));
    // A row without an icon keeps its label in the same place, so the labels line up down the
    // panel.
    if (!icon.empty()) {
        Node& iconNode = row.CreateChild("Icon");
        iconNode.SetLocalPosition(-360, 0);
        iconNode.SetSize({90, 90});
        iconNode.AddComponent<Sprite>(std::string(icon));
    }
    // Clear of the icon on its left.
    MakeLabel(row, "Label", {-70, 0}, {440, 90}, 52, kLabel, TextAlign::Left).SetText(label);
    return row;
}

// A row of the panel: its plate, icon, label and switch.
CustomToggle& MakeSwitchRow(Node& panel, const char* name, float y, std::string_view icon, const Msg& label,
                            bool isOn) {
    Node& row = MakeRow(panel, name, y, icon, label);

    Node& node = row.CreateChild("Switch");
    node.SetLocalPosition(300, 0);
    node.SetSize(kSwitchSize);
    CustomToggle& toggle = node.AddComponent<CustomToggle>();
    // Set before the constructor adds its listener, so the stored value does not come back as if
    // the player had changed it.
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
    // Without this the text's node would not be hit by the pointer, and the handlers below would
    // get no events.
    void OnAttached() override { GetNode().SetRaycastTarget(true); }
    // Press and click pass on the screen position, release passes none. Each handler marks its
    // event as used, whether or not a link lay under the pointer.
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

// A row whose value is a button that steps through the choices.
Button& MakeChoiceRow(Node& panel, const char* name, float y, const Msg& label, Text*& value) {
    Node& row = MakeRow(panel, name, y, {}, label);
    Node& node = MakeChild(row, "Choice", {250, 0}, {300, 88});
    node.AddComponent<Sprite>(std::string(UpgradePopupArt::kCard));
    Button& button = node.AddComponent<Button>();
    // Handed back through the reference, still without a text: ShowChoices fills it at the end of
    // the constructor.
    value = &MakeLabel(node, "Value", {0, 0}, {280, 80}, 44, kLabel, TextAlign::Center);
    return button;
}

// Four in a row under the choices.
Button& MakeActionButton(Node& panel, const char* name, float x, float y, const Msg& label) {
    // At a width of 212 and a spacing of 222 (x from -333 to 333), neighbours are 10 apart. There
    // is no room to widen a button, so a long translation shrinks instead.
    Node& node = MakeChild(panel, name, {x, y}, {212, 100});
    node.AddComponent<Sprite>(std::string(UpgradePopupArt::kButton));
    Button& button = node.AddComponent<Button>();
    Text& text = MakeLabel(node, "Label", {0, 2}, {196, 80}, 38, {255, 255, 255, 255}, TextAlign::Center);
    text.SetShrinkToFit(true);
    text.SetText(label);
    return button;
}

// In the title bar's left corner, across from the close control.
Button& MakeGlobe(Node& panel) {
    // Positions count from the panel's centre. The globe's centre lies 0.75 of its size in from
    // the left edge; half its size is the globe itself, which leaves a quarter as margin. Both
    // constants derive from the shell's, so the globe follows a change of the title bar.
    constexpr float kBar = ScenePopupShell::kPanelHeight * ScenePopupShell::kTitleBarShare;
    constexpr float kSize = kBar * 0.8f;
    Node& node = MakeChild(
        panel, "LanguageButton",
        {-ScenePopupShell::kPanelWidth * 0.5f + kSize * 0.75f, ScenePopupShell::kPanelHeight * 0.5f - kBar * 0.5f},
        {kSize, kSize});
    node.AddComponent<Sprite>(std::string(SettingsArt::kGlobe));
    return node.AddComponent<Button>();
}

// A sample number written in the notation it stands for. With no default case, a compiler can warn
// about an enumerator added later; the return after the switch serves Letters and any value
// outside the enum.
const char* NotationLabel(NumberNotation n) {
    switch (n) {
        case NumberNotation::Scientific:
            return "1.23e15";
        case NumberNotation::Engineering:
            return "123e12";
        case NumberNotation::Letters:
            break;
    }
    return "1.2aa";
}

}  // namespace

void SettingsScreen::RegisterArt(ArtRegistry& art) {
    SettingsArt::Register(art);
}

// The choice is stored even when there is no sound manager to apply it to.
void SettingsScreen::ApplyMusic(bool enabled) {
    PlayerChoices::SetMusic(enabled);
    if (SoundManager* sound = SoundManager::instance()) sound->SetMusicEnabled(enabled);
}

void SettingsScreen::ApplySound(bool enabled) {
    PlayerChoices::SetSound(enabled);
    if (SoundManager* sound = SoundManager::instance()) sound->SetSoundEnabled(enabled);
}

// Members are built in the order the header declares them, not in the order written here. The
// shell comes first because everything else hangs on its panel. _notationValue and _scaleValue
// must stay declared above _notation and _scale: otherwise their nullptr initializers would run
// after MakeChoiceRow and wipe the pointers it had set. _legal, _legalText and _links each need
// the one before.
SettingsScreen::SettingsScreen(Node& canvas, Scheduler& scheduler, IUrlOpener& browser, std::string_view webAddress)
    : _shell(canvas, "SettingsPopup", scheduler),
      _music(MakeSwitchRow(_shell.Panel(), "MusicRow", 275, SettingsArt::kMusicIcon, Msg("Music"),
                           PlayerChoices::Music())),
      _sound(MakeSwitchRow(_shell.Panel(), "SoundRow", 155, SettingsArt::kSoundIcon, Msg("Sound"),
                           PlayerChoices::Sound())),
      _reduceMotion(
          MakeSwitchRow(_shell.Panel(), "MotionRow", 35, {}, Msg("Reduce motion"), PlayerChoices::ReduceMotion())),
      _notation(MakeChoiceRow(_shell.Panel(), "NotationRow", -85, Msg("Numbers"), _notationValue)),
      _scale(MakeChoiceRow(_shell.Panel(), "ScaleRow", -205, Msg("Screen scale"), _scaleValue)),
      _statisticsButton(MakeActionButton(_shell.Panel(), "StatisticsButton", -333, -320, Msg("Statistics"))),
      _exportButton(MakeActionButton(_shell.Panel(), "ExportButton", -111, -320, Msg("Export"))),
      _importButton(MakeActionButton(_shell.Panel(), "ImportButton", 111, -320, Msg("Import"))),
      _syncButton(MakeActionButton(_shell.Panel(), "SyncButton", 333, -320, Msg("Sync"))),
      _languageButton(MakeGlobe(_shell.Panel())),
      _status(MakeLabel(_shell.Panel(), "Status", {0, -405}, {900, 66}, 38, kHint, TextAlign::Center)),
      _legal(MakeLabel(_shell.Panel(), "Legal", {0, -462}, {880, 48}, 36, kLink, TextAlign::Center)),
      _legalText(_legal),
      _links(_legalText, browser, webAddress) {
    _shell.SetTitle(Msg("Settings"));
    _shell.SetBody("");
    _legal.SetText(kLegalText);
    _legal.GetNode().AddComponent<LegalLinksTap>(_links);
    _status.SetShrinkToFit(true);
    ResetStatus();
    _music.AddListener([](bool on) { ApplyMusic(on); });
    _sound.AddListener([](bool on) { ApplySound(on); });
    // Stored before the owner hears of it, so a handler that reads the preferences finds the new
    // value.
    _reduceMotion.AddListener([this](bool on) {
        PlayerChoices::SetReduceMotion(on);
        if (onReduceMotion) onReduceMotion(on);
    });
    _notation.AddListener([this] { StepNotation(); });
    _scale.AddListener([this] { StepScale(); });
    // The owner's callbacks are looked up at the tap, so they can be set after construction. The
    // test is needed because calling an empty std::function throws.
    _statisticsButton.AddListener([this] {
        if (onStatistics) onStatistics();
    });
    _exportButton.AddListener([this] {
        if (onExport) onExport();
    });
    _importButton.AddListener([this] {
        if (onImport) onImport();
    });
    _syncButton.AddListener([this] {
        if (onSync) onSync();
    });
    _languageButton.AddListener([this] {
        if (onLanguage) onLanguage();
    });
    ShowChoices();
}

void SettingsScreen::ShowChoices() {
    _notationValue->SetText(NotationLabel(Utils::Notation()));
    // A stored 125 reads "125 %".
    _scaleText = std::to_string(PlayerChoices::UiScalePercent()) + " %";
    _scaleValue->SetText(_scaleText);
}

void SettingsScreen::StepNotation() {
    PlayerChoices::StepNotation();
    ShowChoices();
}

void SettingsScreen::StepScale() {
    // The label is rewritten before the callback, so it already shows the new percentage when the
    // owner reacts to it.
    const int next = PlayerChoices::StepUiScale();
    ShowChoices();
    if (onUiScale) onUiScale(next);
}

// The starting line is a Msg, not a string, so _statusText has nothing to hold and is emptied.
void SettingsScreen::ResetStatus() {
    _statusText.clear();
    _status.SetText(Msg("Your progress is saved as you play."));
}

// The label is set from the member, which lives as long as the screen, and not from the caller's
// string, which may be a temporary.
void SettingsScreen::SetStatus(const std::string& text) {
    _statusText = text;
    _status.SetText(_statusText);
}

SettingsScreen::~SettingsScreen() = default;

}  // namespace rf
