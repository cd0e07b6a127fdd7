#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/Reactive.h"
#include "engine/scene/Component.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Vec3.h"
#include "numbers/LargeNumber.h"
#include "numbers/Utils.h"
#include "screens/TimeUntilLabel.h"
#include "world/lines/CatwalkElementHelper.h"

namespace rf {

class CashRate;
class HeadlessCatwalkPresenter;
class IEffectPlayer;
class IMinerGenerator;
class ManagerPresenter;
class SpecialRoll;
class SpineAnimation;
class Sprite;
class Text;
class ToiletRollFactory;
class ToiletRollPresenter;
class UnlockNextCatwalkPresenter;
class ParticleEffect;
class PlayerData;
class Purchases;
class SpecialRolls;
struct ManagerInfo;
struct MinerSettings;

class CatwalkPresenter;

// What every line view is built with. Everything outlives the views.
struct CatwalkServices {
    PlayerData& data;
    // Every buy and hire of the line.
    Purchases& shop;
    // The special roll on offer, which one of the units carries.
    const SpecialRolls& specialRolls;
    // The tap on line `id`'s worker, as the game offers it (the rule of
    // when a tap starts a cycle is the game's); whether it started one.
    std::function<bool(int id)> tapLine;
    IEffectPlayer* effects = nullptr;
    ToiletRollFactory& rolls;
    // The opener's popups.
    std::function<void(IMinerGenerator&)> showUpgrade;
    std::function<void(const MinerSettings&)> showUnlock;
    std::function<void(const ManagerInfo&)> showManager;
    // How fast the cash grows, for the time until a price out of reach;
    // without it the plates show no time.
    const CashRate* cashRate = nullptr;
};

// The picture of one production line: background band, conveyor with its
// worker and the five units moving along it, the line's stock, its worker
// count and next worker's price with the upgrade arrow, the manager's spot
// and, while locked, the sign that sells it. It follows the line system's
// headless view of the same line (generator, y, unlock flag) and calls the
// same operations; it never mines.
class CatwalkPresenter final : public Component {
public:
    using ViewPool = Pool<CatwalkPresenter>;

    static constexpr int kQueueLength = 5;
    // The conveyor, local to the view: 7 units from S to E.
    static constexpr Vec3 kConveyorStart{-3.95f, -1.34f, 0.0f};
    static constexpr float kConveyorLength = 7.0f;
    // Where the golden badge's middle may rise: right of the worker, left
    // of the stock plate, at the badge's largest.
    static constexpr float kBadgeLeft = -2.45f;
    static constexpr float kBadgeRight = -1.0f;
    static constexpr float kPushSeconds = 0.667f;

    static CatwalkPresenter& Create(Node& parent, CatwalkServices& services);
    explicit CatwalkPresenter(CatwalkServices& services);
    ~CatwalkPresenter() override;

    // Pool callbacks: the headless view of the line this one shows.
    void OnSpawned(HeadlessCatwalkPresenter& source, ViewPool& pool);
    void OnDespawned() {}
    // Back to the pool with the units of the queue.
    void Dispose();

    // Once a frame, after the simulation: follows the headless view (binds
    // a new generator, places the view, shows the sign), moves the units
    // and places the special roll on offer.
    void Tick(float dt);

    // The tap on the worker.
    void HandleModelClicked();

    int GetId() const;
    bool IsAutoMiner() const;
    HeadlessCatwalkPresenter* Source() const { return _source; }
    IMinerGenerator* Generator() const { return _minerGenerator; }

    // What the view shows (tests and the tutorial read these).
    const std::string& StockText() const;
    const std::string& LevelText() const;
    const std::string& UpgradeCostText() const;
    Color UpgradeCostColor() const;
    // "in 2m 10s" under an upgrade price out of reach; empty otherwise.
    const std::string& UpgradeTimeUntilText() const;
    // The same under the locked line's price.
    const std::string& UnlockTimeUntilText() const;
    bool IsUpgradeArrowShown() const;
    bool IsUnlockSignShown() const;
    bool IsActivePictureShown() const;
    int ElementLevel() const { return _elementLevel; }
    const std::string& BackgroundArt() const;
    const std::string& WorkerSkin() const;
    std::size_t QueueSize() const { return _queueCount; }
    ToiletRollPresenter& QueueAt(std::size_t i) const { return *_queue[i]; }
    ManagerPresenter& Manager() const { return *_manager; }
    UnlockNextCatwalkPresenter& UnlockSign() const { return *_unlockSign; }
    SpineAnimation& Worker() const { return *_worker; }
    Node& UpgradeButton() const { return *_upgradeButton; }
    Node& TapArea() const { return *_tapArea; }
    // Where the badge of a golden roll rises.
    Vec3 WorldPositionOfConveyorEnd() const;

    // The background band of a line number (1-based): 0 for 1..5, up to 5
    // from 26 on.
    static int BackgroundIndex(int lineNumber);
    // Milestones reached plus one.
    static int LevelOf(IMinerGenerator& generator);

private:
    void Build(Node& node);
    void SetGenerator(IMinerGenerator& generator);
    void Unbind();
    void SetBackgrounds(int lineNumber);
    void CheckCatwalkStatus(bool owned);
    void CheckUpgradeArrow(const LargeNumber& money);
    void ConfigureManager();
    void ConfigureElements();
    void PushWorkerAnimation();
    void UpdateRolls();
    void CreateNewToiletPresenter();
    void PlaceSpecialRoll();
    void OnMinerCount(int count);
    void UpdateTimesUntil(float dt);
    // Every amount again in the current notation.
    void RedrawAmounts();

    CatwalkServices& _services;
    HeadlessCatwalkPresenter* _source = nullptr;
    ViewPool* _pool = nullptr;
    IMinerGenerator* _minerGenerator = nullptr;
    float _positionY = 0.0f;
    bool _placed = false;

    // Pictures.
    Sprite* _activeBackground = nullptr;
    Sprite* _inactiveBackground = nullptr;
    Node* _lockedPicture = nullptr;
    Node* _rollsParent = nullptr;
    Node* _tapArea = nullptr;
    Node* _upgradeButton = nullptr;
    Node* _upgradeArrow = nullptr;
    Node* _basket = nullptr;
    Node* _push = nullptr;
    Text* _amountMoneyText = nullptr;
    Text* _buttonLevelText = nullptr;
    Text* _upgradeCostText = nullptr;
    Text* _upgradeTimeText = nullptr;
    Text* _unlockTimeText = nullptr;
    TimeUntilLabel _upgradeTime;
    TimeUntilLabel _unlockTime;
    bool _upgradeAffordable = false;
    bool _costRaised = false;
    Text* _lineNumberText = nullptr;
    SpineAnimation* _worker = nullptr;
    ParticleEffect* _pushParticle = nullptr;
    ManagerPresenter* _manager = nullptr;
    UnlockNextCatwalkPresenter* _unlockSign = nullptr;
    Node* _stockPlate = nullptr;
    CatwalkElementHelper _lineHelper, _pushHelper, _frameHelper, _basketHelper;
    std::string _backgroundArt;
    std::string _inactiveArt;
    std::string _workerSkin;
    std::string _scratch;
    int _elementLevel = 1;

    // Queue: index 0 is the unit nearest the conveyor's end.
    std::array<ToiletRollPresenter*, kQueueLength> _queue{};
    std::size_t _queueCount = 0;
    bool _shouldDequeu = false;
    const SpecialRoll* _shownOffer = nullptr;

    LargeNumber _upgradeCost;
    Utils::NotationWatch _notation;
    LargeNumber _currentMoney;
    bool _wasOwned = false;
    bool _ownedKnown = false;
    float _pushTime = -1.0f;
    float _basketBounce = 0.0f;
    float _arrowTime = 0.0f;

    SubscriptionBag _compDisposable;
    Subscription _money;
};

}  // namespace rf
