#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "production/ICatwalkPresenter.h"
#include "production/IMinerSystem.h"
#include "production/MinerGenerator.h"
#include "production/MinerGeneratorFactory.h"
#include "settings/GameSettings.h"

namespace rf {

class GameState;
class ISaveRequester;
class PlayerData;

// Owns every production line of the current game: builds one generator per
// line when the player data becomes ready, ties the milestone rules to the
// worker counts, settles the time spent away in one mining step, mines every
// frame and keeps the set of line views in step with the lines that may be
// seen. Holds no persistent data of its own; everything lives in the game
// state. Main thread only.
//
// The generators keep the addresses of the line states; the game state holds
// those behind pointers, so they stay put while the list grows.
class MinerSystem final : public IMinerSystem {
public:
    // Views of line `id` stand this far apart, downward from the first.
    static constexpr float kCatwalkStep = -4.885f;
    static constexpr float kCatwalkTop = -6.25f;
    static constexpr int kWelcomeBackMinSeconds = 60;

    MinerSystem(PlayerData& playerData, IMinerGeneratorFactory& minerFactory, ICatwalkPresenterFactory& catwalkFactory);
    ~MinerSystem() override;
    MinerSystem(const MinerSystem&) = delete;
    MinerSystem& operator=(const MinerSystem&) = delete;

    // Waits for the data-ready flag (at once if it is already up) and then
    // builds the lines, once.
    void Construct();
    // Where a tap's save request goes (the controller); may be null.
    void SetSaveRequester(ISaveRequester* saveRequester) { _saveRequester = saveRequester; }

    // The tap on line `id`'s worker, wherever it comes from (the drawn line,
    // the tutorial, a scripted player): on an owned line that has a view it
    // starts a manual cycle and asks for a save, unless the previous manual
    // cycle is still running; every such tap is counted in the analytics.
    // Returns whether it started a cycle.
    bool TapLine(int id);

    // IMinerSystem
    void Update(float deltaTime) override;
    const ReactiveProperty<bool>& GetNeedSaveRP() const override { return needSave; }
    void CalculateOfflineEarnings(int timeToSkip, int lastSaveTime) override;
    bool IsWelcomeBackAwailable() const override;
    const ReactiveProperty<bool>& GetOfflineMinedResult() const override { return offlineMinedResultSubject; }
    int getLastTimeSkip() const override { return _lastTimeToSkip; }
    const LNReactiveProperty& IdleApsSum() const override { return _idleApsSum; }
    const std::vector<ICatwalkPresenter*>& GetCatwalks() const override { return _catwalks; }

    void SaveState();
    void CreateGenerators();
    MinerGenerator& CreateNewGenerator(MinerSettings& settings);
    void RecalculateIdleAps();
    // Offers the unlock on the view after this line's view, if there is one.
    void CanUnlockNexCatwalk(const MinerGenerator& generator);
    void CheckPresentersVisibility();
    bool CheckCatwalkVisible(const MinerGenerator& generator) const;
    // A line, the lift and every delivery man run on managers.
    bool IsManagersExists() const;
    void MineAll(float deltaTime);
    void MineIdleEarnings(int secondsToSkip, int lastSaveTime);
    void SimulateMining(int secondsToSkip, int simulatedTimeStart, const std::function<void(float)>& mineAction,
                        const std::function<void()>& resultAction);
    // Ends every subscription, hands the line views back and drops the
    // generators. Safe to call twice.
    void Dispose();

    static float GetCatwalkYPos(int id) { return static_cast<float>(id) * kCatwalkStep + kCatwalkTop; }

    // Every line's income is multiplied by this lasting factor (the
    // achievements' rewards), also while the time away is settled: set it
    // before Construct, and again whenever it changes.
    void SetLastingIncomeFactor(double factor);
    double LastingIncomeFactor() const { return _lastingIncomeFactor; }
    static constexpr int kLastingIncomeKey = 2;

    // The lines in id order (empty until the data is ready).
    const std::vector<std::unique_ptr<MinerGenerator>>& GetGenerators() const { return _generators; }
    // The line with this id, or null.
    MinerGenerator* FindGenerator(int id) const override;

private:
    bool IsVisible(const MinerGenerator& generator, bool tutorFinished) const;
    // The view of line `id`, or _catwalks.end().
    std::vector<ICatwalkPresenter*>::iterator FindCatwalk(int id);
    void OnMinerCountChanged(MinerGenerator& generator);
    ICatwalkPresenter* CreateCatwalk(MinerGenerator& generator);

    PlayerData* _playerData;
    IMinerGeneratorFactory* _minerFactory;
    std::vector<std::unique_ptr<MinerGenerator>> _generators;
    // Beside each generator: whether a tap may start a cycle (armed again
    // when a manual cycle ends).
    std::vector<uint8_t> _tapArmed;
    ISaveRequester* _saveRequester = nullptr;
    ICatwalkPresenterFactory* _catwalkFactory;
    std::vector<ICatwalkPresenter*> _catwalks;
    SubscriptionBag _compDisposable;
    ReactiveProperty<bool> needSave{false};
    int _lastTimeToSkip = 0;
    ReactiveProperty<bool> offlineMinedResultSubject{false};
    LNReactiveProperty _idleApsSum;
    LargeNumber _apsScratch;
    bool _built = false;
    double _lastingIncomeFactor = 1.0;
};

}  // namespace rf
