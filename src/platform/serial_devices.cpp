/*
 * Gathers what is known of a serial device from directory entries, symbolic links and small text
 * files, without opening the device itself. Listing walks the dev root and describing starts from
 * one path, but both go through describe(), which takes the USB details from the sysfs tree and
 * the by-id name from the dev tree. File system errors land in error codes, so a detail that
 * cannot be read stays empty and the rest is still filled. The adapter key and the description are
 * then put together from those fields alone.
 */
#include "platform/serial_devices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

namespace orventa::platform {

namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string &s, const char *prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool allDigits(const std::string &s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// ttyUSB0, ttyACM12, ttyS3: the names the system offers as serial ports.
bool isSerialName(const std::string &name) {
    // The rest of the name must be digits to its end, so a bare "ttyS" or a name like "ttySAC0" is
    // refused.
    for (const char *prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        const std::string p = prefix;
        if (startsWith(name, prefix) && allDigits(name.substr(p.size())))
            return true;
    }
    return false;
}

// The first line of a small sysfs file, without trailing blanks; empty when it cannot be read.
std::string readLine(const fs::path &file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// A built-in port the kernel keeps without hardware: its serial core type is 0 (PORT_UNKNOWN).
bool hasNoUart(const fs::path &ttyEntry) {
    // A missing or unreadable type file gives an empty string, so such a port is kept.
    const std::string type = readLine(ttyEntry / "type");
    return type == "0";
}

// Names for adapters whose descriptor carries no manufacturer string (many CH340 do not).
std::string knownVendor(const std::string &vendorId) {
    struct Row {
        const char *id, *name;
    };
    static constexpr Row rows[] = {
        {"0403", "FTDI"},
        {"1a86", "QinHeng CH340"},
        {"067b", "Prolific PL2303"},
        {"10c4", "Silicon Labs CP210x"},
        {"2341", "Arduino"},
    };
    for (const Row &row : rows)
        if (vendorId == row.id)
            return row.name;
    return {};
}

void readUsb(const fs::path &sysRoot, const fs::path &ttyEntry, SerialDeviceInfo &info) {
    std::error_code ec;
    // The link is resolved first because the search below climbs with parent_path, which must
    // follow the real device tree and not the class/tty folder.
    const fs::path device = fs::canonical(ttyEntry / "device", ec);
    if (ec)
        return;
    const fs::path driver = fs::read_symlink(ttyEntry / "device" / "driver", ec);
    // The link's target ends in the driver's name. This is filled for built-in ports too, and a
    // missing link does not stop the USB search.
    if (!ec)
        info.driver = driver.filename().string();
    const fs::path root = fs::weakly_canonical(sysRoot, ec);
    // The USB device is the nearest directory above the port that has vendor and product numbers.
    for (fs::path dir = device; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        // Keeps the climb inside the sysfs root, so a fake tree never picks up files from the
        // directories above it.
        if (!root.empty() && !startsWith(dir.string(), root.string().c_str()))
            break;
        if (fs::exists(dir / "idVendor", ec) && fs::exists(dir / "idProduct", ec)) {
            info.usb = true;
            info.vendorId = readLine(dir / "idVendor");
            info.productId = readLine(dir / "idProduct");
            info.manufacturer = readLine(dir / "manufacturer");
            info.product = readLine(dir / "product");
            info.serial = readLine(dir / "serial");
            // Stopping at the first match matters: a hub further up has vendor and product numbers
            // of its own.
            return;
        }
    }
}

void readById(const fs::path &devRoot, SerialDeviceInfo &info) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(devRoot / info.name, ec);
    if (ec)
        return;
    std::vector<std::string> names;
    // Without a by-id folder the iterator starts at its end and byId stays empty.
    for (fs::directory_iterator it(devRoot / "serial" / "by-id", ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code e;
        if (fs::weakly_canonical(it->path(), e) == target && !e)
            names.push_back(it->path().string());
    }
    // Several links may lead to one device and directory order is not fixed. Sorting makes the
    // choice repeatable, which AdapterKey() relies on when there is no serial number.
    std::sort(names.begin(), names.end());
    if (!names.empty())
        info.byId = names.front();
}

// Fills what sysfs tells of the device named `name` ("ttyUSB0"); false for a ttyS without UART.
bool describe(const DeviceRoots &roots, SerialDeviceInfo &info) {
    const fs::path ttyEntry = fs::path(roots.sys) / "class" / "tty" / info.name;
    if (startsWith(info.name, "ttyS") && hasNoUart(ttyEntry))
        return false;
    readUsb(roots.sys, ttyEntry, info);
    readById(roots.dev, info);
    return true;
}

} // namespace

std::string SerialDeviceInfo::AdapterKey() const {
    if (usb && !serial.empty())
        return "serial:" + vendorId + ":" + productId + ":" + serial;
    // Only the link's file name goes into the key, so the key does not depend on the dev root.
    if (!byId.empty())
        return "by-id:" + fs::path(byId).filename().string();
    return {};
}

std::string SerialDeviceInfo::Description() const {
    if (!usb)
        return {};
    std::string maker = manufacturer.empty() ? knownVendor(vendorId) : manufacturer;
    std::string text;
    // With no names from the device, vendor 1a86 and product 7523 give "QinHeng CH340 1a86:7523".
    // A product that already begins with its maker, such as "Arduino Uno", does not get the maker
    // a second time.
    if (product.empty())
        text = (maker.empty() ? std::string("USB") : maker) + " " + vendorId + ":" + productId;
    else if (maker.empty() || startsWith(product, maker.c_str()))
        text = product;
    else
        text = maker + " " + product;
    if (!serial.empty())
        text += ", " + serial;
    return text;
}

std::vector<SerialDeviceInfo> ListSerialDeviceInfo(const DeviceRoots &roots) {
    std::vector<SerialDeviceInfo> found;
    std::error_code ec;
    // A dev root that cannot be read gives an empty list, not an exception.
    for (fs::directory_iterator it(roots.dev, ec), end; !ec && it != end; it.increment(ec)) {
        SerialDeviceInfo info;
        info.name = it->path().filename().string();
        if (!isSerialName(info.name))
            continue;
        info.path = it->path().string();
        if (describe(roots, info))
            found.push_back(std::move(info));
    }
    return found;
}

std::optional<SerialDeviceInfo> DescribeSerialDevice(const std::string &path, const DeviceRoots &roots) {
    if (!DeviceExists(path))
        return std::nullopt;
    SerialDeviceInfo info;
    info.path = path;
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    // The name comes from the resolved target, so a link with a name of its own still finds the
    // sysfs entry of the device behind it.
    info.name = (ec ? fs::path(path) : target).filename().string();
    // The result is not used: a port named by the caller is returned even when the list would
    // leave it out for having no UART. A name of another kind gets just path and name.
    if (isSerialName(info.name))
        describe(roots, info);
    return info;
}

bool DeviceExists(const std::string &path) {
    struct stat st {};
    // stat follows links, so a dangling link counts as absent. It tells presence only, not whether
    // the path is a serial device.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

} // namespace orventa::platform
