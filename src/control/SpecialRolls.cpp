/*
 * Runs the timed bonus rolls of a game: offers one on a random managed line, pays out or starts an
 * effect on a tap, and keeps that effect on the shown lines until it runs out. Update drives this,
 * handling the running effect first, then the offer, then the wait for the next one. A roll sits
 * in the game state during its countdown and moves to _kept afterwards. The spawn flag links the
 * steps: it is lowered while something is shown and raised again when that ends. Nothing happens
 * until Construct has run and the data is ready.
 */
#include "control/SpecialRolls.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "production/ICatwalkPresenter.h"
#include "production/IMinerSystem.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "settings/GameSettings.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameState.h"
#include "state/PlayerData.h"

namespace rf {

namespace {

// More lines than a screen ever shows; the list never grows past it.
constexpr std::size_t kBoostedLinesCapacity = 32;
// In seconds. With an interval of 0.3f and three frames of 0.1f, about 7e-9 is left over; without
// the tolerance the offer would slip to a fourth frame.
constexpr double kDueTolerance = 1e-6;

void SendEvent(AnalyticsKeys event, SpecialRollType type) {
    AnalyticsManager::SetEventWithParams(
        ToString(event), {{std::string(ToString(AnalyticsKeys::type)), std::string(SpecialRolls::TypeName(type))}});
}

}  // namespace

SpecialRolls::SpecialRolls(Scheduler& scheduler, std::mt19937& random, ReactiveProperty<bool>& needSpawnSpecialRoll)
    : _scheduler(scheduler), _random(random), _needSpawnSpecialRoll(needSpawnSpecialRoll) {
    // Reserved once, and clearing or erasing keeps the capacity, so ApplyEffect can add lines
    // during a frame without allocating.
    _boostedLines.reserve(kBoostedLinesCapacity);
}

SpecialRolls::~SpecialRolls() {
    // The lines and the records may already be gone with the scene; only our
    // own watch ends here.
    _dataReady.Dispose();
}

void SpecialRolls::Construct(PlayerData& playerData, const IMinerSystem& minerSystem, float spawnInterval) {
    _playerData = &playerData;
    _minerSystem = &minerSystem;
    _spawnInterval = spawnInterval;
    _untilNextOffer = spawnInterval;
    // Subscribed last, because OnDataReady reads the player data and the interval set above.
    _dataReady = playerData.IsDataReady().Subscribe([this](const bool& ready) { OnDataReady(ready); });
}

void SpecialRolls::OnDataReady(bool ready) {
    // A new game (or none, during a reload): nothing of the old one's rolls
    // or factors is ours any more.
    _state = ready ? _playerData->GetCurrentState() : nullptr;
    _boostedLines.clear();
    _boostType = SpecialRollType::empty;
    _effectRanOut = false;
    // The wait starts whole for the new game, but the spawn flag is left as it is.
    _untilNextOffer = _spawnInterval;
    _kept.reset();
}

// Null before Construct and whenever the data is not ready. The ready value is asked again here,
// so a stale _state is not handed out during a reload.
GameState* SpecialRolls::ReadyState() const {
    if (!_playerData || !_playerData->IsDataReady().Value()) {
        return nullptr;
    }
    return _state;
}

std::string_view SpecialRolls::TypeName(SpecialRollType type) {
    switch (type) {
        case SpecialRollType::green:
            return "green";
        case SpecialRollType::golden:
            return "golden";
        case SpecialRollType::blue:
            return "blue";
        case SpecialRollType::empty:
            break;
    }
    return "empty";
}

void SpecialRolls::Update(float deltaTime) {
    GameState* state = ReadyState();
    if (!state) {
        return;
    }

    // An effect ends over two frames: the first that sees no time left only marks it, and the next
    // one removes it. Its factors stay on the lines in between.
    if (SpecialRollEffect* effect = state->SpecialRollEffect.get()) {
        if (_effectRanOut) {
            RemoveEffect();
        } else if (effect->timeLeft.Value() <= 0) {
            state->removeSpecialRollByClick = false;
            _effectRanOut = true;
        } else {
            ApplyEffect(*effect);
        }
    }

    // The time left is in whole seconds, so below 1 means the countdown is over.
    if (state->SpecialRoll && state->SpecialRoll->timeLeft.Value() < 1) {
        KeepOnUnit();
    }
    // A kept roll whose line left the screen has no unit to tap or to fall.
    if (_kept && !IsShown(_kept->catwalkId)) {
        // This raises the spawn flag and empties _kept, so unless an effect is current the wait
        // for the next roll already counts this frame.
        EndOffer(true);
    }

    if (IsAvailableSpecialRoll() || _kept) {
        // One at a time: nothing new is asked for while something is shown.
        _needSpawnSpecialRoll.SetValue(false);
        return;
    }
    if (!_needSpawnSpecialRoll.Value()) {
        return;
    }
    _untilNextOffer -= deltaTime;
    // Frame times are floats; a count a hair above zero is due.
    if (_untilNextOffer > kDueTolerance) {
        return;
    }
    // Restarted before the attempt, so a failed one also waits a full interval. The flag stays
    // raised then, and counting goes on with the next frame.
    _untilNextOffer = _spawnInterval;
    SetRandomSpecialRoll();
}

bool SpecialRolls::IsShown(int catwalkId) const {
    const std::vector<ICatwalkPresenter*>& views = _minerSystem->GetCatwalks();
    return std::any_of(views.begin(), views.end(),
                       [catwalkId](const ICatwalkPresenter* v) { return v->GetCatwalkId() == catwalkId; });
}

// The line must be bought and run by a manager. A true result also means that its generator
// exists, which SetRandomSpecialRoll relies on.
bool SpecialRolls::IsCandidate(int catwalkId) const {
    const MinerGenerator* generator = _minerSystem->FindGenerator(catwalkId);
    return generator && generator->IsOwned().Value() && generator->IsAutoMiner();
}

// Picks evenly without building a list: one pass counts the candidates, a number is drawn, and a
// second pass walks to that candidate.
SpecialRoll* SpecialRolls::SetRandomSpecialRoll() {
    GameState* state = ReadyState();
    if (!state || !_minerSystem || IsAvailableSpecialRoll() || _kept) {
        return nullptr;
    }
    const std::vector<ICatwalkPresenter*>& views = _minerSystem->GetCatwalks();
    int candidates = 0;
    for (const ICatwalkPresenter* view : views) {
        candidates += IsCandidate(view->GetCatwalkId()) ? 1 : 0;
    }
    if (candidates == 0) {
        return nullptr;
    }
    int pick = std::uniform_int_distribution<int>(0, candidates - 1)(_random);
    int catwalkId = -1;
    for (const ICatwalkPresenter* view : views) {
        if (IsCandidate(view->GetCatwalkId()) && pick-- == 0) {
            catwalkId = view->GetCatwalkId();
            break;
        }
    }
    MinerGenerator& generator = *_minerSystem->FindGenerator(catwalkId);
    // The draw includes both ends, so it relies on the enum order: a kind placed outside green to
    // blue would never be offered.
    const auto type = static_cast<SpecialRollType>(std::uniform_int_distribution<int>(
        static_cast<int>(SpecialRollType::green), static_cast<int>(SpecialRollType::blue))(_random));

    auto roll = std::make_unique<SpecialRoll>();
    roll->type = type;
    roll->duration = kOfferSeconds;
    roll->catwalkId = catwalkId;
    roll->catwalkPosition = {0.0f, MinerSystem::GetCatwalkYPos(catwalkId), 0.0f};
    state->removeSpecialRollByClick = false;

    // What the line and its unit do when they take the roll: announce it,
    // price a golden one, and start its countdown at once.
    SendEvent(AnalyticsKeys::special_roll_appeared, type);
    if (type == SpecialRollType::golden) {
        // Fixed now and paid unchanged on the tap, whatever the line earns by then. A profit of
        // 200 at a scale of 1.5 gives 200 x 15 = 3000.
        roll->goldAmount = generator.GetProfitPerPeriod().Value() * (kGoldenCycles * UnitScale());
    }
    // One clock reading serves both the start and the time left, so the countdown begins whole.
    const int64_t now = Clock::UnixNow();
    roll->startTime = now;
    roll->isSpawned = true;
    roll->TimeBeforeFinish(now);
    roll->StartTicking(_scheduler);
    state->SpecialRoll = std::move(roll);
    _needSpawnSpecialRoll.SetValue(false);
    // The game state owns the roll; the pointer is good only until the offer ends.
    return state->SpecialRoll.get();
}

// Works for an offer still counting down and for a roll the unit kept. The result is filled with
// copies, because EndOffer frees the roll before the return.
SpecialRollUse SpecialRolls::UseSpecialRoll() {
    SpecialRollUse use;
    GameState* state = ReadyState();
    const SpecialRoll* carried = CarriedRoll();
    if (!state || !carried) {
        return use;
    }
    const SpecialRoll& roll = *carried;
    use.type = roll.type;
    use.catwalkId = roll.catwalkId;
    use.catwalkPosition = roll.catwalkPosition;

    Log::Info("SPECIAL ROLL CLICKED!!!!!!!!!!!!!");
    // Stays true until the next roll is offered or the started effect runs out.
    state->removeSpecialRollByClick = true;
    ++_taken;
    SendEvent(AnalyticsKeys::special_roll_used, roll.type);

    if (roll.type == SpecialRollType::golden) {
        use.goldAmount = roll.goldAmount;
        state->IncrementMoney(roll.goldAmount);
        // Gold leaves no effect to wait for, so the next roll may be counted down at once.
        _needSpawnSpecialRoll.SetValueAndForceNotify(true);
    } else if (roll.type == SpecialRollType::green || roll.type == SpecialRollType::blue) {
        // Offers wait for the previous effect, so there is none; should one
        // linger, its factors go before the new ones come.
        if (state->SpecialRollEffect) {
            RemoveEffect();
        }
        auto effect = std::make_unique<SpecialRollEffect>();
        effect->type = roll.type;
        effect->coof = roll.type == SpecialRollType::green ? kGreenCoof : kBlueCoof;
        // Rounded to whole seconds, halves up: a scale of 1.25 gives 12.5, stored as 13.
        effect->duration = static_cast<int64_t>(std::llround(static_cast<double>(kEffectSeconds) * UnitScale()));
        const int64_t now = Clock::UnixNow();
        effect->startTime = now;
        effect->TimeBeforeFinish(now);
        effect->StartTicking(_scheduler);
        state->SpecialRollEffect = std::move(effect);
        // A mark left over from an earlier effect would make the next Update drop this one.
        _effectRanOut = false;
        // Applied here so that the lines have the bonus at once and not from the next frame.
        ApplyEffect(*state->SpecialRollEffect);
    }
    // Must stay last, since roll refers to what this frees. It does not raise the flag: golden did
    // so above, and green and blue leave it to RemoveEffect.
    EndOffer(false);
    return use;
}

double SpecialRolls::UnitScale() const {
    const GameSettings* settings = _playerData != nullptr ? _playerData->GetCurrentGameSettings() : nullptr;
    // Without settings the scale is neutral.
    return settings != nullptr ? settings->specialUnitScale : 1.0;
}

void SpecialRolls::OnSpecialRollFell() {
    // A fall reported after the roll was tapped finds nothing carried and raises no flag.
    if (CarriedRoll()) {
        EndOffer(true);
    }
}

void SpecialRolls::SettleAbsenceWithoutEffect() {
    GameState* state = ReadyState();
    if (!state) {
        return;
    }
    // Only the factors go; the effect stays in the game state. With the list now empty, the next
    // Update puts them back on the shown lines if time is left, and otherwise starts ending the
    // effect.
    RemoveFactors();
    const int64_t now = Clock::UnixNow();
    if (state->SpecialRollEffect) {
        state->SpecialRollEffect->TimeBeforeFinish(now);
    }
    if (state->SpecialRoll) {
        state->SpecialRoll->TimeBeforeFinish(now);
    }
}

void SpecialRolls::KeepOnUnit() {
    // The ticking is stopped first, then ownership moves. The move leaves the game state's pointer
    // null, and that is what ends the offer for CurrentOffer.
    _state->SpecialRoll->Dispose();
    _kept = std::move(_state->SpecialRoll);
}

// Clears both places a roll can be in, so callers need not know whether its countdown had ended.
void SpecialRolls::EndOffer(bool spawnAgain) {
    if (_state && _state->SpecialRoll) {
        _state->SpecialRoll->Dispose();
        _state->SpecialRoll.reset();
    }
    _kept.reset();
    if (spawnAgain) {
        _needSpawnSpecialRoll.SetValueAndForceNotify(true);
    }
}

namespace {

// Any kind but green is handled as blue, so callers must rule out the others first, as ApplyEffect
// does.
void AddFactor(MinerGenerator& generator, SpecialRollType type, float coof) {
    try {
        if (type == SpecialRollType::green) {
            generator.AddNewExternalAPSCoef(SpecialRolls::kGreenProfitKey, coof);
        } else {
            generator.AddNewExternalPeriodCoef(SpecialRolls::kBluePeriodKey, coof);
        }
    } catch (const std::invalid_argument&) {
        // Someone else set our key; the line has the bonus either way, and it
        // is taken off with ours when the effect ends.
        Log::Error("special roll factor was already set on a line");
    }
}

// Needs the kind the factor was set with, since that chooses the key.
void RemoveFactor(MinerGenerator& generator, SpecialRollType type) {
    if (type == SpecialRollType::green) {
        generator.RemoveExternalAPSCoef(SpecialRolls::kGreenProfitKey);
    } else {
        generator.RemoveExternalPeriodCoef(SpecialRolls::kBluePeriodKey);
    }
}

}  // namespace

void SpecialRolls::ApplyEffect(const SpecialRollEffect& effect) {
    if (effect.type != SpecialRollType::green && effect.type != SpecialRollType::blue) {
        return;
    }
    // Must run before _boostType changes, because RemoveFactors uses the old kind to find the
    // keys.
    if (_boostType != effect.type) {
        RemoveFactors();
    }
    _boostType = effect.type;
    const std::vector<ICatwalkPresenter*>& views = _minerSystem->GetCatwalks();
    // Lines whose view went away lose the bonus.
    std::erase_if(_boostedLines, [&](int id) {
        const bool shown = std::any_of(views.begin(), views.end(),
                                       [id](const ICatwalkPresenter* v) { return v->GetCatwalkId() == id; });
        if (!shown) {
            if (MinerGenerator* generator = _minerSystem->FindGenerator(id)) {
                RemoveFactor(*generator, _boostType);
            }
        }
        return !shown;
    });
    // Lines that came into view get it.
    for (const ICatwalkPresenter* view : views) {
        const int id = view->GetCatwalkId();
        if (std::find(_boostedLines.begin(), _boostedLines.end(), id) != _boostedLines.end()) {
            continue;
        }
        // Every shown line gets the factor, bought or not. One without a generator is not listed,
        // so it is tried again next frame.
        if (MinerGenerator* generator = _minerSystem->FindGenerator(id)) {
            AddFactor(*generator, _boostType, effect.coof);
            _boostedLines.push_back(id);
        }
    }
}

// Calling it again does nothing, as the list is empty by then.
void SpecialRolls::RemoveFactors() {
    for (const int id : _boostedLines) {
        if (MinerGenerator* generator = _minerSystem->FindGenerator(id)) {
            RemoveFactor(*generator, _boostType);
        }
    }
    _boostedLines.clear();
    _boostType = SpecialRollType::empty;
}

void SpecialRolls::RemoveEffect() {
    RemoveFactors();
    _effectRanOut = false;
    // The flag is raised only if there was an effect to drop.
    if (_state && _state->SpecialRollEffect) {
        _state->SpecialRollEffect->Dispose();
        _state->SpecialRollEffect.reset();
        // Raised only now that the factors are gone, so the next roll's
        // effect never meets them.
        _needSpawnSpecialRoll.SetValueAndForceNotify(true);
    }
}

const SpecialRoll* SpecialRolls::CurrentOffer() const {
    const GameState* state = ReadyState();
    return state ? state->SpecialRoll.get() : nullptr;
}

const SpecialRoll* SpecialRolls::CarriedRoll() const {
    if (const SpecialRoll* offer = CurrentOffer()) {
        return offer;
    }
    // A kept roll is hidden too while the data is not ready.
    return ReadyState() ? _kept.get() : nullptr;
}

int SpecialRolls::CarriedCatwalkId() const {
    const SpecialRoll* roll = CarriedRoll();
    return roll ? roll->catwalkId : -1;
}

int SpecialRolls::OfferCatwalkId() const {
    const SpecialRoll* roll = CurrentOffer();
    return roll ? roll->catwalkId : -1;
}

// Covers the panel's countdown only: a kept roll gives 0 here although CarriedRoll still returns
// it.
int64_t SpecialRolls::OfferTimeLeft() const {
    const SpecialRoll* roll = CurrentOffer();
    return roll ? std::max<int64_t>(0, roll->timeLeft.Value()) : 0;
}

const SpecialRollEffect* SpecialRolls::CurrentEffect() const {
    const GameState* state = ReadyState();
    return state ? state->SpecialRollEffect.get() : nullptr;
}

int64_t SpecialRolls::EffectTimeLeft() const {
    const SpecialRollEffect* effect = CurrentEffect();
    return effect ? std::max<int64_t>(0, effect->timeLeft.Value()) : 0;
}

// A kept roll does not count, which is why Update and SetRandomSpecialRoll also test _kept.
bool SpecialRolls::IsAvailableSpecialRoll() const {
    const SpecialRollEffect* effect = CurrentEffect();
    return CurrentOffer() != nullptr || (effect && effect->type != SpecialRollType::empty);
}

}  // namespace rf
