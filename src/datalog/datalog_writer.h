#pragma once
// Writes a datalog while it is recorded. Rows collect in a bounded buffer that goes to the file at
// least once a second (and whenever it fills), so a crash of the program or an unplugged cable
// loses at most the last second. A new file is created exclusively; an existing file chosen for
// recording is replaced only when the recording is finished, by renaming a sibling over it, so the
// old log survives a failed recording whole.

#include "datalog/datalog_format.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace orventa::datalog {

// Appends `line` (a marker line) to the end of a finished datalog: only to an existing regular file
// that ends in a line end (a file cut off in its last row is left as it is). False with the reason.
bool AppendMarkerLine(const std::filesystem::path &path, const std::string &line, std::string *error);

class TDatalogWriter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kBufferLimit = 64 * 1024;
    static constexpr std::chrono::milliseconds kFlushInterval{1000};

    TDatalogWriter() = default;
    TDatalogWriter(const TDatalogWriter &) = delete;
    TDatalogWriter &operator=(const TDatalogWriter &) = delete;
    ~TDatalogWriter(); // finishes an open recording

    // Opens `path` and writes the header at once. False with Error() on failure.
    bool Open(const std::filesystem::path &path, const TDatalogHeader &header, Clock::time_point now);
    bool IsOpen() const { return file_ != nullptr; }

    // One poll; `now` drives the once-a-second flush. False with Error() when writing failed (the
    // recording is then closed and what was flushed before stays in the file).
    bool Append(live::LiveTickOutcome outcome, const live::TLiveData &data,
                const live::LiveSettings &settings, Clock::time_point now);
    // A "# map" line: the map changed at `now`. Only a map that differs from the last one written
    // (the header's, or the last change) is written; true also when nothing needed writing.
    bool AppendMap(const TDatalogMap &map, Clock::time_point now);
    // A "# marker" line at `now` with an optional short note; it goes to the file at once.
    bool AppendMarker(std::string_view note, Clock::time_point now);
    // Writes the buffer out when a second has passed since the last write.
    bool FlushIfDue(Clock::time_point now);
    bool Flush();
    // Writes the rest, syncs, closes and (when replacing a file) renames into place.
    bool Close();

    const std::string &Error() const { return error_; }
    const std::filesystem::path &Path() const { return path_; }
    std::uint64_t Rows() const { return rows_; }
    double Seconds(Clock::time_point now) const {
        return std::chrono::duration<double>(now - start_).count();
    }
    std::size_t Buffered() const { return buffer_.size(); }

private:
    bool fail(const std::string &what);

    std::FILE *file_ = nullptr;
    std::filesystem::path path_;        // what the user chose
    std::filesystem::path destination_; // path_, or the file a symbolic link there points to
    std::filesystem::path writing_;     // the file written now: path_, or a sibling that replaces it
    std::string buffer_;
    std::string error_;
    std::uint64_t rows_ = 0;
    std::optional<TDatalogMap> lastMap_;
    Clock::time_point start_{};
    Clock::time_point lastFlush_{};
};

} // namespace orventa::datalog
