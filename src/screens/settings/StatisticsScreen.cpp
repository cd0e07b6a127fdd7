/*
 * Shows the game's figures in two labels side by side, names on the left and values on the right,
 * whose lines match one to one. Each time the popup is shown, Fill reads the trackers and the
 * launch record, Describe turns them into two strings, and the labels are set from these. Nothing
 * refreshes them while the popup stays up, so the figures are those of the moment it was shown.
 * Describe is static and can be called without a screen.
 */
#include "screens/settings/StatisticsScreen.h"

#include <algorithm>
#include <any>
#include <ctime>

#include "control/extras/AchievementTracker.h"
#include "control/extras/StatisticsTracker.h"
#include "control/launch/RocketLaunch.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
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

// The day in the device's time zone as year-month-day, ten characters for a four-digit year. Zero
// or a negative time gives a word instead of a day around 1970.
std::string Date(int64_t unixTime) {
    // TRANSLATORS: the date of a rocket stage finished before the game kept dates.
    if (unixTime <= 0) return Tr("earlier");
    const auto t = static_cast<std::time_t>(unixTime);
    std::tm local{};
    // Fills our own tm, where plain localtime would return a shared one.
    localtime_r(&t, &local);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Adds one line to both columns at once, which is what keeps a name beside its value. Neither text
// may contain a line break, or the rows below it would no longer match.
void Row(std::string& names, std::string& values, const std::string& name, const std::string& value) {
    names += name;
    names += '\n';
    values += value;
    values += '\n';
}

}  // namespace

// The trackers are kept by reference, so they must outlive the screen. The two labels share their
// y, height and font size to keep line n of one level with line n of the other; their boxes meet
// at x = 40 (-190 + 230 and 230 - 190).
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
    // Row only appends, so whatever the last call left has to go first.
    names.clear();
    values.clear();
    Row(names, values, TrC("statistic", "Run"), std::to_string(launch.run));
    Row(names, values, TrC("statistic", "Investors"),
        Format(Tr("%s (income x%s)"), Utils::LNToString(launch.investors, -1), Utils::LNToString(launch.factor, 2)));
    // The run's own time beside the quickest run: "Time played" counts every
    // run.
    if (launches.runPlayedSeconds)
        Row(names, values, Tr("This run"),
            Utils::GenerateLongTimeTextDays(static_cast<int>(*launches.runPlayedSeconds)));
    // Before the first launch there is no quickest run, so the row is left out. The number of rows
    // therefore varies.
    if (launches.launches > 0)
        Row(names, values, Tr("Quickest run"),
            Utils::GenerateLongTimeTextDays(static_cast<int>(launches.BestSeconds())));
    Row(names, values, Tr("Cash earned"), Utils::LNToString(s.totalEarned, -1));
    Row(names, values, Tr("Earned while away"), Utils::LNToString(s.earnedAway, -1));
    Row(names, values, Tr("Time played"), Utils::GenerateLongTimeTextDays(static_cast<int>(s.secondsPlayed)));
    // The cash earned in the best minute so far, boosters and special units
    // included: not the HUD's managed income, so it says which it is.
    Row(names, values, Tr("Best minute's income"), Format(Tr("%s/s"), Utils::LNToString(s.bestIncomePerSecond, 2)));
    Row(names, values, Tr("Lines bought"), std::to_string(s.linesBought));
    Row(names, values, Tr("Managers hired"), std::to_string(s.managersHired));
    Row(names, values, Tr("Special units taken"), std::to_string(s.specialUnitsTaken));
    Row(names, values, Tr("Videos watched"), std::to_string(s.videosWatched));
    Row(names, values, TrC("statistic", "Achievements"),
        // TRANSLATORS: achievements earned of all there are ("3 of 12").
        Format(Tr("%d of %d"), achievements.Rules().EarnedCount(), achievements.Rules().Table().size()));
    // Only the rocket being built: every run builds one, and the screen holds
    // one rocket's rows.
    const std::size_t shown = std::min(s.rocketStages.size(), static_cast<std::size_t>(std::max(0, currentStages)));
    // Also the case when stages are on record but none belongs to the current rocket.
    if (shown == 0) Row(names, values, Tr("Rocket stages"), Tr("none yet"));
    // The current rocket's stages are the last ones in the list. With 7 on record and
    // currentStages 3, i runs from 4 to 6. With currentStages 9, shown is capped at 7 and i starts
    // at 0; uncapped, 7 - 9 would wrap round to a huge index. A negative count is raised to 0
    // before its cast for the same reason.
    for (std::size_t i = s.rocketStages.size() - shown; i < s.rocketStages.size(); ++i)
        Row(names, values, Format(Tr("Rocket stage %d"), s.rocketStages[i].stage), Date(s.rocketStages[i].finishedAt));
}

void StatisticsScreen::Fill() {
    Describe(_statistics.Current(), _statistics.CountedStages(), _launches.Preview(), _launches.Record(), _achievements,
             _namesText, _valuesText);
    _names.SetText(_namesText);
    _values.SetText(_valuesText);
}

}  // namespace rf
