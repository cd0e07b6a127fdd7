#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/Scheduler.h"
#include "screens/adapters/ScenePopupShell.h"

namespace rf {

class AchievementTracker;
class Achievements;
class Button;
class Text;
struct AchievementCounts;

// The achievements screen, reached from the statistics: how many are earned
// and the income their rewards add, then a page of the list, each with its
// reward and how far the player is toward it (or that it is earned), and a
// button to the next page. Filled each time it is shown or turned.
class AchievementsScreen {
public:
    static constexpr std::size_t kRowsPerPage = 6;

    AchievementsScreen(Node& canvas, Scheduler& scheduler, const AchievementTracker& achievements);

    ScenePopupShell& Shell() { return _shell; }
    ScreenPresenter& Screen() { return _shell.Screen(); }
    void SetCanvasSize(Vec2 size) { _shell.SetCanvasSize(size); }
    const Text& Summary() const { return _summary; }
    // Row `row` of the page: the entry's title, and its reward and progress.
    const Text& Title(std::size_t row) const { return *_titles.at(row); }
    const Text& Detail(std::size_t row) const { return *_details.at(row); }
    Button& PageButton() const { return _pageButton; }
    std::size_t Page() const { return _page; }

    // The summary line and the two columns of page `page`, a line each entry.
    static void Describe(const Achievements& rules, const AchievementCounts& counts, std::size_t page,
                         std::string& summary, std::string& names, std::string& values);
    static std::size_t PageCount(const Achievements& rules);

private:
    void Fill();

    ScenePopupShell _shell;
    const AchievementTracker& _achievements;
    Text& _summary;
    std::array<Text*, kRowsPerPage> _titles{};
    std::array<Text*, kRowsPerPage> _details{};
    Button& _pageButton;
    Text& _pageLabel;
    std::size_t _page = 0;
    std::string _summaryText;
    std::string _namesText;
    std::string _valuesText;
};

}  // namespace rf
