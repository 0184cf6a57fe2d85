#pragma once
// The user picks a port as "COM1" .. "COM8"; the port map says which device each name stands for.
// By default the serial devices found on the system fill COM1.. in a stable order (USB adapters
// first); single entries can be overridden, for example from the command line.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orventa::platform {

// Returns candidate device paths, in any order.
using DeviceLister = std::function<std::vector<std::string>()>;

// The serial devices under /dev: ttyUSB*, ttyACM* and ttyS*.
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

    // Lists the devices again; entries set by hand stay.
    void refresh();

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
    DeviceLister lister_;
    std::array<std::string, kPortCount> listed_;
    std::array<std::string, kPortCount> overrides_;
};

} // namespace orventa::platform
