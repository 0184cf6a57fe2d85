/*
 * Checks how serial devices are found and described, and how a PortMap hands COM names to them.
 * FakeDeviceTree builds a throwaway sysfs and /dev layout on disk, and ListSerialDeviceInfo()
 * reads it through the roots it is given. The map gets a lister that reads the same tree again on
 * each call, so a test changes the tree, calls refresh() and looks at which name the adapter holds
 * now. The last case feeds the map from a plain vector instead.
 */
#include "platform/port_map.h"
#include "platform/serial_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace orventa::platform {
namespace {

namespace fs = std::filesystem;

// A small copy of the kernel's device tree: /sys/class/tty entries linking into /sys/devices,
// USB devices with their descriptor files, /dev nodes (plain files) and /dev/serial/by-id links.
class FakeDeviceTree {
public:
    FakeDeviceTree() {
        // The process id separates test programs running at the same time, and the counter
        // separates several trees within one process.
        root_ = fs::temp_directory_path() /
                ("orventa-sysfs-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(root_ / "sys/class/tty");
        fs::create_directories(root_ / "dev/serial/by-id");
    }
    ~FakeDeviceTree() {
        std::error_code ec;
        // The overload with an error code is used because a failed clean-up must not throw out of
        // a destructor.
        fs::remove_all(root_, ec);
    }
    DeviceRoots roots() const { return {(root_ / "sys").string(), (root_ / "dev").string()}; }
    std::string dev(const std::string &name) const { return (root_ / "dev" / name).string(); }

    // A USB serial adapter: `usbDir` is its USB device (1-1, 1-2 ...), the tty sits below its
    // interface as usb-serial drivers put it.
    void usbAdapter(const std::string &tty, const std::string &usbDir, const std::string &vendor,
                    const std::string &product, const std::string &manufacturer, const std::string &name,
                    const std::string &serial, const std::string &driver = "ftdi_sio") {
        const fs::path usb = root_ / "sys/devices/pci0000:00/usb1" / usbDir;
        // For 1-1 and ttyUSB0 this gives usb1/1-1/1-1:1.0/ttyUSB0. The descriptor files lie in
        // 1-1, so reaching them from the tty's device link means climbing two levels.
        const fs::path port = usb / (usbDir + ":1.0") / tty;
        fs::create_directories(port);
        write(usb / "idVendor", vendor);
        write(usb / "idProduct", product);
        // An empty argument leaves the attribute file out altogether, which stands for an adapter
        // without that descriptor string, rather than one with a blank value.
        if (!manufacturer.empty())
            write(usb / "manufacturer", manufacturer);
        write(usb / "product", name);
        if (!serial.empty())
            write(usb / "serial", serial);
        const fs::path drivers = root_ / "sys/bus/usb-serial/drivers" / driver;
        fs::create_directories(drivers);
        fs::create_directory_symlink(drivers, port / "driver");
        ttyEntry(tty, port);
        // An adapter without a serial number gets no by-id link. The target is relative to
        // dev/serial/by-id, so two steps up lead to the node in dev.
        if (!serial.empty())
            fs::create_symlink("../../" + tty, root_ / "dev/serial/by-id" /
                                                   ("usb-" + manufacturer + "_" + serial + "-if00-port0"));
    }
    // A built-in port; `type` 0 is a port the kernel keeps without a UART.
    void builtIn(const std::string &tty, const std::string &type) {
        const fs::path port = root_ / "sys/devices/platform/serial8250" / tty;
        fs::create_directories(port);
        ttyEntry(tty, port);
        // This has to follow ttyEntry(), which creates the class folder; an output stream does not
        // create missing folders.
        write(root_ / "sys/class/tty" / tty / "type", type);
    }
    // Takes away the node, the class entry and the by-id links. remove_all() does not follow the
    // device link, so the folder below sys/devices stays, and plugging the same tty into the same
    // socket again would throw on the existing driver link.
    void unplug(const std::string &tty) {
        fs::remove(root_ / "dev" / tty);
        fs::remove_all(root_ / "sys/class/tty" / tty);
        for (const auto &e : fs::directory_iterator(root_ / "dev/serial/by-id"))
            if (fs::read_symlink(e.path()).filename() == tty)
                fs::remove(e.path());
    }

private:
    // The line end imitates sysfs attributes, so the lister has to strip it for the values
    // compared below to match.
    static void write(const fs::path &file, const std::string &text) { std::ofstream(file) << text << "\n"; }
    void ttyEntry(const std::string &tty, const fs::path &device) {
        const fs::path entry = root_ / "sys/class/tty" / tty;
        fs::create_directories(entry);
        fs::create_directory_symlink(device, entry / "device");
        std::ofstream(root_ / "dev" / tty).put('\0');
    }

    static inline int counter_ = 0;
    fs::path root_;
};

// Looks up by name so that the tests do not depend on listing order. The pointer goes into the
// given vector and is valid only while that vector lives unchanged; null means not listed.
const SerialDeviceInfo *byName(const std::vector<SerialDeviceInfo> &infos, const std::string &name) {
    const auto it = std::find_if(infos.begin(), infos.end(), [&](const auto &i) { return i.name == name; });
    return it == infos.end() ? nullptr : &*it;
}

TEST(SerialDevices, UsbAdaptersAreDescribedAndPortsWithoutUartLeftOut) {
    FakeDeviceTree tree;
    tree.usbAdapter("ttyUSB0", "1-1", "0403", "6001", "FTDI", "FT232R USB UART", "A1B2C3D4");
    tree.usbAdapter("ttyUSB1", "1-2", "1a86", "7523", "", "USB Serial", "", "ch341-uart");
    tree.builtIn("ttyS0", "4");
    tree.builtIn("ttyS1", "0");
    tree.builtIn("ttyS2", "0");

    const auto infos = ListSerialDeviceInfo(tree.roots());
    // Five ports were created, and the two of type 0 drop out.
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(byName(infos, "ttyS1"), nullptr);
    EXPECT_EQ(byName(infos, "ttyS2"), nullptr);

    const SerialDeviceInfo *ftdi = byName(infos, "ttyUSB0");
    ASSERT_NE(ftdi, nullptr);
    EXPECT_TRUE(ftdi->usb);
    EXPECT_EQ(ftdi->path, tree.dev("ttyUSB0"));
    EXPECT_EQ(ftdi->vendorId + ":" + ftdi->productId, "0403:6001");
    EXPECT_EQ(ftdi->driver, "ftdi_sio");
    EXPECT_EQ(ftdi->byId, tree.dev("serial/by-id/usb-FTDI_A1B2C3D4-if00-port0"));
    EXPECT_EQ(ftdi->Description(), "FTDI FT232R USB UART, A1B2C3D4");
    EXPECT_EQ(ftdi->AdapterKey(), "serial:0403:6001:A1B2C3D4");

    // No manufacturer string and no serial number: the vendor's name from the table, no key.
    const SerialDeviceInfo *ch340 = byName(infos, "ttyUSB1");
    ASSERT_NE(ch340, nullptr);
    EXPECT_EQ(ch340->Description(), "QinHeng CH340 USB Serial");
    EXPECT_EQ(ch340->AdapterKey(), "");

    const SerialDeviceInfo *builtIn = byName(infos, "ttyS0");
    ASSERT_NE(builtIn, nullptr);
    EXPECT_FALSE(builtIn->usb);
    EXPECT_EQ(builtIn->Description(), "");
}

TEST(SerialDevices, PortMenuLabelsAndAPathGivenByHand) {
    FakeDeviceTree tree;
    tree.usbAdapter("ttyUSB0", "1-1", "0403", "6001", "FTDI", "FT232R USB UART", "A1B2C3D4");
    tree.builtIn("ttyS0", "4");
    PortMap map(DeviceInfoLister([&] { return ListSerialDeviceInfo(tree.roots()); }));
    // The adapter comes first although ttyS0 sorts before ttyUSB0 by name. The label shrinks with
    // what is known: description and path, path alone, then the bare COM name.
    EXPECT_EQ(map.label(0), "COM1 — FTDI FT232R USB UART, A1B2C3D4 (" + tree.dev("ttyUSB0") + ")");
    EXPECT_EQ(map.label(1), "COM2 (" + tree.dev("ttyS0") + ")");
    EXPECT_EQ(map.label(2), "COM3");

    const std::string missing = tree.dev("not-yet");
    ASSERT_TRUE(map.set("COM3", missing));
    EXPECT_TRUE(map.isAssigned(2));
    EXPECT_FALSE(map.deviceInfo(2).has_value()); // not there yet: counts as unplugged
    EXPECT_EQ(map.label(2), "COM3 (" + missing + ")");
}

TEST(PortMapPins, AnAdapterKeepsItsComNameAcrossReplugsAndSockets) {
    FakeDeviceTree tree;
    tree.usbAdapter("ttyUSB0", "1-1", "0403", "6001", "FTDI", "FT232R USB UART", "AAAA");
    tree.usbAdapter("ttyUSB1", "1-2", "0403", "6001", "FTDI", "FT232R USB UART", "BBBB");
    PortMap map(DeviceInfoLister([&] { return ListSerialDeviceInfo(tree.roots()); }));
    ASSERT_EQ(map.path(1), tree.dev("ttyUSB1"));
    // Nobody called setPin() here: getting a name was enough to tie COM2 to this adapter's key.
    EXPECT_EQ(map.pin(1), "serial:0403:6001:BBBB");

    // BBBB is pulled: COM2 stays free for it, nothing moves up.
    tree.unplug("ttyUSB1");
    EXPECT_TRUE(map.refresh());
    EXPECT_EQ(map.path(0), tree.dev("ttyUSB0"));
    EXPECT_EQ(map.path(1), "");

    // Both pulled and plugged back into each other's sockets: the kernel numbers them the other
    // way round, the COM names follow the adapters.
    tree.unplug("ttyUSB0");
    tree.usbAdapter("ttyUSB0", "1-3", "0403", "6001", "FTDI", "FT232R USB UART", "BBBB");
    tree.usbAdapter("ttyUSB1", "1-4", "0403", "6001", "FTDI", "FT232R USB UART", "AAAA");
    map.refresh();
    EXPECT_EQ(map.path(0), tree.dev("ttyUSB1"));
    EXPECT_EQ(map.path(1), tree.dev("ttyUSB0"));

    // Pins remembered from an earlier run place an adapter before any listing order.
    PortMap fresh(DeviceInfoLister([&] { return ListSerialDeviceInfo(tree.roots()); }));
    // By listing order AAAA, now on ttyUSB1, would hold COM2. The pin moves it to index 4, which
    // is COM5, while BBBB on ttyUSB0 holds COM1.
    fresh.setPin(4, "serial:0403:6001:AAAA");
    EXPECT_EQ(fresh.path(4), tree.dev("ttyUSB1"));
    EXPECT_EQ(fresh.path(0), tree.dev("ttyUSB0"));
    EXPECT_EQ(fresh.pin(1), ""); // one name per adapter: its old name is free
}

TEST(PortMapPins, NamesOfAbsentAdaptersAreTakenOnlyWhenNoFreeNameIsLeft) {
    std::vector<SerialDeviceInfo> devices;
    PortMap map(DeviceInfoLister([&] { return devices; }));
    // Reserves all eight names for adapters that are not present, so the newcomer below finds no
    // name without a pin.
    for (int i = 0; i < 8; ++i)
        map.setPin(i, "serial:0403:6001:OLD" + std::to_string(i));
    SerialDeviceInfo fresh;
    fresh.path = "/dev/ttyUSB0";
    fresh.name = "ttyUSB0";
    fresh.usb = true;
    fresh.vendorId = "0403";
    fresh.productId = "6001";
    fresh.serial = "NEW";
    // The lister captured this vector by reference, so the next refresh() sees the new adapter. It
    // takes over the first name and its pin, and the pin checked after it stays with its absent
    // owner.
    devices = {fresh};
    map.refresh();
    EXPECT_EQ(map.path(0), "/dev/ttyUSB0");
    EXPECT_EQ(map.pin(0), "serial:0403:6001:NEW");
    EXPECT_EQ(map.pin(1), "serial:0403:6001:OLD1");
}

} // namespace
} // namespace orventa::platform
