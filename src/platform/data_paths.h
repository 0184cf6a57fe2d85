#pragma once
// Where the program finds the files it ships (help.txt, the language files under lang/) and where the
// user's parameter files go by default, whatever folder the program was started in.
//
// Data folders, best first:
//   1. the user's own copy: $XDG_DATA_HOME/orventa (by default ~/.local/share/orventa);
//   2. the installed data beside the program: <folder of the program>/../share/orventa;
//   3. for a program run from its build tree only: the source tree (its root, then lang/, where
//      help.txt sits beside the language files).
// An installed data folder is laid out as help.txt and lang/<language file>.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace orventa::platform {

// The facts the search depends on. ProcessDataEnvironment() takes them from the running process;
// tests fill their own.
struct TDataEnvironment {
    std::filesystem::path ExecutableFolder; // folder of the running program; empty when unknown
    std::filesystem::path Home;             // $HOME; empty when unset
    std::filesystem::path XdgDataHome;      // $XDG_DATA_HOME; empty when unset or not absolute
    std::filesystem::path XdgConfigHome;    // $XDG_CONFIG_HOME; empty when unset or not absolute
    std::filesystem::path BuildTree;        // the build tree the program was built in
    std::filesystem::path SourceTree;       // the source tree it was built from
};

// The running program's environment (the program's own path from /proc/self/exe).
TDataEnvironment ProcessDataEnvironment();

// The data folders in search order (see above); folders that do not exist are listed as well.
std::vector<std::filesystem::path> DataFolders(const TDataEnvironment &env);

// The first regular, readable file `relative` ("help.txt", "lang/polski.txt") found in DataFolders. nullopt
// when there is none, and for a name that is absolute or climbs out of the folder with "..".
std::optional<std::filesystem::path> FindDataFile(std::string_view relative, const TDataEnvironment &env);
std::optional<std::filesystem::path> FindDataFile(std::string_view relative);

// The user's documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (by default
// ~/.config/user-dirs.dirs), else ~/Documents. Empty when there is no home folder.
std::filesystem::path DocumentsFolder(const TDataEnvironment &env);

// The folder that holds the "parametry" folder: the working folder, unless it is the home folder or
// cannot be written (a program started from a desktop menu starts in the home folder), then the
// user's documents folder. Decides only; creates nothing.
std::filesystem::path ChooseParameterHome(const std::filesystem::path &workingFolder,
                                          bool workingFolderWritable, const TDataEnvironment &env);
// ChooseParameterHome for the real working folder, with the documents folder created when it is
// chosen and missing. Falls back to the working folder when the documents folder cannot be made.
std::filesystem::path ParameterHome(const std::filesystem::path &workingFolder);
// Where the program keeps its own files of the working folder (jezyk.txt and rozdz.txt, the
// folder "logi"): the working folder when one of `kept` is already there (a workshop may rely on
// them) or when ChooseParameterHome keeps it, otherwise the documents folder, as for the parameter
// files: started from the desktop menu (in the home folder) nothing lands in the bare home folder.
std::filesystem::path ChooseSettingsHome(const std::filesystem::path &workingFolder,
                                         bool workingFolderWritable, bool keptFileThere,
                                         const TDataEnvironment &env);
std::filesystem::path SettingsHome(const std::filesystem::path &workingFolder,
                                   std::initializer_list<std::string_view> kept);

} // namespace orventa::platform
