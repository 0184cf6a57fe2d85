/*
 * Maps the names COM1 to COM8 to device paths. Two tables of eight entries sit side by side: one
 * is refilled by refresh() from the device lister after sorting, the other holds paths set by
 * hand, and a lookup prefers the second. Because refresh() touches only the first table, a manual
 * choice outlasts it. Names are turned into table indexes by comIndex(), and set(),
 * parseAssignment() and choosePort() build on one another to take user input.
 */
#include "platform/port_map.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace orventa::platform {

namespace {

const char *const kNameRangeError = "port name must be COM1 .. COM8";

std::string baseName(const std::string &path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool startsWith(const std::string &s, const char *prefix) {
    // Searching backwards from position 0 can match only at the start of the string.
    return s.rfind(prefix, 0) == 0;
}

bool allDigits(const std::string &s) {
    // True for an empty string as well, so listSerialDevices checks separately that a number
    // follows the prefix.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

int groupOf(const std::string &path) {
    const auto base = baseName(path);
    if (startsWith(base, "ttyUSB"))
        return 0;
    if (startsWith(base, "ttyACM"))
        return 1;
    if (startsWith(base, "ttyS"))
        return 2;
    return 3;
}

// Compares runs of digits by value and everything else by character, so "ttyUSB2" < "ttyUSB10".
bool naturalLess(const std::string &a, const std::string &b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (da && db) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie])))
                ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je])))
                ++je;
            // Compare by value without overflow: skip leading zeros, then length, then digits.
            std::size_t is = i, js = j;
            // Stops before the last digit, so a run of zeros keeps one "0" to compare.
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            // Without leading zeros the longer run is the larger number: "2" has one digit and
            // "10" has two, so ttyUSB2 comes first.
            if (ie - is != je - js)
                return ie - is < je - js;
            const int c = a.compare(is, ie - is, b, js, je - js);
            if (c != 0)
                return c < 0;
            // Equal numbers decide nothing, so the comparison goes on after both runs, which may
            // differ in length, as "01" and "1" do.
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One string has run out here; the one with less left over sorts first.
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    return a < b; // equal by value ("tty01" vs "tty1"): keep a total order
}

} // namespace

std::vector<std::string> listSerialDevices() {
    std::vector<std::string> found;
    std::error_code ec;
    // The error code form does not throw: if /dev cannot be read, the scan ends and what was found
    // so far is returned.
    for (std::filesystem::directory_iterator it("/dev", ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        for (const char *prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
            const std::string p = prefix;
            // Takes "ttyS0" but neither "ttyS" alone nor "ttyS0a".
            if (startsWith(name, prefix) && name.size() > p.size() && allDigits(name.substr(p.size())))
                found.push_back(it->path().string());
        }
    }
    return found;
}

std::vector<std::string> orderSerialDevices(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end(), [](const std::string &a, const std::string &b) {
        const int ga = groupOf(a), gb = groupOf(b);
        if (ga != gb)
            return ga < gb;
        return naturalLess(a, b);
    });
    // unique() drops only neighbours, so it relies on the sort having put equal paths side by
    // side.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::optional<int> comIndex(const std::string &name) {
    // The exact length rules out "COM10", which would otherwise pass as COM1.
    if (name.size() != 4)
        return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i])
            return std::nullopt;
    if (name[3] < '1' || name[3] > '8')
        return std::nullopt;
    // Turns the digit into a table index: "COM3" gives 2.
    return name[3] - '1';
}

std::string comName(int index) {
    return "COM" + std::to_string(index + 1);
}

PortMap::PortMap() : PortMap(listSerialDevices) {}

PortMap::PortMap(DeviceLister lister) : lister_(std::move(lister)) {
    refresh();
}

void PortMap::refresh() {
    // Cleared first, so a device that has gone does not keep its name.
    listed_ = {};
    // Calling an empty std::function would throw, so a map without a lister just has no default
    // entries.
    if (!lister_)
        return;
    const auto ordered = orderSerialDevices(lister_());
    // Devices after the eighth get no name but can still be assigned by hand.
    for (std::size_t i = 0; i < ordered.size() && i < listed_.size(); ++i)
        listed_[i] = ordered[i];
}

std::string PortMap::path(int index) const {
    if (index < 0 || index >= kPortCount)
        return {};
    const auto i = static_cast<std::size_t>(index);
    return overrides_[i].empty() ? listed_[i] : overrides_[i];
}

std::string PortMap::path(const std::string &name) const {
    const auto index = comIndex(name);
    return index ? path(*index) : std::string();
}

std::string PortMap::resolve(const std::string &name) const {
    // A COM name with nothing assigned gives an empty path, not the name itself, so the caller can
    // tell the two cases apart.
    return comIndex(name) ? path(name) : name;
}

bool PortMap::set(const std::string &name, const std::string &devicePath, std::string *error) {
    const auto index = comIndex(name);
    if (!index) {
        if (error)
            *error = "\"" + name + "\": " + kNameRangeError;
        return false;
    }
    if (devicePath.empty()) {
        if (error)
            *error = comName(*index) + ": no device path given";
        return false;
    }
    // The path is stored without checking that the device exists.
    overrides_[static_cast<std::size_t>(*index)] = devicePath;
    return true;
}

bool PortMap::parseAssignment(const std::string &text, std::string *error) {
    // Splits at the first "=", so the path itself may contain more of them.
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
        if (error)
            *error = "\"" + text + "\": expected COMn=PATH";
        return false;
    }
    return set(text.substr(0, eq), text.substr(eq + 1), error);
}

std::optional<std::string> PortMap::choosePort(const std::string &text, std::string *error) {
    if (text.empty()) {
        if (error)
            *error = "no port given";
        return std::nullopt;
    }
    // Tested before the "/" case, because an assignment normally contains a slash too.
    if (text.find('=') != std::string::npos) {
        if (!parseAssignment(text, error))
            return std::nullopt;
        // The index exists here, since the assignment has just succeeded with the same name.
        // "com3=/dev/ttyUSB0" returns "COM3".
        return comName(*comIndex(text.substr(0, text.find('='))));
    }
    if (const auto index = comIndex(text))
        return comName(*index);
    // Any text with a slash counts as a device path and replaces an earlier manual entry for COM1.
    if (text.find('/') != std::string::npos) {
        set("COM1", text);
        return comName(0);
    }
    if (error)
        *error = "\"" + text + "\": " + kNameRangeError + ", COMn=PATH or a device path";
    return std::nullopt;
}

} // namespace orventa::platform
