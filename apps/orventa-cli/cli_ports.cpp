// `ports`: the port map as the port menu shows it, with what each adapter says of itself.
#include "cli_commands.h"
#include "cli_connection.h"
#include "cli_json.h"
#include "platform/port_map.h"
#include "platform/serial_devices.h"

#include <cstdio>
#include <string>

namespace orventa::cli {

namespace {

// Returns one "name": "value" pair with its comma, unless `last` is set. The name goes in without
// escaping, so it has to be a plain literal, while the value is quoted by JsonString.
std::string jsonField(const char *name, const std::string &value, bool last = false) {
    return std::string("\"") + name + "\": " + JsonString(value) + (last ? "" : ", ");
}

void printJson(const platform::PortMap &map) {
    std::printf("[");
    // Entries without a path are skipped, so the index cannot tell whether a comma is due. This
    // flag can.
    bool first = true;
    for (int i = 0; i < platform::PortMap::kPortCount; ++i) {
        const std::string path = map.path(i);
        if (path.empty())
            continue;
        const auto info = map.deviceInfo(i);
        // A mapped port whose device is gone gets a default record, so each object has the same
        // keys and "present" tells the cases apart.
        const platform::SerialDeviceInfo d = info.value_or(platform::SerialDeviceInfo{});
        std::printf(
            "%s\n  {%s%s\"present\": %s, \"assigned\": %s, \"usb\": %s, %s%s%s%s%s%s%s%s}", first ? "" : ",",
            jsonField("port", platform::comName(i)).c_str(), jsonField("device", path).c_str(),
            info ? "true" : "false", map.isAssigned(i) ? "true" : "false", d.usb ? "true" : "false",
            jsonField("vendor_id", d.vendorId).c_str(), jsonField("product_id", d.productId).c_str(),
            jsonField("manufacturer", d.manufacturer).c_str(), jsonField("product", d.product).c_str(),
            jsonField("serial", d.serial).c_str(), jsonField("by_id", d.byId).c_str(),
            jsonField("driver", d.driver).c_str(), jsonField("description", d.Description(), true).c_str());
        first = false;
    }
    // Without any entry the output is "[]" on one line.
    std::printf("%s]\n", first ? "" : "\n");
}

// Ports without a path are left out here too. A device that is there but is not USB shows its
// label alone.
void printText(const platform::PortMap &map) {
    bool any = false;
    for (int i = 0; i < platform::PortMap::kPortCount; ++i) {
        const std::string path = map.path(i);
        if (path.empty())
            continue;
        any = true;
        const auto info = map.deviceInfo(i);
        std::string line = map.label(i);
        if (!info) {
            line += ": not there (unplugged)";
        } else if (info->usb) {
            line += "  [" + info->vendorId + ":" + info->productId;
            if (!info->driver.empty())
                line += " " + info->driver;
            line += "]";
            if (!info->byId.empty())
                line += "  " + info->byId;
        }
        std::printf("%s\n", line.c_str());
    }
    if (!any)
        std::printf("no serial ports found (a USB adapter that is plugged in shows as /dev/ttyUSB* or "
                    "/dev/ttyACM*)\n");
}

} // namespace

// Needs only the port map, so it calls prepare() and not connect(). Unknown options stay in rest()
// and end in the usage message.
int RunPorts(const GlobalOptions &global, CommandArgs args) {
    const bool json = args.takeFlag("--json");
    if (!args.rest().empty()) {
        PrintError("usage: ports [--json]");
        return kExitUsage;
    }
    CliConnection connection(global);
    if (!connection.prepare())
        return kExitFailure;
    if (json)
        printJson(connection.portMap());
    else
        printText(connection.portMap());
    return kExitOk;
}

} // namespace orventa::cli
