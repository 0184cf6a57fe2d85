/*
 * Decides which folders to read shipped data from and where the user's files go. The deciding
 * functions take a TDataEnvironment, so their answer follows from that snapshot and the file
 * system; FindDataFile without one and ParameterHome fill it from the running process on every
 * call. Shipped files are looked up through DataFolders in order. User files stay in the working
 * folder or move to DocumentsFolder, and only ParameterHome, which SettingsHome also ends in,
 * creates a folder. An unknown path is held as an empty one.
 */
#include "platform/data_paths.h"

#include "platform/regular_file.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

#ifndef ORVENTA_SOURCE_TREE
#define ORVENTA_SOURCE_TREE ""
#endif
#ifndef ORVENTA_BUILD_TREE
#define ORVENTA_BUILD_TREE ""
#endif

namespace orventa::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDataFolderName = "orventa";

// An environment variable as a path; empty when unset, empty, or (`absoluteOnly`) relative, as the
// XDG base directory rules say such a value is to be ignored.
fs::path environmentPath(const char *name, bool absoluteOnly) {
    const char *value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return {};
    fs::path path(value);
    if (absoluteOnly && !path.is_absolute())
        return {};
    return path;
}

// `inner` lies in `outer` (or is it), compared by their absolute, normalised forms.
bool isWithin(const fs::path &inner, const fs::path &outer) {
    if (inner.empty() || outer.empty())
        return false;
    std::error_code ec;
    // Resolves links in the part that exists and accepts a missing rest, so two spellings of one
    // folder compare equal.
    const fs::path in = fs::weakly_canonical(inner, ec);
    if (ec)
        return false;
    const fs::path out = fs::weakly_canonical(outer, ec);
    if (ec)
        return false;
    // Compared part by part, not as text: "/opt/app" holds "/opt/app/bin" but not "/opt/apple".
    auto i = in.begin();
    for (auto o = out.begin(); o != out.end(); ++o, ++i) {
        if (o->empty()) // a trailing separator
            continue;
        if (i == in.end() || *i != *o)
            return false;
    }
    return true;
}

// Asks the file system, so a link to a folder counts as that folder. A path that cannot be
// examined is not the same place, and no exception is thrown.
bool samePlace(const fs::path &a, const fs::path &b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

// A relative name that stays inside the folder it is looked up in.
bool isSafeRelative(const fs::path &relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() ||
        relative.has_root_directory())
        return false;
    // Refuses any ".." part, even where the path would end up inside, as in "lang/../help.txt".
    for (const fs::path &part : relative)
        if (part == "..")
            return false;
    return true;
}

// XDG_DOCUMENTS_DIR of a user-dirs.dirs file: `XDG_DOCUMENTS_DIR="$HOME/Documents"` or an absolute
// path in quotes. Empty when the file or the line is missing or malformed.
fs::path documentsFromUserDirs(const fs::path &file, const fs::path &home) {
    // Never blocks on a FIFO, never throws on a folder.
    std::istringstream in(ReadRegularFile(file, 1024 * 1024).value_or(std::string()));
    std::string line;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        // The key must be the first text on the line, so a line commented out with "#" is passed
        // over. The first line that matches decides: every path below it returns.
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        // The size test comes first because a lone quote would pass as both the opening and the
        // closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return {};
        value = value.substr(1, value.size() - 2);
        constexpr std::string_view homeVar = "$HOME";
        if (value.compare(0, homeVar.size(), homeVar) == 0) {
            if (home.empty())
                return {};
            std::string rest = value.substr(homeVar.size());
            // The slashes have to go: appending an absolute path with "/" would replace `home`.
            // "$HOME/Documents" leaves "/Documents", then "Documents"; "$HOME/" leaves nothing and
            // means the home folder itself.
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            return rest.empty() ? home : home / rest;
        }
        fs::path path(value);
        return path.is_absolute() ? path : fs::path{};
    }
    return {};
}

} // namespace

TDataEnvironment ProcessDataEnvironment() {
    TDataEnvironment env;
    std::error_code ec;
    // On failure ExecutableFolder stays empty, and DataFolders then lists neither the installed
    // folder nor the source tree.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        env.ExecutableFolder = self.parent_path();
    env.Home = environmentPath("HOME", false);
    env.XdgDataHome = environmentPath("XDG_DATA_HOME", true);
    env.XdgConfigHome = environmentPath("XDG_CONFIG_HOME", true);
    env.BuildTree = ORVENTA_BUILD_TREE;
    env.SourceTree = ORVENTA_SOURCE_TREE;
    return env;
}

std::vector<fs::path> DataFolders(const TDataEnvironment &env) {
    std::vector<fs::path> folders;
    if (!env.XdgDataHome.empty())
        folders.push_back(env.XdgDataHome / kDataFolderName);
    else if (!env.Home.empty())
        folders.push_back(env.Home / ".local" / "share" / kDataFolderName);
    // A program in "/usr/bin" gives "/usr/share/orventa".
    if (!env.ExecutableFolder.empty())
        folders.push_back(
            (env.ExecutableFolder.parent_path() / "share" / kDataFolderName).lexically_normal());
    // An installed program never reads the tree it was built from, even when that tree still exists.
    if (!env.SourceTree.empty() && isWithin(env.ExecutableFolder, env.BuildTree)) {
        folders.push_back(env.SourceTree);
        folders.push_back(env.SourceTree / "lang");
    }
    return folders;
}

std::optional<fs::path> FindDataFile(std::string_view relative, const TDataEnvironment &env) {
    const fs::path name(relative);
    if (!isSafeRelative(name))
        return std::nullopt;
    for (const fs::path &folder : DataFolders(env)) {
        const fs::path candidate = folder / name;
        // A file that exists but cannot be read does not end the search; the next folder gets its
        // turn.
        if (IsReadableRegularFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> FindDataFile(std::string_view relative) {
    return FindDataFile(relative, ProcessDataEnvironment());
}

fs::path DocumentsFolder(const TDataEnvironment &env) {
    // Without a home folder the answer is empty even when XdgConfigHome is set.
    if (env.Home.empty())
        return {};
    const fs::path config = env.XdgConfigHome.empty() ? env.Home / ".config" : env.XdgConfigHome;
    const fs::path fromUserDirs = documentsFromUserDirs(config / "user-dirs.dirs", env.Home);
    return fromUserDirs.empty() ? env.Home / "Documents" : fromUserDirs;
}

fs::path ChooseParameterHome(const fs::path &workingFolder, bool workingFolderWritable,
                             const TDataEnvironment &env) {
    if (workingFolderWritable && !samePlace(workingFolder, env.Home))
        return workingFolder;
    const fs::path documents = DocumentsFolder(env);
    // With no documents folder to go to, the working folder is returned even if it is the home
    // folder or not writable.
    return documents.empty() ? workingFolder : documents;
}

fs::path ParameterHome(const fs::path &workingFolder) {
    const TDataEnvironment env = ProcessDataEnvironment();
    // Creating a file in a folder needs both the write and the search permission.
    const bool writable = ::access(workingFolder.c_str(), W_OK | X_OK) == 0;
    const fs::path chosen = ChooseParameterHome(workingFolder, writable, env);
    // Returns before anything is created, so the working folder is never made here.
    if (chosen == workingFolder)
        return chosen;
    std::error_code ec;
    fs::create_directories(chosen, ec);
    // The result of create_directories is not used; what counts is whether a folder is there now.
    // This covers one that existed before as well as a plain file in its place.
    return fs::is_directory(chosen, ec) ? chosen : workingFolder;
}

fs::path ChooseSettingsHome(const fs::path &workingFolder, bool workingFolderWritable, bool keptFileThere,
                            const TDataEnvironment &env) {
    // Comes before the other tests, so a kept file holds the settings in the working folder even
    // when that is the home folder or is read-only.
    if (keptFileThere)
        return workingFolder;
    return ChooseParameterHome(workingFolder, workingFolderWritable, env);
}

fs::path SettingsHome(const fs::path &workingFolder, std::initializer_list<std::string_view> kept) {
    std::error_code ec;
    bool there = false;
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // there. One name found is enough.
    for (const std::string_view name : kept)
        there = there || fs::exists(fs::symlink_status(workingFolder / name, ec));
    if (there)
        return workingFolder;
    return ParameterHome(workingFolder);
}

} // namespace orventa::platform
