/*
 * Queues show and close requests and carries them out on one worker thread, so that Show and Close
 * need not wait for the notification service. Both push a Command under _mutex and wake Run, which
 * swaps the whole queue out and makes its libnotify calls with the mutex released. The first
 * failure is final: the worker clears _available and stores _problem, and the next Show, Close or
 * WaitIdle, or the destructor, writes it to the log. On destruction the worker empties the queue
 * before it is joined.
 */
#include "platform/notifications/DesktopNotifier.h"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/Log.h"

namespace rf {

namespace {

// Normal leaves the switch and shares the last return, which also covers a value outside the
// enumeration.
NotifyUrgency ToNotifyUrgency(NotificationUrgency urgency) {
    switch (urgency) {
        case NotificationUrgency::Low:
            return NOTIFY_URGENCY_LOW;
        case NotificationUrgency::Critical:
            return NOTIFY_URGENCY_CRITICAL;
        case NotificationUrgency::Normal:
            break;
    }
    return NOTIFY_URGENCY_NORMAL;
}

// Takes ownership of the error and frees it, so the caller must not use it afterwards. The text is
// copied first because it belongs to the error; null is accepted.
std::string TakeMessage(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) {
        g_error_free(error);
    }
    return message;
}

}  // namespace

std::string DesktopNotifier::MissingSessionReason() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) {
        return "";
    }
    // The bus GLib finds on its own when the address is not exported.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        // The overload with an error code does not throw: a path that is absent or cannot be
        // examined simply counts as no bus.
        if (std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec)) {
            return "";
        }
    }
    return "no D-Bus session bus";
}

DesktopNotifier::DesktopNotifier(std::string appName, std::string iconName)
    : _appName(std::move(appName)), _iconName(std::move(iconName)) {
    // Without a bus libnotify is never touched: GLib would otherwise try to
    // start one.
    if (std::string reason = MissingSessionReason(); !reason.empty()) {
        // No lock is needed, as no worker exists yet. _thread stays unjoinable, which the
        // destructor and WaitIdle both check.
        _available = false;
        _problemReported = true;
        Log::Info("desktop notifications are off: " + reason);
        return;
    }
    _thread = std::thread([this] { Run(); });
}

DesktopNotifier::~DesktopNotifier() {
    if (_thread.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        // The stop flag is set under the mutex, so the worker cannot miss it between testing its
        // condition and going to sleep.
        _wake.notify_one();
        _thread.join();
    }
    // The last chance to log a failure the worker met while it finished the queue.
    ReportProblem();
}

bool DesktopNotifier::IsAvailable() const {
    std::lock_guard lock(_mutex);
    return _available;
}

bool DesktopNotifier::Show(uint64_t id, const DesktopNotification& notification) {
    ReportProblem();
    Command c;
    c.kind = Command::Kind::Show;
    c.id = id;
    c.title = notification.title;
    c.body = notification.body;
    c.urgency = notification.urgency;
    {
        std::lock_guard lock(_mutex);
        // Tested under the same lock as the push. True therefore means queued, not shown: the
        // worker may still fail on this command later.
        if (!_available) {
            return false;
        }
        _commands.push_back(std::move(c));
    }
    _wake.notify_one();
    return true;
}

void DesktopNotifier::Close(uint64_t id) {
    ReportProblem();
    {
        std::lock_guard lock(_mutex);
        if (!_available) {
            return;
        }
        Command c;
        c.kind = Command::Kind::Close;
        c.id = id;
        _commands.push_back(std::move(c));
    }
    _wake.notify_one();
}

void DesktopNotifier::WaitIdle() {
    {
        std::unique_lock lock(_mutex);
        // An empty queue is not enough, since Run swaps the commands out before it works on them;
        // _busy covers that span. Without a worker nothing would ever signal, hence the last
        // condition.
        _idle.wait(lock, [this] { return (_commands.empty() && !_busy) || !_thread.joinable(); });
    }
    ReportProblem();
}

void DesktopNotifier::ReportProblem() {
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        if (_problem.empty() || _problemReported) {
            return;
        }
        // Marked and copied under the lock, logged after it is released, so the warning appears
        // once and the worker is not held up by logging.
        _problemReported = true;
        problem = _problem;
    }
    Log::Warning("desktop notifications are off: " + problem);
}

void DesktopNotifier::Run() {
    // Shown notifications by id, kept so that they can be closed.
    std::map<uint64_t, NotifyNotification*> shown;
    // The shared session connection libnotify talks through. GLib's default
    // for it is to terminate the process when the bus goes away (once a
    // main context runs its signal); a game is not to end on a logout race.
    GDBusConnection* bus = nullptr;
    bool initialized = false;
    bool failed = false;
    std::vector<Command> batch;

    // Takes _mutex itself, so it must be called while Run has the lock released; otherwise the
    // worker would deadlock. The first problem text is kept.
    auto fail = [this, &failed](std::string problem) {
        failed = true;
        std::lock_guard lock(_mutex);
        _available = false;
        if (_problem.empty()) {
            _problem = std::move(problem);
        }
    };

    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_commands.empty(); });
        // The wait ends on a command or on stop, so an empty queue here means stop. Commands
        // queued before the stop are still carried out.
        if (_commands.empty()) {
            break;
        }
        // `batch` is empty here, so the swap leaves an empty queue for new commands to collect in
        // during the slow calls.
        batch.swap(_commands);
        _busy = true;
        lock.unlock();

        for (const Command& c : batch) {
            if (failed) {
                break;
            }
            // The connection is made with the first command, on this thread, so a game that never
            // notifies does not open it.
            if (!initialized) {
                GError* error = nullptr;
                bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
                if (!bus) {
                    fail("the session bus cannot be reached (" + TakeMessage(error) + ")");
                    break;
                }
                g_dbus_connection_set_exit_on_close(bus, FALSE);
                if (!notify_init(_appName.c_str())) {
                    fail("the notification library could not start");
                    break;
                }
                initialized = true;
            }
            if (c.kind == Command::Kind::Show) {
                NotifyNotification* n = notify_notification_new(c.title.c_str(), c.body.c_str(), _iconName.c_str());
                notify_notification_set_urgency(n, ToNotifyUrgency(c.urgency));
                GError* error = nullptr;
                if (!notify_notification_show(n, &error)) {
                    g_object_unref(n);
                    fail("the notification service did not answer (" + TakeMessage(error) + ")");
                    break;
                }
                // The map owns one reference for each id. Showing an id again releases the older
                // handle, and a later Close acts on the newest.
                if (auto it = shown.find(c.id); it != shown.end()) {
                    g_object_unref(it->second);
                    it->second = n;
                } else {
                    shown.emplace(c.id, n);
                }
            } else if (auto it = shown.find(c.id); it != shown.end()) {
                GError* error = nullptr;
                // One the player closed, or that expired, is already gone.
                if (!notify_notification_close(it->second, &error)) {
                    // Called only to free the error; a failed close does not turn notifications
                    // off.
                    TakeMessage(error);
                }
                g_object_unref(it->second);
                shown.erase(it);
            }
        }
        batch.clear();

        lock.lock();
        _busy = false;
        // Commands may have been queued before the failure cleared _available. They are dropped,
        // which also lets WaitIdle return.
        if (failed) {
            _commands.clear();
        }
        if (_commands.empty()) {
            _idle.notify_all();
        }
    }
    lock.unlock();

    // Releases the handles without closing the notifications, and before notify_uninit, while the
    // library is still set up.
    for (auto& [id, n] : shown) {
        g_object_unref(n);
    }
    if (initialized) {
        notify_uninit();
    }
    if (bus) {
        g_object_unref(bus);
    }
    lock.lock();
    _idle.notify_all();
}

}  // namespace rf
