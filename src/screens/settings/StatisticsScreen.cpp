#include "screens/settings/StatisticsScreen.h"

#include <algorithm>
#include <any>
#include <ctime>

#include "control/extras/AchievementTracker.h"
#include "control/extras/StatisticsTracker.h"
#include "control/launch/RocketLaunch.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/settings/TextButton.h"
#include "state/GameStatistics.h"

namespace rf {

namespace {

constexpr Color kLabel{150, 100, 60, 255};
constexpr Color kValue{93, 52, 24, 255};

std::string Date(int64_t unixTime) {
    if (unixTime <= 0) return "earlier";
    const auto t = static_cast<std::time_t>(unixTime);
    std::tm local{};
    localtime_r(&t, &local);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void Row(std::string& names, std::string& values, const std::string& name, const std::string& value) {
    names += name;
    names += '\n';
    values += value;
    values += '\n';
}

}  // namespace

StatisticsScreen::StatisticsScreen(Node& canvas, Scheduler& scheduler, const StatisticsTracker& statistics,
                                   const RocketLaunch& launches, const AchievementTracker& achievements)
    : _shell(canvas, "StatisticsPopup", scheduler),
      _statistics(statistics),
      _launches(launches),
      _achievements(achievements),
      _names(MakeLabel(_shell.Panel(), "Names", {-190, -20}, {460, 700}, 38, kLabel, TextAlign::Left)),
      _values(MakeLabel(_shell.Panel(), "Values", {230, -20}, {380, 700}, 38, kValue, TextAlign::Right)),
      _achievementsButton(
          MakeTextButton(_shell.Panel(), "AchievementsButton", {0, -415}, {300, 90}, Msg("Achievements"))) {
    _achievementsButton.AddListener([this] {
        if (onAchievements) onAchievements();
    });
    _shell.SetTitle(Msg("Statistics"));
    _shell.SetBody("");
    _shell.Screen().OnShowCallback = [this](const std::any&) { Fill(); };
}

void StatisticsScreen::Describe(const GameStatistics& s, int currentStages, const LaunchPreview& launch,
                                const LaunchRecord& launches, const AchievementTracker& achievements,
                                std::string& names, std::string& values) {
    names.clear();
    values.clear();
    Row(names, values, "Run", std::to_string(launch.run));
    Row(names, values, "Investors",
        Utils::LNToString(launch.investors, -1) + " (income x" + Utils::LNToString(launch.factor, 2) + ")");
    // The run's own time beside the quickest run: "Time played" counts every
    // run.
    if (launches.runPlayedSeconds)
        Row(names, values, "This run", Utils::GenerateLongTimeTextDays(static_cast<int>(*launches.runPlayedSeconds)));
    if (launches.launches > 0)
        Row(names, values, "Quickest run", Utils::GenerateLongTimeTextDays(static_cast<int>(launches.BestSeconds())));
    Row(names, values, "Cash earned", Utils::LNToString(s.totalEarned, -1));
    Row(names, values, "Earned while away", Utils::LNToString(s.earnedAway, -1));
    Row(names, values, "Time played", Utils::GenerateLongTimeTextDays(static_cast<int>(s.secondsPlayed)));
    // The cash earned in the best minute so far, boosters and special units
    // included: not the HUD's managed income, so it says which it is.
    Row(names, values, "Best minute's income", Utils::LNToString(s.bestIncomePerSecond, 2) + "/s");
    Row(names, values, "Lines bought", std::to_string(s.linesBought));
    Row(names, values, "Managers hired", std::to_string(s.managersHired));
    Row(names, values, "Special units taken", std::to_string(s.specialUnitsTaken));
    Row(names, values, "Videos watched", std::to_string(s.videosWatched));
    Row(names, values, "Achievements",
        std::to_string(achievements.Rules().EarnedCount()) + " of " +
            std::to_string(achievements.Rules().Table().size()));
    // Only the rocket being built: every run builds one, and the screen holds
    // one rocket's rows.
    const std::size_t shown = std::min(s.rocketStages.size(), static_cast<std::size_t>(std::max(0, currentStages)));
    if (shown == 0) Row(names, values, "Rocket stages", "none yet");
    for (std::size_t i = s.rocketStages.size() - shown; i < s.rocketStages.size(); ++i)
        Row(names, values, "Rocket stage " + std::to_string(s.rocketStages[i].stage),
            Date(s.rocketStages[i].finishedAt));
}

void StatisticsScreen::Fill() {
    Describe(_statistics.Current(), _statistics.CountedStages(), _launches.Preview(), _launches.Record(), _achievements,
             _namesText, _valuesText);
    _names.SetText(_namesText);
    _values.SetText(_valuesText);
}

}  // namespace rf
