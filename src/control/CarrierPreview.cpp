/*
 * Works out the figures for buying a span of levels on the lift or on the delivery men. Both paths
 * read the current level from a carrier, look up the capacity boosts in its milestone table, and
 * take the capacity gain as the value after the span minus the value now. If the settings or the
 * carriers are absent, the preview comes back with exists false.
 */
#include "control/CarrierPreview.h"

#include <algorithm>

#include "settings/GameSettings.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/IDeliverySystem.h"
#include "transport/Porter.h"

namespace rf {

namespace {

int TopLevelOf(const GameSettings& settings) {
    // The lift's table, whose top equals the delivery men's.
    const auto& rows = settings.porterSettings.porterMilestones;
    return rows.empty() ? 0 : rows.back().levelMax;
}

void Place(CarrierLevelPreview& preview, const std::vector<PorterMilestone>& milestones, int level) {
    preview.level = level;
    preview.boost = CarrierBoost::For(milestones, level);
    preview.nextLevelIsBoost = CarrierBoost::IsNextLevelMilestone(milestones, level);
}

}  // namespace

CarrierPreview::CarrierPreview(PlayerData& playerData, IDeliverySystem& deliverySystem)
    : _playerData(playerData), _deliverySystem(deliverySystem) {}

int CarrierPreview::TopLevel() const {
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    return settings != nullptr ? TopLevelOf(*settings) : 0;
}

CarrierLevelPreview CarrierPreview::Lift(int levels) const {
    CarrierLevelPreview preview;
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    const Porter* lift = _deliverySystem.GetMainPorter();
    if (settings == nullptr || lift == nullptr) return preview;
    preview.exists = true;
    preview.topLevel = TopLevelOf(*settings);
    preview.carriers = 1;
    const int level = lift->State().porterLevel;
    Place(preview, settings->porterSettings.porterMilestones, level);
    // The span isn't cut at topLevel, so the figures are for level + levels even past it.
    const int after = level + levels;
    preview.capacity = lift->Capacity().Value();
    preview.capacityGain = lift->CalculateCapacityForLevel(after) - preview.capacity;
    preview.income = preview.capacity * Porter::kLoadingShare;
    preview.incomeGain = preview.capacityGain * Porter::kLoadingShare;
    // Taken from the level, like speedAfter, so that the two compare on the same terms.
    preview.speed = lift->CalculateMovementSpeed(level);
    preview.speedAfter = lift->CalculateMovementSpeed(after);
    return preview;
}

CarrierLevelPreview CarrierPreview::Warehouse(int levels) const {
    CarrierLevelPreview preview;
    const GameSettings* settings = _playerData.GetCurrentGameSettings();
    const auto& men = _deliverySystem.DeliveryManPorters();
    if (settings == nullptr || men.empty()) return preview;
    preview.exists = true;
    preview.topLevel = TopLevelOf(*settings);
    preview.carriers = static_cast<int>(men.size());
    const Porter& first = *men.front();
    const int level = first.State().porterLevel;
    Place(preview, settings->deliveryManSettings.capacityMilestones, level);
    const auto& hiring = settings->deliveryManSettings.incrementPorterMilestones;
    // Starts one above the current level: from level 9 a span of 3 checks 10, 11 and 12.
    for (int l = level + 1; l <= level + levels; ++l)
        preview.hires += std::find(hiring.begin(), hiring.end(), l) != hiring.end() ? 1 : 0;
    // Every man at the level reached, those hired on the way too.
    preview.capacity = _deliverySystem.TotalDeliveryCapacity().Value();
    // A single level takes the delivery system's own figure. A longer span multiplies one man's
    // capacity at the level reached by the men present and hired: 3 men carrying 50 each against
    // 80 now gain 150 - 80 = 70.
    preview.capacityGain = levels == 1 ? _deliverySystem.CalculateNextLevelDeliveryCapacity() - preview.capacity
                                       : first.CalculateCapacityForLevel(level + levels) *
                                                 static_cast<double>(preview.carriers + preview.hires) -
                                             preview.capacity;
    preview.income = _deliverySystem.ShopDeliveryAps().Value();
    preview.incomeGain = preview.capacityGain * IDeliverySystem::kDeliveryApsShare;
    return preview;
}

}  // namespace rf
