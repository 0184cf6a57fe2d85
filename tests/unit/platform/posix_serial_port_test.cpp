/*
 * Runs PosixSerialPort against a pseudo-terminal, so the cases need no serial hardware: the test
 * plays the far device on the master side while the port under test opens the slave path. The
 * fixture opens the pty, assigns its slave to COM3 in a PortMap and leaves the line in a cooked
 * state before a test body starts. A typical case then goes through open(), configure() and byte
 * traffic, and judges the outcome by results, lastErrorKind() and lastError(). Two of the later
 * cases do without a pty and cover names that cannot be opened and a port that was never opened.
 */
#include "platform/posix_serial_port.h"
#include "platform/pty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace orventa::platform {
namespace {

// Waits on the descriptor (never a fixed sleep): pty bytes reach the other side asynchronously.
bool waitReadable(int fd, int timeoutMs = 2000) {
    pollfd p{fd, POLLIN, 0};
    // A timeout makes poll() return 0 and an error makes it return -1, so both count as not
    // readable. The revents test is needed as well, because a hang-up alone also gives a positive
    // result.
    return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN) != 0;
}

// Collects chunks until `want` bytes are in or a wait ends with nothing readable. The two seconds
// start anew for each chunk. A chunk may carry more than was asked for, so comparing the result
// with the expected bytes also catches surplus output.
std::vector<std::uint8_t> readFromMaster(PseudoTerminal &pty, std::size_t want) {
    std::vector<std::uint8_t> got;
    std::uint8_t buf[256];
    while (got.size() < want && pty.waitReadable(2000)) {
        const auto n = pty.readMaster(buf, sizeof buf);
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

// Puts the slave into a cooked, slow, odd-framed state, as a terminal would leave it, so that
// configure() has to change everything.
void makeCooked(const std::string &path) {
    // O_NOCTTY keeps the slave from becoming the test process's controlling terminal, and
    // O_NONBLOCK keeps open() from waiting for a carrier.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A fatal assertion leaves just this helper, which must return void for that. GoogleTest still
    // skips the test body, because the failure is recorded while SetUp() runs.
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    tio.c_iflag |= ICRNL | IXON | INLCR;
    tio.c_oflag |= OPOST | ONLCR;
    tio.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    // CSIZE is a field of several bits and has to be cleared first: setting CS7 on top of CS8
    // would leave CS8 in place.
    tio.c_cflag = (tio.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB | CSTOPB | HUPCL;
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    // The settings belong to the terminal, not to this descriptor, so they survive the close()
    // below while the master side stays open.
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &tio), 0);
    ::close(fd);
}

class PosixSerialPortOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.open()) << pty.lastError();
        ASSERT_TRUE(map.set("COM3", pty.slavePath()));
        makeCooked(pty.slavePath());
    }
    PseudoTerminal pty;
    // The lister returns no devices, so serial ports of the machine running the tests cannot take
    // COM names; COM3 exists through the set() in SetUp() alone.
    PortMap map{[] { return std::vector<std::string>{}; }};
};

// Every byte a text-mode tty would alter: CR, LF, XON, XOFF, ^C, ^D, ^Z, DEL, 0x00, 0xFF.
const std::vector<std::uint8_t> kAwkward = {'V',  0x0D, 0x0A, 0x11, 0x13, 0x03,
                                            0x04, 0x1A, 0x7F, 0x00, 0xFF, ';'};

TEST_F(PosixSerialPortOnPty, OpensMappedComNameAndAppliesLineSettings) {
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open("COM3")) << port.lastError();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.devicePath(), pty.slavePath());
    ASSERT_TRUE(port.configure()) << port.lastError();

    termios tio{};
    ASSERT_EQ(::tcgetattr(port.fd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), speed_t(B57600));
    EXPECT_EQ(::cfgetispeed(&tio), speed_t(B57600));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | HUPCL), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    // With VMIN and VTIME both 0 in non-canonical mode, a read returns at once with whatever is
    // there, even nothing. The read case further down counts on that.
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);
    // A pseudo-terminal has no low-latency flag: that is "not here", and the port still works.
    EXPECT_EQ(port.lowLatency(), PosixSerialPort::LowLatency::NotHere);
    EXPECT_EQ(port.lastError(), "");
}

TEST_F(PosixSerialPortOnPty, OpensAPathDirectly) {
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open(pty.slavePath())) << port.lastError();
    EXPECT_TRUE(port.configure());
}

TEST_F(PosixSerialPortOnPty, SecondOpenOfTheSameDeviceIsRefusedUntilTheFirstCloses) {
    PosixSerialPort first(map), second(map);
    ASSERT_TRUE(first.open("COM3"));
    // The second port asks by path while the first one came in by COM name, so the refusal has to
    // rest on the device and not on the name.
    EXPECT_FALSE(second.open(pty.slavePath()));
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.lastErrorKind(), PosixSerialPort::Error::Busy);
    EXPECT_NE(second.lastError().find("port busy"), std::string::npos) << second.lastError();

    first.close();
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(second.open("COM3")) << second.lastError();
}

TEST_F(PosixSerialPortOnPty, OpenWhileOpenFailsAndKeepsThePortOpen) {
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open("COM3"));
    // Reopening through the same object is a different error from Busy, and the failed call must
    // not cost the caller the working connection.
    EXPECT_FALSE(port.open("COM3"));
    EXPECT_EQ(port.lastErrorKind(), PosixSerialPort::Error::AlreadyOpen);
    EXPECT_TRUE(port.isOpen());
}

TEST_F(PosixSerialPortOnPty, RtsOnAPseudoTerminalIsNoError) {
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open("COM3"));
    ASSERT_TRUE(port.configure());
    // A pseudo-terminal has no modem control lines to switch. No result is taken from setRts(), so
    // the error kind afterwards is the evidence that the lack of RTS is tolerated.
    port.setRts(true);
    port.setRts(false);
    port.setRts(true);
    EXPECT_EQ(port.lastErrorKind(), PosixSerialPort::Error::None) << port.lastError();
    EXPECT_TRUE(port.isOpen());
    port.drain();
    port.flushOutput();
    EXPECT_EQ(port.lastErrorKind(), PosixSerialPort::Error::None) << port.lastError();
}

TEST_F(PosixSerialPortOnPty, WrittenBytesReachTheMasterUnchanged) {
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open("COM3"));
    ASSERT_TRUE(port.configure());
    port.flushOutput();
    // In the cooked state set up earlier, ONLCR would turn the single LF into CR LF and 12 bytes
    // would arrive as 13; the exact comparison shows that configure() switched this off.
    ASSERT_TRUE(port.write(kAwkward.data(), kAwkward.size())) << port.lastError();
    port.drain();
    EXPECT_EQ(readFromMaster(pty, kAwkward.size()), kAwkward);
}

TEST_F(PosixSerialPortOnPty, FlushOutputKeepsBytesAlreadyWritten) {
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open("COM3"));
    ASSERT_TRUE(port.configure());
    const std::vector<std::uint8_t> frame = {'I', 0, 0, 0, 'I', ';'};
    ASSERT_TRUE(port.write(frame.data(), frame.size()));
    // There is deliberately no drain() in between: a flush that threw away pending output would
    // lose the frame here.
    port.flushOutput();
    EXPECT_EQ(readFromMaster(pty, frame.size()), frame);
}

TEST_F(PosixSerialPortOnPty, BytesFromTheMasterAreQueuedThenReadWithoutWaiting) {
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open("COM3"));
    ASSERT_TRUE(port.configure());
    std::uint8_t buf[64];
    EXPECT_EQ(port.queued(), 0u);
    EXPECT_EQ(port.read(buf, sizeof buf), 0u); // nothing waiting: returns at once

    ASSERT_TRUE(pty.writeAllMaster(kAwkward.data(), kAwkward.size()));
    ASSERT_TRUE(waitReadable(port.fd()));
    std::vector<std::uint8_t> got;
    while (got.size() < kAwkward.size()) {
        const auto q = port.queued();
        // The bytes may arrive in several portions. An empty queue leads to another bounded wait,
        // so a lost byte fails the test instead of spinning forever.
        if (q == 0) {
            ASSERT_TRUE(waitReadable(port.fd()));
            continue;
        }
        // Taking at most five bytes per call splits the 12 bytes over at least three reads, for
        // example 5, 5 and 2, which shows that a partial read leaves the rest queued.
        const auto n = port.read(buf, std::min(q, std::size_t(5)));
        ASSERT_GT(n, 0u);
        got.insert(got.end(), buf, buf + n);
    }
    EXPECT_EQ(got, kAwkward);
    EXPECT_EQ(port.queued(), 0u);
    EXPECT_EQ(port.read(buf, sizeof buf), 0u);
}

TEST_F(PosixSerialPortOnPty, BytesSentBeforeTheProgramOpenedThePortCanBeDiscarded) {
    const std::uint8_t stale[] = {'x', 'y'};
    ASSERT_TRUE(pty.writeAllMaster(stale, sizeof stale));
    pty.discardSlaveInput();
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open("COM3"));
    std::uint8_t buf[8];
    EXPECT_EQ(port.read(buf, sizeof buf), 0u);
}

TEST(PosixSerialPortErrors, MissingUnassignedAndNonSerialDevicesFailClearly) {
    const auto file =
        std::filesystem::temp_directory_path() / ("orventa_not_a_tty_" + std::to_string(::getpid()));
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before a port tries to open it.
    std::ofstream(file) << "x";
    PortMap map([] { return std::vector<std::string>{}; });
    ASSERT_TRUE(map.set("COM2", "/dev/orventa-no-such-device"));
    ASSERT_TRUE(map.set("COM4", file.string()));

    struct Case {
        std::string name;
        PosixSerialPort::Error kind;
        std::string text;
    };
    // COM5 was never assigned, so its message carries the COM name, whereas COM2 has a path and
    // its message names that path. COM4 leads to a regular file that exists but is no terminal.
    const Case cases[] = {
        {"COM2", PosixSerialPort::Error::NotFound, "/dev/orventa-no-such-device: no such port"},
        {"COM5", PosixSerialPort::Error::NoDevice, "COM5: no device assigned"},
        {"COM4", PosixSerialPort::Error::NotSerial, "not a serial device"},
    };
    for (const auto &c : cases) {
        PosixSerialPort port(map);
        EXPECT_FALSE(port.open(c.name)) << c.name;
        EXPECT_FALSE(port.isOpen()) << c.name;
        EXPECT_EQ(port.lastErrorKind(), c.kind) << c.name;
        EXPECT_NE(port.lastError().find(c.text), std::string::npos) << port.lastError();
    }
    // Opening never creates the device.
    EXPECT_FALSE(std::filesystem::exists("/dev/orventa-no-such-device"));
    std::filesystem::remove(file);
}

TEST(PosixSerialPortErrors, ClosedPortRefusesWritesAndReportsNothingQueued) {
    PortMap map([] { return std::vector<std::string>{}; });
    PosixSerialPort port(map);
    const std::uint8_t b = 'V';
    std::uint8_t buf[4];
    EXPECT_FALSE(port.write(&b, 1));
    EXPECT_FALSE(port.configure());
    EXPECT_EQ(port.queued(), 0u);
    EXPECT_EQ(port.read(buf, sizeof buf), 0u);
    port.setRts(true);
    port.drain();
    port.close();
    EXPECT_FALSE(port.isOpen());
}

TEST(PosixSerialPortErrors, WriteAfterTheOtherSideHungUpFailsInsteadOfHanging) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    PortMap map([] { return std::vector<std::string>{}; });
    PosixSerialPort port(map);
    ASSERT_TRUE(port.open(pty.slavePath()));
    ASSERT_TRUE(port.configure());
    // Closing the master hangs up the slave, whose descriptor in the port stays open. The write
    // must then report failure with a message, while read() just gives 0, the same as an empty
    // queue.
    pty.close();
    const std::uint8_t frame[] = {'V', 0, 0, 0, 'V', ';'};
    EXPECT_FALSE(port.write(frame, sizeof frame));
    EXPECT_NE(port.lastError(), "");
    std::uint8_t buf[4];
    EXPECT_EQ(port.read(buf, sizeof buf), 0u);
}

} // namespace
} // namespace orventa::platform
