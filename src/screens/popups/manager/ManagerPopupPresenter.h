#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Reactive.h"
#include "engine/scene/Vec3.h"
#include "screens/ManagerInfo.h"

namespace rf {

class Button;
class CanvasGroup;
class IEffectPlayer;
class Node;
class PlayerData;
class TutorialProgress;
class ScenePopupShell;
class Sprite;
class Text;

// The manager popup: one offer at a time (a line's, the lift's or the
// warehouse's manager) with its picture, description and price, and a hire
// button that is live only while the cash covers the price. The hire tap runs
// the offer's own hire action; the popup never takes money itself.
//
// Builds its content in the shell's panel and takes over the shell's show
// callback (the opener hands a `ManagerInfo`). The shell and the player data
// must outlive it.
class ManagerPopupPresenter {
public:
    // What the tutorial controller offers the popup.
    struct TutorialHooks {
        // Highlights the hire button (the only tappable object) with the
        // arrow at `arrowAt` (canvas units, pointing down at the button).
        std::function<void(Vec3 arrowAt, Node& hireButton)> showAreaHighlight;
        // The tutorial leaves its hard (guided) mode.
        std::function<void()> endHardTutorial;
    };

    static constexpr float kDimmedAlpha = 0.5f;
    // Where the tutorial arrow stands below the hire button.
    static constexpr float kArrowDrop = 80.0f;
    // Tutorial step that asks for the hire button to be highlighted.
    static constexpr int kShowHireButtonArrowStep = 12;
    static constexpr int kHardFirstPartFinishStep = 10;
    static constexpr int kUnlockCatwalkManagerStep = 14;
    static constexpr int kTutorialFinishedStep = 15;

    ManagerPopupPresenter(ScenePopupShell& shell, PlayerData& playerData, TutorialProgress& tutorial,
                          IEffectPlayer& effects);
    ~ManagerPopupPresenter();
    ManagerPopupPresenter(const ManagerPopupPresenter&) = delete;
    ManagerPopupPresenter& operator=(const ManagerPopupPresenter&) = delete;

    // The shell's show callback: takes the offer and fills the popup.
    void Show(const ManagerInfo& info);
    // Enables the hire button when the cash covers the offer's price.
    void CheckButton(const ManagerInfo& info);
    // What a tap on the hire button does.
    void HireTap();
    // The tutorial controller runs this first when the highlighted hire
    // button is tapped, then passes the tap on.
    void OnHighlightedHireTap();

    void SetTutorialHooks(TutorialHooks hooks) { _tutorial = std::move(hooks); }

    bool shouldShowHireTutorial = false;

    const std::optional<ManagerInfo>& Info() const { return _info; }
    Node& HireButton() const { return _hireNode; }
    const Text& PriceText() const { return _priceText; }
    const Text& DescriptionText() const { return _descriptionText; }
    Node& Picture(ManagerType type) const;
    Vec3 HireArrowPosition() const { return _hireArrowPosition; }

private:
    void OnMoneyChanged();

    ScenePopupShell& _shell;
    PlayerData& _playerData;
    TutorialProgress& _tutorialProgress;
    IEffectPlayer& _effects;
    TutorialHooks _tutorial;

    Node& _spotlight;
    Node& _managerCatwalk;
    Node& _managerLift;
    Node& _managerShop;
    Text& _descriptionText;
    Text& _priceText;
    Node& _hireNode;
    Button& _hireButton;
    CanvasGroup& _hireGroup;
    Sprite& _hireSprite;

    std::optional<ManagerInfo> _info;
    Vec3 _hireArrowPosition{0, 0, 0};
    std::string _descriptionBuffer;
    std::string _priceBuffer;

    Subscription _dataReady;
    Subscription _money;
    Subscription _tutorialStep;
};

}  // namespace rf
