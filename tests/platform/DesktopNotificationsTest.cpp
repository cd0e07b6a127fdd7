/*
 * Runs DesktopNotifier against a session bus that is missing, unreachable or without a
 * notification service, and checks that it logs one line and then refuses further requests. Each
 * test starts with both bus variables unset and sets up just the session it needs, so the desktop
 * running the tests does not affect the result. The log capture outlives the notifier's inner
 * scope, so the final count covers its destructor too. With an address set, failure shows only
 * once the first request has been worked through, hence WaitIdle before the state is read.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/TestLogCapture.h"
#include "platform/TempDir.h"
#include "platform/notifications/DesktopNotifier.h"

namespace rf {
namespace {

using testing::TestLogCapture;

// Sets the session-bus environment for one test and puts it back after.
class SessionEnvironment : public ::testing::Test {
protected:
    // Both values are read in the initializer list, before the body unsets them; the other order
    // would leave nothing to restore.
    SessionEnvironment() : _address(Get("DBUS_SESSION_BUS_ADDRESS")), _runtime(Get("XDG_RUNTIME_DIR")) {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    ~SessionEnvironment() override {
        Put("DBUS_SESSION_BUS_ADDRESS", _address);
        Put("XDG_RUNTIME_DIR", _runtime);
    }

    static std::optional<std::string> Get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        // No value means the variable was not set at all, so it is removed rather than left behind
        // empty.
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    static DesktopNotification Note() {
        return {"Offline Earnings", "Come back and claim!", NotificationUrgency::Normal};
    }

    test::TempDir dir;

private:
    std::optional<std::string> _address;
    std::optional<std::string> _runtime;
};

TEST_F(SessionEnvironment, WithoutASessionBusItSaysSoOnceAndDoesNothing) {
    TestLogCapture log;
    {
        DesktopNotifier notifier;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, "desktop notifications are off: no D-Bus session bus");
        EXPECT_FALSE(notifier.IsAvailable());
        EXPECT_FALSE(notifier.Show(1, Note()));
        notifier.Close(1);
        notifier.WaitIdle();
        EXPECT_FALSE(notifier.Show(2, Note()));
    }
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SessionEnvironment, ARuntimeFolderWithoutABusIsNoSession) {
    ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    EXPECT_EQ(DesktopNotifier::MissingSessionReason(), "no D-Bus session bus");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    EXPECT_EQ(DesktopNotifier::MissingSessionReason(), "no D-Bus session bus");
}

TEST_F(SessionEnvironment, TheBusSocketInTheRuntimeFolderCountsAsASession) {
    const std::string socketPath = (dir.Path() / "bus").string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less, because the copy below takes size() + 1 bytes to include the terminating
    // zero.
    ASSERT_LT(socketPath.size(), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // bind alone creates the socket file. No listen follows, so the check has to accept a bus that
    // could not yet be connected to.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    EXPECT_EQ(DesktopNotifier::MissingSessionReason(), "");
    ::close(fd);
}

TEST_F(SessionEnvironment, ABusThatIsNotThereIsReportedOnceThenNothingMoreIsSent) {
    const std::string address = "unix:path=" + (dir.Path() / "no-bus").string();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    TestLogCapture log;
    {
        DesktopNotifier notifier;
        EXPECT_TRUE(log.lines.empty());
        EXPECT_TRUE(notifier.IsAvailable()) << "not known before the first try";
        // Show returns true because the request is accepted before its outcome is known; the
        // failure appears after WaitIdle.
        EXPECT_TRUE(notifier.Show(1, Note()));
        notifier.WaitIdle();
        EXPECT_FALSE(notifier.IsAvailable());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
        // rfind from position 0 can match only at the start, so this compares the prefix and
        // leaves the reason after it open.
        EXPECT_EQ(log.lines[0].text.rfind("desktop notifications are off: ", 0), 0u) << log.lines[0].text;
        EXPECT_FALSE(notifier.Show(2, Note()));
        notifier.Close(1);
        notifier.WaitIdle();
    }
    EXPECT_EQ(log.lines.size(), 1u);
}

// A private session bus with no notification service on it, as on a
// machine without a desktop: started for one test, stopped after it.
class PrivateBus {
public:
    PrivateBus() {
        int out[2];
        // Returning here leaves address empty, which the test takes as its cue to skip.
        if (::access("/usr/bin/dbus-daemon", X_OK) != 0 || ::pipe(out) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // Reads up to the newline that ends the printed address. If exec fails, the child's exit
        // closes the last write end, since the parent's was closed above, so read returns 0
        // instead of blocking.
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') address.push_back(c);
        ::close(out[0]);
    }
    ~PrivateBus() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same process twice.
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    std::string address;

private:
    // Stays -1 when nothing was started or fork failed. The destructor tests for > 0 because kill
    // with -1 would signal every process it is permitted to.
    pid_t _pid = -1;
};

TEST_F(SessionEnvironment, ABusWithoutANotificationServiceIsReportedOnceAndItsEndDoesNotEndTheGame) {
    // Held by pointer so that reset can stop the daemon while the notifier is still alive.
    auto bus = std::make_unique<PrivateBus>();
    if (bus->address.empty()) GTEST_SKIP() << "dbus-daemon is not available";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->address.c_str(), 1);
    TestLogCapture log;
    {
        DesktopNotifier notifier;
        EXPECT_TRUE(notifier.Show(1, Note()));
        notifier.WaitIdle();
        EXPECT_FALSE(notifier.IsAvailable());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text.rfind("desktop notifications are off: the notification service", 0), 0u)
            << log.lines[0].text;
        EXPECT_FALSE(notifier.Show(2, Note()));

        // The bus goes away (a logout) while the notifier still holds its
        // connection.
        bus.reset();
        ::usleep(300000);
    }
    // Getting here also shows that losing the connection did not end the process.
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace rf
