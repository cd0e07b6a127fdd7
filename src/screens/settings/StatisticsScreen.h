#pragma once

#include <functional>
#include <string>

#include "engine/Scheduler.h"
#include "screens/adapters/ScenePopupShell.h"

namespace rf {

class AchievementTracker;
class Button;
class Node;
class RocketLaunch;
class StatisticsTracker;
class Text;
struct GameStatistics;
struct LaunchPreview;
struct LaunchRecord;

// The statistics screen, reached from the settings: the record of the game
// (cash earned, earned away, time played, best income, lines, managers,
// the current rocket's stages with their dates, special units, videos) and
// the launches
// (the run, the investors and their income factor, the quickest launch) and
// the achievements earned, filled each time it is shown; its button opens
// the achievements.
class StatisticsScreen {
public:
    StatisticsScreen(Node& canvas, Scheduler& scheduler, const StatisticsTracker& statistics,
                     const RocketLaunch& launches, const AchievementTracker& achievements);

    ScenePopupShell& Shell() { return _shell; }
    ScreenPresenter& Screen() { return _shell.Screen(); }
    void SetCanvasSize(Vec2 size) { _shell.SetCanvasSize(size); }
    const Text& Names() const { return _names; }
    const Text& Values() const { return _values; }
    Button& AchievementsButton() const { return _achievementsButton; }
    std::function<void()> onAchievements;

    // The two columns for a record whose last `currentStages` stages are
    // the current rocket's, the run being played and the launches so far.
    static void Describe(const GameStatistics& s, int currentStages, const LaunchPreview& launch,
                         const LaunchRecord& launches, const AchievementTracker& achievements, std::string& names,
                         std::string& values);

private:
    void Fill();

    ScenePopupShell _shell;
    const StatisticsTracker& _statistics;
    const RocketLaunch& _launches;
    const AchievementTracker& _achievements;
    Text& _names;
    Text& _values;
    Button& _achievementsButton;
    std::string _namesText;
    std::string _valuesText;
};

}  // namespace rf
