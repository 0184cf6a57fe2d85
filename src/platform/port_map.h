#pragma once
// The user picks a port as "COM1" .. "COM8"; the port map says which device each name stands for.
// By default the serial devices found on the system fill COM1.. in a stable order (USB adapters
// first); single entries can be overridden, for example from the command line. An adapter that
// has a serial number or a by-id name keeps its COM name: the map pins that name to the adapter,
// so a replug into another socket (a new ttyUSB number) finds it under the same COM again.

#include "platform/serial_devices.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orventa::platform {

// Returns candidate device paths, in any order.
using DeviceLister = std::function<std::vector<std::string>()>;
// Returns the candidate devices with what is known of them, in any order.
using DeviceInfoLister = std::function<std::vector<SerialDeviceInfo>()>;

// The serial devices under /dev: ttyUSB*, ttyACM* and the ttyS* that have a UART.
std::vector<std::string> listSerialDevices();

// Puts device paths in the order they take COM1.. : ttyUSB*, then ttyACM*, then ttyS*, then
// anything else; within a group by natural order (ttyUSB2 before ttyUSB10). Duplicates go.
std::vector<std::string> orderSerialDevices(std::vector<std::string> paths);

// 0 .. 7 for "COM1" .. "COM8" (letters in any case); nullopt for anything else.
std::optional<int> comIndex(const std::string &name);
// "COM1" .. "COM8" for 0 .. 7.
std::string comName(int index);

class PortMap {
public:
    static constexpr int kPortCount = 8;

    // Default entries from the system's serial devices.
    PortMap();
    // Default entries from `lister` (tests inject a fixed list).
    explicit PortMap(DeviceLister lister);
    explicit PortMap(DeviceInfoLister lister);

    // Lists the devices again; entries set by hand stay. A pinned adapter takes its own COM name
    // (absent, its name stays free for it); the other devices fill the free names in order, and
    // only when none is left one that belongs to an absent adapter. Every adapter listed is then
    // pinned to the name it has. True when any path or pin changed.
    bool refresh();

    // The adapter (SerialDeviceInfo::AdapterKey) that owns COMn (index 0..7); "" for none.
    std::string pin(int index) const;
    // Gives COMn to an adapter; an empty key frees it. The map is laid out again.
    void setPin(int index, const std::string &adapterKey);

    // What is known of the device behind COMn: the listed adapter, or for a path set by hand what
    // sysfs says of it. Nothing when no device is assigned or the path is not there.
    std::optional<SerialDeviceInfo> deviceInfo(int index) const;
    // Whether COMn was assigned by hand (the command line's COMn=PATH).
    bool isAssigned(int index) const;
    // The port menu's text: "COM3 — FTDI FT232R USB UART, A1B2C3D4 (/dev/ttyUSB0)",
    // "COM1 (/dev/pts/4)" for a device without a description, "COM5" when nothing is assigned.
    std::string label(int index) const;

    // The device path of "COMn", or "" when the name is no COM name or nothing is assigned.
    std::string path(const std::string &name) const;
    std::string path(int index) const;
    // The path to open for `name`: the mapped path for a COM name, the name itself otherwise.
    std::string resolve(const std::string &name) const;

    // Assigns `devicePath` to `name` ("COM1" .. "COM8"). False, with a message in `error`, for
    // any other name or an empty path.
    bool set(const std::string &name, const std::string &devicePath, std::string *error = nullptr);

    // Reads "COMn=PATH" and assigns it. False with a message on malformed text.
    bool parseAssignment(const std::string &text, std::string *error = nullptr);

    // A port choice as given on the command line: "COMn", "COMn=PATH" (assigns, then uses COMn)
    // or a device path (assigned to COM1, then COM1 is used). Returns the COM name to use, or
    // nullopt with a message in `error`.
    std::optional<std::string> choosePort(const std::string &text, std::string *error = nullptr);

private:
    void layOut();

    DeviceInfoLister lister_;
    std::vector<SerialDeviceInfo> devices_; // as listed, in COM order
    std::array<std::string, kPortCount> listed_;
    std::array<int, kPortCount> listedDevice_{}; // index into devices_, -1 for none
    std::array<std::string, kPortCount> pins_;
    std::array<std::string, kPortCount> overrides_;
};

} // namespace orventa::platform
