#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/Reactive.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/Component.h"
#include "screens/ManagerInfo.h"
#include "screens/ManagerType.h"

namespace rf {

class IEffectPlayer;
class Node;
class PlayerData;
class Sprite;
class SpineAnimation;
class Text;

// The spot where a station's manager stands: a closed placeholder until the
// manager is hired (its picture tells whether the player can afford him, a
// tap opens the manager popup), then the manager himself. The owning view
// (a line, the lift, the warehouse) hands in the ManagerInfo with the
// hire's quote and its action; the spot only shows and forwards.
//
// Build it with Create below a node of the owning view and place its node
// (GetNode()) where the manager should stand; the node is a world tap
// target of kSize.
class ManagerPresenter final : public Component {
public:
    using OpenPopup = std::function<void(const ManagerInfo&)>;

    // The spot's rectangle in world units, feet at the bottom edge.
    static constexpr Vec2 kSize{1.3f, 1.7f};
    static constexpr float kPriceTagWidth = 1.6f;
    // The placeholder's opacity while its price tag shows.
    static constexpr float kDimmedAlpha = 0.55f;
    // Pictures (see world/art/ManagerArt.h).
    static constexpr std::string_view kAvailableArt = "manager_spot_available";
    static constexpr std::string_view kUnavailableArt = "manager_spot_unavailable";
    // Skeletons of the hired managers; the line manager wears a skin per
    // line level ("1", "2", ...).
    static constexpr std::string_view kLineManagerSkeleton = "manager_line";
    static constexpr std::string_view kLiftManagerSkeleton = "manager_lift";
    static constexpr std::string_view kShopManagerSkeleton = "manager_shop";

    // A new child "Manager" of `parent` carrying the spot. `openPopup` is
    // the opener's ShowManagerPopup; `effects` may be null (no tap sound).
    static ManagerPresenter& Create(Node& parent, ManagerType type, PlayerData& playerData, OpenPopup openPopup,
                                    IEffectPlayer* effects);

    ManagerPresenter(ManagerType type, PlayerData& playerData, OpenPopup openPopup, IEffectPlayer* effects);
    ~ManagerPresenter() override;

    ManagerType GetManagerType() const { return _managerType; }

    // The offer shown by the popup; without one the spot ignores money and
    // taps (an automatic station's spot).
    void SetInfo(ManagerInfo info);
    void ClearInfo();
    const ManagerInfo* Info() const { return _managerInfo ? &*_managerInfo : nullptr; }

    // Hired: the placeholder goes, the manager of this type shows, taps are
    // ignored.
    void SetToActiveState();
    // Not hired: the placeholder shows.
    void SetToCloseState();
    // The placeholder's picture: affordable or not.
    void SetAvailableState(bool isAvailable);
    // While the player earns this manager's price: the placeholder dimmed
    // and the price over it, so he sees what the cash is for. Needs an offer.
    void SetPriceTagShown(bool shown);
    // The price again in the current notation.
    void RedrawPrice();
    bool IsPriceTagShown() const { return _priceTagShown; }
    Node& PriceTag() const { return *_priceTag; }
    // The line manager's skin, the line level written in decimal.
    void SetLineManagerSkin(int skin);
    // What a tap does: opens the popup with the offer unless none is set or
    // the manager is hired.
    void SimulateClick();

    bool IsOwn() const { return _isOwn; }
    bool IsAvailableShown() const { return _availableShown; }
    Node& ClosedState() const { return *_closedState; }
    Node& GetActiveManagerObject() const;
    SpineAnimation& LineManager() const { return *_catwalkMan; }

private:
    void Build(Node& node);
    void OnMoney(const LargeNumber& money);

    ManagerType _managerType;
    PlayerData& _playerData;
    OpenPopup _openPopup;
    IEffectPlayer* _effects;
    std::optional<ManagerInfo> _managerInfo;
    bool _isOwn = false;
    bool _availableShown = false;
    bool _priceTagShown = false;

    Node* _closedState = nullptr;
    Sprite* _closedSprite = nullptr;
    Node* _priceTag = nullptr;
    Text* _priceText = nullptr;
    SpineAnimation* _catwalkMan = nullptr;
    SpineAnimation* _liftMan = nullptr;
    SpineAnimation* _shopMan = nullptr;
    char _skin[12] = {};

    Subscription _dataReady;
    Subscription _money;
};

}  // namespace rf
