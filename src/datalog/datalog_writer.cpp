/*
 * Turns polls, map changes and markers into text lines and gets them to disk through one buffer in
 * memory. Open creates the file, or a sibling when the destination already exists, and writes the
 * header; the append calls add lines to buffer_, and Flush hands the whole buffer to the file. A
 * failed write goes through fail(), which closes the handle, so later appends return false until
 * Open succeeds again. Close flushes, syncs, closes and then renames a sibling into place.
 * AppendMarkerLine stands apart from the class and works on a finished file.
 */
#include "datalog/datalog_writer.h"

#include "platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace orventa::datalog {

namespace {

std::string systemError() {
    return std::strerror(errno);
}

} // namespace

bool AppendMarkerLine(const std::filesystem::path &path, const std::string &line, std::string *error) {
    auto refuse = [&](const std::string &why) {
        if (error)
            *error = why;
        return false;
    };
    // No O_CREAT, so a missing file is refused rather than made. O_NONBLOCK keeps the open from
    // waiting for a reader when the path is a FIFO.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse("cannot open " + path.string() + ": " + systemError());
    struct stat st {};
    char last = 0;
    const int readFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The append descriptor cannot read, hence the second one. The size test comes first because
    // an empty file would put the read at offset -1.
    const bool endsInLine = regular && readFd >= 0 && st.st_size > 0 &&
                            ::pread(readFd, &last, 1, st.st_size - 1) == 1 && last == '\n';
    if (readFd >= 0)
        ::close(readFd);
    if (!regular || !endsInLine) {
        ::close(fd);
        return refuse(path.string() + (regular ? " does not end in a whole line" : " is not a regular file"));
    }
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const std::string why = written ? std::string() : systemError();
    if (::close(fd) != 0 || !written)
        return refuse("writing " + path.string() + " failed: " + why);
    return true;
}

TDatalogWriter::~TDatalogWriter() {
    if (file_)
        Close();
}

// Callers build the message from errno before this runs, so the fclose here cannot change the
// reason reported.
bool TDatalogWriter::fail(const std::string &what) {
    error_ = what;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    buffer_.clear();
    return false;
}

bool TDatalogWriter::Open(const std::filesystem::path &path, const TDatalogHeader &header,
                          Clock::time_point now) {
    if (file_)
        Close();
    error_.clear();
    rows_ = 0;
    buffer_.clear();
    buffer_.reserve(kBufferLimit + 4096);
    // Only a regular file is replaced; through a symbolic link, the file it points to.
    std::string refusal;
    const auto destination = platform::SaveDestination(path, &refusal);
    if (!destination)
        return fail(refusal);
    path_ = path;
    destination_ = *destination;
    std::error_code ec;
    const bool replacing = std::filesystem::exists(destination_, ec);
    // "x": never follow or truncate an existing name; a leftover sibling gets the next number.
    for (int n = 0; n < 100; ++n) {
        // With drive.csv present the names tried are drive.csv.part, drive.csv.part1 and so on to
        // .part99; without it there is one try at drive.csv itself, which fails if the name has
        // appeared since the check.
        writing_ = destination_;
        if (replacing)
            writing_ += ".part" + (n ? std::to_string(n) : std::string());
        file_ = std::fopen(writing_.c_str(), "wx");
        if (file_ || !replacing || errno != EEXIST)
            break;
    }
    if (!file_)
        return fail("cannot create " + writing_.string() + ": " + systemError());
    std::setvbuf(file_, nullptr, _IONBF, 0); // our buffer is the only one
    start_ = now;
    lastFlush_ = now;
    buffer_ = FormatDatalogHeader(header);
    lastMap_ = header.Map;
    if (Flush())
        return true;
    // Not even the header went in (a full disk, a file size limit): the file just made is no log.
    std::filesystem::remove(writing_, ec);
    return false;
}

bool TDatalogWriter::AppendMap(const TDatalogMap &map, Clock::time_point now) {
    if (!file_)
        return false;
    if (lastMap_ == map)
        return true;
    lastMap_ = map;
    buffer_ += FormatMapLine(Seconds(now), map);
    return FlushIfDue(now);
}

bool TDatalogWriter::AppendMarker(std::string_view note, Clock::time_point now) {
    if (!file_)
        return false;
    buffer_ += FormatMarkerLine(Seconds(now), note);
    return Flush();
}

bool TDatalogWriter::Append(live::LiveTickOutcome outcome, const live::TLiveData &data,
                            const live::LiveSettings &settings, Clock::time_point now) {
    if (!file_)
        return false;
    ++rows_;
    AppendDatalogRow(buffer_, rows_, outcome, Seconds(now), data, settings);
    // The row that crosses the limit is already in the buffer, so the flush takes it along; the
    // comma expression restarts the interval and yields true.
    if (buffer_.size() >= kBufferLimit)
        return Flush() && (lastFlush_ = now, true);
    return FlushIfDue(now);
}

bool TDatalogWriter::FlushIfDue(Clock::time_point now) {
    if (!file_ || now - lastFlush_ < kFlushInterval)
        return file_ != nullptr;
    lastFlush_ = now;
    return Flush();
}

bool TDatalogWriter::Flush() {
    if (!file_)
        return false;
    if (buffer_.empty())
        return true;
    const std::size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    if (written != buffer_.size())
        return fail("writing " + writing_.string() + " failed: " + systemError());
    buffer_.clear();
    return true;
}

bool TDatalogWriter::Close() {
    // After a failed recording this still answers false, since error_ lasts until the next Open.
    if (!file_)
        return error_.empty();
    if (!Flush())
        return false;
    // EINVAL is how fsync refuses a target that does not support syncing; that alone does not fail
    // the recording.
    const bool synced = ::fsync(fileno(file_)) == 0 || errno == EINVAL;
    const bool closed = std::fclose(file_) == 0;
    // Cleared even when fclose failed, because the stream is gone either way and fail() would
    // close it again.
    file_ = nullptr;
    if (!synced || !closed)
        return fail("finishing " + writing_.string() + " failed: " + systemError());
    if (writing_ != destination_) {
        std::error_code ec;
        std::filesystem::rename(writing_, destination_, ec);
        if (ec)
            return fail("cannot replace " + path_.string() + " (the recording is in " + writing_.string() +
                        "): " + ec.message());
    }
    return true;
}

} // namespace orventa::datalog
