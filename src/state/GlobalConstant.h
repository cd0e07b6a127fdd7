#pragma once

#include <map>
#include <string>

#include "engine/Reactive.h"
#include "engine/i18n/Translate.h"
#include "state/QuestType.h"

namespace rf {

// Game-wide constants and texts, the debug switches, and the two observable
// values shared across the scene. Outside identifiers come from GameConfig
// (assets/config.json); they are functions so that nothing is read before
// the configuration is installed.
class GlobalConstant {
public:
    // The float 0.1 widened, as the delivery timing has always used it.
    static constexpr double deliveryManUploadDuration = static_cast<double>(0.1f);
    static constexpr int adsId = -2;

    static inline const std::string next_boost_at_level = Msg("Next boost at level %d").id;
    static inline const std::string max_level_reached = Msg("You've reached MAX Level!").id;
    // English; the manager popup shows them translated.
    static inline const std::string shop_manager_description =
        Msg("Hire a manager to run the Warehouse automatically.").id;
    static inline const std::string warehouse_manager_description =
        Msg("Hire a manager to run the Elevator automatically.").id;
    static inline const std::string catwalk_manager_description =
        Msg("Hire a manager to run this Conveyer automatically.").id;

    static const std::map<QuestType, std::string> questNames;

    static inline ReactiveProperty<int> catwalkLevel{0};

    // When true, loading discards the stored game and starts a new one.
    static inline bool FreshStart = false;
    static inline bool isDebug = false;

    static const std::string& myPlacementId();
    static const std::string& androidGameId();
    static const std::string& iosGameId();
    static const std::string& ClientId();
    static const std::string& ClientSecret();
    static const std::string& GetMainEndpoint();
    static std::string GetCrudEndpoint();

    static constexpr double longRequest = 1000.0;
    static inline const std::string dollarSign = "$";
    static inline const std::string platform = "android";
    static constexpr int APP_VERSION = 1;

    static inline const std::string not_enough_cash_title = Msg("NOT ENOUGH CASH").id;
    static inline const std::string not_enough_cash_desc = Msg("You need more cash to unlock this.").id;
    static inline const std::string ok = "OK";

    static constexpr int MaxFloorsCount = 30;
    static inline bool GiveMeMoney = false;

    // The display text of a quest; "" for a number outside the chain.
    static const std::string& QuestName(QuestType type);

    // What a reload does before the loading scene starts again: the shared
    // observables go back to 0 (subscribers are told).
    static void ResetSceneValues();
    // Back to the values at start, dropping every subscriber of the shared
    // observables. Tests only.
    static void ResetForTests();
};

}  // namespace rf
