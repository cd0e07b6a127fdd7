/*
 * Shows either a closed placeholder or the hired manager at a station and turns taps into a
 * request for the manager popup. The constructor follows the player's cash, Build makes the
 * pictures, and SetInfo brings the offer whose quote decides the placeholder's picture. The owner
 * switches between the two states with SetToActiveState and SetToCloseState; nothing here hires
 * anyone. The price tag hangs below the placeholder's node and so disappears with it.
 */
#include "world/managers/ManagerPresenter.h"

#include <cstdio>

#include "engine/scene/Node.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "world/WorldTapTarget.h"
#include "world/art/TransportArt.h"

namespace rf {

namespace {

// Characters start hidden with their idle loop already set, so switching the node on is enough to
// show a manager.
SpineAnimation& AddCharacter(Node& parent, const char* name, std::string_view skeleton) {
    Node& node = parent.CreateChild(name);
    node.SetSize(ManagerPresenter::kSize);
    auto& anim = node.AddComponent<SpineAnimation>(std::string(skeleton));
    anim.DefineAnimation("idle", 1.6f);
    anim.SetAnimation(0, "idle", true);
    node.SetActive(false);
    return anim;
}

}  // namespace

ManagerPresenter& ManagerPresenter::Create(Node& parent, ManagerType type, PlayerData& playerData, OpenPopup openPopup,
                                           IEffectPlayer* effects) {
    Node& node = parent.CreateChild("Manager");
    auto& spot = node.AddComponent<ManagerPresenter>(type, playerData, std::move(openPopup), effects);
    spot.Build(node);
    return spot;
}

// The cash subscription is made only once the data is ready, as it needs a game state, and it is
// replaced whenever readiness is announced again. OnMoney may therefore run before Build, which is
// why it checks _closedSprite.
ManagerPresenter::ManagerPresenter(ManagerType type, PlayerData& playerData, OpenPopup openPopup,
                                   IEffectPlayer* effects)
    : _managerType(type), _playerData(playerData), _openPopup(std::move(openPopup)), _effects(effects) {
    _dataReady = _playerData.IsDataReady().Subscribe([this](const bool& ready) {
        if (!ready) return;
        GameState* state = _playerData.GetCurrentState();
        if (state == nullptr) return;
        _money = state->playerMoney.Subscribe([this](const LargeNumber& money) { OnMoney(money); });
    });
}

ManagerPresenter::~ManagerPresenter() = default;

// Leaves the spot in its not hired look: the placeholder stays on while all three characters are
// off. Every picture has its pivot at the bottom centre, so placeholder and manager stand on the
// same point.
void ManagerPresenter::Build(Node& node) {
    node.SetSize(kSize);
    node.SetPivot({0.5f, 0.0f});
    node.SetRaycastTarget(true);
    node.AddComponent<WorldTapTarget>([this] { SimulateClick(); });

    _closedState = &node.CreateChild("Closed");
    _closedState->SetSize(kSize);
    _closedState->SetPivot({0.5f, 0.0f});
    _closedSprite = &_closedState->AddComponent<Sprite>(std::string(kUnavailableArt));

    // Over the placeholder's head; it goes with the placeholder.
    _priceTag = &TransportArt::AddSprite(*_closedState, "PriceTag", TransportArt::kPlaque, {kPriceTagWidth, 0.54f},
                                         {0.0f, kSize.y + 0.35f});
    _priceText = &TransportArt::AddText(*_priceTag, "Price", {kPriceTagWidth - 0.15f, 0.46f}, {0.0f, 0.0f}, 0.38f,
                                        Color{255, 214, 64, 255});
    _priceText->SetAlignment(TextAlign::Center);
    _priceText->SetShrinkToFit(true);
    _priceTag->SetActive(false);

    _catwalkMan = &AddCharacter(node, "CatwalkMan", kLineManagerSkeleton);
    _liftMan = &AddCharacter(node, "LiftMan", kLiftManagerSkeleton);
    _shopMan = &AddCharacter(node, "ShopMan", kShopManagerSkeleton);
    for (SpineAnimation* man : {_catwalkMan, _liftMan, _shopMan}) man->GetNode().SetPivot({0.5f, 0.0f});
    SetLineManagerSkin(1);
    // The money notification may have come before the pictures existed.
    if (GameState* state = _playerData.GetCurrentState(); state != nullptr) OnMoney(state->Money());
}

// The amount itself is ignored; the offer's own quote decides what is affordable, so the picture
// agrees with what the quote tells the popup's owner.
void ManagerPresenter::OnMoney(const LargeNumber& /*money*/) {
    if (!_managerInfo || _closedSprite == nullptr) return;
    SetAvailableState(_managerInfo->Quote().affordable);
}

// Refreshes the picture right away when a state is loaded; otherwise the next cash notification
// does it.
void ManagerPresenter::SetInfo(ManagerInfo info) {
    _managerInfo = std::move(info);
    if (GameState* state = _playerData.GetCurrentState(); state != nullptr) OnMoney(state->Money());
}

void ManagerPresenter::ClearInfo() {
    _managerInfo.reset();
}

// All three characters exist on every spot, and the type picks the one in use. The placeholder is
// the fallback for a value outside the three cases.
Node& ManagerPresenter::GetActiveManagerObject() const {
    switch (_managerType) {
        case ManagerType::catwalk:
            return _catwalkMan->GetNode();
        case ManagerType::lift:
            return _liftMan->GetNode();
        case ManagerType::shop:
            return _shopMan->GetNode();
    }
    return *_closedState;
}

void ManagerPresenter::SetToActiveState() {
    _closedState->SetActive(false);
    GetActiveManagerObject().SetActive(true);
    _isOwn = true;
}

void ManagerPresenter::SetToCloseState() {
    GetActiveManagerObject().SetActive(false);
    _closedState->SetActive(true);
    _isOwn = false;
}

void ManagerPresenter::SetAvailableState(bool isAvailable) {
    _availableShown = isAvailable;
    _closedSprite->SetArt(isAvailable ? kAvailableArt : kUnavailableArt);
}

// A request to show is turned down without an offer or once the manager is hired. The early return
// makes it cheap to call repeatedly, but it also means a price that changes while the tag is up is
// not rewritten here; RedrawPrice does that.
void ManagerPresenter::SetPriceTagShown(bool shown) {
    shown = shown && _managerInfo.has_value() && !_isOwn;
    if (shown == _priceTagShown) return;
    _priceTagShown = shown;
    if (shown) _priceText->SetText(Utils::LNToString(_managerInfo->Quote().price, -1));
    _priceTag->SetActive(shown);
    _closedSprite->SetAlpha(shown ? kDimmedAlpha : 1.0f);
}

void ManagerPresenter::RedrawPrice() {
    if (_priceTagShown) _priceText->SetText(Utils::LNToString(_managerInfo->Quote().price, -1));
}

// The skin's name is the number in decimal, so 3 selects "3". The twelve bytes of _skin fit the
// longest 32-bit value, "-2147483648", with its terminator.
void ManagerPresenter::SetLineManagerSkin(int skin) {
    std::snprintf(_skin, sizeof _skin, "%d", skin);
    _catwalkMan->SetSkin(_skin);
}

// The sound plays only for a tap that counts, so a hired manager or a spot without an offer stays
// silent.
void ManagerPresenter::SimulateClick() {
    if (!_managerInfo || _isOwn) return;
    if (_effects != nullptr) _effects->PlaySound(Audio::character_tap);
    if (_openPopup) _openPopup(*_managerInfo);
}

}  // namespace rf
