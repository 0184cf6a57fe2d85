#pragma once
// The workshop library: one SQLite database in the user's data folder that keeps every controller
// met, the cars they are fitted to and every read, write, calibration, report, error-code and datalog
// event with the parameter images before and after. It records by itself when the programs call it.
//
// It never stands in the way: a missing folder that cannot be made, a locked, read-only or corrupt
// database is reported once (through the report function) and every later call does nothing (a
// read-only database is still shown). Two programs may hold it at once: WAL mode and a busy timeout;
// every change is one transaction.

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
inline constexpr int kSchemaVersion = 3;

class WorkshopLibrary {
public:
    struct Options {
        std::filesystem::path Path;                      // empty: DefaultLibraryPath()
        int BusyTimeoutMs = 3000;                        // how long a change waits for the other program
        std::function<void(const std::string &)> Report; // the one notice when the library fails
    };

    // `pcName`: the PC the events recorded here come from; empty: PcName().
    explicit WorkshopLibrary(Options options, std::string pcName = {});
    WorkshopLibrary(const WorkshopLibrary &) = delete;
    WorkshopLibrary &operator=(const WorkshopLibrary &) = delete;

    // The database can be read (history shown) / changed (events recorded).
    bool Readable() const { return readable_; }
    bool Writable() const { return writable_; }
    const std::filesystem::path &Path() const { return path_; }
    // Why the library is not (fully) available; empty when it is.
    const std::string &Problem() const { return problem_; }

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
    bool open();
    bool migrate();
    // Reports once and turns the library off (`keepReading`: a read-only database is still shown).
    void fail(const std::string &what, bool keepReading = false);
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
    std::string problem_;
    std::string pcName_;
};

// $ORVENTA_LIBRARY when set, else $XDG_DATA_HOME/orventa/workshop.sqlite, else
// ~/.local/share/orventa/workshop.sqlite.
std::filesystem::path DefaultLibraryPath();

// Unix time now in milliseconds.
std::int64_t NowMs();

} // namespace orventa::library
