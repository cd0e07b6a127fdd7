#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/IDesktopNotifier.h"

namespace rf {

// Desktop notifications through libnotify (the freedesktop notification
// service on the D-Bus session bus). Every libnotify call runs on one worker
// thread, since each is a round trip to the service and the main thread must
// not wait for it.
//
// Without a session bus (a console, CI) it says so once in the log and does
// nothing. If the service turns out to be missing or refuses a notification,
// that is logged once (by the main thread, on its next call) and nothing
// further is sent.
class DesktopNotifier final : public IDesktopNotifier {
public:
    explicit DesktopNotifier(std::string appName = "Rocket Factory", std::string iconName = "applications-games");
    // Finishes what is queued; notifications already shown stay up.
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool Show(uint64_t id, const DesktopNotification& notification) override;
    void Close(uint64_t id) override;

    // False once it is known that nothing can be shown.
    bool IsAvailable() const;
    // Blocks until queued work is done (shut-down, tests).
    void WaitIdle();

    // Why there is no session bus to talk to, or "" when there is one.
    static std::string MissingSessionReason();

private:
    struct Command {
        enum class Kind { Show, Close } kind = Kind::Show;
        uint64_t id = 0;
        std::string title;
        std::string body;
        NotificationUrgency urgency = NotificationUrgency::Normal;
    };

    void Run();

    void Enqueue(Command command);
    void ReportProblem();

    std::string _appName;
    std::string _iconName;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::vector<Command> _commands;
    bool _busy = false;
    bool _stop = false;
    bool _available = true;
    std::string _problem;
    bool _problemReported = false;
    std::thread _thread;
};

}  // namespace rf
