// Connection against the virtual controller, with replies paced at the line's byte rate.
#include "link/connection.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::link;

// The hardware byte 0x93 is printed in decimal, hence H.147 in the title. A single tick must open
// the port, wait out the paced reply, stop the timer and read the parameters once.
TEST(ConnectionWithSimulator, AutodetectFindsTheControllerOnItsFirstIdentification) {
    sim::ControllerOptions options;
    options.hardwareVersion = 0x93;
    options.softwareVersion = 21;
    sim::SimRig rig{options};
    TSerialLink link(rig.port, rig.clock);
    text::TMessageTable messages;
    TAutoconnect autoconnect;
    int reads = 0;
    ToggleAutodetection(link, autoconnect);
    AutoconnectTick(link, autoconnect, messages, [&] { ++reads; });
    EXPECT_TRUE(link.State().ControllerAnswered);
    EXPECT_EQ(link.State().HardwareVersion, 0x93);
    EXPECT_EQ(link.State().SoftwareVersion, 21);
    EXPECT_EQ(autoconnect.Title, "ORVENTA ® - V 0.92 v.7.3.0D Corvina H.147 S.21");
    EXPECT_FALSE(autoconnect.TimerEnabled);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(rig.ctl.protocolErrors, 0);
}

TEST(ConnectionWithSimulator, ManualConnectionOnTheSimulatorAndAMissingPort) {
    sim::SimRig rig;
    TSerialLink link(rig.port, rig.clock);
    text::TMessageTable messages;
    TAutoconnect autoconnect;
    // The index counts from zero, so 0 means COM1. The manual title shows H and S without the
    // version text that the automatic search adds, and an empty callback must not stop the
    // connection.
    const auto ok = ChoosePort(link, autoconnect, 0, messages, {});
    EXPECT_TRUE(ok.Connected);
    EXPECT_EQ(ok.Title, "ORVENTA ® - V 0.92  H.67 S.12");
    // Failing on COM2 also removes the check mark that the successful choice of COM1 had set.
    const auto none = ChoosePort(link, autoconnect, 1, messages, {}); // no COM2 device
    EXPECT_EQ(none.StatusText, "COM2: nie ma takiego urządzenia (czy adapter jest podłączony?)");
    EXPECT_EQ(autoconnect.CheckedPort(), std::nullopt);
}
