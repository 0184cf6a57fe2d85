#pragma once
// Ctrl+C (SIGINT) or SIGTERM during a long command: while one of these is alive, the signal only
// raises a flag the command's loop looks at, so the command can stop the controller cleanly and
// say what it did. The previous handlers come back when it goes.

#include <csignal>

namespace orventa::cli {

class StopOnSignal {
public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal &) = delete;
    StopOnSignal &operator=(const StopOnSignal &) = delete;

    // A stop signal has come since this was made.
    static bool Requested();

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

} // namespace orventa::cli
