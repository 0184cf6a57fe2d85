#pragma once
// Taking an existing folder of parameter files (the "parametry" folder of a start directory) into the
// workshop library: one import event per file, dated by the file's time, none twice.

#include "library/workshop_library.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orventa::library {

struct ImportResult {
    int Imported = 0;
    int Known = 0;                              // already in the library
    std::vector<std::string> NotParameterFiles; // names of files shorter than 258 bytes
    bool Failed = false;                        // the library stopped recording
    bool Stopped = false;                       // the progress function asked to stop
};

// The parameter files of a folder, by the names the open dialog lists ("*secp*", dated names
// included), sorted; empty when it is no folder.
std::vector<std::filesystem::path> ParameterFilesIn(const std::filesystem::path &folder);

// Records the files not yet recorded, in transactions of a few files each. `progress(done, total)` is
// called after each file; returning false stops after the files done.
ImportResult ImportParameterFiles(WorkshopLibrary &library, const std::vector<std::filesystem::path> &files,
                                  const std::function<bool(int done, int total)> &progress = {});

} // namespace orventa::library
