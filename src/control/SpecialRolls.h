#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "engine/Reactive.h"
#include "numbers/LargeNumber.h"
#include "state/SpecialRoll.h"
#include "state/SpecialRollEffect.h"
#include "state/SpecialRollType.h"

namespace rf {

class GameState;
class IMinerSystem;
class MinerGenerator;
class PlayerData;
class Scheduler;

// What a tap on the offered special roll did. The line view shows the golden
// badge from it.
struct SpecialRollUse {
    // empty: nothing was on offer, nothing happened.
    SpecialRollType type = SpecialRollType::empty;
    // Paid into the cash (golden only).
    LargeNumber goldAmount;
    int catwalkId = -1;
    SpecialRoll::Vector3 catwalkPosition;
};

// The special rolls of the current game: when one is offered, on which line
// and of which kind, its countdown, what a tap on it does, and the timed
// green and blue effects with their factors on the lines.
//
// When a roll is offered: once the data is ready, spawning is allowed while
// needSpawnSpecialRoll is true and neither a roll nor an effect is current.
// After spawnInterval seconds of game time allowed in this way, a roll is
// offered on a random line run by a manager; the count then starts over
// (also when no line qualified). So the next roll comes spawnInterval
// seconds after the previous one, or its effect, has ended.
//
// The offer lives on the panel for its own countdown (5 s); when that ends,
// only the panel's offer ends: the unit keeps its roll (CarriedRoll()) until
// it is tapped or has fallen, and no new roll comes before. The line view
// shows CarriedRoll() on the line CarriedCatwalkId(), calls UseSpecialRoll()
// on a tap and OnSpecialRollFell() when the unit has fallen.
//
// The factors of an effect (profit key 1 for green, period key
// "BlueSpecialRoll" for blue) are set and removed here, on the lines that
// have a view, exactly once each; views must not set them themselves.
//
// Hosted by the game controller, whose frame calls Update once the data is
// ready. Main thread only; a warm Update allocates nothing.
class SpecialRolls {
public:
    static constexpr int64_t kOfferSeconds = 5;
    // Both times the settings' specialUnitScale.
    static constexpr int64_t kEffectSeconds = 10;
    static constexpr float kGreenCoof = 2.0f;
    static constexpr float kBlueCoof = 0.5f;
    static constexpr int kGreenProfitKey = 1;
    static constexpr std::string_view kBluePeriodKey = "BlueSpecialRoll";
    // A golden roll pays this many cycles' profit of its line.
    static constexpr double kGoldenCycles = 10.0;

    // `needSpawnSpecialRoll` is the game controller's flag; `random` picks
    // the line and the kind.
    SpecialRolls(Scheduler& scheduler, std::mt19937& random, ReactiveProperty<bool>& needSpawnSpecialRoll);
    ~SpecialRolls();
    SpecialRolls(const SpecialRolls&) = delete;
    SpecialRolls& operator=(const SpecialRolls&) = delete;

    // Called once by the game controller. A spawnInterval that is not
    // positive offers a roll on the first allowed frame.
    void Construct(PlayerData& playerData, const IMinerSystem& minerSystem, float spawnInterval);

    // One frame: ends a run-out effect one frame after its countdown reached
    // zero, keeps the effect's factors on the lines that have a view,
    // withdraws a run-out offer, and offers a roll when one is due.
    void Update(float deltaTime);

    // Offers a roll on a random line run by a manager and returns it; none
    // when no line qualifies, the data is not ready, or a roll or an effect
    // is current (one at a time).
    SpecialRoll* SetRandomSpecialRoll();

    // The tap on the carried roll: golden pays its goldAmount into the cash,
    // green and blue start their 10-second effect. Does nothing without a
    // carried roll.
    SpecialRollUse UseSpecialRoll();

    // The unit that carries the roll left the line untapped: the roll ends
    // now and a new one may come.
    void OnSpecialRollFell();

    // Before the time away is settled: a running effect's factors come off
    // the lines, so the absence is mined at the lines' own profit and
    // period. The effect's and the offer's time left are brought up to the
    // clock; an effect still running gets its factors back on the next frame.
    void SettleAbsenceWithoutEffect();

    // What a view shows. Times are whole seconds, 0 when there is nothing.
    // The panel's offer (the game state's SpecialRoll) during its countdown.
    const SpecialRoll* CurrentOffer() const;
    // The roll a unit carries: the offer, or after its countdown the roll
    // the unit kept. Null when none.
    const SpecialRoll* CarriedRoll() const;
    int CarriedCatwalkId() const;
    int OfferCatwalkId() const;
    int64_t OfferTimeLeft() const;
    const SpecialRollEffect* CurrentEffect() const;
    int64_t EffectTimeLeft() const;
    // A roll or an effect is current (the panel is shown).
    bool IsAvailableSpecialRoll() const;

    // Game seconds of allowed spawning left before the next offer.
    double SecondsUntilNextOffer() const { return _untilNextOffer; }
    float SpawnInterval() const { return _spawnInterval; }

    // Offers taken by a tap since the game started (the statistics count them).
    int TakenCount() const { return _taken; }

    // "green", "golden", "blue" ("empty" for none): the analytics text.
    static std::string_view TypeName(SpecialRollType type);

private:
    void OnDataReady(bool ready);
    GameState* ReadyState() const;
    bool IsCandidate(int catwalkId) const;
    bool IsShown(int catwalkId) const;
    // Keeps the effect's factor on exactly the lines that have a view now.
    void ApplyEffect(const SpecialRollEffect& effect);
    void RemoveFactors();
    // Takes the factors off, drops the effect and lets a new roll come.
    void RemoveEffect();
    // Disposes and clears the offered and the carried roll; `spawnAgain`
    // raises the flag.
    void EndOffer(bool spawnAgain);
    // The panel's countdown ran out: the offer leaves the game state, the
    // unit keeps the roll.
    void KeepOnUnit();
    // The settings' specialUnitScale (the boardroom's): how much longer an
    // effect lasts and how much more a golden roll pays.
    double UnitScale() const;

    Scheduler& _scheduler;
    std::mt19937& _random;
    ReactiveProperty<bool>& _needSpawnSpecialRoll;
    int _taken = 0;
    PlayerData* _playerData = nullptr;
    const IMinerSystem* _minerSystem = nullptr;
    GameState* _state = nullptr;
    float _spawnInterval = 0.0f;
    double _untilNextOffer = 0.0;
    // The effect's countdown reached zero; it goes on the next frame.
    bool _effectRanOut = false;
    // Lines holding the current effect's factor, and which kind it is.
    std::vector<int> _boostedLines;
    SpecialRollType _boostType = SpecialRollType::empty;
    Subscription _dataReady;
    // The roll its unit kept after the panel's offer ended (disposed: its
    // countdown no longer ticks).
    std::unique_ptr<SpecialRoll> _kept;
};

}  // namespace rf
