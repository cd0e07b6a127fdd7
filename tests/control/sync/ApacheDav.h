#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "FakeSync.h"
#include "engine/Log.h"
#include "platform/TempDir.h"
#include "state/GlobalConstant.h"

namespace rf::test {

inline int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

// Debian's Apache with mod_dav serving a temporary folder on 127.0.0.1,
// behind Basic authentication from a password file, with the headers a
// page on another origin needs (scripts/dav-server.sh). Started as whoever
// runs the tests: as root its workers run as www-data, which then owns the
// folder.
class ApacheDav {
public:
    static constexpr const char* kUser = "player";
    static constexpr const char* kPassword = "tEst-App-Pa55word-7781";
    static constexpr const char* kBinary = "/usr/sbin/apache2";

    static bool Available() { return ::access(kBinary, X_OK) == 0; }

    // `origin`: the browser page's origin the server allows (all when empty).
    explicit ApacheDav(const std::string& origin = {}) {
        _port = FreePort();
        // The configuration the browser test starts too, and docs/sync.md shows.
        const std::string d = _dir.Path().string();
        const std::string command = std::string(RF_SOURCE_DIR) + "/scripts/dav-server.sh " + d + " " +
                                    std::to_string(_port) + " " + kUser + " " + origin + " >>" + d + "/start.log 2>&1";
        FILE* start = ::popen(command.c_str(), "w");
        if (start == nullptr) throw std::runtime_error("cannot run " + command);
        std::fputs(kPassword, start);
        std::fputs("\n", start);
        if (::pclose(start) != 0) throw std::runtime_error("Apache did not start: " + Log("start.log"));
    }

    ~ApacheDav() {
        const std::string pidText = Log("httpd.pid");
        const pid_t pid = static_cast<pid_t>(std::atol(pidText.c_str()));
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            // Its workers hold the folder: gone before the folder is removed.
            for (int i = 0; i < 300 && ::kill(pid, 0) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    int Port() const { return _port; }
    std::string FolderUrl(int port = 0) const {
        return "http://127.0.0.1:" + std::to_string(port != 0 ? port : _port) + "/sync/";
    }
    // The served folder on disk.
    std::filesystem::path Folder() const { return Root() / "sync"; }
    std::string Log(const std::string& name) const {
        std::ifstream in(_dir.Path() / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Writes a file into the folder as another device would have.
    void Plant(const std::string& name, const std::string& text) const {
        std::ofstream(Folder() / name) << text;
        if (::geteuid() == 0) {
            const passwd* www = ::getpwnam("www-data");
            if (www != nullptr) (void)::chown((Folder() / name).c_str(), www->pw_uid, www->pw_gid);
        }
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Folder() / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path Root() const { return _dir.Path() / "www"; }

    TempDir _dir;
    int _port = 0;
};

// Between the client and the server: passes everything through until an
// upload to a temporary name has sent `cutAfter` bytes, then drops both
// connections, as a network that goes away would.
class CuttingProxy {
public:
    CuttingProxy(int serverPort, std::size_t cutAfter) : _server(serverPort), _cutAfter(cutAfter) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        ::listen(_listen, 8);
        _thread = std::thread([this] { Run(); });
    }
    ~CuttingProxy() {
        ::shutdown(_listen, SHUT_RDWR);
        ::close(_listen);
        _thread.join();
    }
    int Port() const { return _port; }
    bool Cut() const { return _cut; }

private:
    void Run() {
        for (;;) {
            const int client = ::accept(_listen, nullptr, nullptr);
            if (client < 0) return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<uint16_t>(_server));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            Serve(client, server);
            ::close(client);
            ::close(server);
        }
    }
    // One connection at a time, request then answer: enough for a client
    // that sends one request after another.
    void Serve(int client, int server) {
        char buf[4096];
        for (;;) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(client, &fds);
            FD_SET(server, &fds);
            timeval tv{5, 0};
            if (::select(std::max(client, server) + 1, &fds, nullptr, nullptr, &tv) <= 0) return;
            if (FD_ISSET(client, &fds)) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) return;
                _request.append(buf, static_cast<std::size_t>(n));
                if (!_cut && _request.find("PUT ") != std::string::npos &&
                    _request.find(".tmp HTTP/") != std::string::npos) {
                    const std::size_t bodyAt = _request.find("\r\n\r\n");
                    if (bodyAt != std::string::npos && _request.size() - bodyAt - 4 >= _cutAfter) {
                        // Part of the body reaches the server, then the line goes dead.
                        ::send(server, buf, static_cast<std::size_t>(n) - std::min<std::size_t>(n, 8), 0);
                        _cut = true;
                        return;
                    }
                }
                ::send(server, buf, static_cast<std::size_t>(n), 0);
            }
            if (FD_ISSET(server, &fds)) {
                const ssize_t n = ::recv(server, buf, sizeof buf, 0);
                if (n <= 0) return;
                _request.clear();
                ::send(client, buf, static_cast<std::size_t>(n), 0);
            }
        }
    }
    int _server;
    std::size_t _cutAfter;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _cut{false};
    std::string _request;
    std::thread _thread;
};

// A test with its own Apache folder, the game's globals fresh and the log's
// lines kept (to look for the password in).
class ApacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ApacheDav::Available()) GTEST_SKIP() << "no Apache here (scripts/install-deps.sh installs it)";
        server = std::make_unique<ApacheDav>();
        GlobalConstant::ResetForTests();
        Log::SetSink([this](LogLevel, std::string_view message) { logged += std::string(message) + "\n"; });
    }
    void TearDown() override {
        GlobalConstant::ResetForTests();
        LogToStderr();
    }
    std::unique_ptr<ApacheDav> server;
    std::string logged;
};

}  // namespace rf::test
