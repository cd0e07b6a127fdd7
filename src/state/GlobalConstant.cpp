/*
 * Supplies quest texts, outside identifiers and the resets of the shared scene value. The
 * identifier getters store nothing: each asks GameConfig::Current() when called, so the first call
 * may load the settings file if no configuration was installed. Quest texts come from a fixed
 * table.
 */
#include "state/GlobalConstant.h"

#include "state/GameConfig.h"

namespace rf {

// A quest type added to the chain needs a row here, or its text is empty. The table is built
// during static initialization, so static initializers in other source files must not depend on
// it.
const std::map<QuestType, std::string> GlobalConstant::questNames = {
    {QuestType::undefined, "No one quest"},
    {QuestType::produce_rolls_3x, "Produce 3 Minions"},
    {QuestType::deliver_rolls_to_shop_1x, "Deliver Minions to the Warehouse"},
    {QuestType::deliver_rolls_to_residents_1x, "Deliver Minions to the Rocket"},
    {QuestType::upgrade_line_1x, "Upgrade Conveyer"},
    {QuestType::collect_coins_100x, "Collect 100 Cash"},
    {QuestType::hire_shop_manager_1x, "Hire Warehouse Manager"},
    {QuestType::collect_coins_300x, "Collect 300 Cash"},
    {QuestType::hire_lift_manager_1x, "Hire Elevator Manager"},
    {QuestType::collect_coins_1000x, "Collect 1000 Cash"},
    {QuestType::hire_line_manager_1x, "Hire Conveyer Manager"},
    {QuestType::collect_coins_2000x, "Collect 2000 Cash"},
    {QuestType::unlock_line_2_1x, "Unlock Conveyer #2"},
    {QuestType::build_rocket_stage_1, "Build Rocket Stage #1"},
    {QuestType::build_rocket_stage_2, "Build Rocket Stage #2"},
    {QuestType::build_rocket_stage_3, "Build Rocket Stage #3"},
    {QuestType::build_rocket_stage_4, "Build Rocket Stage #4"},
    {QuestType::build_rocket_stage_5, "Build Rocket Stage #5"},
};

// Refers to the string inside the current configuration; copy it if the text must outlast a later
// Install.
const std::string& GlobalConstant::myPlacementId() {
    return GameConfig::Current().adsPlacementId;
}
const std::string& GlobalConstant::androidGameId() {
    return GameConfig::Current().adsAndroidGameId;
}
const std::string& GlobalConstant::iosGameId() {
    return GameConfig::Current().adsIosGameId;
}
const std::string& GlobalConstant::ClientId() {
    return GameConfig::Current().clientId;
}
const std::string& GlobalConstant::ClientSecret() {
    return GameConfig::Current().clientSecret;
}
const std::string& GlobalConstant::GetMainEndpoint() {
    return GameConfig::Current().webServiceEndpoint;
}
// Joined without looking at slashes, so a base address ending in "/" would give "//api/v1".
std::string GlobalConstant::GetCrudEndpoint() {
    return GetMainEndpoint() + "/api/v1";
}

const std::string& GlobalConstant::QuestName(QuestType type) {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    auto it = questNames.find(type);
    return it == questNames.end() ? none : it->second;
}

// The debug switches and FreshStart keep their values here.
void GlobalConstant::ResetSceneValues() {
    catwalkLevel.SetValue(0);
}

void GlobalConstant::ResetForTests() {
    // Subscribers are dropped first so that they do not hear of the return to 0.
    catwalkLevel.Dispose();
    catwalkLevel.SetValue(0);
    FreshStart = false;
    isDebug = false;
    GiveMeMoney = false;
}

}  // namespace rf
