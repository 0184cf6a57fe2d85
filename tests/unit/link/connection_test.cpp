#include "link/connection.h"
#include "platform/memory_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orventa;
using namespace orventa::link;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Ports that exist, and one of them (or none) with a controller that answers 'I'.
struct ConnectRig : ::testing::Test {
    // Members are constructed in declaration order, and the port is built from the clock and the
    // link from both, so these three must stay in this order.
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    TSerialLink link{port, clock};
    text::TMessageTable messages;
    TAutoconnect autoconnect;
    // Compared with the open port's name at every identification, so a test can move the
    // controller or wake it up halfway just by assigning this.
    std::string controllerPort;
    // Letter, hardware version, software version, a byte that may hold anything, and the end mark.
    // The hook reads it at the moment of each write, so a change affects the next identification.
    Bytes identReply{'I', 3, 12, 0, ';'};
    int reads = 0;
    int identifyFrames = 0;
    std::vector<std::string> opened; // port name of every successful open, in order
    std::function<void()> readParameters = [this] { ++reads; };

    ConnectRig() {
        port.onWrite = [this](const std::uint8_t *data, std::size_t count) {
            // The length is tested first, so the letter is read only from a full six-byte frame.
            // Other commands pass without an answer.
            if (count == 6 && data[0] == 'I') {
                // Counted before the port is compared, so identifications sent to silent ports are
                // included.
                ++identifyFrames;
                if (port.openName() == controllerPort)
                    port.deliver(identReply, clock.nowUs() + 1000);
            }
        };
    }
    void addPorts(std::initializer_list<const char *> names) {
        for (auto n : names)
            port.addDevice(n);
    }
    // One tick; records which port got opened during it.
    void tick() {
        // The counter grows only on a successful open, so comparing it before and after tells an
        // open from a failed attempt or a retry on a port already open.
        const int before = port.opens;
        AutoconnectTick(link, autoconnect, messages, readParameters);
        if (port.opens != before)
            opened.push_back(link.PortName());
    }
};

} // namespace

// Versions are printed as unsigned decimals, so 255 stays 255. The status shows the zero-based
// index plus one, followed by the try count: index 2 with 12 tries gives "COM 3. 12".
TEST(ConnectionTexts, TitlesAndStatus) {
    const std::string title = text::TMessageTable().MessageText(text::MessageKey::MsgProgramTitle);
    EXPECT_EQ(ManualConnectionTitle(title, {3, 12}), "ORVENTA ® - V 0.92  H.3 S.12");
    EXPECT_EQ(AutodetectTitle(title, {3, 12}), "ORVENTA ® - V 0.92 v.7.3.0D Corvina H.3 S.12");
    EXPECT_EQ(AutodetectTitle(title, {255, 0}), "ORVENTA ® - V 0.92 v.7.3.0D Corvina H.255 S.0");
    EXPECT_EQ(AutoconnectStatusText(2, 12), "COM 3. 12");
    EXPECT_EQ(AutoconnectStatusText(7, 0), "COM 8. 0");
    EXPECT_EQ(PortIndexForName("COM1"), 0);
    EXPECT_EQ(PortIndexForName("COM8"), 7);
    EXPECT_EQ(PortIndexForName("COM9"), std::nullopt);
    EXPECT_EQ(PortIndexForName("/dev/ttyS0"), std::nullopt);
}

TEST_F(ConnectRig, IdentifyAcceptsAnyByte3AndRejectsBadShapes) {
    addPorts({"COM1"});
    controllerPort = "COM1";
    link.OpenPort();
    // 0x3B is the code of ';', so this value shows that an end mark inside the reply does not cut
    // it short.
    for (int b3 : {0, 0x3B, 0xFF}) {
        identReply = {'I', 3, 12, std::uint8_t(b3), ';'};
        const auto id = Identify(link);
        ASSERT_TRUE(id) << b3;
        EXPECT_EQ(id->hardware, 3);
        EXPECT_EQ(id->software, 12);
    }
    // One wrong letter, one wrong end mark, and one reply that stops after three bytes.
    for (const Bytes &bad : {Bytes{'V', 3, 12, 0, ';'}, Bytes{'I', 3, 12, 0, ':'}, Bytes{'I', 3, 12}}) {
        identReply = bad;
        EXPECT_FALSE(Identify(link));
        // Holds for the two full-length replies as well: a reply with the wrong content does not
        // count as complete even though all its bytes arrived.
        EXPECT_FALSE(link.ReplyComplete());
        link.ClosePort();
        link.OpenPort();
    }
}

TEST_F(ConnectRig, ManualConnectionSucceeds) {
    addPorts({"COM1", "COM2"});
    controllerPort = "COM2";
    int hardwareAtRead = -1;
    const auto r = ChoosePort(link, autoconnect, 1, messages, [&] {
        ++reads;
        hardwareAtRead = link.State().HardwareVersion;
    });
    EXPECT_EQ(hardwareAtRead, 3); // recorded before the read starts
    EXPECT_TRUE(r.Connected);
    EXPECT_EQ(r.Title, "ORVENTA ® - V 0.92  H.3 S.12");
    EXPECT_TRUE(r.StatusText.empty());
    EXPECT_TRUE(link.State().ControllerAnswered);
    EXPECT_TRUE(link.State().PortOpen);
    EXPECT_EQ(port.openName(), "COM2");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(autoconnect.CheckedPort(), 1);
    // The manual path records the versions before the read, as the search does, and leaves the
    // search index alone.
    EXPECT_EQ(link.State().HardwareVersion, 3);
    EXPECT_EQ(link.State().SoftwareVersion, 12);
    EXPECT_EQ(link.State().PortIndex, 0);
}

TEST_F(ConnectRig, ManualConnectionFailures) {
    addPorts({"COM1", "COM2"});
    port.setBusy("COM2", true);
    // Connected on COM1 first: a failure afterwards clears the check mark.
    controllerPort = "COM1";
    // COM1 stays open after this, so the next choice has to give it up before trying COM2.
    ASSERT_TRUE(ChoosePort(link, autoconnect, 0, messages, readParameters).Connected);

    auto busy = ChoosePort(link, autoconnect, 1, messages, readParameters);
    EXPECT_FALSE(busy.Connected);
    EXPECT_EQ(busy.StatusText, "Port zajęty");
    EXPECT_FALSE(link.State().PortOpen);
    EXPECT_FALSE(link.State().ControllerAnswered);
    EXPECT_EQ(autoconnect.CheckedPort(), std::nullopt);

    // Only a busy port is called busy: a missing one says so.
    auto missing = ChoosePort(link, autoconnect, 5, messages, readParameters);
    EXPECT_FALSE(missing.Connected);
    EXPECT_EQ(missing.StatusText, "COM6: nie ma takiego urządzenia (czy adapter jest podłączony?)");

    port.setBusy("COM2", false);
    auto silent = ChoosePort(link, autoconnect, 1, messages, readParameters);
    EXPECT_FALSE(silent.Connected);
    EXPECT_EQ(silent.StatusText, "Brak Sterownika");
    EXPECT_FALSE(link.State().PortOpen);
    // Still the single read from the first connection: none of the failed attempts may start
    // reading parameters.
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(silent.Title.empty());

    // A menu index outside COM1..COM8 does nothing.
    EXPECT_FALSE(ChoosePort(link, autoconnect, 8, messages, readParameters).Connected);
    // COM1 and the silent COM2 were opened. The busy port, the missing one and the index out of
    // range add nothing.
    EXPECT_EQ(port.opens, 2);
}

TEST_F(ConnectRig, ChoosingAPortStopsTheSearch) {
    addPorts({"COM1"});
    ToggleAutodetection(link, autoconnect);
    ASSERT_TRUE(autoconnect.TimerEnabled);
    ChoosePort(link, autoconnect, 0, messages, readParameters);
    EXPECT_FALSE(autoconnect.TimerEnabled);
}

TEST_F(ConnectRig, NoPortOpensOnePortPerTickCycling) {
    EXPECT_TRUE(ToggleAutodetection(link, autoconnect));
    // Seventeen ticks make two full rounds of eight and one more. The index is 1 after the first
    // tick, returns to 0 after the eighth, and is 1 again after the last.
    for (int t = 0; t < 17; ++t) {
        tick();
        const int expected = (t + 1) % 8; // the failed port moves the search on within the tick
        EXPECT_EQ(link.State().PortIndex, expected) << t;
        EXPECT_EQ(link.PortName(), "COM" + std::to_string(expected + 1));
        EXPECT_EQ(autoconnect.CheckedPort(), expected);
        EXPECT_EQ(autoconnect.EditStatus2, "COM " + std::to_string(expected + 1) + ". 0");
    }
    // With no port open there is nothing to write to, so no identification may go out, and the
    // search keeps running instead of giving up after a round.
    EXPECT_EQ(identifyFrames, 0);
    EXPECT_TRUE(autoconnect.TimerEnabled);
}

TEST_F(ConnectRig, ControllerOnCom3FoundAfterTwoSilentPorts) {
    addPorts({"COM1", "COM2", "COM3"});
    controllerPort = "COM3";
    // 0x43 is 67 in decimal, which is the H.67 expected in the title below. The 0x99 must be
    // ignored.
    identReply = {'I', 0x43, 7, 0x99, ';'};
    ToggleAutodetection(link, autoconnect);
    int ticks = 0;
    // The limit keeps a search that never finds the controller from hanging the test.
    while (autoconnect.TimerEnabled && ticks < 200) {
        tick();
        ++ticks;
        // The tick that opens the port counts as try 0, so the twelfth tick shows 11.
        if (ticks == 12) {
            EXPECT_EQ(autoconnect.EditStatus2, "COM 1. 11");
        }
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"COM1", "COM2", "COM3"}));
    // 31 identifications on COM1, 31 on COM2, and COM3 opened in the 63rd tick.
    EXPECT_EQ(ticks, 63);
    // One frame in each of the 63 ticks: moving to the next port closes the old one, opens the new
    // one and identifies there, all within the same tick.
    EXPECT_EQ(identifyFrames, 31 + 31 + 1);
    EXPECT_TRUE(link.State().ControllerAnswered);
    EXPECT_EQ(link.State().HardwareVersion, 0x43);
    EXPECT_EQ(link.State().SoftwareVersion, 7);
    EXPECT_EQ(autoconnect.Title, "ORVENTA ® - V 0.92 v.7.3.0D Corvina H.67 S.7");
    EXPECT_TRUE(autoconnect.CloseConnectWindow);
    EXPECT_EQ(autoconnect.CheckedPort(), 2);
    // The try count starts again from zero on each new port.
    EXPECT_EQ(autoconnect.EditStatus2, "COM 3. 0");
    EXPECT_EQ(reads, 1);

    // Further ticks of a stopped timer do nothing.
    tick();
    EXPECT_EQ(identifyFrames, 63);
}

TEST_F(ConnectRig, ControllerWakingUpOnAnOpenPortIsFoundByARetry) {
    addPorts({"COM1"});
    ToggleAutodetection(link, autoconnect);
    for (int t = 0; t < 5; ++t)
        tick();
    // Five ticks are tries 0 to 4 on the silent port. The sixth asks again on the same open port,
    // which is why the open count stays at one.
    EXPECT_EQ(autoconnect.EditStatus2, "COM 1. 4");
    controllerPort = "COM1";
    tick();
    EXPECT_TRUE(link.State().ControllerAnswered);
    EXPECT_EQ(autoconnect.EditStatus2, "COM 1. 5");
    EXPECT_EQ(port.opens, 1);
}

TEST_F(ConnectRig, ToggleTwiceStopsAndClearsTheAnswer) {
    addPorts({"COM1"});
    controllerPort = "COM1";
    ToggleAutodetection(link, autoconnect);
    tick();
    ASSERT_TRUE(link.State().ControllerAnswered);
    // Finding the controller has already stopped the timer, so the next toggle starts a new search
    // rather than ending this one.
    EXPECT_FALSE(autoconnect.TimerEnabled);

    // A new search clears the answer and identifies again on the port still open.
    EXPECT_TRUE(ToggleAutodetection(link, autoconnect));
    EXPECT_FALSE(link.State().ControllerAnswered);
    EXPECT_FALSE(autoconnect.CloseConnectWindow);
    // Choosing Autodetekcja again while it runs stops it.
    EXPECT_FALSE(ToggleAutodetection(link, autoconnect));
    EXPECT_FALSE(link.State().ControllerAnswered);
    EXPECT_EQ(link.State().AutoTries, 0u);
}

TEST_F(ConnectRig, ManualAfterAutodetectRecordsTheNewControllersVersions) {
    addPorts({"COM1", "COM2"});
    controllerPort = "COM1";
    ToggleAutodetection(link, autoconnect);
    tick();
    ASSERT_EQ(link.State().HardwareVersion, 3);

    controllerPort = "COM2";
    identReply = {'I', 9, 99, 0, ';'};
    const auto r = ChoosePort(link, autoconnect, 1, messages, readParameters);
    ASSERT_TRUE(r.Connected);
    EXPECT_EQ(r.Title, "ORVENTA ® - V 0.92  H.9 S.99");
    EXPECT_EQ(r.Title.find("Corvina"), std::string::npos);
    EXPECT_EQ(link.State().HardwareVersion, 9);
    EXPECT_EQ(link.State().SoftwareVersion, 99);
}

TEST_F(ConnectRig, SearchStartsOnThePortTheLinkHolds) {
    // After a failed manual attempt on COM5 the link names COM5: the search opens COM5 first and
    // the status and check mark say so.
    addPorts({"COM5"});
    // The device exists but nothing answers, so the attempt fails, yet the link keeps the name
    // COM5.
    ChoosePort(link, autoconnect, 4, messages, readParameters);
    ToggleAutodetection(link, autoconnect);
    // A manual choice leaves the index alone, so the toggle itself has to take 4 from the port
    // name.
    EXPECT_EQ(link.State().PortIndex, 4);
    tick();
    EXPECT_EQ(opened, std::vector<std::string>{"COM5"});
    EXPECT_EQ(autoconnect.EditStatus2, "COM 5. 0");
    EXPECT_EQ(autoconnect.CheckedPort(), 4);
}

TEST_F(ConnectRig, SearchWrapsFromCom8ToCom1) {
    addPorts({"COM8"});
    // The search index and the port name are set apart from each other, so both are put on COM8
    // before the search starts.
    link.SetPortIndex(7);
    link.SelectPort(7);
    ToggleAutodetection(link, autoconnect);
    // Uses up tries 0 to 30, leaving the port still open and the next tick to move on.
    for (int t = 0; t < 31; ++t)
        tick();
    EXPECT_EQ(autoconnect.EditStatus2, "COM 8. 30");
    tick(); // tries exhausted: COM8 closed, COM1 does not open, on to COM2
    EXPECT_FALSE(link.State().PortOpen);
    EXPECT_EQ(link.State().PortIndex, 1);
    EXPECT_EQ(autoconnect.EditStatus2, "COM 2. 0");
}

TEST(SearchRounds, ARoundEndsWhereTheSearchComesBackToItsStart) {
    using orventa::link::TSearchRounds;
    TSearchRounds rounds;
    rounds.Start(2); // from COM3
    // COM4, then COM5 .. COM8 passed in single ticks (COM6 cannot be opened and is skipped), COM1, COM2.
    for (const std::uint8_t port : {3, 4, 6, 7, 0, 1}) {
        rounds.Observe(port);
        EXPECT_EQ(rounds.Round(), 1);
    }
    EXPECT_FALSE(rounds.WholeRoundPassed());
    rounds.Observe(3); // COM3 could not be opened: passed on the way to COM4
    EXPECT_TRUE(rounds.WholeRoundPassed());
    EXPECT_EQ(rounds.Round(), 2);
    rounds.Observe(3); // staying on a port counts nothing
    EXPECT_EQ(rounds.Round(), 2);
    rounds.Start(0);
    EXPECT_EQ(rounds.Round(), 1);
}
