/*
 * Runs a full-screen text view: the constructor takes over the signals and, on a real terminal,
 * the keyboard mode and screen. The caller's loop then alternates draw, pollKey and stopRequested
 * until it ends. Settings and flags shared with the signal handler are globals, so one object at a
 * time can be in use. Without a terminal the same calls write plain text.
 */
#include "cli_terminal.h"

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace orventa::cli {

namespace {

volatile std::sig_atomic_t gStop = 0;
termios gSavedTermios{};
// Raised only after gSavedTermios is filled, so the handler does not restore settings that were
// never read.
volatile std::sig_atomic_t gTermiosSaved = 0;

constexpr const char *kEnterScreen = "\x1b[?1049h\x1b[?25l";
constexpr const char *kLeaveScreen = "\x1b[?25h\x1b[?1049l";

// Uses write instead of stdio because the signal handler calls it too. A short write continues
// with the rest; an error drops it.
void writeAll(const char *text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, text, left);
        if (n <= 0) {
            return;
        }
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Only async-signal-safe calls: the loop notices the flag and restores the terminal itself; a
// second signal restores it here and ends the process at once.
void onSignal(int) {
    if (gStop) {
        if (gTermiosSaved) {
            ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
            writeAll(kLeaveScreen);
        }
        ::_exit(130);
    }
    gStop = 1;
}

} // namespace

FullScreenTerminal::FullScreenTerminal() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);

    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) && ::tcgetattr(STDIN_FILENO, &gSavedTermios) == 0) {
        gTermiosSaved = 1;
        termios raw = gSavedTermios;
        // Keys arrive without Enter and are not echoed. ISIG stays as it was, so Ctrl+C can still
        // raise SIGINT.
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        writeAll(kEnterScreen);
        active_ = true;
    }
}

FullScreenTerminal::~FullScreenTerminal() {
    // Restored while the handlers are still installed, so a first signal at this point cannot end
    // the process with the screen half restored.
    restore();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

// active_ makes a second call harmless, such as the destructor's after an explicit one.
void FullScreenTerminal::restore() {
    if (active_) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
        gTermiosSaved = 0;
        writeAll(kLeaveScreen);
        active_ = false;
    }
}

bool FullScreenTerminal::stopRequested() {
    return gStop != 0;
}

std::optional<char> FullScreenTerminal::pollKey() {
    if (endOfInput_) {
        return std::nullopt;
    }
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    // The zero timeout keeps the drawing loop from waiting for a key.
    if (::poll(&fd, 1, 0) <= 0) {
        return std::nullopt;
    }
    char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    // Input reported ready but giving no byte has ended. The flag is kept, so later calls return
    // at once.
    if (n == 0 || (n < 0 && !active_)) {
        endOfInput_ = true;
        return std::nullopt;
    }
    if (n < 0) {
        return std::nullopt;
    }
    return c;
}

void FullScreenTerminal::draw(const std::string &text) {
    std::string frame = active_ ? "\x1b[H" : "";
    // Each line ends by clearing the rest of it, so a shorter value leaves no old digits behind.
    std::size_t start = 0;
    // "a\nb" and "a\nb\n" both draw two lines, since a final newline starts no extra one.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        frame.append(text, start, stop - start);
        frame += active_ ? "\x1b[K\n" : "\n";
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (active_) {
        // Clears what a taller previous frame left below.
        frame += "\x1b[J";
    }
    writeAll(frame.c_str());
}

} // namespace orventa::cli
