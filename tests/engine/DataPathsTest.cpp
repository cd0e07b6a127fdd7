/*
 * Checks how the data folder is chosen and created. An override comes first, then XDG_DATA_HOME if
 * it is an absolute path, then a folder under HOME; with none of these an error is thrown. Resolve
 * gives the path, while DataDir also creates the folder. The environment and the override are
 * shared by the whole process, so a scoped helper and the fixture put them back around each test.
 */
#include "engine/DataPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/TestTempDir.h"

namespace rf {
namespace {

using rf::testing::TestTempDir;

// Sets an environment variable for the test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string because the pointer from getenv may not survive
        // the setenv or unsetenv below. A null value removes the variable, which is not the same
        // as setting it to empty text.
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that did not exist before is removed again, not left behind as empty.
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

class DataPathsTest : public ::testing::Test {
protected:
    // Cleared on both sides, so neither an override left by earlier code nor one set here reaches
    // another test.
    void SetUp() override { DataPaths::ClearOverride(); }
    void TearDown() override { DataPaths::ClearOverride(); }
    TestTempDir tmp;
};

// One environment and the folder it must lead to. A null entry means the variable is unset.
struct EnvCase {
    const char* name;
    const char* xdg;  // relative to the temp folder unless it starts with '!'
    const char* home;
    const char* expected;  // relative to the temp folder
};

class DataPathsEnv : public DataPathsTest, public ::testing::WithParamInterface<EnvCase> {};

TEST_P(DataPathsEnv, ResolvesFromTheEnvironment) {
    const EnvCase& c = GetParam();
    auto value = [&](const char* v) -> std::optional<std::string> {
        if (!v) {
            return std::nullopt;
        }
        // The mark is dropped and the rest used as it stands: "!relative/dir" stays relative, and
        // "!" alone sets the variable to empty text.
        if (v[0] == '!') {
            return std::string(v + 1);
        }
        return (tmp.Path() / v).string();
    };
    const auto xdg = value(c.xdg);
    const auto home = value(c.home);
    ScopedEnv x("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    ScopedEnv h("HOME", home ? home->c_str() : nullptr);
    EXPECT_EQ(DataPaths::Resolve(), tmp.Path() / c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    DataPaths, DataPathsEnv,
    ::testing::Values(EnvCase{"xdg_wins", "xdg", "home", "xdg/rocket-factory"},
                      EnvCase{"home_without_xdg", nullptr, "home", "home/.local/share/rocket-factory"},
                      EnvCase{"empty_xdg_ignored", "!", "home", "home/.local/share/rocket-factory"},
                      EnvCase{"relative_xdg_ignored", "!relative/dir", "home", "home/.local/share/rocket-factory"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(DataPathsTest, WithoutAnyHomeItSaysWhatToDo) {
    ScopedEnv x("XDG_DATA_HOME", nullptr);
    ScopedEnv h("HOME", nullptr);
    try {
        (void)DataPaths::Resolve();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("--data-dir"), std::string::npos);
    }
}

TEST_F(DataPathsTest, OverrideWinsAndIsCreatedOnDemand) {
    ScopedEnv x("XDG_DATA_HOME", (tmp.Path() / "xdg").c_str());
    const auto wanted = tmp.Path() / "deep" / "er" / "data";
    DataPaths::SetOverride(wanted);
    // Setting the override only records the path. The missing parent folders are made by the
    // DataDir call that follows.
    EXPECT_FALSE(std::filesystem::exists(wanted));
    EXPECT_EQ(DataPaths::DataDir(), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    DataPaths::ClearOverride();
    EXPECT_EQ(DataPaths::Resolve(), tmp.Path() / "xdg" / "rocket-factory");
}

TEST_F(DataPathsTest, AFileInTheWayGivesAnErrorNamingTheFolder) {
    TestTempDir::Write(tmp.Path() / "blocker", "x");
    // Two ways to be blocked: the wanted folder is itself a file, or its parent is.
    for (const auto& dir : {tmp.Path() / "blocker", tmp.Path() / "blocker" / "data"}) {
        DataPaths::SetOverride(dir);
        try {
            (void)DataPaths::DataDir();
            // Unlike FAIL, this does not leave the test, so the second path is still tried.
            ADD_FAILURE() << "expected an error for " << dir;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
        }
    }
}

TEST_F(DataPathsTest, EmptyOverrideIsRejected) {
    EXPECT_THROW(DataPaths::SetOverride(""), std::invalid_argument);
}

}  // namespace
}  // namespace rf
