/*
 * Checks the analytics log from the text of one line up to the files on disk. The line tests call
 * the formatter directly; the sink tests send through the manager or straight to the sink and read
 * the file back once the sink has been flushed or destroyed, because lines may be written by
 * another thread. A gated file takes the place of the disk to show which thread writes, and the
 * last group drives the rotation into a second file. The clock and the installed sink are global,
 * so the sink fixture clears both when a test ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TestNames.h"
#include "control/analytics/AnalyticsLogLine.h"
#include "control/analytics/AnalyticsLogSink.h"
#include "control/analytics/RotatingLogFile.h"
#include "engine/Clock.h"
#include "engine/TestLogCapture.h"
#include "engine/TestTempDir.h"
#include "engine/ThreadedTask.h"
#include "state/AnalyticsKeys.h"
#include "state/AnalyticsManager.h"
#include "state/GameConfig.h"

namespace rf {
namespace {

using nlohmann::json;
using testing::TestLogCapture;
using testing::TestTempDir;

// Splits on '\n' in binary mode, so a stray '\r' would stay visible. The newline that ends the
// file adds no empty last entry, and a file that can't be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// --- the text of a line ---------------------------------------------------

struct EventCase {
    // Turned into the test's name by TestName, so it has to differ from case to case.
    const char* what;
    std::vector<AnalyticsParam> params;
    const char* expected;
};

class AnalyticsEventLine : public ::testing::TestWithParam<EventCase> {};

// Compares the raw text rather than parsed JSON, since parsing would hide a change in the order of
// the parameters.
TEST_P(AnalyticsEventLine, IsOneJsonLineWithTheSendableParametersInOrder) {
    const EventCase& c = GetParam();
    const std::string text = AnalyticsLogLine::Event(1'700'000'123, "upgraded", c.params);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The first newline must also be the last character. A newline inside a text value therefore
    // has to be written as an escape, or one event would spread over two lines.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line only";
    EXPECT_EQ(text.substr(0, text.size() - 1), c.expected);
}

// The third case separates zero from missing: line_number 0 is written while the amount, the bool
// and the empty value are dropped. In the last case the lone byte FF becomes U+FFFD, which is EF
// BF BD in UTF-8. The literals there are split before the b because a hex escape would otherwise
// take it in as another digit.
INSTANTIATE_TEST_SUITE_P(
    Params, AnalyticsEventLine,
    ::testing::Values(
        EventCase{"none", {}, R"({"time":1700000123,"event":"upgraded","params":{}})"},
        EventCase{
            "int, text, double in the order given",
            {{"new_level", int32_t{3}}, {"building_type", std::string("worker")}, {"cost", 2.5}},
            R"({"time":1700000123,"event":"upgraded","params":{"new_level":3,"building_type":"worker","cost":2.5}})"},
        EventCase{"an amount, a bool and a missing value are left out",
                  {{"cost", LargeNumber(1.5, 2)},
                   {"line_number", int32_t{0}},
                   {"enough_money", true},
                   {"type", std::monostate{}}},
                  R"({"time":1700000123,"event":"upgraded","params":{"line_number":0}})"},
        EventCase{"texts are escaped",
                  {{"money", std::string("say \"hi\"\n\\")}},
                  R"({"time":1700000123,"event":"upgraded","params":{"money":"say \"hi\"\n\\"}})"},
        EventCase{"broken UTF-8 is repaired, not refused",
                  {{"money", std::string("a\xff"
                                         "b")}},
                  "{\"time\":1700000123,\"event\":\"upgraded\",\"params\":{\"money\":\"a\xef\xbf\xbd"
                  "b\"}}"}),
    [](const auto& p) { return testing::TestName(p.param.what); });

// User properties follow other rules than event parameters: a bool stays a bool, a missing value
// becomes null and an amount becomes its display text, where an event leaves all three out.
TEST(AnalyticsUserPropertiesLine, WritesEveryValueAsItIs) {
    const std::map<std::string, AnalyticsValue> props{
        {"current_balance", std::string("1.23K")},
        {"line_level", int32_t{4}},
        {"line_manager_hired", true},
        {"shop_manager_hired", false},
        {"ratio", 0.25},
        {"nothing", std::monostate{}},
        {"amount", LargeNumber(2.0, 1)},
    };
    const json line = json::parse(AnalyticsLogLine::UserProperties(1'700'000'000, props));
    // Just the time and the properties object; a further member at the top level fails here.
    EXPECT_EQ(line.size(), 2u);
    EXPECT_EQ(line["time"], 1'700'000'000);
    const json& p = line["userProperties"];
    EXPECT_EQ(p["current_balance"], "1.23K");
    EXPECT_EQ(p["line_level"], 4);
    EXPECT_EQ(p["line_manager_hired"], true);
    EXPECT_EQ(p["shop_manager_hired"], false);
    EXPECT_TRUE(p["line_manager_hired"].is_boolean());
    EXPECT_DOUBLE_EQ(p["ratio"].get<double>(), 0.25);
    EXPECT_TRUE(p["nothing"].is_null());
    EXPECT_EQ(p["amount"], LargeNumber(2.0, 1).ToString());
}

// --- the sink behind the analytics bridge ---------------------------------

class AnalyticsSinkTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the clock is ready when it is installed. The
    // destructor body clears the global pointers before the members go away.
    AnalyticsSinkTest() { Clock::Install(&clock); }
    ~AnalyticsSinkTest() override {
        AnalyticsManager::Install(nullptr);
        Clock::Install(nullptr);
    }

    // Uses the sink's own file name constant, so the tests follow a change of that name.
    std::filesystem::path LogFile() const { return dir / AnalyticsLogSink::kFileName; }

    TestTempDir dir;
    FakeClock clock{1'700'000'000};
};

// The inner block destroys the sink before the file is read. The manager lets go of the sink
// first, so it is not left pointing at a destroyed object.
TEST_F(AnalyticsSinkTest, EventsThroughTheBridgeLandInTheDataFolderAtTheirTime) {
    {
        AnalyticsLogSink sink(dir.Path());
        AnalyticsManager::Install(&sink);
        AnalyticsManager::SetEventWith(ToString(AnalyticsKeys::main_scene_loaded));
        // The first event must keep 1700000000 even if it is written after this step, so the time
        // has to be taken when the event is sent. The second one gets 1700000005.
        clock.Advance(5);
        AnalyticsManager::SetEventWithParams(ToString(AnalyticsKeys::hired_manager),
                                             {{std::string(ToString(AnalyticsKeys::cost)), LargeNumber(3.0, 4)},
                                              {std::string(ToString(AnalyticsKeys::line_number)), int32_t{2}}});
        AnalyticsManager::Install(nullptr);
    }
    const auto lines = Lines(LogFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"time":1700000000,"event":"main_scene_loaded","params":{}})");
    // The cost is a LargeNumber, so only the line number is left of the two parameters.
    EXPECT_EQ(lines[1], R"({"time":1700000005,"event":"hired_manager","params":{"line_number":2}})");
}

TEST_F(AnalyticsSinkTest, AppendsToTheLogOfAnEarlierRun) {
    // The earlier line ends with a newline, so the new event starts on a line of its own. Opening
    // the log must not empty it.
    TestTempDir::Write(LogFile(), "{\"earlier\":1}\n");
    {
        AnalyticsLogSink sink(dir.Path());
        sink.SendEvent("app_started", {});
    }
    const auto lines = Lines(LogFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"earlier\":1}");
    EXPECT_EQ(json::parse(lines[1])["event"], "app_started");
}

TEST_F(AnalyticsSinkTest, ShutDownWritesEverythingStillQueued) {
    {
        AnalyticsLogSink sink(dir.Path());
        // Sends far faster than lines are likely to be written, so the sink's destructor meets a
        // queue that still holds lines and has to write them out before it returns.
        for (int i = 0; i < 500; ++i) sink.SendEvent("worker_clicked", {{"line_number", int32_t{i}}});
    }
    const auto lines = Lines(LogFile());
    ASSERT_EQ(lines.size(), 500u);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(json::parse(lines[i])["params"]["line_number"], i) << "lines keep their order";
    }
}

TEST_F(AnalyticsSinkTest, WithoutThreadsTheCallerWritesEachLineInOrder) {
    // The switch is global. It is set before the sink is created and turned back on after the sink
    // is gone, so one sink lives under a single setting.
    ThreadedTask::SetThreadsAvailable(false);
    {
        AnalyticsLogSink sink(dir.Path());
        for (int i = 0; i < 3; ++i) sink.SendEvent("worker_clicked", {{"line_number", int32_t{i}}});
        // The sink is still alive when the file is read, so the lines have to be flushed out
        // first.
        sink.Flush();
        const auto lines = Lines(LogFile());
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(json::parse(lines[2])["params"]["line_number"], 2);
    }
    ThreadedTask::SetThreadsAvailable(true);
}

TEST_F(AnalyticsSinkTest, TheSettingsSecretsNeverReachTheFiles) {
    // The game's own settings.
    const std::string appId = GameConfig::Current().analyticsAppId;
    const std::string secretKey = GameConfig::Current().analyticsSecretKey;
    ASSERT_FALSE(appId.empty());
    ASSERT_FALSE(secretKey.empty());
    TestLogCapture log;
    {
        // A line here takes about 88 bytes, so six fit into 600 and the 40 events rotate the log
        // several times. That way both the current and the older file are searched.
        AnalyticsLogSink sink(dir.Path(), 600);
        AnalyticsManager::Install(&sink);
        for (int i = 0; i < 40; ++i) {
            AnalyticsManager::SetEventWithParams("upgraded",
                                                 {{"new_level", int32_t{i}}, {"building_type", std::string("shop")}});
        }
        AnalyticsManager::SetCustomUserProperties(
            {{"current_balance", std::string("12")}, {"line_manager_hired", true}});
        AnalyticsManager::Install(nullptr);
    }
    // Joins both files and the captured log output into one text, so a single search covers each
    // place where the settings could show up.
    std::string everything = TestTempDir::Read(LogFile()) + TestTempDir::Read(dir / "analytics.log.1");
    for (const auto& l : log.lines) everything += l.text;
    // Proves that the search has real content: the user properties were sent last and must be in
    // the text. Without this, an empty log would pass the two checks below.
    ASSERT_NE(everything.find("userProperties"), std::string::npos);
    EXPECT_EQ(everything.find(appId), std::string::npos);
    EXPECT_EQ(everything.find(secretKey), std::string::npos);
}

// Three sends with flushes between them, plus the sink's destruction, give several failed writes
// but must give one warning. The log capture is created before the sink, so it also catches what
// the sink reports while shutting down.
TEST_F(AnalyticsSinkTest, AnUnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    const std::filesystem::path missing = dir / "gone";
    TestLogCapture log;
    {
        AnalyticsLogSink sink(missing);
        sink.SendEvent("app_started", {});
        sink.Flush();
        sink.SendEvent("main_scene_loaded", {});
        sink.Flush();
        sink.SendEvent("worker_clicked", {});
    }
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines[0].text.find("analytics.log"), std::string::npos) << log.lines[0].text;
    // The sink must not create the missing folder itself.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A file that holds the writer until the test lets it go, and notes the
// thread that wrote.
class GatedFile final : public ILineFile {
public:
    // Waiting releases the mutex, so Open can get in. The wait ends after two seconds even if the
    // gate stays shut, so a failing test does not hang. The empty return text means the write
    // succeeded.
    std::string Append(std::string_view line) override {
        std::unique_lock lock(mutex);
        gate.wait_for(lock, std::chrono::seconds(2), [this] { return open; });
        writers.push_back(std::this_thread::get_id());
        lines.emplace_back(line);
        return "";
    }
    void Flush() override {}
    void Open() {
        {
            // The flag changes under the mutex, so a writer can't test it, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(mutex);
            open = true;
        }
        gate.notify_all();
    }

    // Guards the flag and both lists, which the writing thread and the test share.
    std::mutex mutex;
    std::condition_variable gate;
    bool open = false;
    std::vector<std::thread::id> writers;
    std::vector<std::string> lines;
};

TEST_F(AnalyticsSinkTest, SendingNeverWaitsForTheFileAndTheMainThreadNeverWrites) {
    // The reference is taken before ownership moves to the sink. The object stays at the same
    // address, so it is usable as long as the sink lives.
    auto owned = std::make_unique<GatedFile>();
    GatedFile& file = *owned;
    AnalyticsLogSink sink(std::move(owned));

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) sink.SendEvent("elevator_clicked", {});
    const auto took = std::chrono::steady_clock::now() - start;
    // With the gate shut, a send that waited for the write would take about two seconds, well over
    // this limit.
    EXPECT_LT(took, std::chrono::milliseconds(500)) << "a send waited for the disk";

    // The gate has to open before the flush, which would otherwise sit behind the held writer
    // until its wait times out.
    file.Open();
    sink.Flush();
    std::lock_guard lock(file.mutex);
    ASSERT_EQ(file.lines.size(), 3u);
    for (const auto& id : file.writers) EXPECT_NE(id, std::this_thread::get_id());
}

// --- rotation -------------------------------------------------------------

class RotatingLogFileTest : public ::testing::Test {
protected:
    std::filesystem::path Path() const { return dir / "analytics.log"; }
    std::filesystem::path Old() const { return dir / "analytics.log.1"; }
    static std::string Line(int i) {
        std::string s = "line " + std::to_string(i);
        s.resize(19, '.');
        return s + "\n";  // 20 bytes
    }
    TestTempDir dir;
};

// The 23 lines fall into groups 0-4, 5-9, 10-14, 15-19 and 20-22. A rotation replaces the older
// file, so only the last two groups remain. The block closes the file before its size is taken.
TEST_F(RotatingLogFileTest, KeepsTheNewestLinesInTwoFilesOfBoundedSize) {
    {
        RotatingLogFile file(Path(), 100);  // five lines a file
        for (int i = 0; i < 23; ++i) ASSERT_EQ(file.Append(Line(i)), "");
    }
    EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"analytics.log", "analytics.log.1"}));
    EXPECT_LE(std::filesystem::file_size(Path()), 100u);
    EXPECT_LE(std::filesystem::file_size(Old()), 100u);
    EXPECT_EQ(TestTempDir::Read(Old()), Line(15) + Line(16) + Line(17) + Line(18) + Line(19));
    EXPECT_EQ(TestTempDir::Read(Path()), Line(20) + Line(21) + Line(22));
}

TEST_F(RotatingLogFileTest, AFileLeftOverTheLimitIsMovedAsideBeforeTheFirstLine) {
    // 151 bytes against a limit of 100. The rotation has to come before the first append and takes
    // the place of the "oldest" file.
    TestTempDir::Write(Path(), std::string(150, 'x') + "\n");
    TestTempDir::Write(Old(), "oldest\n");
    {
        RotatingLogFile file(Path(), 100);
        ASSERT_EQ(file.Append(Line(0)), "");
    }
    EXPECT_EQ(TestTempDir::Read(Path()), Line(0));
    EXPECT_EQ(TestTempDir::Read(Old()), std::string(150, 'x') + "\n");
}

// A 20-byte line can't fit into 10 bytes, yet it is written whole. The second append moves the
// first line aside, so each file ends up with one line.
TEST_F(RotatingLogFileTest, ALineLongerThanTheLimitStillGetsWritten) {
    RotatingLogFile file(Path(), 10);
    ASSERT_EQ(file.Append(Line(0)), "");
    ASSERT_EQ(file.Append(Line(1)), "");
    file.Flush();
    EXPECT_EQ(TestTempDir::Read(Path()), Line(1));
    EXPECT_EQ(TestTempDir::Read(Old()), Line(0));
}

TEST_F(RotatingLogFileTest, TheSinkRotatesTheDataFolderLog) {
    {
        // One hundred events exceed 1000 bytes several times over, which shows that the limit
        // given to the sink reaches its file.
        AnalyticsLogSink sink(dir.Path(), 1000);
        for (int i = 0; i < 100; ++i) sink.SendEvent("deliveryman_clicked", {{"line_number", int32_t{i}}});
    }
    EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"analytics.log", "analytics.log.1"}));
    EXPECT_LE(std::filesystem::file_size(Path()), 1000u);
    EXPECT_LE(std::filesystem::file_size(Old()), 1000u);
    const auto newest = Lines(Path());
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(json::parse(newest.back())["params"]["line_number"], 99);
    const auto older = Lines(Old());
    ASSERT_FALSE(older.empty());
    // The last number in the older file and the first in the current one must follow each other,
    // so rotation neither drops nor repeats a line.
    EXPECT_EQ(json::parse(older.back())["params"]["line_number"].get<int>() + 1,
              json::parse(newest.front())["params"]["line_number"].get<int>())
        << "no line lost at the seam";
}

}  // namespace
}  // namespace rf
