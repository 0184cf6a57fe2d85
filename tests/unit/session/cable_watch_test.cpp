/*
 * Tests how a session notices its cable being pulled and plugged back. Each WatchDevices call is
 * one look at the ports and reports at most one event, so the tests change the simulated port
 * between looks and check what the next one returns. After a pull the session waits for COM1 and
 * compares serial numbers to choose between going on live and asking for a full read. Without a
 * pull, a new device is reported and starts a search if autodetection was asked for.
 */
#include "session/controller_session.h"
#include "support/session_connect.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

using namespace orventa;
using session::DeviceEvent;

namespace {

// A session on the simulated controller whose COM1 can be pulled and plugged back.
struct PlugRig {
    // Port numbers count from 0, so port 0 is COM1. The callback captures this, so a PlugRig must
    // stay where it was built.
    PlugRig() {
        session.SetDevicePresence([this](int port) { return port == 0 && rig.port.hasDevice("COM1"); });
    }
    // The session is built from the rig's port and clock, so rig has to be declared before it.
    sim::SimRig rig;
    session::ControllerSession session{rig.port, rig.clock};

    std::string lettersSince(std::size_t from) const {
        std::string letters;
        for (std::size_t i = from; i < rig.ctl.frameLog.size(); ++i)
            letters += rig.ctl.frameLog[i].letter;
        return letters;
    }
    // A failed ASSERT leaves just this helper, and the calling test runs on.
    void connectAndRead() {
        ASSERT_TRUE(orventa::testing::ConnectAndRead(session).Connected);
        EXPECT_EQ(session.WatchDevices().Event, DeviceEvent::None);
        ASSERT_TRUE(session.LiveTick().Accepted());
    }
    void pull() {
        rig.port.removeDevice("COM1");
        const auto step = session.WatchDevices();
        ASSERT_EQ(step.Event, DeviceEvent::Pulled);
        EXPECT_EQ(step.Port, 0);
    }
};

TEST(CableWatch, APullStopsTheLivePollAndKeepsWhatWasShown) {
    PlugRig r;
    r.connectAndRead();
    const auto words = r.session.Live().Words;
    const auto image = r.session.Image();

    r.pull();
    EXPECT_TRUE(r.session.CablePulled());
    EXPECT_FALSE(r.session.Connection().PortOpen);
    EXPECT_FALSE(r.session.Connection().ControllerAnswered);
    // Counted after the pull, so the comparison covers what the tick and the later look send.
    const std::size_t frames = r.rig.ctl.frameLog.size();
    EXPECT_FALSE(r.session.LiveTick().Accepted());
    EXPECT_EQ(r.rig.ctl.frameLog.size(), frames); // nothing sent on a closed port
    EXPECT_EQ(r.session.Live().Words, words);
    EXPECT_EQ(r.session.Image(), image);
    // Still gone: nothing changes, nothing is tried.
    EXPECT_EQ(r.session.WatchDevices().Event, DeviceEvent::None);
    EXPECT_EQ(r.rig.ctl.frameLog.size(), frames);
}

TEST(CableWatch, TheSameControllerBackGoesOnLiveWithoutAFullRead) {
    PlugRig r;
    r.connectAndRead();
    const std::uint16_t serial = r.session.SerialNumber();
    r.pull();

    // Plugged back while the controller is not answering yet: the port is closed again and the next
    // look tries once more.
    r.rig.port.addDevice("COM1");
    auto controller = r.rig.port.onWrite;
    // With no write handler the port can be opened but nothing answers. The handler is saved first
    // so that the next look can reach the same controller.
    r.rig.port.onWrite = nullptr;
    EXPECT_EQ(r.session.WatchDevices().Event, DeviceEvent::None);
    EXPECT_TRUE(r.session.CablePulled());
    EXPECT_FALSE(r.session.Connection().PortOpen);
    r.rig.port.onWrite = controller;

    const std::size_t from = r.rig.ctl.frameLog.size();
    const auto step = r.session.WatchDevices();
    EXPECT_EQ(step.Event, DeviceEvent::Resumed);
    EXPECT_FALSE(step.ReadRequested);
    EXPECT_EQ(step.SerialNumber, serial);
    EXPECT_EQ(r.lettersSince(from), "IP"); // identification and serial number only
    EXPECT_FALSE(r.session.CablePulled());
    EXPECT_TRUE(r.session.Connection().ControllerAnswered);
    EXPECT_TRUE(r.session.LiveTick().Accepted());
}

// COM1 is present again by the time of the look, so presence alone cannot show the pull. It still
// takes two looks: the first reports the pull and the second reconnects.
TEST(CableWatch, APullAndReplugBetweenTwoLooksIsSeenByTheHangUp) {
    PlugRig r;
    r.connectAndRead();
    r.rig.port.removeDevice("COM1");
    r.rig.port.addDevice("COM1");
    EXPECT_EQ(r.session.WatchDevices().Event, DeviceEvent::Pulled);
    EXPECT_EQ(r.session.WatchDevices().Event, DeviceEvent::Resumed);
    EXPECT_TRUE(r.session.LiveTick().Accepted());
}

TEST(CableWatch, AnotherControllerOnTheCableAsksForTheFullRead) {
    PlugRig r;
    r.connectAndRead();
    r.pull();
    // Record word 61 holds the serial number; changing it while the cable is out makes the same
    // simulated controller pass for another one.
    r.rig.ctl.memory.records[61] = 4321;
    r.rig.port.addDevice("COM1");
    const auto step = r.session.WatchDevices();
    EXPECT_EQ(step.Event, DeviceEvent::OtherController);
    EXPECT_TRUE(step.ReadRequested);
    EXPECT_EQ(step.SerialNumber, 4321);
    EXPECT_EQ(r.session.SerialNumber(), 4321);
    EXPECT_TRUE(r.session.Connection().ControllerAnswered);
}

TEST(CableWatch, ADeviceAppearingStartsTheSearchOnlyWhenAutodetectionWasAskedFor) {
    // Stopping the search does not withdraw the request for autodetection, so the device that
    // appears later starts it again. Without a request the device is reported and nothing more.
    for (const bool asked : {false, true}) {
        PlugRig r;
        r.rig.port.removeDevice("COM1");
        if (asked) {
            EXPECT_TRUE(r.session.ToggleAutodetection());
            r.session.StopAutodetection(); // the fitter closed the connect window
        }
        EXPECT_EQ(r.session.WatchDevices().Event, DeviceEvent::None);
        r.rig.port.addDevice("COM1");
        const auto step = r.session.WatchDevices();
        EXPECT_EQ(step.Event, DeviceEvent::Appeared) << asked;
        EXPECT_EQ(step.SearchStarted, asked);
        EXPECT_EQ(r.session.Autodetection().TimerEnabled, asked);
        if (asked) {
            r.session.AutoconnectTick();
            EXPECT_TRUE(r.session.Connection().ControllerAnswered);
            EXPECT_EQ(r.session.PortName(), "COM1");
        }
    }
}

// After COM2 to COM4 the search has moved past COM1. The appearing device pulls it back to port 0,
// so a single tick is enough to connect.
TEST(CableWatch, ARunningSearchMovesToTheDeviceThatAppears) {
    PlugRig r;
    r.rig.port.removeDevice("COM1");
    r.session.SetPortName("COM2");
    ASSERT_TRUE(r.session.ToggleAutodetection());
    for (int i = 0; i < 3; ++i)
        r.session.AutoconnectTick(); // COM2 .. COM4: nothing there
    EXPECT_EQ(r.session.WatchDevices().Event, DeviceEvent::None);
    r.rig.port.addDevice("COM1");
    const auto step = r.session.WatchDevices();
    EXPECT_EQ(step.Event, DeviceEvent::Appeared);
    EXPECT_TRUE(step.SearchStarted);
    r.session.AutoconnectTick();
    EXPECT_TRUE(r.session.Connection().ControllerAnswered);
    EXPECT_EQ(r.session.PortName(), "COM1");
    EXPECT_EQ(r.session.Autodetection().CheckedPort(), 0);
}

// Choosing a port by hand drops the wait for the old cable. COM1 coming back is then an ordinary
// new device, not a resume, and no search starts because autodetection was never switched on.
TEST(CableWatch, APortChosenByHandWhilePulledEndsTheWait) {
    PlugRig r;
    r.connectAndRead();
    r.pull();
    r.session.ChoosePort(1); // nothing on COM2
    EXPECT_FALSE(r.session.CablePulled());
    r.rig.port.addDevice("COM1");
    const auto step = r.session.WatchDevices();
    EXPECT_EQ(step.Event, DeviceEvent::Appeared);
    EXPECT_FALSE(step.SearchStarted);
    EXPECT_FALSE(r.session.Connection().ControllerAnswered);
}

} // namespace
