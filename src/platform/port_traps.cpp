/*
 * Explains a failed open by looking through the process tree under /proc. For a busy port it
 * compares the open descriptors of the other processes with the device and names the holders, and
 * failing that it checks whether a known service runs at all. For a missing USB adapter it goes
 * straight to that second check. The finding is a small value that a separate function turns into
 * a sentence in Polish or English. File system errors are not reported; they just lead to fewer
 * findings.
 */
#include "platform/port_traps.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace orventa::platform {

namespace fs = std::filesystem;

namespace {

// Tells process directories from the other entries of /proc, such as "meminfo" or "self".
bool isPid(const std::string &name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Gives "" when the file cannot be read, for example because the process ended after it was
// listed. Linux cuts these names to 15 characters, which "ModemManager" and "brltty" both fit.
std::string processName(const fs::path &process) {
    std::ifstream in(process / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// Every process under `procRoot` but this one, with its name.
template <typename F> void eachProcess(const std::string &procRoot, F &&f) {
    // This process is left out so that it is not reported as the holder of its own port.
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    // The error_code forms keep a missing or unreadable directory from throwing; the walk then
    // just ends.
    for (fs::directory_iterator it(procRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        // The callback returns true to stop the walk and false to go on.
        if (isPid(pid) && pid != self && f(it->path(), processName(it->path())))
            return;
    }
}

bool running(const std::string &procRoot, const std::string &program) {
    bool found = false;
    // The assignment is intended: it stores the result and, when true, also ends the walk.
    eachProcess(procRoot, [&](const fs::path &, const std::string &name) { return found = name == program; });
    return found;
}

// The names of the processes that have `device` open, where their descriptors can be read, sorted.
std::vector<std::string> holdersOf(const std::string &procRoot, const std::string &device) {
    std::error_code ec;
    // Resolves links, so a /dev/serial/by-id path matches a descriptor that points at
    // /dev/ttyUSB0. The weak form also accepts a path that does not exist.
    const fs::path target = fs::weakly_canonical(device, ec);
    if (ec)
        return {};
    std::vector<std::string> holders;
    eachProcess(procRoot, [&](const fs::path &process, const std::string &name) {
        std::error_code e;
        // Another user's fd directory usually cannot be opened without root. The loop then does
        // not run, and that process goes unnoticed here.
        for (fs::directory_iterator fd(process / "fd", e), end; !e && fd != end; fd.increment(e)) {
            std::error_code r;
            if (fs::weakly_canonical(fs::read_symlink(fd->path(), r), r) == target && !r) {
                holders.push_back(name);
                // One match is enough, however many descriptors the process has on the device.
                break;
            }
        }
        // Goes on to the next process, since several can hold the device at once.
        return false;
    });
    std::sort(holders.begin(), holders.end());
    // Two processes of the same name are listed once.
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    return holders;
}

bool isUsbAdapterName(const std::string &device) {
    const std::string base = fs::path(device).filename().string();
    return base.rfind("ttyUSB", 0) == 0 || base.rfind("ttyACM", 0) == 0;
}

// A known trap among the holders first; otherwise every holder by name.
PortTrapFound trapOf(const std::vector<std::string> &holders) {
    // Expects at least one holder. With "ModemManager" and "cat" the result names ModemManager
    // alone; "cat" and "minicom" give "cat, minicom".
    for (const std::string &program : holders) {
        if (program == "ModemManager")
            return {PortTrap::ModemManager, program};
        if (program == "brltty")
            return {PortTrap::Brltty, program};
    }
    std::string names;
    for (const std::string &program : holders)
        names += (names.empty() ? "" : ", ") + program;
    return {PortTrap::OtherProgram, names};
}

} // namespace

PortTrapFound FindPortTrap(OpenFailure failure, const std::string &device, const std::string &procRoot) {
    if (device.empty())
        return {};
    if (failure == OpenFailure::Busy) {
        // Holders that can be seen settle the matter, so a running ModemManager is not blamed when
        // another program is found on the port.
        if (const auto holders = holdersOf(procRoot, device); !holders.empty())
            return trapOf(holders);
        // A service running as root keeps its descriptors out of sight; it is the likely holder.
        if (running(procRoot, "ModemManager"))
            return {PortTrap::ModemManager, "ModemManager"};
    }
    // Limited to USB names, because a missing ttyS port says nothing about brltty. This rests on
    // brltty running, not on proof that it took the adapter.
    if (failure == OpenFailure::NotFound && isUsbAdapterName(device) && running(procRoot, "brltty"))
        return {PortTrap::Brltty, "brltty"};
    return {};
}

std::string PortTrapText(const PortTrapFound &found, bool polish) {
    // The program name goes into the text for OtherProgram alone; the two known services have
    // fixed sentences.
    switch (found.Trap) {
    case PortTrap::None:
        return {};
    case PortTrap::ModemManager:
        return polish
                   ? "port trzyma ModemManager (obsługa modemów); zatrzymaj go: sudo systemctl stop "
                     "ModemManager, a na stałe zainstaluj regułę udev z pakietu (60-orventa-serial.rules) i "
                     "podłącz adapter ponownie"
                   : "ModemManager (the modem service) holds the port; stop it with sudo systemctl stop "
                     "ModemManager, and for good install the package's udev rule (60-orventa-serial.rules) "
                     "and plug the adapter in again";
    case PortTrap::Brltty:
        return polish ? "port trzyma brltty (obsługa monitorów brajlowskich); jeśli nie używasz monitora "
                        "brajlowskiego: sudo apt remove brltty, potem podłącz adapter ponownie"
                      : "brltty (the braille display service) holds the port; unless you use a braille "
                        "display: sudo apt remove brltty, then plug the adapter in again";
    case PortTrap::OtherProgram:
        return (polish ? "port zajęty, używa go program " : "port busy, in use by the program ") +
               found.Program;
    }
    // Reached just for a value outside the enumeration, since every case above returns.
    return {};
}

} // namespace orventa::platform
