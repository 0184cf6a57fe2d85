/*
 * Finds parameter files in a folder and records each one new to the library as an import event.
 * Files pass through size and duplicate checks into a batch, which is written whenever it fills up
 * and once more at the end.
 */
#include "library/folder_import.h"

#include <algorithm>
#include <chrono>

namespace orventa::library {

std::vector<std::filesystem::path> ParameterFilesIn(const std::filesystem::path &folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return files;
    }
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec)) {
        // Matches "secp" anywhere in the name, in lower case only; subfolders are not searched.
        if (entry.is_regular_file(ec) && entry.path().filename().string().find("secp") != std::string::npos) {
            // The path is part of the duplicate check later, so it is made absolute to be the same
            // whatever the current directory.
            files.push_back(std::filesystem::absolute(entry.path(), ec));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

ImportResult ImportParameterFiles(WorkshopLibrary &library, const std::vector<std::filesystem::path> &files,
                                  const std::function<bool(int done, int total)> &progress) {
    constexpr std::size_t kBatch = 25;
    ImportResult result;
    std::vector<NewEvent> batch;
    // Writes the collected events together. Zero recorded out of a batch that is not empty counts
    // as failure, which also ends the main loop.
    const auto flush = [&] {
        if (batch.empty()) {
            return;
        }
        const int recorded = library.RecordAll(batch);
        result.Imported += recorded;
        result.Failed = result.Failed || recorded == 0;
        batch.clear();
    };
    const int total = static_cast<int>(files.size());
    for (int done = 0; done < total && !result.Failed; ++done) {
        const auto &path = files[static_cast<std::size_t>(done)];
        const auto bytes = params::ReadFileBytes(path, params::kParameterFileSize);
        // Unreadable and short files are listed by name, and the import goes on.
        if (!bytes || bytes->size() < params::kParameterFileSize) {
            result.NotParameterFiles.push_back(path.filename().string());
        } else {
            NewEvent event;
            event.Kind = EventKind::Import;
            event.Path = path.string();
            event.After.emplace();
            std::copy(bytes->begin(), bytes->end(), event.After->begin());
            if (library.HasEvent(event.Kind, event.Path, *event.After)) {
                ++result.Known;
            } else {
                std::error_code ec;
                const auto written = std::filesystem::last_write_time(path, ec);
                // If the file's time cannot be read, TimeMs stays unset and the library dates the
                // event itself.
                if (!ec) {
                    const auto system = std::chrono::file_clock::to_sys(written);
                    event.TimeMs =
                        std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch())
                            .count();
                }
                event.Summary = "imported " + path.filename().string();
                batch.push_back(std::move(event));
                if (batch.size() >= kBatch) {
                    flush();
                }
            }
        }
        if (progress && !progress(done + 1, total)) {
            result.Stopped = true;
            break;
        }
    }
    // Records the remainder, also after a stop: 60 new files go in as 25, 25 and 10.
    flush();
    return result;
}

} // namespace orventa::library
