/*
 * Keeps a SQLite database of cars, controllers and the events recorded with them, and answers
 * searches over it. Construction checks the path, settles between read-write, read-only and
 * immutable access, tests whether the database belongs to this program, and then migrates it to
 * the current schema. Recording goes through RecordAll, which writes a batch in one transaction
 * or, while the database is locked or the disk is full, holds the events in waiting_ for a later
 * attempt. The readable_ and writable_ flags gate queries and recording separately, and fail()
 * lowers them when a lasting problem turns up. Queries clear readFailed_ when they begin and set
 * it on an error, so an empty result can be told from a failed one.
 */
#include "library/workshop_library.h"

#include "library/event_origin.h"
#include "platform/regular_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace orventa::library {

namespace {

// How long a record waits for the lock while earlier events wait already.
constexpr int kQuickRetryMs = 50;

// Each step takes the schema from the version before it to its own; step k makes version k + 1.
const char *const kMigrations[] = {
    // 1: controllers, cars and events.
    R"(CREATE TABLE controllers(
           id INTEGER PRIMARY KEY, serial INTEGER NOT NULL, hardware INTEGER NOT NULL,
           software INTEGER NOT NULL, first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL,
           UNIQUE(serial, hardware));
       CREATE TABLE cars(
           id INTEGER PRIMARY KEY, registration TEXT NOT NULL UNIQUE, make TEXT NOT NULL DEFAULT '',
           model TEXT NOT NULL DEFAULT '', install_date TEXT NOT NULL DEFAULT '',
           installer TEXT NOT NULL DEFAULT '', first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL);
       CREATE TABLE events(
           id INTEGER PRIMARY KEY, time INTEGER NOT NULL, kind TEXT NOT NULL,
           controller_id INTEGER REFERENCES controllers(id), car_id INTEGER REFERENCES cars(id),
           confirmed INTEGER NOT NULL DEFAULT 1, summary TEXT NOT NULL DEFAULT '',
           details TEXT NOT NULL DEFAULT '', path TEXT NOT NULL DEFAULT '', before BLOB, after BLOB);
       CREATE INDEX events_car ON events(car_id, time);
       CREATE INDEX events_controller ON events(controller_id, time);)",
    // 2: a car may have had several controllers (and a controller several cars): the pairs met, taken
    // from the events recorded so far; the make searchable without regard to case.
    R"(CREATE TABLE car_controllers(
           car_id INTEGER NOT NULL REFERENCES cars(id),
           controller_id INTEGER NOT NULL REFERENCES controllers(id),
           first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL,
           PRIMARY KEY(car_id, controller_id)) WITHOUT ROWID;
       INSERT OR IGNORE INTO car_controllers
           SELECT car_id, controller_id, MIN(time), MAX(time) FROM events
           WHERE car_id IS NOT NULL AND controller_id IS NOT NULL GROUP BY car_id, controller_id;
       CREATE INDEX controllers_serial ON controllers(serial);
       CREATE INDEX cars_make ON cars(make COLLATE NOCASE);)",
    // 3: the file says it is a workshop library; the latest events, the last seen cars and
    // controllers and the "already imported?" question answered from indexes at 100,000 cars.
    R"(PRAGMA application_id = 1330796115;
       CREATE INDEX events_time ON events(time, id);
       CREATE INDEX events_path ON events(path, kind);
       CREATE INDEX cars_last_seen ON cars(last_seen);
       CREATE INDEX controllers_last_seen ON controllers(last_seen);)",
    // 4: the workshop's PCs share their events through a server: each event gets an id made where it
    // was recorded (a version 4 UUID), the PC that recorded it (the events before are this PC's:
    // nameOwnEvents names them in the same transaction) and whether the server has it; where the
    // server's events were read up to.
    R"(ALTER TABLE events ADD COLUMN client_id TEXT;
       ALTER TABLE events ADD COLUMN pc TEXT NOT NULL DEFAULT '';
       ALTER TABLE events ADD COLUMN sent INTEGER NOT NULL DEFAULT 0;
       UPDATE events SET client_id = lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' ||
           substr(hex(randomblob(2)), 2) || '-' || substr('89ab', 1 + (abs(random()) % 4), 1) ||
           substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)));
       CREATE UNIQUE INDEX events_client ON events(client_id);
       CREATE INDEX events_unsent ON events(id) WHERE sent = 0;
       CREATE TABLE server_cursors(server TEXT PRIMARY KEY, position INTEGER NOT NULL);)",
};
// The array index is the version a step starts from, and migrate() runs the index up to
// kSchemaVersion - 1. Adding a step without raising the constant, or raising it without a step,
// stops the build here instead of reading past the array.
static_assert(std::size(kMigrations) == kSchemaVersion);
// The version whose step gave each event its id and PC: the events of a file older than it were
// recorded on this PC.
constexpr int kSharedEventsVersion = 4;

// Ties an enumerator to the text stored in events.kind.
struct KindName {
    EventKind Kind;
    std::string_view Name;
};
// These strings are data in existing databases: after renaming one, eventOf() no longer recognises
// the stored rows and shows them as Read, and HasEvent no longer finds them. A new enumerator
// needs an entry here, or it is stored as "read".
constexpr KindName kKindNames[] = {
    {EventKind::Read, "read"},
    {EventKind::FileWrite, "file-write"},
    {EventKind::ParameterEdit, "parameter-edit"},
    {EventKind::MapEdit, "map-edit"},
    {EventKind::FactoryReset, "factory-reset"},
    {EventKind::Calibration, "calibration"},
    {EventKind::Restore, "restore"},
    {EventKind::Report, "report"},
    {EventKind::ErrorsRead, "errors-read"},
    {EventKind::ErrorsCleared, "errors-cleared"},
    {EventKind::DatalogRecorded, "datalog-recorded"},
    {EventKind::DatalogOpened, "datalog-opened"},
    {EventKind::Import, "import"},
};

// A blob of another length, an empty one included, gives no snapshot at all instead of a partly
// filled one.
std::optional<SnapshotBytes> snapshotOf(const std::vector<std::uint8_t> &blob) {
    if (blob.size() != std::tuple_size_v<SnapshotBytes>) {
        return std::nullopt;
    }
    SnapshotBytes bytes{};
    std::copy(blob.begin(), blob.end(), bytes.begin());
    return bytes;
}

// Builds a "contains" pattern in which the user's own wildcards count as plain characters: 5%_a
// becomes %5\%\_a%. The query must say ESCAPE '\' for the backslashes to work. Empty text gives
// %%, which matches any text.
std::string likePattern(std::string_view text) {
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "%";
}

// A database file made here is the user's alone: it holds customers' cars.
void createPrivateFile(const std::filesystem::path &file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        return;
    }
    // A folder that exists already keeps its mode; the 0700 goes to the innermost folder when it
    // had to be made here.
    if (!file.parent_path().empty() && !std::filesystem::exists(file.parent_path(), ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        ::chmod(file.parent_path().c_str(), 0700);
    }
    // O_EXCL makes this fail, and leave the file alone, if another process created it since the
    // check above. Giving the mode at creation leaves no moment with wider permissions. SQLite
    // takes an empty file as a new database with user_version 0, which is where migrate() starts.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

// eventOf() reads these columns by position, 0 to 14, and EventById appends two more as 15 and 16,
// so a column added or moved here has to be matched in both. The FROM clause must supply the
// aliases e, c and r. The snapshots are reduced to IS NOT NULL flags, which spares event lists
// from loading the blobs.
const char *const kEventColumns =
    "SELECT e.id, e.time, e.kind, e.confirmed, e.summary, e.details, e.path, c.serial, c.hardware, "
    "c.software, coalesce(r.registration, ''), e.before IS NOT NULL, e.after IS NOT NULL, e.pc, e.sent";

EventRow eventOf(const SqliteStatement &s) {
    EventRow row;
    row.Id = s.Int(0);
    row.TimeMs = s.Int(1);
    // A kind this program does not know, for example one stored by a newer version, is shown as
    // Read and does not lose the row.
    row.Kind = EventKindFromName(s.Text(2)).value_or(EventKind::Read);
    row.Confirmed = s.Int(3) != 0;
    row.Summary = s.Text(4);
    row.Details = s.Text(5);
    row.Path = s.Text(6);
    // The serial column is NOT NULL in its table, so a null here means the LEFT JOIN found no
    // controller for the event.
    if (!s.IsNull(7)) {
        row.Controller = ControllerFacts{static_cast<std::uint16_t>(s.Int(7)), static_cast<int>(s.Int(8)),
                                         static_cast<int>(s.Int(9))};
    }
    row.Registration = s.Text(10);
    row.HasBefore = s.Int(11) != 0;
    row.HasAfter = s.Int(12) != 0;
    row.Pc = s.Text(13);
    row.Sent = s.Int(14) != 0;
    return row;
}

} // namespace

std::string_view EventKindName(EventKind kind) {
    for (const auto &k : kKindNames) {
        if (k.Kind == kind) {
            return k.Name;
        }
    }
    return "read";
}

// The match is exact, case included. An unknown name is left for the caller to deal with, where
// EventKindName falls back to "read".
std::optional<EventKind> EventKindFromName(std::string_view name) {
    for (const auto &k : kKindNames) {
        if (k.Name == name) {
            return k.Kind;
        }
    }
    return std::nullopt;
}

// A new kind falls into the default and counts as no write, so one that changes a controller has
// to be listed here. ErrorsCleared and Import are among the kinds that return false.
bool IsWrite(EventKind kind) {
    switch (kind) {
    case EventKind::FileWrite:
    case EventKind::ParameterEdit:
    case EventKind::MapEdit:
    case EventKind::FactoryReset:
    case EventKind::Calibration:
    case EventKind::Restore:
        return true;
    default:
        return false;
    }
}

// Wall clock time since the Unix epoch, so that times from different runs and PCs can be compared.
// It can jump backwards when the clock is set; the min and max in the upserts keep first and last
// seen in order when that happens.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Tries ORVENTA_LIBRARY, taken as the full file path, then XDG_DATA_HOME, then HOME. With
// HOME=/home/u alone the result is /home/u/.local/share/orventa/workshop.sqlite. A variable that
// is set but empty counts as unset. An empty result means no place was found, which open() reports
// as NoDataFolder.
std::filesystem::path DefaultLibraryPath() {
    if (const char *explicitPath = std::getenv("ORVENTA_LIBRARY"); explicitPath && *explicitPath) {
        return explicitPath;
    }
    std::filesystem::path data;
    // The XDG base directory rules call for absolute paths, so a relative value is passed over and
    // HOME is tried.
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
        data = xdg;
    } else if (const char *home = std::getenv("HOME"); home && *home) {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return data / "orventa" / "workshop.sqlite";
}

// The form in which a registration is stored and looked up: " ab 12c" becomes "AB 12C". Inner
// spaces stay, so "AB12C" is a different key. Blank input gives an empty key, which recordOne
// takes as no car. Changing this rule would leave cars stored under the old form unreachable by
// CarByRegistration.
std::string WorkshopLibrary::RegistrationKey(std::string_view registration) {
    const auto first = registration.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = registration.find_last_not_of(" \t");
    std::string key(registration.substr(first, last - first + 1));
    for (char &c : key) {
        // toupper is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

// The initialiser of path_ reads options_ after the argument was moved into it, so options_ must
// be declared before path_ in the class. The result of open() is not looked at: how far the
// library can be used is left in readable_, writable_ and problemKind_.
WorkshopLibrary::WorkshopLibrary(Options options, std::string pcName)
    : options_(std::move(options)), path_(options_.Path.empty() ? DefaultLibraryPath() : options_.Path),
      pcName_(pcName.empty() ? PcName() : std::move(pcName)) {
    open();
}

namespace {

// The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_WRITE is 778, and 778
// & 0xFF is 10, SQLITE_IOERR. The kind chosen here steers recordNow, where Busy and DiskFull make
// events wait and other kinds end recording. An input/output error counts as Damaged here;
// recordNow overrides that for writes.
LibraryProblem problemOf(int code) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return LibraryProblem::Busy;
    case SQLITE_FULL:
        return LibraryProblem::DiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
        return LibraryProblem::Damaged;
    case SQLITE_READONLY:
        return LibraryProblem::ReadOnly;
    case SQLITE_CANTOPEN:
        return LibraryProblem::CannotOpen;
    default:
        return LibraryProblem::Failed;
    }
}

// Less room on the library's disk than a few pages need.
bool diskIsFull(const std::filesystem::path &file) {
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. With 4096-byte
    // blocks, 63 free ones make 258048 bytes, below the limit of 262144, and 64 are just enough.
    // If statvfs fails the disk is taken as not full, and the original error stands.
    struct statvfs fs {};
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    return ::statvfs(folder.c_str(), &fs) == 0 &&
           static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 256ULL * 1024;
}

// A folder that is missing or cannot be examined counts as not writable, which sends open() to a
// read-only attempt. For a folder with another owner access() alone decides.
bool isDirectoryWritable(const std::filesystem::path &folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || ::access(folder.c_str(), W_OK) != 0) {
        return false;
    }
    // A folder its owner may not write was made read-only on purpose, even for a user the
    // permissions would let through.
    return st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR) != 0;
}

// The tables of each schema version as this program made them (an older library without an
// application id is known by them).
const std::vector<std::string> kTablesOfVersion[] = {
    {},
    {"cars", "controllers", "events"},
    {"car_controllers", "cars", "controllers", "events"},
};

} // namespace

// The texts are predicates that continue "the library ...", as in the destructor's message, so a
// new one has to read on from there. Unlike problemOf, this keeps input/output errors apart from
// damage.
std::string SqliteProblemText(int code) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "is locked by another program";
    case SQLITE_FULL:
        return "cannot grow: the disk is full (or the file may grow no further)";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "is damaged (a part of it is no readable database)";
    case SQLITE_IOERR:
        return "cannot be read or written (input/output error)";
    case SQLITE_READONLY:
        return "is read-only";
    case SQLITE_CANTOPEN:
        return "cannot be opened";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "may not be used (no permission)";
    case SQLITE_NOMEM:
        return "ran out of memory";
    default:
        return "failed";
    }
}

// The retry comes before the report because it empties waiting_ when it succeeds. Events still in
// the queue exist in memory alone and end with this object. Events that fail() dropped earlier are
// not counted here, since that problem was reported when it occurred.
WorkshopLibrary::~WorkshopLibrary() {
    // A last try for the events that waited; what still cannot be recorded is said.
    RetryWaiting(options_.FinalWaitMs);
    if (!waiting_.empty() && options_.Report) {
        options_.Report("workshop library " + path_.string() + ": " + std::to_string(waiting_.size()) +
                        " event(s) were not recorded: the library " + problem_);
    }
}

// Ends recording for the life of this object: open() is the one place that sets writable_ again,
// and the constructor calls it. Waiting events are dropped, as no later attempt could store them.
void WorkshopLibrary::fail(LibraryProblem kind, const std::string &what, bool keepReading) {
    writable_ = false;
    waiting_.clear();
    // keepReading can preserve readability but not bring it back: once readable_ is false it stays
    // false, and the database is closed.
    readable_ = readable_ && keepReading;
    if (!readable_) {
        db_.Close();
    }
    // The state above is lowered even when the message is held back. A repeat of the same kind is
    // not reported again and problem_ keeps its first text; a different kind replaces it and is
    // reported.
    if (reported_ && kind == problemKind_) {
        return;
    }
    reported_ = true;
    problem_ = what;
    problemKind_ = kind;
    if (options_.Report) {
        options_.Report("workshop library " + path_.string() + ": " + what +
                        (readable_ ? "; its history is shown, nothing new is recorded"
                                   : "; working on without it, nothing is recorded"));
    }
}

// Notes that a query failed. Damage also ends recording while what can still be read stays
// readable; a passing cause such as a lock leaves recording as it was.
void WorkshopLibrary::readError() {
    readFailed_ = true;
    const int code = db_.ErrorCode();
    if (problemOf(code) == LibraryProblem::Damaged) {
        fail(LibraryProblem::Damaged, SqliteProblemText(code) + " (" + db_.Error() + ")", true);
    }
}

// Accepts the null that a failed Prepare returns, so callers bind if they got a statement and pass
// the pointer on either way. Rows handed over before an error stay with the caller, so a false
// result can come with a partly filled list.
bool WorkshopLibrary::rows(SqliteStatement *s, const std::function<void(const SqliteStatement &)> &row) {
    if (!s) {
        readError();
        return false;
    }
    for (;;) {
        switch (s->Next()) {
        case SqliteStatement::Step::Row:
            row(*s);
            break;
        case SqliteStatement::Step::Done:
            return true;
        case SqliteStatement::Step::Error:
            readError();
            return false;
        }
    }
}

bool WorkshopLibrary::openFile(bool readOnly, bool immutable) {
    if (!db_.Open(path_, readOnly, false, immutable)) {
        return false;
    }
    // The busy timeout belongs to the connection, and open() may open the file a second time, so
    // it is set with each opening.
    db_.SetBusyTimeout(options_.BusyTimeoutMs);
    return true;
}

// The result does not tell whether the library is usable. False is also returned for a read-only
// or newer library whose history stays readable, and true can mean that a lock has put the
// migration off. The steps go from looking at the path, to reading, to checking ownership, and the
// first change to the database comes after the ownership check.
bool WorkshopLibrary::open() {
    if (path_.empty()) {
        fail(LibraryProblem::NoDataFolder, "no data folder (neither XDG_DATA_HOME nor HOME is set)");
        return false;
    }
    // Opening a FIFO blocks for good, a device or socket is no database: look before touching. The
    // side files SQLite opens beside it are looked at too.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path file = path_.string() + suffix;
        if (const std::string kind = platform::NonRegularKind(file); !kind.empty()) {
            // Names the side file when it is the odd one, as in "workshop.sqlite-wal beside it is
            // ...", and otherwise speaks of the library itself.
            fail(LibraryProblem::NotRegularFile,
                 (*suffix ? file.filename().string() + " beside it is " : std::string("is ")) + kind +
                     ", not a regular file; it is not opened");
            return false;
        }
    }
    // Done before SQLite opens the path, which would create the file with the permissions the
    // umask leaves. A failure to create it shows in the stat below.
    createPrivateFile(path_);
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        fail(LibraryProblem::CannotOpen, std::string("cannot be opened (") + std::strerror(errno) + ")");
        return false;
    }
    const std::filesystem::path folder = path_.parent_path().empty() ? "." : path_.parent_path();
    const bool folderWritable = isDirectoryWritable(folder);
    // A file whose owner may not write it was made read-only on purpose: opened for reading only,
    // even by a user the permissions would let through. Without a writable folder there is no room
    // for the write-ahead log's side files either.
    bool readOnly = (st.st_mode & S_IWUSR) == 0 || ::access(path_.c_str(), W_OK) != 0 || !folderWritable;
    // Read-only media: read as they are, without locks and side files, unless a log is there to read.
    std::error_code ec;
    bool immutable = readOnly && !folderWritable && !std::filesystem::exists(path_.string() + "-wal", ec);
    // A second try is made for a read-only file that was not opened as immutable. The assignment
    // inside the argument is deliberate: the later steps and the "read-only media" message depend
    // on immutable telling how the file was opened in the end. A failed read-write opening is
    // reported at once.
    if (!openFile(readOnly, immutable) && !(readOnly && !immutable && openFile(true, immutable = true))) {
        fail(problemOf(db_.ErrorCode()), "cannot be opened (" + db_.Error() + ")");
        return false;
    }
    // Set ahead of the checks because fail() can lower this flag but not raise it. The calls below
    // that keep the history readable would otherwise close the database.
    readable_ = true;
    // Reading the schema version is the first touch of the file: a file that is no database fails here.
    const auto pragma = [this](const char *sql) -> std::optional<std::int64_t> {
        auto *s = db_.Prepare(sql);
        if (!s || s->Next() != SqliteStatement::Step::Row) {
            return std::nullopt;
        }
        const std::int64_t value = s->Int(0);
        // A statement left standing on its row keeps its read transaction open, which would get in
        // the way of the journal mode change and the migration.
        s->Reset();
        return value;
    };
    auto version = pragma("PRAGMA user_version");
    if (!version && readOnly && !immutable && (db_.ErrorCode() & 0xFF) == SQLITE_CANTOPEN) {
        // A write-ahead log on read-only media: its index cannot be made there.
        if (openFile(true, immutable = true)) {
            version = pragma("PRAGMA user_version");
        }
    }
    const auto applicationId = version ? pragma("PRAGMA application_id") : std::nullopt;
    if (!version || !applicationId) {
        // A lock is kept apart because it says nothing about the file. Other failures to read
        // these two header values, such as SQLITE_NOTADB, are reported as damage.
        fail(problemOf(db_.ErrorCode()) == LibraryProblem::Busy ? LibraryProblem::Busy
                                                                : LibraryProblem::Damaged,
             "cannot be read (" + db_.Error() + ")");
        return false;
    }
    const int found = static_cast<int>(*version);
    // Comes before the version test, so that another program's database with a high user_version
    // is called foreign and not a newer library.
    if (!checkOwnership(found, static_cast<std::int32_t>(*applicationId))) {
        return false;
    }
    if (found > kSchemaVersion) {
        fail(LibraryProblem::Newer,
             "was made by a newer version of this program (schema " + std::to_string(found) + ")", true);
        return false;
    }
    if (readOnly) {
        // The event queries name columns that later migrations add, such as pc and sent. A file
        // that cannot be migrated therefore cannot show its history either.
        if (found < kSchemaVersion) {
            fail(LibraryProblem::ReadOnly, "is read-only and of an older schema", false);
            return false;
        }
        fail(LibraryProblem::ReadOnly, immutable ? "is on read-only media" : "is read-only", true);
        return false;
    }
    // Set before the first write, so that a lock met here or in migrate() leaves recording
    // switched on: RecordAll then accepts events and holds them, and recordNow runs the migration
    // before it stores them.
    writable_ = true;
    if (!db_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;")) {
        if (problemOf(db_.ErrorCode()) == LibraryProblem::Busy) {
            // Another program holds the file; the mode is set with the migration, later.
            problem_ = SqliteProblemText(db_.ErrorCode());
            problemKind_ = LibraryProblem::Busy;
            return true;
        }
        fail(problemOf(db_.ErrorCode()), "cannot be used (" + db_.Error() + ")", true);
        return false;
    }
    return migrate();
}

// A file of this program carries its application id, or is an older library without one: exactly
// the tables of its schema version. Anything else is another program's and is never changed.
bool WorkshopLibrary::checkOwnership(int version, std::int32_t applicationId) {
    std::vector<std::string> tables;
    // ORDER BY matters: the lists are compared with ==, and std::includes needs sorted ranges.
    // SQLite's own sqlite_ tables are left out, and the escaped underscore keeps a table such as
    // sqlite2 in the list.
    if (!rows(db_.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                          "'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
              [&](const SqliteStatement &s) { tables.push_back(s.Text(0)); })) {
        fail(LibraryProblem::Damaged, "cannot be read (" + db_.Error() + ")");
        return false;
    }
    const auto has = [&](const std::vector<std::string> &wanted) {
        // Asks for a subset, not equality, so a library with more tables passes, such as
        // server_cursors from step 4 or those of a newer schema.
        return std::includes(tables.begin(), tables.end(), wanted.begin(), wanted.end());
    };
    std::string names;
    for (const auto &t : tables) {
        names += (names.empty() ? "" : ", ") + t;
    }
    const auto known = static_cast<int>(std::size(kTablesOfVersion));
    if (applicationId == 0) {
        const bool fresh = version == 0 && tables.empty();
        // Versions 1 and 2 are the ones that can lack an application id, since step 3 sets it. The
        // tables must match exactly: a version 2 file with one extra table is treated as foreign.
        const bool older = version > 0 && version < known && tables == kTablesOfVersion[version];
        if (!fresh && !older) {
            fail(LibraryProblem::Foreign,
                 "is not a workshop library" +
                     (names.empty() ? std::string() : " (it holds the tables " + names + ")") +
                     "; it is left unchanged");
            return false;
        }
        if (fresh) {
            return true;
        }
    } else if (applicationId != kApplicationId) {
        fail(LibraryProblem::Foreign, "is another program's database (application id " +
                                          std::to_string(applicationId) + "); it is left unchanged");
        return false;
    } else if (!has(kTablesOfVersion[known - 1])) {
        fail(LibraryProblem::Damaged, "is a workshop library whose tables are missing (it holds: " +
                                          (names.empty() ? std::string("none") : names) + ")");
        return false;
    }
    // The columns the history is read with, and the first and last pages of each table: a table
    // that is not the library's or a damaged root fails here rather than as an empty history.
    for (const char *probe :
         {"SELECT id, time, kind, controller_id, car_id, confirmed, summary, details, path, before IS NULL, "
          "after IS NULL FROM events ORDER BY id LIMIT 1",
          "SELECT max(id) FROM events",
          "SELECT id, registration, make, model, install_date, installer, first_seen, last_seen FROM cars "
          "ORDER BY id LIMIT 1",
          "SELECT max(id) FROM cars",
          "SELECT id, serial, hardware, software, first_seen, last_seen FROM controllers ORDER BY id LIMIT 1",
          "SELECT max(id) FROM controllers"}) {
        // The column names are checked when a probe is prepared, even if its table is empty. They
        // are the ones step 1 creates, so a library of any version passes; naming pc or sent here
        // would turn away the older files that migrate() is about to upgrade.
        if (!rows(db_.Prepare(probe), [](const SqliteStatement &) {})) {
            fail(LibraryProblem::Damaged, std::string(problemOf(db_.ErrorCode()) == LibraryProblem::Damaged
                                                          ? SqliteProblemText(db_.ErrorCode())
                                                          : "holds tables that are not the library's") +
                                              " (" + db_.Error() + ")");
            return false;
        }
    }
    readFailed_ = false;
    return true;
}

// Called by open() and again by recordNow until migrated_ is set. After a false result writable_
// tells the two causes apart: still true means a lock, to be tried again, and false means fail()
// has given up.
bool WorkshopLibrary::migrate() {
    auto *current = db_.Prepare("PRAGMA user_version");
    // A look without the write lock, so that opening an up-to-date library does not have to wait
    // for another program that is writing.
    const bool upToDate =
        current && current->Next() == SqliteStatement::Step::Row && current->Int(0) == kSchemaVersion;
    if (current) {
        current->Reset();
    }
    if (upToDate) {
        migrated_ = true;
        return true;
    }
    if (!db_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;") ||
        !db_.Execute("BEGIN IMMEDIATE")) {
        if (problemOf(db_.ErrorCode()) == LibraryProblem::Busy) {
            // Tried again with the next event.
            problem_ = SqliteProblemText(db_.ErrorCode());
            problemKind_ = LibraryProblem::Busy;
            return false;
        }
        fail(problemOf(db_.ErrorCode()), "cannot be changed (" + db_.Error() + ")", true);
        return false;
    }
    // Read again inside the transaction: the other program may have migrated meanwhile.
    auto *version = db_.Prepare("PRAGMA user_version");
    // Stays -1 when the version cannot be read, which skips the steps and leads to the rollback.
    int found = -1;
    if (version && version->Next() == SqliteStatement::Step::Row) {
        found = static_cast<int>(version->Int(0));
    }
    if (version) {
        version->Reset();
    }
    bool ok = found >= 0;
    // Entry v leads from version v to v + 1: a file at 2 runs entries 2 and 3 and ends at 4. If
    // another program has migrated it meanwhile, no step runs and an empty transaction is
    // committed. user_version is written in the same transaction, so a rollback undoes it together
    // with the tables.
    for (int v = std::max(found, 0); ok && v < kSchemaVersion; ++v) {
        ok = db_.Execute(kMigrations[v]) && db_.Execute("PRAGMA user_version = " + std::to_string(v + 1));
    }
    // Applies when step 4 ran in this transaction, while the pc column of the existing events is
    // still empty. A new file comes through here as well, with no events to name.
    if (ok && found < kSharedEventsVersion) {
        ok = nameOwnEvents();
    }
    if (!ok || !db_.Execute("COMMIT")) {
        // Taken before ROLLBACK, which sets the connection's error state anew.
        const int code = db_.ErrorCode();
        const std::string error = db_.Error();
        db_.Execute("ROLLBACK");
        if (problemOf(code) == LibraryProblem::Busy) {
            problem_ = SqliteProblemText(code);
            problemKind_ = LibraryProblem::Busy;
            return false;
        }
        fail(problemOf(code),
             "cannot be brought to schema " + std::to_string(kSchemaVersion) + " (" + error + ")");
        return false;
    }
    migrated_ = true;
    return true;
}

namespace {

// Controllers and cars are met again and again: first and last seen widen, and the facts of the
// latest event win (an older one, such as an imported file, changes only first seen).
const char *const kUpsertController = R"(
    INSERT INTO controllers(serial, hardware, software, first_seen, last_seen) VALUES(?1, ?2, ?3, ?4, ?4)
    ON CONFLICT(serial, hardware) DO UPDATE SET
        software = iif(excluded.last_seen >= last_seen, excluded.software, software),
        first_seen = min(first_seen, excluded.first_seen),
        last_seen = max(last_seen, excluded.last_seen)
    RETURNING id)";
// SQLite evaluates the SET expressions against the old row, so the iif tests still see the
// previous last_seen although it is assigned in the same statement. For a car seen from 1000 to
// 2000, an event at 500 moves first_seen to 500 and leaves the make and last_seen alone; one at
// 2000 or later replaces the facts. RETURNING gives the id for an insert and an update alike.
const char *const kUpsertCar = R"(
    INSERT INTO cars(registration, make, model, install_date, installer, first_seen, last_seen)
    VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?6)
    ON CONFLICT(registration) DO UPDATE SET
        make = iif(excluded.last_seen >= last_seen, excluded.make, make),
        model = iif(excluded.last_seen >= last_seen, excluded.model, model),
        install_date = iif(excluded.last_seen >= last_seen, excluded.install_date, install_date),
        installer = iif(excluded.last_seen >= last_seen, excluded.installer, installer),
        first_seen = min(first_seen, excluded.first_seen),
        last_seen = max(last_seen, excluded.last_seen)
    RETURNING id)";

} // namespace

// Runs inside the caller's transaction. Controller and car come first because their ids go into
// the pair and the event. An empty result means a statement failed after others may have written,
// so the caller has to roll back.
std::optional<std::int64_t> WorkshopLibrary::recordOne(const NewEvent &event, const EventOrigin *from) {
    const std::int64_t time = event.TimeMs.value_or(NowMs());
    std::optional<std::int64_t> controller, car;
    if (event.Controller && event.Controller->Hardware == 0 && event.Controller->Software == 0) {
        // A connection made without identification records no versions: the controller of this serial
        // number met last, when there is one.
        auto *s = db_.Prepare("UPDATE controllers SET last_seen = max(last_seen, ?2), first_seen = "
                              "min(first_seen, ?2) WHERE id = (SELECT id FROM controllers WHERE serial = ?1 "
                              "ORDER BY last_seen DESC LIMIT 1) RETURNING id");
        if (!s) {
            return std::nullopt;
        }
        s->Bind(1, std::int64_t{event.Controller->Serial}).Bind(2, time);
        const auto step = s->Next();
        if (step == SqliteStatement::Step::Error) {
            return std::nullopt;
        }
        if (step == SqliteStatement::Step::Row) {
            controller = s->Int(0);
        }
        if (!s->Run()) {
            return std::nullopt;
        }
    }
    // Reached with known versions, and also when the lookup above found no controller with this
    // serial number; that one is then stored with hardware and software 0.
    if (event.Controller && !controller) {
        auto *s = db_.Prepare(kUpsertController);
        if (!s || s->Bind(1, std::int64_t{event.Controller->Serial})
                          .Bind(2, std::int64_t{event.Controller->Hardware})
                          .Bind(3, std::int64_t{event.Controller->Software})
                          .Bind(4, time)
                          .Next() != SqliteStatement::Step::Row) {
            return std::nullopt;
        }
        // The id is read while the statement stands on its RETURNING row; after Run() that row is
        // gone.
        controller = s->Int(0);
        if (!s->Run()) {
            return std::nullopt;
        }
    }
    const std::string registration = event.Car ? RegistrationKey(event.Car->Registration) : std::string();
    if (!registration.empty()) {
        auto *s = db_.Prepare(kUpsertCar);
        if (!s || s->Bind(1, registration)
                          .Bind(2, event.Car->Make)
                          .Bind(3, event.Car->Model)
                          .Bind(4, event.Car->InstallDate)
                          .Bind(5, event.Car->Installer)
                          .Bind(6, time)
                          .Next() != SqliteStatement::Step::Row) {
            return std::nullopt;
        }
        car = s->Int(0);
        if (!s->Run()) {
            return std::nullopt;
        }
    }
    // The test is on event.Car, not just on car: an event that brings car data with a blank
    // registration is stored without a car and is not assigned to the controller's last one.
    if (controller && !car && !event.Car) {
        // An event without car data (error codes, a datalog) belongs to the controller's last car.
        auto *s = db_.Prepare("SELECT car_id FROM car_controllers WHERE controller_id = ?1 "
                              "ORDER BY last_seen DESC LIMIT 1");
        if (!s) {
            return std::nullopt;
        }
        const auto step = s->Bind(1, *controller).Next();
        if (step == SqliteStatement::Step::Error) {
            return std::nullopt;
        }
        if (step == SqliteStatement::Step::Row) {
            car = s->Int(0);
        }
        s->Reset();
    } else if (controller && car) {
        // Reached when the event itself named the car. A car inferred in the branch above does not
        // widen the pair's dates, so a guess cannot make a pairing look more recent than it is.
        auto *s = db_.Prepare("INSERT INTO car_controllers(car_id, controller_id, first_seen, last_seen) "
                              "VALUES(?1, ?2, ?3, ?3) ON CONFLICT DO UPDATE SET "
                              "first_seen = min(first_seen, excluded.first_seen), "
                              "last_seen = max(last_seen, excluded.last_seen)");
        if (!s || !s->Bind(1, *car).Bind(2, *controller).Bind(3, time).Run()) {
            return std::nullopt;
        }
    }
    auto *s =
        db_.Prepare("INSERT INTO events(time, kind, controller_id, car_id, confirmed, summary, details, "
                    "path, before, after, client_id, pc, sent) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                    "?10, ?11, ?12, ?13)");
    if (!s) {
        return std::nullopt;
    }
    s->Bind(1, time)
        .Bind(2, EventKindName(event.Kind))
        .Bind(3, controller)
        .Bind(4, car)
        .Bind(5, std::int64_t{event.Confirmed ? 1 : 0})
        .Bind(6, event.Summary)
        .Bind(7, event.Details)
        .Bind(8, event.Path);
    // A missing snapshot is stored as NULL, which the IS NOT NULL columns turn into HasBefore and
    // HasAfter.
    event.Before ? s->Bind(9, std::span<const std::uint8_t>(*event.Before)) : s->BindNull(9);
    event.After ? s->Bind(10, std::span<const std::uint8_t>(*event.After)) : s->BindNull(10);
    // An event recorded here gets its id now and waits for the server; one from the server keeps its own.
    s->Bind(11, from ? from->ClientId : NewClientId())
        .Bind(12, from ? from->Pc : pcName_)
        .Bind(13, std::int64_t{from ? 1 : 0});
    if (!s->Run()) {
        return std::nullopt;
    }
    // The event is the last row inserted, so this is its id and not that of a controller or car
    // added on the way.
    return db_.LastInsertId();
}

// Stores the whole batch or none of it. Wait means the same events can be tried again later;
// Failed means recording has ended.
WorkshopLibrary::Outcome WorkshopLibrary::recordNow(const std::vector<NewEvent> &events) {
    // Takes the code and text as arguments because the callers roll back first, which would
    // replace them. An SQLITE_IOERR with under 256 KiB free becomes SQLITE_FULL and the events
    // wait; with room on the disk it becomes Failed, and the history stays readable.
    const auto outcomeOf = [this](int code, const std::string &what, const std::string &error) {
        // An input/output error while writing says nothing of the file's state; on a disk without
        // room it is the full disk SQLite does not always name.
        if ((code & 0xFF) == SQLITE_IOERR && diskIsFull(path_)) {
            code = SQLITE_FULL;
        }
        const LibraryProblem kind = (code & 0xFF) == SQLITE_IOERR ? LibraryProblem::Failed : problemOf(code);
        if (kind == LibraryProblem::Busy || kind == LibraryProblem::DiskFull) {
            problem_ = SqliteProblemText(code);
            problemKind_ = kind;
            return Outcome::Wait;
        }
        fail(kind, what + " (" + error + ")", true);
        return Outcome::Failed;
    };
    if (!migrated_ && !migrate()) {
        return writable_ ? Outcome::Wait : Outcome::Failed;
    }
    if (!db_.Execute("BEGIN IMMEDIATE")) {
        return outcomeOf(db_.ErrorCode(), "cannot be changed", db_.Error());
    }
    for (const auto &event : events) {
        // Rolling back also removes the events of this batch already inserted, so a retry with the
        // same list makes no duplicates.
        if (!recordOne(event)) {
            const int code = db_.ErrorCode();
            const std::string error = db_.Error();
            db_.Execute("ROLLBACK");
            return outcomeOf(code, "cannot record", error);
        }
    }
    // A COMMIT refused because of a lock leaves the transaction open. Without the ROLLBACK the
    // next BEGIN would fail.
    if (!db_.Execute("COMMIT")) {
        const int code = db_.ErrorCode();
        const std::string error = db_.Error();
        db_.Execute("ROLLBACK");
        return outcomeOf(code, "cannot record", error);
    }
    return Outcome::Recorded;
}

// The queue goes in as one batch and is cleared after the commit, so a failed attempt that may be
// repeated keeps it whole and in order.
bool WorkshopLibrary::flushWaiting() {
    if (waiting_.empty()) {
        return true;
    }
    if (recordNow(waiting_) != Outcome::Recorded) {
        return false;
    }
    waiting_.clear();
    // Only the two passing problems are cleared; a lasting one keeps its text and kind.
    if (problemKind_ == LibraryProblem::Busy || problemKind_ == LibraryProblem::DiskFull) {
        problem_.clear();
        problemKind_ = LibraryProblem::None;
    }
    return true;
}

// Uses the given lock timeout for this attempt and then restores the usual one, so a short or long
// wait does not carry over to other statements. Returns how many events are still queued.
std::size_t WorkshopLibrary::RetryWaiting(int busyTimeoutMs) {
    if (writable_ && !waiting_.empty()) {
        db_.SetBusyTimeout(busyTimeoutMs);
        flushWaiting();
        db_.SetBusyTimeout(options_.BusyTimeoutMs);
    }
    return waiting_.size();
}

// An empty result does not mean the event is lost: it may be in the queue, where it has no id yet.
std::optional<std::int64_t> WorkshopLibrary::Record(const NewEvent &event) {
    if (RecordAll({event}) != 1) {
        return std::nullopt;
    }
    // RecordAll writes older waiting events before this one, so the last inserted row is the event
    // passed in.
    return db_.LastInsertId();
}

// Returns the batch size once it is stored and 0 otherwise, including when the events were queued.
// New events are tried after the queue has emptied; until then they join its end, which keeps the
// order of recording.
int WorkshopLibrary::RecordAll(const std::vector<NewEvent> &events) {
    if (!writable_) {
        return 0;
    }
    // Remembered before the retry changes the queue, since the report below also needs to know
    // whether a wait had already begun.
    const bool wasWaiting = !waiting_.empty();
    // With events waiting the lock is tried briefly: the idle-time retry waits for it, not the
    // fitter's command.
    Outcome outcome =
        (wasWaiting ? RetryWaiting(kQuickRetryMs) == 0 : true) ? recordNow(events) : Outcome::Wait;
    if (outcome == Outcome::Recorded) {
        if (problemKind_ == LibraryProblem::Busy || problemKind_ == LibraryProblem::DiskFull) {
            problem_.clear();
            problemKind_ = LibraryProblem::None;
        }
        return static_cast<int>(events.size());
    }
    if (outcome == Outcome::Wait && writable_) {
        // Kept in memory, in order, and recorded with the next event or attempt.
        waiting_.insert(waiting_.end(), events.begin(), events.end());
        // Reported when a wait begins; events that join a queue already waiting add no further
        // message.
        if (!wasWaiting && options_.Report) {
            options_.Report("workshop library " + path_.string() + ": " + problem_ + "; " +
                            std::to_string(waiting_.size()) +
                            " event(s) wait and are recorded as soon as it can be written");
        }
    }
    return 0;
}

// Path and kind narrow the search through the events_path index before the snapshots are compared
// byte for byte. False also stands for an unreadable library or a failed query.
bool WorkshopLibrary::HasEvent(EventKind kind, std::string_view path, const SnapshotBytes &after) {
    if (!readable_) {
        return false;
    }
    readFailed_ = false;
    auto *s = db_.Prepare("SELECT 1 FROM events WHERE path = ?2 AND kind = ?1 AND after = ?3 LIMIT 1");
    if (!s) {
        readError();
        return false;
    }
    const auto step =
        s->Bind(1, EventKindName(kind)).Bind(2, path).Bind(3, std::span<const std::uint8_t>(after)).Next();
    if (step == SqliteStatement::Step::Error) {
        readError();
    }
    // LIMIT 1 leaves the statement on its row when there is a match, so it is reset to end the
    // read. The step was saved beforehand for the result.
    s->Reset();
    return step == SqliteStatement::Step::Row;
}

// Leaves readFailed_ uncleared because it runs as the second half of a car query, and clearing it
// would hide an error of the first half. The controller met most recently comes first.
std::vector<std::int64_t> WorkshopLibrary::controllersOfCar(std::int64_t car) {
    std::vector<std::int64_t> ids;
    auto *s =
        db_.Prepare("SELECT controller_id FROM car_controllers WHERE car_id = ?1 ORDER BY last_seen DESC");
    if (s) {
        s->Bind(1, car);
    }
    rows(s, [&](const SqliteStatement &r) { ids.push_back(r.Int(0)); });
    return ids;
}

namespace {
// carOf() reads these columns by position, 0 to 7. The trailing space lets callers append WHERE
// directly.
const char *const kCarColumns =
    "SELECT id, registration, make, model, install_date, installer, first_seen, last_seen FROM cars ";

CarRow carOf(const SqliteStatement &s) {
    CarRow row;
    row.Id = s.Int(0);
    row.Facts = CarFacts{s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)};
    row.FirstSeenMs = s.Int(6);
    row.LastSeenMs = s.Int(7);
    return row;
}
} // namespace

// The text may occur anywhere in the registration, make or model. LIKE ignores case for ASCII
// letters, so "gol" finds "Golf".
std::vector<CarRow> WorkshopLibrary::FindCars(std::string_view text, int limit) {
    std::vector<CarRow> found;
    if (!readable_) {
        return found;
    }
    readFailed_ = false;
    auto *s = db_.Prepare(std::string(kCarColumns) +
                          "WHERE registration LIKE ?1 ESCAPE '\\' OR make LIKE ?1 ESCAPE '\\' "
                          "OR model LIKE ?1 ESCAPE '\\' ORDER BY last_seen DESC LIMIT ?2");
    if (s) {
        s->Bind(1, likePattern(text)).Bind(2, std::int64_t{limit});
    }
    // After an error the cars read so far are returned without their controllers.
    if (!rows(s, [&](const SqliteStatement &r) { found.push_back(carOf(r)); })) {
        return found;
    }
    for (auto &row : found) {
        row.ControllerIds = controllersOfCar(row.Id);
    }
    return found;
}

// Looks up the same key that recording stores, so the case and outer blanks of the input do not
// matter. The registration is UNIQUE, so at most one row comes back.
std::optional<CarRow> WorkshopLibrary::CarByRegistration(std::string_view registration) {
    if (!readable_) {
        return std::nullopt;
    }
    readFailed_ = false;
    auto *s = db_.Prepare(std::string(kCarColumns) + "WHERE registration = ?1");
    if (s) {
        s->Bind(1, RegistrationKey(registration));
    }
    std::optional<CarRow> row;
    if (!rows(s, [&](const SqliteStatement &r) { row = carOf(r); }) || !row) {
        return std::nullopt;
    }
    row->ControllerIds = controllersOfCar(row->Id);
    return row;
}

// One serial number can give several rows, because a controller is identified by serial and
// hardware together.
std::vector<ControllerRow> WorkshopLibrary::FindControllers(std::optional<std::uint16_t> serial, int limit) {
    std::vector<ControllerRow> found;
    if (!readable_) {
        return found;
    }
    readFailed_ = false;
    // One statement each, so that each uses its index.
    auto *s = serial ? db_.Prepare("SELECT id, serial, hardware, software, first_seen, last_seen FROM "
                                   "controllers WHERE serial = ?1 ORDER BY last_seen DESC LIMIT ?2")
                     : db_.Prepare("SELECT id, serial, hardware, software, first_seen, last_seen FROM "
                                   "controllers ORDER BY last_seen DESC LIMIT ?2");
    if (s) {
        // The statement without a serial has no ?1 to bind; the limit is ?2 in both, so its
        // binding is shared.
        if (serial) {
            s->Bind(1, std::int64_t{*serial});
        }
        s->Bind(2, std::int64_t{limit});
    }
    rows(s, [&](const SqliteStatement &r) {
        found.push_back(ControllerRow{r.Int(0),
                                      ControllerFacts{static_cast<std::uint16_t>(r.Int(1)),
                                                      static_cast<int>(r.Int(2)), static_cast<int>(r.Int(3))},
                                      r.Int(4), r.Int(5)});
    });
    return found;
}

// When both filters are set the car wins and the controller is ignored. Events of the same
// millisecond are ordered by id, the one stored last first. The LEFT JOINs keep events that have
// no controller or no car.
std::vector<EventRow> WorkshopLibrary::Events(const EventFilter &filter) {
    std::vector<EventRow> found;
    if (!readable_) {
        return found;
    }
    readFailed_ = false;
    // One statement per filter, so each uses its index.
    const std::string from = " FROM events e LEFT JOIN controllers c ON c.id = e.controller_id "
                             "LEFT JOIN cars r ON r.id = e.car_id ";
    SqliteStatement *s = nullptr;
    if (filter.CarId) {
        s = db_.Prepare(kEventColumns + from +
                        "WHERE e.car_id = ?1 ORDER BY e.time DESC, e.id DESC LIMIT ?2");
        if (s) {
            s->Bind(1, *filter.CarId);
        }
    } else if (filter.ControllerId) {
        s = db_.Prepare(kEventColumns + from +
                        "WHERE e.controller_id = ?1 ORDER BY e.time DESC, e.id DESC LIMIT ?2");
        if (s) {
            s->Bind(1, *filter.ControllerId);
        }
    } else {
        s = db_.Prepare(kEventColumns + from + "ORDER BY e.time DESC, e.id DESC LIMIT ?2");
    }
    if (s) {
        s->Bind(2, std::int64_t{filter.Limit});
    }
    rows(s, [&](const SqliteStatement &r) { found.push_back(eventOf(r)); });
    return found;
}

// Reads one event with its snapshots, which the lists leave out.
std::optional<EventRow> WorkshopLibrary::EventById(std::int64_t id) {
    if (!readable_) {
        return std::nullopt;
    }
    auto *s =
        db_.Prepare(std::string(kEventColumns) +
                    ", e.before, e.after FROM events e LEFT JOIN controllers c ON c.id = e.controller_id "
                    "LEFT JOIN cars r ON r.id = e.car_id WHERE e.id = ?1");
    readFailed_ = false;
    if (s) {
        s->Bind(1, id);
    }
    std::optional<EventRow> row;
    rows(s, [&](const SqliteStatement &r) {
        row = eventOf(r);
        // Columns 15 and 16 follow the 0 to 14 of kEventColumns, so they shift if that list grows.
        row->Before = snapshotOf(r.Blob(15));
        row->After = snapshotOf(r.Blob(16));
    });
    // The row may have been filled before the statement failed, so it is dropped on an error. An
    // unknown id also gives an empty result, with readFailed_ left false.
    return readFailed_ ? std::nullopt : row;
}

} // namespace orventa::library
