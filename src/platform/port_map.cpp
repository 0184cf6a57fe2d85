/*
 * Keeps eight COM names and answers which device path stands behind each. A refresh takes the
 * device list, sorts it, drops duplicate paths and lays it out over the names, and the layout then
 * records which adapter owns which name, so the result of one refresh steers the next. Paths set
 * by hand are kept apart from that layout and win at lookup. The text functions at the end turn
 * command-line input into such an entry and back into a COM name.
 */
#include "platform/port_map.h"

#include <algorithm>
#include <cctype>

namespace orventa::platform {

namespace {

const char *const kNameRangeError = "port name must be COM1 .. COM8";

// A path without a slash comes back whole, and one that ends in a slash gives "".
std::string baseName(const std::string &path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool startsWith(const std::string &s, const char *prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The rank depends on the last path component alone, so the directory does not matter. A link
// under /dev/serial/by-id ranks 3 unless its own name starts with one of the three prefixes.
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
        // The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte in a
        // path can be.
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
            // Stops one short of the end so that a run of zeros keeps a digit: "000" becomes "0",
            // not an empty run.
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            // Without leading zeros the longer run is the larger number: for "2" against "10" the
            // lengths 1 and 2 decide.
            if (ie - is != je - js)
                return ie - is < je - js;
            const int c = a.compare(is, ie - is, b, js, je - js);
            if (c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        // A digit against a non-digit also ends up here and is ordered by byte value.
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // At least one name is used up here, and the one with less left goes first: "ttyUSB" before
    // "ttyUSB0".
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    return a < b; // equal by value ("tty01" vs "tty1"): keep a total order
}

} // namespace

std::vector<std::string> listSerialDevices() {
    std::vector<std::string> found;
    for (const SerialDeviceInfo &info : ListSerialDeviceInfo())
        found.push_back(info.path);
    return found;
}

std::vector<std::string> orderSerialDevices(std::vector<std::string> paths) {
    // The same ordering as in PortMap::refresh; change both together, or this list and the COM
    // names will disagree.
    std::sort(paths.begin(), paths.end(), [](const std::string &a, const std::string &b) {
        const int ga = groupOf(a), gb = groupOf(b);
        if (ga != gb)
            return ga < gb;
        return naturalLess(a, b);
    });
    // unique removes neighbours only. That is enough after the sort, because naturalLess treats no
    // two different strings as equal.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::optional<int> comIndex(const std::string &name) {
    // The exact length makes name[3] valid below and already rules out "COM10".
    if (name.size() != 4)
        return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i])
            return std::nullopt;
    if (name[3] < '1' || name[3] > '8')
        return std::nullopt;
    // '1' .. '8' become 0 .. 7, so "com3" gives 2.
    return name[3] - '1';
}

// No range check: 8 would give "COM9", which comIndex does not accept.
std::string comName(int index) {
    return "COM" + std::to_string(index + 1);
}

PortMap::PortMap() : PortMap(DeviceInfoLister([] { return ListSerialDeviceInfo(); })) {}

// Wraps a list of plain paths as device records with just path and name filled in. An empty lister
// counts as one that finds no devices.
PortMap::PortMap(DeviceLister lister)
    : PortMap(DeviceInfoLister([lister = std::move(lister)] {
          std::vector<SerialDeviceInfo> infos;
          if (lister)
              for (const std::string &path : lister()) {
                  SerialDeviceInfo info;
                  info.path = path;
                  info.name = baseName(path);
                  infos.push_back(std::move(info));
              }
          return infos;
      })) {}

PortMap::PortMap(DeviceInfoLister lister) : lister_(std::move(lister)) {
    refresh();
}

bool PortMap::refresh() {
    // Copies for the comparison at the end. The entries set by hand are not compared, since a
    // refresh does not touch them.
    const auto before = listed_;
    const auto pinsBefore = pins_;
    devices_.clear();
    if (lister_)
        devices_ = lister_();
    // This order decides the COM numbers, because layOut hands out free names by walking devices_
    // from the front.
    std::sort(devices_.begin(), devices_.end(), [](const SerialDeviceInfo &a, const SerialDeviceInfo &b) {
        const int ga = groupOf(a.path), gb = groupOf(b.path);
        if (ga != gb)
            return ga < gb;
        return naturalLess(a.path, b.path);
    });
    devices_.erase(
        std::unique(devices_.begin(), devices_.end(),
                    [](const SerialDeviceInfo &a, const SerialDeviceInfo &b) { return a.path == b.path; }),
        devices_.end());
    // Runs after the sort and the erase, since listedDevice_ stores indexes into the final
    // devices_.
    layOut();
    return before != listed_ || pinsBefore != pins_;
}

// Rebuilds listed_ and listedDevice_ from devices_ and pins_. Say COM1 is pinned to an absent
// adapter, COM2 to B, and the devices are C, without a key, and B. B takes COM2, then C skips COM1
// and takes COM3. With more than eight devices, those left over get no name.
void PortMap::layOut() {
    listed_ = {};
    listedDevice_.fill(-1);
    std::vector<bool> placed(devices_.size(), false);
    // Pinned adapters first, each to its own name.
    for (std::size_t slot = 0; slot < listed_.size(); ++slot) {
        // Without this skip an unpinned name would match a device whose key is empty.
        if (pins_[slot].empty())
            continue;
        for (std::size_t d = 0; d < devices_.size(); ++d)
            if (!placed[d] && devices_[d].AdapterKey() == pins_[slot]) {
                listed_[slot] = devices_[d].path;
                listedDevice_[slot] = int(d);
                placed[d] = true;
                break;
            }
    }
    // The rest in order: free names, then names of adapters that are not here.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t d = 0; d < devices_.size(); ++d) {
            if (placed[d])
                continue;
            for (std::size_t slot = 0; slot < listed_.size(); ++slot) {
                // The first pass leaves every pinned name alone, and the second also gives out
                // those whose adapter was not found.
                const bool free = listedDevice_[slot] < 0 && (pass == 1 || pins_[slot].empty());
                if (!free)
                    continue;
                listed_[slot] = devices_[d].path;
                listedDevice_[slot] = int(d);
                placed[d] = true;
                break;
            }
        }
    // Every adapter here keeps the name it got.
    for (std::size_t slot = 0; slot < listed_.size(); ++slot)
        if (listedDevice_[slot] >= 0) {
            // A device without a key leaves the pin as it is, so it merely borrows an absent
            // adapter's name. A device with a key takes the name over.
            const std::string key = devices_[static_cast<std::size_t>(listedDevice_[slot])].AdapterKey();
            if (!key.empty())
                pins_[slot] = key;
        }
}

std::string PortMap::pin(int index) const {
    return index >= 0 && index < kPortCount ? pins_[static_cast<std::size_t>(index)] : std::string();
}

void PortMap::setPin(int index, const std::string &adapterKey) {
    if (index < 0 || index >= kPortCount)
        return;
    // One name per adapter.
    if (!adapterKey.empty())
        for (std::string &other : pins_)
            if (other == adapterKey)
                other.clear();
    // Written after the loop above, which would otherwise clear the new entry too. Moving a key
    // from COM1 to COM3 thus empties pins_[0] before it fills pins_[2].
    pins_[static_cast<std::size_t>(index)] = adapterKey;
    layOut();
}

bool PortMap::isAssigned(int index) const {
    return index >= 0 && index < kPortCount && !overrides_[static_cast<std::size_t>(index)].empty();
}

std::optional<SerialDeviceInfo> PortMap::deviceInfo(int index) const {
    if (index < 0 || index >= kPortCount)
        return std::nullopt;
    const auto i = static_cast<std::size_t>(index);
    // A path set by hand is described afresh on each call, while a listed adapter is reported as
    // the last refresh saw it.
    if (!overrides_[i].empty())
        return DescribeSerialDevice(overrides_[i]);
    if (listedDevice_[i] < 0)
        return std::nullopt;
    return devices_[static_cast<std::size_t>(listedDevice_[i])];
}

std::string PortMap::label(int index) const {
    const std::string device = path(index);
    if (device.empty())
        return comName(index);
    // This can be empty although the path is not, for a path set by hand that is not there; the
    // label then shows just the name and the path.
    const auto info = deviceInfo(index);
    const std::string description = info ? info->Description() : std::string();
    return comName(index) + (description.empty() ? std::string() : " — " + description) + " (" + device + ")";
}

std::string PortMap::path(int index) const {
    if (index < 0 || index >= kPortCount)
        return {};
    const auto i = static_cast<std::size_t>(index);
    // The layout ignores overrides_, so a listed adapter hidden by one keeps its slot and is not
    // moved to another name.
    return overrides_[i].empty() ? listed_[i] : overrides_[i];
}

std::string PortMap::path(const std::string &name) const {
    const auto index = comIndex(name);
    return index ? path(*index) : std::string();
}

std::string PortMap::resolve(const std::string &name) const {
    // A COM name with nothing assigned gives "", not the name itself, so the caller can tell it
    // from a device path.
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
    // The path is stored without a look at the file system, so a device that is not plugged in yet
    // can be assigned.
    overrides_[static_cast<std::size_t>(*index)] = devicePath;
    return true;
}

bool PortMap::parseAssignment(const std::string &text, std::string *error) {
    // Splits at the first '=', so the path itself may contain more of them.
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
    // Tested before the slash, since "COM2=/dev/ttyUSB1" has both.
    if (text.find('=') != std::string::npos) {
        if (!parseAssignment(text, error))
            return std::nullopt;
        // The dereference holds because parseAssignment succeeds only when this same part is a COM
        // name. Going through the index also turns "com2" into "COM2".
        return comName(*comIndex(text.substr(0, text.find('='))));
    }
    if (const auto index = comIndex(text))
        return comName(*index);
    // The slash is what marks a device path: "/dev/ttyUSB0" is taken, a bare "ttyUSB0" is refused.
    if (text.find('/') != std::string::npos) {
        set("COM1", text);
        return comName(0);
    }
    if (error)
        *error = "\"" + text + "\": " + kNameRangeError + ", COMn=PATH or a device path";
    return std::nullopt;
}

} // namespace orventa::platform
