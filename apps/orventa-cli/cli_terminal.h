#pragma once
// The terminal of the full-screen monitor: raw keyboard input without echo, the alternate screen
// and a hidden cursor, all restored when the object goes, and on SIGINT, SIGTERM and SIGHUP.

#include <csignal>
#include <optional>
#include <string>

namespace orventa::cli {

class FullScreenTerminal {
public:
    // Takes over the terminal when stdin and stdout are terminals; otherwise only installs the
    // signal handlers (and keys are read from stdin as they come).
    FullScreenTerminal();
    ~FullScreenTerminal();
    FullScreenTerminal(const FullScreenTerminal &) = delete;
    FullScreenTerminal &operator=(const FullScreenTerminal &) = delete;

    // A key waiting on stdin, without waiting for one. nullopt when none is there (or at end of
    // input, which endOfInput() then reports).
    std::optional<char> pollKey();
    bool endOfInput() const { return endOfInput_; }
    // Set by SIGINT, SIGTERM or SIGHUP.
    static bool stopRequested();
    // Clears the screen and writes `text` from the top-left corner.
    void draw(const std::string &text);

private:
    void restore();
    bool active_ = false;
    bool endOfInput_ = false;
};

} // namespace orventa::cli
