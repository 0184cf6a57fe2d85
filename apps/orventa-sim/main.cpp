// orventa-sim: a virtual gas-injection controller on a pseudo-terminal.
#include "platform/program_version.h"
#include "sim/pty_runner.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

namespace {

// Holds 0 until a signal arrives, then its number, which is never 0. The type is the one a signal
// handler may write, and volatile makes the loop in main read it afresh on each turn.
volatile std::sig_atomic_t stopSignal = 0;

// Only stores the number, because little else is allowed inside a signal handler. The shutdown
// itself runs in main.
void onSignal(int sig) {
    stopSignal = sig;
}

// Fixed text, not derived from the parser: a new option, default or range has to be changed here
// by hand as well as in main.
constexpr const char *kUsage = R"(Usage: orventa-sim [options]
Serves a virtual controller on a pseudo-terminal and prints "PTY <device>" when ready.

  --link PATH          also make PATH a symbolic link to the device (removed on exit)
  --unprogrammed       parameter word 0 does not hold the programmed marker
  --car-unsaved        the car record was never saved (erased record memory)
  --car-registration T the registration of the car record (12 bytes, default "WX 4711K")
  --hardware N         hardware version byte of the identification reply (default 0x43: d.4, 3-4 cylinders)
  --software N         software version byte (default 12)
  --cylinders N        cylinders with injection times, 1..8 (default 4)
  --errors N           error bits present (and stored) from the start (default 0)
  --scenario           a fitter runs the guided calibration: warm reducer, pedal blips under load
                       until switched to gas and back to petrol, then steady 2600 rpm
  --serial N           serial number of the controller (record word 61, default 266)
  --drive              a drive for map tuning: the car holds one map cell after another for 30 s,
                       needs another gas correction in every cell, and its petrol computer
                       trims with a time constant of 1.5 s
  --drive-pairs        with --drive: petrol for 12 s in the middle of every hold, then gas again
  --drive-from S       with --drive: start S seconds into the drive (34 s: warm, the second hold)
  --baud-timing        send replies byte by byte at 57600 baud 8N1
  --cable              as on a cable: replies as --baud-timing, and each request is taken
                       when its last byte would be through the line (6 bytes: about 1 ms)
  --usb-latency MS     as through a USB serial adapter: reply bytes reach the program in
                       packets, when a packet is full or MS ms after the first byte waiting
                       (an FTDI chip's latency timer, 16 ms by default; 1..255)
  --usb-packet BYTES   with --usb-latency: the data bytes of a packet (default 62: an FTDI
                       chip sends 64-byte USB packets, two of them status)
  --drop P             probability that a reply is dropped (0..1)
  --corrupt P          probability that one byte of a reply is flipped
  --corrupt-same P     probability that a reply is corrupted the same way every time it is:
                       one value byte and bit chosen by the request (a stuck data bit)
  --bad-checksum P     probability that a live reply has a wrong checksum
  --wrong-echo P       probability that a 'd'/'P' reply echoes a wrong index
  --unsolicited P      probability that stray bytes follow an exchange
  --delay-ms N         answer every frame N ms late
  --silent-after S     stop answering S seconds after the first frame
  --silent-after-frames L:N
                       once N frames with the command letter L have come in (the Nth is still
                       handled), take no frame at all: no reply, no action (for example G:1
                       goes silent right after the first switch to gas)
  --silent-for S       with --silent-after-frames: take frames again after S seconds
                       (default: silent for good)
  --exit-after-frames L:N
                       switch the controller off once N frames with the letter L have been
                       handled: the port is closed and the simulator exits (for example F:30
                       during a map write)
  --seed N             seed of the fault generator (default 1)
  --quiet              do not print protocol errors on stderr
  --help               show this text
  --version            print the version and exit
Numbers may be decimal or 0x hexadecimal. Ends on SIGINT or SIGTERM.
)";

// Reads the whole text as one integer, decimal or with a 0x prefix: "0x43" gives 67 and "12a"
// gives nullopt. A minus sign is accepted, so callers check the range themselves.
std::optional<long long> parseInteger(std::string_view text) {
    int base = 10;
    // A bare "0x" is too short for this branch. It is read as decimal, stops at the x and is
    // refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    // Three ways to fail: no digits, a value too large for long long, or characters left over
    // after the number.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// Accepts what strtod accepts, such as "1.5" or "2e3", provided nothing follows the number.
std::optional<double> parseNumber(const std::string &text) {
    if (text.empty())
        return std::nullopt;
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The isfinite test also protects the callers' range checks: "nan" compares false with both
    // limits and would pass as a valid probability. It stops "inf" and overflowing input such as
    // "1e999" too.
    if (end != text.c_str() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "L:N": a command letter and a count of 1 or more.
std::optional<std::pair<char, int>> parseLetterCount(const std::string &text) {
    // The shortest valid form has three characters, as in "G:1". The letter itself is not checked.
    if (text.size() < 3 || text[1] != ':')
        return std::nullopt;
    const auto n = parseInteger(std::string_view(text).substr(2));
    // The upper limit keeps the count within a 32-bit int, so the conversion below loses nothing.
    // "F:30" gives the pair 'F' and 30.
    if (!n || *n < 1 || *n > 1000000000)
        return std::nullopt;
    return std::make_pair(text[0], int(*n));
}

// Returns the exit status for a wrong command line, so that main can print and leave in one
// statement. A simulator that cannot start gives 1 instead.
int fail(const std::string &message) {
    std::cerr << "orventa-sim: " << message << "\nTry 'orventa-sim --help'.\n";
    return 2;
}

} // namespace

// Reads the options, starts the simulator, waits for a signal or a simulated switch-off, then
// stops it and prints the totals. Both normal endings return 0.
int main(int argc, char **argv) {
    using orventa::sim::PtySimulatorOptions;
    PtySimulatorOptions options;
    bool quiet = false;
    // Needed because the packet size has a default: its value alone cannot tell whether the option
    // was given.
    bool usbPacketGiven = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop goes on with the option after
        // it. The word is taken as it stands, even if it begins with "--". At the end of the list
        // it returns false and leaves out untouched.
        auto value = [&](std::string &out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        // Returns the error text, or nullopt on success, and writes out only on success. Both
        // limits are included.
        auto integer = [&](long long lo, long long hi, long long &out) -> std::optional<std::string> {
            std::string text;
            if (!value(text))
                return arg + " needs a number";
            const auto v = parseInteger(text);
            // The range is checked while the number is still a long long, before a caller narrows
            // it: 300 for a byte option is refused instead of wrapping to 44.
            if (!v || *v < lo || *v > hi)
                return arg + ": '" + text + "' is not a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi);
            out = *v;
            return std::nullopt;
        };
        // Same contract as integer: nullopt means success, and out keeps its old value on an
        // error. Both 0 and 1 are valid.
        auto probability = [&](double &out) -> std::optional<std::string> {
            std::string text;
            if (!value(text))
                return arg + " needs a probability";
            const auto v = parseNumber(text);
            if (!v || *v < 0 || *v > 1)
                return arg + ": '" + text + "' is not a probability from 0 to 1";
            out = *v;
            return std::nullopt;
        };
        std::optional<std::string> error;
        // Shared by the integer options. It is a long long so that the full 32-bit seed range fits
        // before the cast.
        long long n = 0;
        // References into options, so each branch below writes straight into what the simulator is
        // built from.
        auto &c = options.controller;
        auto &f = options.faults;
        // Leaves at once, so later arguments are not looked at, but a mistake before this option
        // has already ended the program.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << orventa::platform::VersionLine("orventa-sim") << '\n';
            return 0;
        } else if (arg == "--link") {
            // An empty argument, as from an unset shell variable in quotes, is refused like a
            // missing one.
            if (!value(options.linkPath) || options.linkPath.empty())
                error = "--link needs a path";
        } else if (arg == "--unprogrammed") {
            c.memory.unprogrammed = true;
        } else if (arg == "--car-unsaved") {
            c.memory.carUnsaved = true;
        } else if (arg == "--car-registration") {
            if (!value(c.memory.carRegistration))
                error = "--car-registration needs a text";
        } else if (arg == "--hardware") {
            // The assignment inside the condition is intended: an empty error means the number was
            // good. The limits match the target type, so the cast keeps the value.
            if (!(error = integer(0, 255, n)))
                c.hardwareVersion = std::uint8_t(n);
        } else if (arg == "--software") {
            if (!(error = integer(0, 255, n)))
                c.softwareVersion = std::uint8_t(n);
        } else if (arg == "--cylinders") {
            if (!(error = integer(1, 8, n)))
                c.engine.cylinders = int(n);
        } else if (arg == "--errors") {
            // A bit mask of 16 bits: 0x5 sets bits 0 and 2.
            if (!(error = integer(0, 0xFFFF, n)))
                c.engine.currentErrors = std::uint16_t(n);
        } else if (arg == "--scenario") {
            c.engine.fitterScenario = true;
        } else if (arg == "--serial") {
            if (!(error = integer(0, 0xFFFF, n)))
                c.memory.serialNumber = std::uint16_t(n);
        } else if (arg == "--drive") {
            c.engine.drive = true;
        } else if (arg == "--drive-pairs") {
            // Implies --drive, so the option also works on its own.
            c.engine.drive = true;
            c.engine.drivePairs = true;
        } else if (arg == "--drive-from") {
            std::string text;
            // A missing value and an unreadable one both become nullopt and share one message.
            const auto v = value(text) ? parseNumber(text) : std::nullopt;
            // The limit of a million seconds keeps the product in microseconds at 1e12 or less,
            // well inside 64 bits. 34 becomes 34000000.
            if (!v || *v < 0 || *v > 1e6)
                error = "--drive-from needs a number of seconds, 0 or more";
            else
                c.engine.driveFromUs = std::int64_t(*v * 1e6);
        } else if (arg == "--baud-timing") {
            options.baudTiming = true;
        } else if (arg == "--cable") {
            options.cable = true;
        } else if (arg == "--usb-latency") {
            // The lower limit of 1 leaves 0 free to mean "no USB adapter", which the check after
            // the loop relies on.
            if (!(error = integer(1, 255, n)))
                options.usbLatencyMs = int(n);
        } else if (arg == "--usb-packet") {
            if (!(error = integer(1, 4096, n))) {
                options.usbPacketBytes = int(n);
                usbPacketGiven = true;
            }
        } else if (arg == "--drop") {
            // Can be assigned without a test, since probability writes the field itself and only
            // when the value is valid.
            error = probability(f.drop);
        } else if (arg == "--corrupt") {
            error = probability(f.corrupt);
        } else if (arg == "--corrupt-same") {
            error = probability(f.corruptSame);
        } else if (arg == "--bad-checksum") {
            error = probability(f.badChecksum);
        } else if (arg == "--wrong-echo") {
            error = probability(f.wrongEcho);
        } else if (arg == "--unsolicited") {
            error = probability(f.unsolicited);
        } else if (arg == "--delay-ms") {
            if (!(error = integer(0, 60000, n)))
                f.delayMs = int(n);
        } else if (arg == "--silent-after") {
            std::string text;
            const auto v = value(text) ? parseNumber(text) : std::nullopt;
            if (!v || *v < 0)
                error = "--silent-after needs a number of seconds, 0 or more";
            else
                f.silentAfterS = *v;
        } else if (arg == "--silent-after-frames" || arg == "--exit-after-frames") {
            std::string text;
            // Both options share the L:N form and differ only in the pair of fields that tie fills
            // below.
            const auto v = value(text) ? parseLetterCount(text) : std::nullopt;
            if (!v)
                error = arg + " needs a command letter and a count, for example G:1";
            else if (arg == "--silent-after-frames")
                std::tie(f.silentAfterLetter, f.silentAfterCount) = *v;
            else
                std::tie(f.exitAfterLetter, f.exitAfterCount) = *v;
        } else if (arg == "--silent-for") {
            std::string text;
            const auto v = value(text) ? parseNumber(text) : std::nullopt;
            if (!v || *v < 0)
                error = "--silent-for needs a number of seconds, 0 or more";
            else
                f.silentForS = *v;
        } else if (arg == "--seed") {
            if (!(error = integer(0, 0xFFFFFFFFLL, n)))
                f.seed = std::uint32_t(n);
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            error = "unknown option '" + arg + "'";
        }
        // One exit for every branch: the first bad option ends the program before anything has
        // been started.
        if (error)
            return fail(*error);
    }

    // Checked after the loop so that the two options may come in either order.
    if (usbPacketGiven && options.usbLatencyMs == 0)
        return fail("--usb-packet needs --usb-latency");

    // With --quiet the log callback stays unset. Otherwise each line is flushed as it is written.
    if (!quiet)
        options.log = [](const std::string &line) { std::cerr << "orventa-sim: " << line << std::endl; };

    // Installed before start(), so a signal during start-up does not kill the process: the wait
    // loop then ends at once and stop() still runs. The braces zero the structure, including its
    // flags.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    // Built only now, when the options are complete and have passed their checks.
    orventa::sim::PtySimulator simulator(options);
    if (!simulator.start()) {
        std::cerr << "orventa-sim: cannot start: " << simulator.lastError() << "\n";
        return 1;
    }
    // The line other programs wait for before they open the device. endl flushes it, which matters
    // when stdout is a pipe and would otherwise hold it back.
    std::cout << "PTY " << simulator.slavePath() << std::endl;

    // Looks at both conditions every 20 ms, so an ending is noticed with about that much delay.
    // switchedOff() covers --exit-after-frames.
    while (!stopSignal && !simulator.switchedOff())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // Comes before the totals are collected, so that they describe the finished run.
    simulator.stop();
    int errors = 0;
    std::size_t frames = 0;
    bool onGas = false;
    std::string byLetter;
    // The controller is reached only inside this callback, so the figures are copied to locals
    // here and printed afterwards.
    simulator.withController([&](orventa::sim::VirtualController &ctl) {
        errors = ctl.protocolErrors;
        frames = ctl.framesReceived();
        onGas = ctl.engine.onGas();
        // The index is the character code of the command letter. Only used, printable letters are
        // listed: a count of 3 at index 71 adds " G 3". Frames with other codes are left out of
        // this list.
        for (std::size_t letter = 0; letter < ctl.framesByLetter().size(); ++letter)
            if (const std::size_t count = ctl.framesByLetter()[letter];
                count > 0 && letter > ' ' && letter < 127)
                byLetter += " " + std::string(1, char(letter)) + " " + std::to_string(count);
    });
    // --quiet drops this summary as well as the log, while usage and start-up errors are still
    // printed.
    if (!quiet) {
        std::cerr << "orventa-sim: stopped after " << frames << " frames, " << errors
                  << " protocol errors, on " << (onGas ? "gas" : "petrol") << "\n";
        if (!byLetter.empty())
            std::cerr << "orventa-sim: frames by letter:" << byLetter << "\n";
        const auto counts = simulator.faultCounts();
        // Printed only when frames were ignored, so a run without them gets no empty line.
        if (counts.ignored > 0) {
            std::cerr << "orventa-sim: frames not taken:";
            for (const auto &[letter, n] : counts.ignoredByLetter)
                std::cerr << " " << letter << " " << n;
            std::cerr << "\n";
        }
    }
    return 0;
}
