/*
 * Shows the achievements a page at a time, with a summary line above them. Opening the screen
 * returns to the first page and the page button steps on, and both then call Fill. Fill has
 * Describe write the page into two strings, one line per entry, and deals those lines out to the
 * rows' labels. Describe and PageCount are static and work from their arguments alone, so they
 * need no screen.
 */
#include "screens/settings/AchievementsScreen.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "control/extras/AchievementTracker.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/settings/TextButton.h"

namespace rf {

namespace {

constexpr Color kLabel{150, 100, 60, 255};
constexpr Color kValue{93, 52, 24, 255};
constexpr Color kEarned{46, 125, 50, 255};

// Rounds to one decimal first: 12.34 becomes 123.4, then 123, then 12.3.
std::string Percent(double percent) {
    const double rounded = std::round(percent * 10.0) / 10.0;
    std::string text = Utils::LNToString(LargeNumber(rounded), 1);
    return text + "%";
}

// The line of `text` from `at` on, moving `at` past it; empty at the end.
std::string_view NextLine(const std::string& text, std::size_t& at) {
    if (at >= text.size()) return {};
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    // Steps over the line break, and may end one past the text's size when the last line has none;
    // the check at the top covers that. For "A\nB\n" the calls start at 0, 2 and 4, and the third
    // returns empty.
    at = end + 1;
    return line;
}

}  // namespace

// The shell is declared first because the labels and the button are built on its panel, and the
// page label is looked up inside the finished button.
AchievementsScreen::AchievementsScreen(Node& canvas, Scheduler& scheduler, const AchievementTracker& achievements)
    : _shell(canvas, "AchievementsPopup", scheduler),
      _achievements(achievements),
      _summary(MakeLabel(_shell.Panel(), "Summary", {0, 300}, {900, 60}, 36, kEarned, TextAlign::Center)),
      _pageButton(MakeTextButton(_shell.Panel(), "PageButton", {0, -415}, {300, 90}, "")),
      _pageLabel(*_pageButton.GetNode().GetComponentInChildren<Text>()) {
    _shell.SetTitle(Msg("Achievements"));
    _shell.SetBody("");
    _summary.SetShrinkToFit(true);
    // Two lines an entry over the panel's width: the title, then its reward
    // and progress under it.
    for (std::size_t i = 0; i < kRowsPerPage; ++i) {
        // Row centres run from 210 down to -290 for the sixth row, which keeps its lines above the
        // page button at -415.
        const float y = 210.0f - 100.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        _titles[i] = &MakeLabel(_shell.Panel(), "Title" + n, {0, y + 22}, {860, 44}, 36, kLabel, TextAlign::Left);
        _details[i] = &MakeLabel(_shell.Panel(), "Detail" + n, {0, y - 22}, {860, 44}, 36, kValue, TextAlign::Left);
        _titles[i]->SetShrinkToFit(true);
    }
    _shell.Screen().OnShowCallback = [this](const std::any&) {
        _page = 0;
        Fill();
    };
    _pageButton.AddListener([this] {
        // Wraps after the last page: with three pages it goes 0, 1, 2, 0. PageCount is at least 1,
        // so the remainder is defined.
        _page = (_page + 1) % PageCount(_achievements.Rules());
        Fill();
    });
}

std::size_t AchievementsScreen::PageCount(const Achievements& rules) {
    // Rounds up: 13 entries give 18 / 6 = 3 pages. An empty table still counts as one page.
    return std::max<std::size_t>(1, (rules.Table().size() + kRowsPerPage - 1) / kRowsPerPage);
}

void AchievementsScreen::Describe(const Achievements& rules, const AchievementCounts& counts, std::size_t page,
                                  std::string& summary, std::string& names, std::string& values) {
    const auto& table = rules.Table();
    // TRANSLATORS: achievements earned, all there are, and the income bonus they give ("3 of 12 earned: income +6%").
    summary = Format(Tr("%d of %d earned: income +%s"), rules.EarnedCount(), table.size(),
                     Percent((rules.IncomeFactor() - 1.0) * 100.0));
    // The columns are appended to below and the caller reuses its strings, so the previous page
    // has to go first.
    names.clear();
    values.clear();
    const std::size_t first = page * kRowsPerPage;
    // With 8 entries, page 1 covers 6 and 7 and stops at the table's end. Each entry adds exactly
    // one line to both columns; a line break inside a title would shift the rows after it.
    for (std::size_t i = first; i < table.size() && i < first + kRowsPerPage; ++i) {
        const AchievementSettings& a = table[i];
        names += TrC("achievement", a.title.c_str());
        names += '\n';
        values += "+" + Percent(a.rewardPercent) + "  ";
        if (rules.IsEarned(i)) {
            values += TrC("achievement", "earned");
            values += '\n';
            continue;
        }
        // Progress is capped at the target, so a count of 120 toward 100 reads as 100.
        values +=
            Utils::LNToString(std::min(counts[a.kind], a.target), -1) + " / " + Utils::LNToString(a.target, -1) + "\n";
    }
}

void AchievementsScreen::Fill() {
    const Achievements& rules = _achievements.Rules();
    Describe(rules, _achievements.Counts(), _page, _summaryText, _namesText, _valuesText);
    _summary.SetText(_summaryText);
    // One line of each column a row; rows past the table's end stay empty.
    std::size_t n = 0;
    std::size_t v = 0;
    for (std::size_t i = 0; i < kRowsPerPage; ++i) {
        _titles[i]->SetText(NextLine(_namesText, n));
        _details[i]->SetText(NextLine(_valuesText, v));
    }
    const std::size_t pages = PageCount(rules);
    _pageLabel.SetText(Format(Tr("Page %d of %d"), _page + 1, pages));
    _pageButton.GetNode().SetActive(pages > 1);
}

}  // namespace rf
