/*
 * Checks line wrapping by display columns and the UTF-8 reader, each against a table of inputs and
 * exact results.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/TestNames.h"
#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace rf {
namespace {

// One text, the width it is wrapped to and the exact result, with "\n" where a line ends.
struct WrapCase {
    const char* name;
    const char* text;
    int columns;
    const char* wrapped;
};

// Lines are at most `columns` wide, a Chinese, Japanese or Korean character
// two columns.
const WrapCase kWrapCases[] = {
    {"latin at spaces", "Hire a manager to run this line", 14, "Hire a manager\nto run this\nline"},
    {"a long word keeps its own line", "Supercalifragilistic word", 8, "Supercalifragilistic\nword"},
    {"own breaks stay", "one\ntwo three", 20, "one\ntwo three"},
    {"spaces run together", "a  b", 10, "a b"},
    {"cyrillic counts characters, not bytes", "Нанять менеджера", 16, "Нанять менеджера"},
    {"japanese between characters", "ロケット工場へようこそ", 8, "ロケット\n工場へよ\nうこそ"},
    {"chinese between characters", "雇用经理自动运行", 6, "雇用经\n理自动\n运行"},
    {"no break before the full stop", "工場です。", 8, "工場で\nす。"},
    {"no break before a comma or a small kana", "ロケットっ、", 8, "ロケッ\nトっ、"},
    {"no break before the long vowel mark", "マネージャー", 6, "マネー\nジャー"},
    {"no break after an opening bracket", "今日「発射」", 6, "今日\n「発\n射」"},
    {"no break before a closing bracket", "発射」", 4, "発\n射」"},
    {"no break before an exclamation mark", "発射しろ！", 8, "発射し\nろ！"},
    {"latin inside japanese keeps whole", "価格1.2Mです", 6, "価格\n1.2Mで\nす"},
    {"ascii closer after japanese", "発射しろ!", 8, "発射し\nろ!"},
    {"korean breaks at spaces only", "매니저 고용하기", 8, "매니저\n고용하기"},
    {"an empty text", "", 10, ""},
};

class Wrap : public ::testing::TestWithParam<WrapCase> {};

// A break may come earlier than the width demands. "工場です。" at 8 columns has room for four
// characters, but the full stop would then open the next line, so "す" moves down with it. A single
// word wider than the limit is left whole and overruns it.
TEST_P(Wrap, BreaksWhereALineMay) {
    const WrapCase& c = GetParam();
    // The old content must be gone afterwards, even for an empty text: WrapText replaces the
    // buffer and does not append.
    std::string out = "left over";
    WrapText(c.text, c.columns, out);
    EXPECT_EQ(out, c.wrapped);
}

INSTANTIATE_TEST_SUITE_P(Cases, Wrap, ::testing::ValuesIn(kWrapCases), testing::ByName{});

struct Utf8Case {
    const char* name;
    std::string_view bytes;
    std::u32string_view codePoints;
};

// A byte that belongs to no well-formed sequence gives one U+FFFD of its own. The cut sequence E5
// B7 therefore reads as two replacements, and the three bytes of an encoded surrogate as three.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "Ab", U"Ab"},
    {"two three and four bytes", "\xD0\x96\xE5\xB7\xA5\xF0\x9F\x9A\x80", U"\u0416\u5DE5\U0001F680"},
    {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
    {"a cut sequence at the end", "a\xE5\xB7", U"a\uFFFD\uFFFD"},
    {"an overlong form", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
};

TEST(Utf8, ReadsEveryByteOnceAndReplacesWhatIsMalformed) {
    for (const Utf8Case& c : kUtf8Cases) {
        std::u32string read;
        // NextCodePoint moves pos forward itself. It has to advance by at least one byte even on
        // malformed input, or this loop would not end.
        for (std::size_t pos = 0; pos < c.bytes.size();) read.push_back(NextCodePoint(c.bytes, pos));
        EXPECT_EQ(read, c.codePoints) << c.name;
    }
}

}  // namespace
}  // namespace rf
