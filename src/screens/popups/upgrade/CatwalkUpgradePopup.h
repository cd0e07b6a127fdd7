#pragma once

#include <functional>
#include <memory>
#include <string>

#include "control/Purchases.h"
#include "engine/Reactive.h"
#include "engine/Scheduler.h"
#include "numbers/LargeNumber.h"
#include "screens/popups/upgrade/UpgradePopupView.h"

namespace rf {

class CashRate;

class ButtonHoldToRepeat;
class HoldToRepeat;
class IEffectPlayer;
class IMinerGenerator;
class PlayerData;
class ScenePopupShell;

// The line's upgrade popup: what the line earns per cycle and per second now
// and with one more worker, its minions per cycle, the price of that worker,
// the level, the next boost and the way there; the buy button sells one
// worker through the purchases, enabled while the cash covers it. It shows
// the line of the last show request and keeps following that line (and the
// cash) until the next one, also while closed.
class CatwalkUpgradePopup {
public:
    static constexpr int maxLevel = Purchases::kMaxLineLevel;

    // Installs its show callback on the shell. Everything must outlive it.
    CatwalkUpgradePopup(ScenePopupShell& shell, PlayerData& playerData, Purchases& purchases, IEffectPlayer& effects,
                        Scheduler& scheduler);
    ~CatwalkUpgradePopup();
    CatwalkUpgradePopup(const CatwalkUpgradePopup&) = delete;
    CatwalkUpgradePopup& operator=(const CatwalkUpgradePopup&) = delete;

    // What the show callback does with its line.
    void Show(IMinerGenerator& line);
    void ConfigureViews();
    void CheckUpgradeButton();
    // One worker, at the price shown; refused (nothing changes) when that
    // price is no longer the one to pay or cannot be paid.
    void TryToBuyUpgrade();
    void Update(float deltaSeconds);
    // The cash's measured growth, for the time until a price is covered.
    void SetCashRate(const CashRate* rate) { _rate = rate; }

    // Where the tutorial's first upgrade steps join in: called at the end of
    // every show, with the popup's buy button and close control.
    std::function<void(Button& upgradeButton, Node& cancelButton)> TutorialHook;

    IMinerGenerator* Line() const { return _minerGenerator; }
    const LargeNumber& UpgradeCost() const { return upgradeCost; }
    int rollNumber = 0;
    int nextRollNumber = 0;
    UpgradePopupView& View() { return _view; }

private:
    int Level() const;

    ScenePopupShell& _shell;
    PlayerData& _playerData;
    Purchases& _purchases;
    IEffectPlayer& _effects;
    UpgradePopupView _view;
    IMinerGenerator* _minerGenerator = nullptr;
    SubscriptionBag _compositeDisposable;
    Subscription _dataReady;
    LargeNumber upgradeCost;
    const CashRate* _rate = nullptr;
    int _shownLevels = 1;
    float _sinceTimeUntil = 0.0f;
    std::unique_ptr<HoldToRepeat> _hold;
    std::unique_ptr<ButtonHoldToRepeat> _holdInput;
    std::string _title, _collection, _collectionDelta, _aps, _apsDelta, _period, _periodDelta, _cost, _level,
        _milestone;
};

}  // namespace rf
