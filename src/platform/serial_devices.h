#pragma once
// What the system knows about each serial device without opening it: for a USB adapter its vendor
// and product numbers, the manufacturer's and product's names, its serial number and its
// /dev/serial/by-id name, all read from sysfs (no root needed). Built-in ttyS ports without a UART
// behind them (the kernel reserves several whether the board has them or not) are left out.

#include <optional>
#include <string>
#include <vector>

namespace orventa::platform {

// Where the device tree is read: the real system, or a fake tree in a test.
struct DeviceRoots {
    std::string sys = "/sys";
    std::string dev = "/dev";
};

struct SerialDeviceInfo {
    std::string path; // "/dev/ttyUSB0"
    std::string name; // "ttyUSB0"
    bool usb = false;
    std::string vendorId;  // "0403" (hex, as the kernel writes it)
    std::string productId; // "6001"
    std::string manufacturer;
    std::string product; // "FT232R USB UART"
    std::string serial;  // "A1B2C3D4"
    std::string byId;    // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0"
    std::string driver;  // "ftdi_sio"

    // A name that follows the adapter into any socket: "serial:0403:6001:A1B2C3D4" when it has a
    // serial number, otherwise "by-id:<by-id name>"; empty for a device that has neither.
    std::string AdapterKey() const;
    // "FTDI FT232R USB UART, A1B2C3D4" for a USB adapter; empty for a built-in port.
    std::string Description() const;

    bool operator==(const SerialDeviceInfo &) const = default;
};

// The serial devices under the dev root (ttyUSB*, ttyACM*, ttyS*), each with what sysfs tells of
// it, in no particular order. A ttyS port whose sysfs entry says it has no UART is left out.
std::vector<SerialDeviceInfo> ListSerialDeviceInfo(const DeviceRoots &roots = {});

// What sysfs tells of one device path (a name given on the command line, or a symbolic link to a
// device): the path as given, the rest from the device it leads to. Nothing when it does not exist.
std::optional<SerialDeviceInfo> DescribeSerialDevice(const std::string &path, const DeviceRoots &roots = {});

// Whether a device path (or the device a symbolic link leads to) is there.
bool DeviceExists(const std::string &path);

} // namespace orventa::platform
