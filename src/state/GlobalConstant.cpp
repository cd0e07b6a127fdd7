/*
 * Holds the quest texts, passes on outside identifiers from GameConfig and resets the shared scene
 * values. The identifier functions ask GameConfig::Current() on each call, so the first one may
 * load the configuration file and throw if it is broken. Quest texts are stored as English message
 * ids for the display side to translate. The two resets differ in reach: one serves a scene
 * reload, the other also clears subscribers and switches.
 */
#include "state/GlobalConstant.h"

#include "state/GameConfig.h"

namespace rf {

// English (the tool and the tests read them); the quest panel shows them
// translated.
const std::map<QuestType, std::string> GlobalConstant::questNames = {
    {QuestType::undefined, Msg("No one quest").id},
    {QuestType::produce_rolls_3x, Msg("Produce 3 Minions").id},
    {QuestType::deliver_rolls_to_shop_1x, Msg("Deliver Minions to the Warehouse").id},
    {QuestType::deliver_rolls_to_residents_1x, Msg("Deliver Minions to the Rocket").id},
    {QuestType::upgrade_line_1x, Msg("Upgrade Conveyer").id},
    {QuestType::collect_coins_100x, Msg("Collect 100 Cash").id},
    {QuestType::hire_shop_manager_1x, Msg("Hire Warehouse Manager").id},
    {QuestType::collect_coins_300x, Msg("Collect 300 Cash").id},
    {QuestType::hire_lift_manager_1x, Msg("Hire Elevator Manager").id},
    {QuestType::collect_coins_1000x, Msg("Collect 1000 Cash").id},
    {QuestType::hire_line_manager_1x, Msg("Hire Conveyer Manager").id},
    {QuestType::collect_coins_2000x, Msg("Collect 2000 Cash").id},
    {QuestType::unlock_line_2_1x, Msg("Unlock Conveyer #2").id},
    {QuestType::build_rocket_stage_1, Msg("Build Rocket Stage #1").id},
    {QuestType::build_rocket_stage_2, Msg("Build Rocket Stage #2").id},
    {QuestType::build_rocket_stage_3, Msg("Build Rocket Stage #3").id},
    {QuestType::build_rocket_stage_4, Msg("Build Rocket Stage #4").id},
    {QuestType::build_rocket_stage_5, Msg("Build Rocket Stage #5").id},
};

const std::string& GlobalConstant::myPlacementId() {
    // The reference points into the shared configuration, not to a copy.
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
std::string GlobalConstant::GetCrudEndpoint() {
    return GetMainEndpoint() + "/api/v1";
}

const std::string& GlobalConstant::QuestName(QuestType type) {
    // A static empty string gives the returned reference something lasting to point to when the
    // type is not in the map.
    static const std::string none;
    auto it = questNames.find(type);
    return it == questNames.end() ? none : it->second;
}

void GlobalConstant::ResetSceneValues() {
    // Subscribers stay attached here, unlike in ResetForTests.
    catwalkLevel.SetValue(0);
}

void GlobalConstant::ResetForTests() {
    // Disposing first drops the subscribers, so none of them hears of the 0 set next.
    catwalkLevel.Dispose();
    catwalkLevel.SetValue(0);
    FreshStart = false;
    isDebug = false;
    GiveMeMoney = false;
}

}  // namespace rf
