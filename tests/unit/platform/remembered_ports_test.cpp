/*
 * Checks that adapter keys saved in the [port] section of an INI-style file come back as eight
 * strings, and that the file's path follows XdgConfigHome or, failing that, Home.
 */
#include "platform/remembered_ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orventa::platform {
namespace {

TEST(RememberedPorts, TheDesktopProgramsAdaptersAreReadFromItsSettingsFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("orventa-conf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "orventa");
    {
        std::ofstream out(folder / "orventa" / "orventa.conf");
        // Entry COMn lands at index n-1, so COM3 fills index 2. The other lines are traps: the
        // same key in another section, a trailing CR, a quoted value, and COM9, which lies beyond
        // the eight names.
        out << "[General]\nadapterCOM1=not this section\n\n[port]\nlastIndex=2\n"
               "adapterCOM1=serial:0403:6001:A1B2C3D4\r\nadapterCOM3=\"by-id:usb-1a86_USB_Serial-if00-"
               "port0\"\n"
               "adapterCOM9=out of range\n[window]\ngeometry=@ByteArray(x)\n";
    }
    TDataEnvironment env;
    env.Home = "/nonexistent";
    env.XdgConfigHome = folder;
    const auto keys = ReadRememberedPortAdapters(DesktopSettingsFile(env));
    EXPECT_EQ(keys[0], "serial:0403:6001:A1B2C3D4");
    EXPECT_EQ(keys[1], "");
    EXPECT_EQ(keys[2], "by-id:usb-1a86_USB_Serial-if00-port0");
    for (std::size_t i = 3; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], "");

    // No XDG_CONFIG_HOME: ~/.config; a missing file keeps nothing.
    TDataEnvironment home;
    home.Home = folder / "home";
    EXPECT_EQ(DesktopSettingsFile(home), folder / "home" / ".config" / "orventa" / "orventa.conf");
    EXPECT_EQ(ReadRememberedPortAdapters(DesktopSettingsFile(home)), (std::array<std::string, 8>{}));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace orventa::platform
