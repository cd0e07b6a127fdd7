#include "platform/QuietStderr.h"

#include <cstdio>

// The browser has no file descriptors to swap (and its console is wanted).
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define RF_HAVE_DUP 1
#endif

namespace rf {

QuietStderr::QuietStderr() {
#ifdef RF_HAVE_DUP
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    _saved = dup(STDERR_FILENO);
    if (_saved >= 0) dup2(null, STDERR_FILENO);
    close(null);
#endif
}

QuietStderr::~QuietStderr() {
#ifdef RF_HAVE_DUP
    if (_saved < 0) return;
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
#endif
}

}  // namespace rf
