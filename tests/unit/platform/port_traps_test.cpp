/*
 * Checks which program is named as the cause when a serial port cannot be opened. Each case builds
 * a fake process tree on disk, passes its path with the kind of failure to the search, and then
 * checks the advice text made from the result. The failure is an input, so no real port is opened.
 */
#include "platform/port_traps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orventa::platform {
namespace {

namespace fs = std::filesystem;

// A fake /proc: processes by name, each with the files it holds open.
struct FakeProc {
    FakeProc() {
        // The path is the same for every FakeProc of this process, so only one may exist at a
        // time: a second would wipe the first one's files.
        root = fs::temp_directory_path() / ("orventa-proc-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "dev");
        std::ofstream(device()).put('\0');
    }
    ~FakeProc() { fs::remove_all(root); }
    std::string device() const { return (root / "dev" / "ttyUSB0").string(); }
    void process(int pid, const std::string &name, bool holdsDevice) {
        const fs::path p = root / "proc" / std::to_string(pid);
        fs::create_directories(p / "fd");
        // The newline copies how the kernel ends this file. The expected program names have none,
        // so the search has to strip it.
        std::ofstream(p / "comm") << name << "\n";
        // Open files appear as numbered links in fd, and a holder is known by where its link
        // leads. Each process needs its own number, as creating the same link twice throws.
        fs::create_symlink(holdsDevice ? device() : (root / "dev" / "null").string(), p / "fd" / "3");
    }
    std::string proc() const { return (root / "proc").string(); }
    fs::path root;
};

TEST(PortTraps, TheProgramBehindABusyOrVanishingPortIsNamed) {
    struct Case {
        const char *what;
        OpenFailure failure;
        // Process id, name and whether it holds the device open, in the order that process() takes
        // them.
        std::vector<std::tuple<int, std::string, bool>> processes;
        bool otherDevice; // the device asked about is no USB adapter
        PortTrap trap;
        std::string program;
    };
    // A visible holder is named first. With none in sight, a busy port is still blamed on a
    // running ModemManager, and a vanished USB adapter on a running brltty. A refused permission
    // names nobody, even when a program holds the port.
    const Case cases[] = {
        {"a terminal holds it",
         OpenFailure::Busy,
         {{10, "bash", false}, {11, "minicom", true}},
         false,
         PortTrap::OtherProgram,
         "minicom"},
        {"ModemManager holds it",
         OpenFailure::Busy,
         {{12, "ModemManager", true}},
         false,
         PortTrap::ModemManager,
         "ModemManager"},
        {"holder out of sight, ModemManager runs",
         OpenFailure::Busy,
         {{12, "ModemManager", false}},
         false,
         PortTrap::ModemManager,
         "ModemManager"},
        {"busy, nobody known", OpenFailure::Busy, {{10, "bash", false}}, false, PortTrap::None, ""},
        {"adapter gone while brltty runs",
         OpenFailure::NotFound,
         {{20, "brltty", false}},
         false,
         PortTrap::Brltty,
         "brltty"},
        {"a path given by hand is no USB adapter",
         OpenFailure::NotFound,
         {{20, "brltty", false}},
         true,
         PortTrap::None,
         ""},
        {"adapter gone, no brltty", OpenFailure::NotFound, {{10, "bash", false}}, false, PortTrap::None, ""},
        {"permission is no program's doing",
         OpenFailure::PermissionDenied,
         {{12, "ModemManager", true}},
         false,
         PortTrap::None,
         ""},
    };
    for (const Case &c : cases) {
        // Built anew in each round, so processes of an earlier case are gone before the next
        // search.
        FakeProc proc;
        for (const auto &[pid, name, holds] : c.processes)
            proc.process(pid, name, holds);
        const std::string device = c.otherDevice ? (proc.root / "port").string() : proc.device();
        const PortTrapFound found = FindPortTrap(c.failure, device, proc.proc());
        EXPECT_EQ(found.Trap, c.trap) << c.what;
        EXPECT_EQ(found.Program, c.program) << c.what;
        // Every trap says its fix.
        if (c.trap == PortTrap::ModemManager) {
            EXPECT_NE(PortTrapText(found, false).find("systemctl stop ModemManager"), std::string::npos);
        }
        if (c.trap == PortTrap::Brltty) {
            EXPECT_NE(PortTrapText(found, true).find("apt remove brltty"), std::string::npos);
        }
        // Text and trap go together: an empty text exactly when no trap was found.
        EXPECT_EQ(PortTrapText(found, false).empty(), c.trap == PortTrap::None) << c.what;
    }
}

} // namespace
} // namespace orventa::platform
