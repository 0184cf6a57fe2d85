/*
 * Checks how serial devices are assigned to the names COM1 to COM8 and how command-line text
 * changes that assignment. A map takes a function that lists devices, orders the result and fills
 * the ports from COM1 upwards. Entries set by hand lie over that automatic order and outlast a
 * refresh. The parsing tests start each case with a new map, so a change made by one case can't
 * leak into the next.
 */
#include "platform/port_map.h"

#include <gtest/gtest.h>

namespace orventa::platform {
namespace {

// The lambda holds its own copy of the list, so the map can go on calling it after this function
// has returned.
PortMap mapOf(std::vector<std::string> devices) {
    return PortMap([devices] { return devices; });
}

TEST(PortMapOrder, UsbAndAcmFirstThenBuiltInPortsInNaturalOrder) {
    const auto map = mapOf({"/dev/ttyS1", "/dev/ttyUSB10", "/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB2",
                            "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB0"});
    // Numbers compare by value, so ttyUSB2 comes before ttyUSB10, which plain text order would
    // reverse. The kind of device outranks the number: ttyACM0 follows ttyUSB10.
    const std::vector<std::string> expected = {"/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB10",
                                               "/dev/ttyACM0", "/dev/ttyS0",   "/dev/ttyS1",
                                               "/dev/ttyS2",   "/dev/ttyS10"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(map.path(comName(i)), expected[static_cast<std::size_t>(i)]) << comName(i);
}

TEST(PortMapOrder, FewerDevicesLeaveLaterPortsEmptyAndExtraDevicesAreDropped) {
    const auto few = mapOf({"/dev/ttyACM1", "/dev/ttyACM0"});
    EXPECT_EQ(few.path("COM1"), "/dev/ttyACM0");
    EXPECT_EQ(few.path("COM2"), "/dev/ttyACM1");
    // A port without a device gives an empty string, not an error.
    EXPECT_EQ(few.path("COM3"), "");

    std::vector<std::string> many;
    // Listed from 31 down to 0, so finding ttyS0 on COM1 proves the sorting. Of the 32 devices,
    // ttyS8 and above find no port.
    for (int i = 31; i >= 0; --i)
        many.push_back("/dev/ttyS" + std::to_string(i));
    const auto full = mapOf(many);
    EXPECT_EQ(full.path("COM1"), "/dev/ttyS0");
    EXPECT_EQ(full.path("COM8"), "/dev/ttyS7");
}

TEST(PortMapOrder, DuplicatesCountOnceAndOrderIsIndependentOfListingOrder) {
    EXPECT_EQ(orderSerialDevices({"/dev/ttyUSB1", "/dev/ttyUSB1", "/dev/ttyUSB0"}),
              (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
    // The long number is 10 to the power 20, too big for a 64-bit integer, so the comparison must
    // cope with digit runs that would overflow.
    EXPECT_EQ(
        orderSerialDevices({"/dev/ttyUSB9", "/dev/ttyUSB100000000000000000000", "/dev/ttyUSB10"}),
        (std::vector<std::string>{"/dev/ttyUSB9", "/dev/ttyUSB10", "/dev/ttyUSB100000000000000000000"}));
}

TEST(PortMapOverride, SetReplacesOneEntryAndSurvivesRefresh) {
    std::vector<std::string> devices = {"/dev/ttyUSB0", "/dev/ttyS0"};
    // Captured by reference, unlike in mapOf(), so that the reassignment below is what refresh()
    // sees.
    PortMap map([&devices] { return devices; });
    ASSERT_TRUE(map.set("COM2", "/dev/ttyUSB0"));
    EXPECT_EQ(map.path("COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(map.path("COM2"), "/dev/ttyUSB0");

    // One device remains, which would leave COM2 empty if the entry set by hand were lost. COM1
    // has no such entry and follows the new list.
    devices = {"/dev/ttyACM0"};
    map.refresh();
    EXPECT_EQ(map.path("COM1"), "/dev/ttyACM0");
    EXPECT_EQ(map.path("COM2"), "/dev/ttyUSB0");
}

TEST(PortMapOverride, ResolveMapsComNamesAndPassesPathsThrough) {
    auto map = mapOf({"/dev/ttyUSB3"});
    EXPECT_EQ(map.resolve("COM1"), "/dev/ttyUSB3");
    EXPECT_EQ(map.resolve("com1"), "/dev/ttyUSB3");
    // An unassigned COM name resolves to an empty string; it is not passed through as if it were a
    // path.
    EXPECT_EQ(map.resolve("COM4"), "");
    EXPECT_EQ(map.resolve("/tmp/orventa/ttyV0"), "/tmp/orventa/ttyV0");
}

TEST(PortMapParse, AssignmentsAndTheirErrors) {
    struct Case {
        std::string text;
        bool ok;
        std::string com; // entry that must hold `path` when ok
        std::string path;
        std::string errorHas; // part of the message when not ok
    };
    // The split is at the first '=', so "COM1=/a=b" keeps "/a=b" as its path. COM10 must be
    // refused as a whole and not read as COM1 with a character left over.
    const Case cases[] = {
        {"COM2=/dev/ttyUSB0", true, "COM2", "/dev/ttyUSB0", ""},
        {"com8=/tmp/pty", true, "COM8", "/tmp/pty", ""},
        {"COM1=/a=b", true, "COM1", "/a=b", ""},
        {"COM9=/dev/ttyUSB0", false, "", "", "COM1 .. COM8"},
        {"COM0=/dev/ttyUSB0", false, "", "", "COM1 .. COM8"},
        {"COM10=/dev/ttyUSB0", false, "", "", "COM1 .. COM8"},
        {"LPT1=/dev/lp0", false, "", "", "COM1 .. COM8"},
        {"=/dev/ttyUSB0", false, "", "", "COM1 .. COM8"},
        {"COM3=", false, "", "", "no device path"},
        {"COM3", false, "", "", "COMn=PATH"},
        {"", false, "", "", "COMn=PATH"},
    };
    for (const auto &c : cases) {
        auto map = mapOf({});
        std::string error;
        EXPECT_EQ(map.parseAssignment(c.text, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(map.path(c.com), c.path) << c.text;
            EXPECT_EQ(error, "") << c.text;
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.text << " -> " << error;
            // The map started with no devices, so eight empty entries show that a refused
            // assignment changed nothing.
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(map.path(i), "") << c.text;
        }
    }
}

TEST(PortMapParse, ChoosePortFromCommandLineValue) {
    struct Case {
        std::string text;
        std::optional<std::string> use;
        std::string com1Path;
    };
    // A COM name comes back in upper case, even for COM3, which has no device here. A bare path is
    // stored on COM1 and replaces its device, whereas "ttyUSB0" has no slash and is refused.
    const Case cases[] = {
        {"COM3", "COM3", "/dev/ttyS0"},
        {"com3", "COM3", "/dev/ttyS0"},
        {"COM2=/dev/ttyUSB7", "COM2", "/dev/ttyS0"},
        {"/tmp/orventa/ttyV0", "COM1", "/tmp/orventa/ttyV0"},
        {"COM9", std::nullopt, "/dev/ttyS0"},
        {"ttyUSB0", std::nullopt, "/dev/ttyS0"},
        {"COM9=/dev/ttyUSB7", std::nullopt, "/dev/ttyS0"},
        {"", std::nullopt, "/dev/ttyS0"},
    };
    for (const auto &c : cases) {
        auto map = mapOf({"/dev/ttyS0"});
        std::string error;
        EXPECT_EQ(map.choosePort(c.text, &error), c.use) << c.text;
        EXPECT_EQ(map.path("COM1"), c.com1Path) << c.text;
        EXPECT_EQ(error.empty(), c.use.has_value()) << c.text << " -> " << error;
    }
    // The loop looks at COM1 alone, so this checks that an assignment to another port is stored
    // too. It also shows that the error argument may be left out.
    auto map = mapOf({});
    ASSERT_EQ(map.choosePort("COM2=/dev/ttyUSB7"), "COM2");
    EXPECT_EQ(map.path("COM2"), "/dev/ttyUSB7");
}

} // namespace
} // namespace orventa::platform
