/*
 * Works out where the desktop program keeps its settings and picks the remembered adapter keys out
 * of that file. The path depends only on the environment passed in, and a caller hands it on to
 * the reader. The reader takes the text in one piece and scans it line by line, with one flag
 * telling whether the current section is the port section.
 */
#include "platform/remembered_ports.h"

#include "platform/regular_file.h"

#include <sstream>

namespace orventa::platform {

namespace {

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r");
    const auto last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

} // namespace

std::filesystem::path DesktopSettingsFile(const TDataEnvironment &env) {
    const std::filesystem::path config = !env.XdgConfigHome.empty() ? env.XdgConfigHome
                                         : env.Home.empty()         ? std::filesystem::path()
                                                                    : env.Home / ".config";
    return config.empty() ? config : config / "orventa" / "orventa.conf";
}

std::array<std::string, 8> ReadRememberedPortAdapters(const std::filesystem::path &settingsFile) {
    std::array<std::string, 8> keys;
    const auto text = ReadRegularFile(settingsFile, 1 << 20);
    if (!text)
        return keys;
    std::istringstream in(*text);
    std::string line;
    bool inPort = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (!line.empty() && line.front() == '[') {
            // Another heading ends the section, and a second [port] heading further down opens it
            // again.
            inPort = line == "[port]";
            continue;
        }
        const auto eq = line.find('=');
        if (!inPort || eq == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, eq));
        std::string value = trimmed(line.substr(eq + 1));
        // A value the settings writer quoted (it holds a character INI treats specially).
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The length test comes first so that key[10] exists: ten letters and one digit.
        // adapterCOM3 fills entry 2, adapterCOM10 is passed over, and a repeated key keeps its
        // last value.
        if (key.size() == 11 && key.rfind("adapterCOM", 0) == 0 && key[10] >= '1' && key[10] <= '8')
            keys[static_cast<std::size_t>(key[10] - '1')] = value;
    }
    return keys;
}

} // namespace orventa::platform
