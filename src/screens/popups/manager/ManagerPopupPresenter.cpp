/*
 * Shows one manager offer at a time in a popup shell and carries out the hire. The screen's show
 * callback brings a ManagerInfo, which Show keeps in `_info`; the button state, money changes and
 * taps all work from that copy. Money is followed through the current game state, so its
 * subscription is renewed with the player data. The tutorial joins in through a flag set by its
 * step and through optional hooks, which are tested before they are called.
 */
#include "screens/popups/manager/ManagerPopupPresenter.h"

#include <any>

#include "engine/scene/Button.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "engine/text/LineBreak.h"
#include "numbers/Utils.h"
#include "progress/TutorialProgress.h"
#include "screens/ColorManager.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/ManagerPopupArt.h"
#include "state/GameState.h"
#include "state/PlayerData.h"

namespace rf {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kDescription{93, 52, 24, 255};
// The description's font fits about this many columns on a line (a
// Chinese, Japanese or Korean character takes two).
constexpr int kLineColumns = 28;

// The switch has no default, so a compiler can warn when a new type is not handled. The catwalk
// case leaves the switch and shares the final return, which also covers a value outside the enum.
Msg TitleFor(ManagerType type) {
    switch (type) {
        case ManagerType::lift:
            return Msg("Elevator manager");
        case ManagerType::shop:
            return Msg("Warehouse manager");
        case ManagerType::catwalk:
            break;
    }
    return Msg("Conveyer manager");
}

// The three manager pictures share one place and size, so Show only has to choose which is active.
Node& MakePicture(Node& parent, const char* name, std::string_view art) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(0, 120);
    node.SetSize({310, 310});
    node.AddComponent<Sprite>(std::string(art));
    return node;
}

Node& MakeSpotlight(Node& panel) {
    Node& node = panel.CreateChild("Spotlight");
    // Its glow ends above the description.
    node.SetLocalPosition(0, 170);
    node.SetSize({620, 400});
    node.AddComponent<Sprite>(std::string(ManagerPopupArt::kSpotlight));
    return node;
}

// Returns the plate so that the price label can become its child. The coin covers -195 to -125
// across the plate and the label starts at -120, so the two do not overlap.
Node& MakePricePlate(Node& panel) {
    Node& plate = panel.CreateChild("PricePlate");
    plate.SetLocalPosition(0, -236);
    plate.SetSize({440, 100});
    plate.AddComponent<Sprite>(std::string(ManagerPopupArt::kPricePlate));
    Node& coin = plate.CreateChild("Coin");
    coin.SetLocalPosition(-160, 0);
    coin.SetSize({70, 70});
    coin.AddComponent<Sprite>(std::string(ManagerPopupArt::kCoin));
    return plate;
}

// The constructor fetches the CanvasGroup, Sprite and Button from this node and dereferences them
// unchecked, so all three must be added here.
Node& MakeHireButton(Node& panel) {
    Node& node = panel.CreateChild("HireButton");
    node.SetLocalPosition(0, -380);
    node.SetSize({460, 140});
    node.AddComponent<CanvasGroup>();
    node.AddComponent<Sprite>(std::string(ManagerPopupArt::kHireButton));
    node.AddComponent<Button>();
    Text& label = MakeLabel(node, "Label", {0, 6}, {440, 120}, 70, kWhite);
    label.SetText(MsgC("manager", "HIRE"));
    return node;
}

}  // namespace

ManagerPopupPresenter::ManagerPopupPresenter(ScenePopupShell& shell, PlayerData& playerData, TutorialProgress& tutorial,
                                             IEffectPlayer& effects)
    : _shell(shell),
      _playerData(playerData),
      _tutorialProgress(tutorial),
      _effects(effects),
      _spotlight(MakeSpotlight(shell.Panel())),
      _managerCatwalk(MakePicture(shell.Panel(), "ManagerCatwalk", ManagerPopupArt::kCatwalkManager)),
      _managerLift(MakePicture(shell.Panel(), "ManagerLift", ManagerPopupArt::kLiftManager)),
      _managerShop(MakePicture(shell.Panel(), "ManagerShop", ManagerPopupArt::kShopManager)),
      _descriptionText(MakeLabel(shell.Panel(), "Description", {0, -104}, {880, 150}, 50, kDescription)),
      _priceText(MakeLabel(MakePricePlate(shell.Panel()), "Price", {30, 2}, {300, 90}, 62, kWhite)),
      _hireNode(MakeHireButton(shell.Panel())),
      _hireButton(*_hireNode.GetComponent<Button>()),
      _hireGroup(*_hireNode.GetComponent<CanvasGroup>()),
      _hireSprite(*_hireNode.GetComponent<Sprite>()) {
    _shell.SetBody("");
    _managerLift.SetActive(false);
    _managerShop.SetActive(false);
    _descriptionBuffer.reserve(128);
    _priceBuffer.reserve(32);
    // A payload that is not exactly a ManagerInfo is ignored, and the popup keeps the offer it
    // had.
    _shell.Screen().OnShowCallback = [this](const std::any& extra) {
        if (const auto* info = std::any_cast<ManagerInfo>(&extra)) Show(*info);
    };
    // The money subscription belongs to one game state. It is dropped when the data stops being
    // ready and taken from the then current state when it is ready again; without a state, no new
    // one is made.
    _dataReady = _playerData.IsDataReady().Subscribe([this](const bool& ready) {
        if (!ready) {
            _money.Dispose();
            return;
        }
        if (GameState* state = _playerData.GetCurrentState()) {
            _money = state->playerMoney.Subscribe([this](const LargeNumber&) { OnMoneyChanged(); });
        }
    });
    // The flag stays set when the step moves on. It is cleared in OnHighlightedHireTap, and only
    // for the lift manager.
    _tutorialStep = _tutorialProgress.Step().Subscribe([this](const int& step) {
        if (step == kShowHireButtonArrowStep) shouldShowHireTutorial = true;
    });
}

// The subscriptions and the show callback hold `this`, so they are cut before the members go. The
// shell must still exist at this point, as its screen is used here.
ManagerPopupPresenter::~ManagerPopupPresenter() {
    _money.Dispose();
    _dataReady.Dispose();
    _tutorialStep.Dispose();
    _shell.Screen().OnShowCallback = nullptr;
}

Node& ManagerPopupPresenter::Picture(ManagerType type) const {
    switch (type) {
        case ManagerType::lift:
            return _managerLift;
        case ManagerType::shop:
            return _managerShop;
        case ManagerType::catwalk:
            break;
    }
    return _managerCatwalk;
}

void ManagerPopupPresenter::OnMoneyChanged() {
    // Money can change before the first offer is shown, when there is nothing to check yet. Later
    // changes refresh the button and the price's colour, but not the price text.
    if (_info) CheckButton(*_info);
}

void ManagerPopupPresenter::Show(const ManagerInfo& info) {
    _info = info;
    _priceBuffer = Utils::LNToString(info.Quote().price, -1);
    _priceText.SetText(_priceBuffer);
    // The description is translated first and wrapped afterwards, as line breaks depend on the
    // language: 28 columns hold 28 Latin letters but only 14 Chinese characters.
    WrapText(Tr(info.description.c_str()), kLineColumns, _descriptionBuffer);
    _descriptionText.SetText(_descriptionBuffer);
    _shell.SetTitle(TitleFor(info.managerType));
    CheckButton(*_info);
    _managerCatwalk.SetActive(info.managerType == ManagerType::catwalk);
    _managerShop.SetActive(info.managerType == ManagerType::shop);
    _managerLift.SetActive(info.managerType == ManagerType::lift);

    // The tap always acts on the offer shown last.
    _hireButton.RemoveAllListeners();
    // One listener is left after each show. Without the removal above, a popup shown three times
    // would run HireTap three times for one tap.
    _hireButton.AddListener([this] { HireTap(); });

    if (shouldShowHireTutorial) {
        // The zero vector means that the position is not worked out yet. The first show with the
        // tutorial flag set takes it from the hire button, lowered by `kArrowDrop`, and later
        // shows reuse it.
        if (_hireArrowPosition == Vec3{0, 0, 0}) {
            const Vec3 at = _hireNode.WorldPosition();
            _hireArrowPosition = {at.x, at.y - kArrowDrop, at.z};
        }
        if (_tutorial.showAreaHighlight) _tutorial.showAreaHighlight(_hireArrowPosition, _hireNode);
    }
}

void ManagerPopupPresenter::CheckButton(const ManagerInfo& info) {
    // The state is tested first, so no quote is asked for without a current game; the button then
    // counts as not affordable. The quote is asked anew on each call and so takes in the money
    // held now.
    const bool affordable = _playerData.GetCurrentState() != nullptr && info.Quote().affordable;
    _hireGroup.SetInteractable(affordable);
    _hireGroup.SetAlpha(affordable ? 1.0f : kDimmedAlpha);
    _hireSprite.SetColor(affordable ? kWhite : Color{200, 200, 200, 255});
    _priceText.SetColor(affordable ? kWhite : ColorManager::GetRedTextColor());
}

void ManagerPopupPresenter::HireTap() {
    _effects.PlaySound(Audio::buttop_tap);
    // Copied: the hire action may show another offer or close the popup.
    const std::optional<ManagerInfo> info = _info;
    if (info && info->onButtonDown) info->onButtonDown();
    if (info && info->managerType == ManagerType::catwalk) _tutorialProgress.LineManagerHired();
    // Comes after the hire action and the tutorial report, and also runs when there is no offer or
    // no action.
    _shell.Screen().RequestClose();
}

// Handles only the tutorial's side of a tap on the highlighted button: it neither buys nor closes
// anything, which is HireTap's work. The hard tutorial is ended before the progress is told of the
// hire. For a line manager nothing is done, since HireTap already reports that one.
void ManagerPopupPresenter::OnHighlightedHireTap() {
    if (!_info) return;
    switch (_info->managerType) {
        case ManagerType::lift:
            shouldShowHireTutorial = false;
            if (_tutorial.endHardTutorial) _tutorial.endHardTutorial();
            _tutorialProgress.LiftManagerHiredInTutorial();
            break;
        case ManagerType::shop:
            if (_tutorial.endHardTutorial) _tutorial.endHardTutorial();
            _tutorialProgress.ShopManagerHiredInTutorial();
            break;
        case ManagerType::catwalk:
            break;
    }
}

}  // namespace rf
