#pragma once
// The workshop library: one SQLite database in the user's data folder that keeps every controller
// met, the cars they are fitted to and every read, write, calibration, report, error-code and datalog
// event with the parameter images before and after. It records by itself when the programs call it.
//
// It never stands in the way: a missing folder that cannot be made, a path that is no regular file, a
// read-only, damaged or foreign database is reported once (through the report function) and every
// later change does nothing (a read-only database is still shown, a damaged or foreign one is never
// written). A database locked by another program past the busy timeout, or on a full disk, keeps the
// events in memory and records them, in order, once it can. Two programs may hold it at once: WAL
// mode and a busy timeout; every change is one transaction.

#include "library/library_records.h"
#include "library/library_store.h"
#include "library/sqlite_db.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orventa::library {

// The schema this build writes; older databases are migrated on opening.
inline constexpr int kSchemaVersion = 4;
// PRAGMA application_id of a workshop library ("ORVS"): a file without it is no library of ours
// unless it is an older library (schema 1 or 2, its tables and no others).
inline constexpr std::int32_t kApplicationId = 0x4F525653;

// Why the library is not (fully) available.
enum class LibraryProblem {
    None,
    NoDataFolder,   // neither XDG_DATA_HOME nor HOME
    NotRegularFile, // a folder, FIFO, device or socket stands at the path: never opened
    CannotOpen,     // the folder cannot be made, the file cannot be opened
    Damaged,        // not a database, or a part of it cannot be read: shown as far as it reads, never written
    Foreign,        // another program's database: left unchanged
    Newer,          // made by a newer version of this program: shown, not written
    ReadOnly,       // the file or its folder is read-only: shown, not written
    Busy,           // locked by another program past the timeout: events wait in memory
    DiskFull,       // the disk is full: events wait in memory
    Failed,         // any other error while recording
};

class WorkshopLibrary {
public:
    struct Options {
        std::filesystem::path Path;                      // empty: DefaultLibraryPath()
        int BusyTimeoutMs = 3000;                        // how long a change waits for the other program
        std::function<void(const std::string &)> Report; // the one notice when the library fails
        int FinalWaitMs = 3000; // how long the last try at closing waits for a lock, with events waiting
    };

    // `pcName`: the PC the events recorded here come from; empty: PcName().
    explicit WorkshopLibrary(Options options, std::string pcName = {});
    // Tries once more to record the events that wait, and says how many could not be.
    ~WorkshopLibrary();
    WorkshopLibrary(const WorkshopLibrary &) = delete;
    WorkshopLibrary &operator=(const WorkshopLibrary &) = delete;

    // The database can be read (history shown) / changed (events recorded).
    bool Readable() const { return readable_; }
    bool Writable() const { return writable_; }
    const std::filesystem::path &Path() const { return path_; }
    // Why the library is not (fully) available; empty when it is.
    const std::string &Problem() const { return problem_; }
    LibraryProblem ProblemKind() const { return problemKind_; }
    // True when the last call that reads (FindCars, Events, EventById, ...) ended on an error: its
    // result is incomplete and must not be shown as the whole history.
    bool ReadFailed() const { return readFailed_; }
    // Events that wait in memory for a locked database or a full disk, and another attempt to record
    // them (`busyTimeoutMs` for this attempt; each Record tries first too). The number still waiting.
    std::size_t Waiting() const { return waiting_.size(); }
    std::size_t RetryWaiting(int busyTimeoutMs);

    // Records one event in one transaction: the controller and car (first/last seen, linked) and the
    // event. The new event's id, or nullopt when nothing was recorded.
    std::optional<std::int64_t> Record(const NewEvent &event);
    // Several events in one transaction (an import); the number recorded.
    int RecordAll(const std::vector<NewEvent> &events);
    // True when an event of this kind, path and after image is recorded already.
    bool HasEvent(EventKind kind, std::string_view path, const SnapshotBytes &after);

    // Cars whose registration, make or model contains `text` (any case), last seen first.
    std::vector<CarRow> FindCars(std::string_view text, int limit = 100);
    // The car of exactly this registration (blanks and case ignored).
    std::optional<CarRow> CarByRegistration(std::string_view registration);
    // Controllers, last seen first; with a serial number only those.
    std::vector<ControllerRow> FindControllers(std::optional<std::uint16_t> serial, int limit = 100);
    // Events newest first, without their images.
    std::vector<EventRow> Events(const EventFilter &filter);
    // One event with its images.
    std::optional<EventRow> EventById(std::int64_t id);

    // The registration as the library keys it: blanks trimmed, letters upper case.
    static std::string RegistrationKey(std::string_view registration);

    // The workshop's shared events (workshop_library_sync.cpp). The PC this library records as.
    const std::string &Pc() const { return pcName_; }
    // Events recorded here that the server does not have yet, oldest first, after local id `afterId`.
    std::vector<SharedEvent> UnsentEvents(std::int64_t afterId, int limit);
    // Every event after local id `afterId`, oldest first (this file as a shared store).
    std::vector<SharedEvent> SharedEventsAfter(std::int64_t afterId, int limit);
    int UnsentCount();
    // The server has these events (by local id).
    bool MarkSent(const std::vector<std::int64_t> &ids);
    // Takes the server's events that are not here yet (events of this PC the server has are marked
    // sent) and where the server's events are read up to, in one transaction; the number taken, or
    // nullopt when nothing was changed.
    std::optional<int> TakeShared(const std::vector<SharedEvent> &events, const std::string &server,
                                  std::int64_t position);
    // The same without a position: this file as a shared store keeping what it is given.
    std::optional<int> AddShared(const std::vector<SharedEvent> &events);
    // How far the server's events have been read (0: not yet).
    std::int64_t ServerPosition(const std::string &server);
    // After the server was restored from an older backup: every event of this PC is to be sent
    // again (the server keeps each once) and the server's events read from the start. The number of
    // this PC's events; nullopt when nothing was changed.
    std::optional<int> ResendToServer(const std::string &server);
    // Writes to this controller or car recorded by other PCs after this PC's latest event of either,
    // newest first.
    std::vector<EventRow> WritesByOtherPcs(std::optional<std::uint16_t> serial, std::string_view registration,
                                           int limit = 5);

private:
    enum class Outcome { Recorded, Wait, Failed };
    bool open();
    bool openFile(bool readOnly, bool immutable);
    bool checkOwnership(int version, std::int32_t applicationId);
    bool migrate();
    // Reports once and turns the library off (`keepReading`: a read-only database is still shown).
    void fail(LibraryProblem kind, const std::string &what, bool keepReading = false);
    // A statement that reads rows ended on an error: the call's result is incomplete.
    void readError();
    bool rows(SqliteStatement *s, const std::function<void(const SqliteStatement &)> &row);
    Outcome recordNow(const std::vector<NewEvent> &events);
    bool flushWaiting();
    // `from`: an event of the server, kept with its id and PC; else one recorded here now.
    std::optional<std::int64_t> recordOne(const NewEvent &event, const EventOrigin *from = nullptr);
    bool nameOwnEvents();
    std::vector<SharedEvent> sharedEvents(std::int64_t afterId, int limit, bool unsentOnly);
    // Takes the events not held yet; a `server`'s position too when it is not empty.
    std::optional<int> takeShared(const std::vector<SharedEvent> &events, const std::string &server,
                                  std::int64_t position);
    std::vector<std::int64_t> controllersOfCar(std::int64_t car);

    Options options_;
    std::filesystem::path path_;
    SqliteDatabase db_;
    bool readable_ = false;
    bool writable_ = false;
    bool reported_ = false;
    bool readFailed_ = false;
    bool migrated_ = false;
    std::string problem_;
    std::string pcName_;
    LibraryProblem problemKind_ = LibraryProblem::None;
    std::vector<NewEvent> waiting_;
};

// A short English text of an SQLite result code as this library names it ("the disk is full",
// "is locked by another program", ...), for messages.
std::string SqliteProblemText(int code);

// $ORVENTA_LIBRARY when set, else $XDG_DATA_HOME/orventa/workshop.sqlite, else
// ~/.local/share/orventa/workshop.sqlite.
std::filesystem::path DefaultLibraryPath();

// Unix time now in milliseconds.
std::int64_t NowMs();

} // namespace orventa::library
