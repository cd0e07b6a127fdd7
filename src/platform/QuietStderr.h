#pragma once

namespace rf {

// Sends what C libraries write to the process's stderr to nowhere while it
// lives (ALSA reports a missing sound card in many lines; the game's own
// note says it once). Not for threads that log meanwhile.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

}  // namespace rf
