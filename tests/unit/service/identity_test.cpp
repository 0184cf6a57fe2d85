/*
 * Checks the texts on the factory data page, which come from three places: the versions recorded
 * in the link, the serial number in record word 61 and the parameter words passed in. A failed
 * serial request must leave the held number in place.
 */
#include "service/identity.h"

#include "controller_stub.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::service;

// The low nibble plus one is the device number: 0x43 gives d.4. The high nibble n gives the range
// n-1 to n below 8 and stands alone from 8 up, so 0x43 is "3-4cyl." and 0x93 is "9". A nibble of 0
// yields "-1-0cyl.".
TEST(Identity, VersionTexts) {
    struct Case {
        std::uint8_t hardware;
        const char *device;
        const char *cylinders;
    } cases[] = {
        {0x43, "d.4", "3-4cyl."},  {0x93, "d.4", "9"}, {0x00, "d.1", "-1-0cyl."},
        {0x7F, "d.16", "6-7cyl."}, {0x80, "d.1", "8"}, {0xFF, "d.16", "15"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DeviceVersionText(c.hardware), c.device) << int(c.hardware);
        EXPECT_EQ(CylinderRangeText(c.hardware), c.cylinders) << int(c.hardware);
    }
    EXPECT_EQ(SoftwareVersionText(12), "S.12");
    EXPECT_EQ(SoftwareVersionText(0), "S.0");
}

TEST(Identity, ReadFillsTheFactoryPage) {
    stub::ControllerStub c;
    c.link.RecordIdentity({0x43, 12});
    // 4660 is 0x1234, whose bytes differ, so a swapped byte order would be noticed.
    c.recordWords[61] = 4660;
    params::TParameterImage words;
    words[22] = 1 << 10;
    words[30] = 3750;
    words[31] = 3400;
    words[32] = 3100;
    words[33] = 2200;
    words[40] = 2;
    std::uint16_t serial = kInitialSerialNumber;
    const auto t = ControllerDataRead(c.link, serial, words);
    EXPECT_EQ(serial, 4660);
    const TControllerDataTexts expected{"d.4",  "S.12", "3-4cyl.", "4660", "4660", "3750",
                                        "3400", "3100", "2200",    1,      "2"};
    EXPECT_EQ(t, expected);
    // One request is enough, because versions and parameters are already at hand.
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(c.frames[0][0], 'P');
    EXPECT_EQ(c.frames[0][1], 61);
}

TEST(Identity, SerialKeptWithoutAValidReply) {
    stub::ControllerStub c;
    c.recordWords[61] = 999;
    params::TParameterImage words;
    std::uint16_t serial = kInitialSerialNumber;
    c.silentRecords.insert(61);
    auto t = ControllerDataRead(c.link, serial, words);
    EXPECT_EQ(serial, 257);
    EXPECT_EQ(t.EditSerialNumber, "257");
    // No versions recorded: the texts for 0.
    EXPECT_EQ(t.EditUrzadzenie, "d.1");
    EXPECT_EQ(t.EditOprogramowanie, "S.0");
    EXPECT_EQ(t.EditLiczbaCyl, "-1-0cyl.");
    EXPECT_EQ(t.ComboBoxSzkloRosMal, 0);

    // Now a reply arrives, but it echoes 60 instead of 61, so it is refused just like silence.
    c.silentRecords.clear();
    c.wrongEcho[61] = 60;
    EXPECT_FALSE(ReadSerialNumber(c.link, serial));
    EXPECT_EQ(serial, 257);
}
