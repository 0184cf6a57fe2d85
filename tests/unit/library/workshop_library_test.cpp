/*
 * Runs the library against real SQLite files in a temporary folder and checks what it stores,
 * which problem it reports and what it leaves untouched. A fixture holds the path and gathers the
 * notices, and small builders make events whose image bytes and times can be recognised later. Raw
 * SQLite connections and file operations bring the file into a state such as locked, foreign,
 * damaged or full, and the library's answers are then compared with that state. Where one test
 * runs a table of cases, it rebuilds the folder and clears the notices for each case. The last
 * test needs no database and checks how car facts are taken from a controller's text area.
 */
#include "library/car_facts.h"
#include "library/workshop_library.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orventa::library {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, and the notices the library gives.
class LibraryTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id and the test name keep test programs that run at the same time out of
        // each other's folders. The name stays the same within a test, so a case that calls SetUp
        // again gets the same path back.
        dir_ = fs::temp_directory_path() / ("orventa-library-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The "data" folder is deliberately not made here: the library has to make it. Tests that
        // put a file at path_ before a library exists must create the parent folder first.
        path_ = dir_ / "data" / "workshop.sqlite";
    }
    void TearDown() override {
        // A test may have taken rights away, and remove_all cannot delete entries from a folder
        // without write permission. This restores only dir_ itself; a test that restricts a folder
        // below it must undo that on its own.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    WorkshopLibrary::Options options(int busyMs = 3000) {
        // The callback keeps a pointer to the fixture, so a library made from these options must
        // not outlive the test. Libraries that are open together in one test add to the same list
        // of notices.
        return {path_, busyMs, [this](const std::string &text) { notices_.push_back(text); }};
    }
    // Runs SQL on the file through a second connection, as another program would.
    void sql(const std::string &text) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error);
        // The message is copied before it is freed, and the connection is closed before the result
        // is asserted. A failed ASSERT returns at once and would otherwise leave the connection
        // open, perhaps with a lock. It also leaves only this helper, not the calling test.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    fs::path dir_;
    fs::path path_;
    std::vector<std::string> notices_;
};

// Every byte gets the same value, so image(1) and image(2) differ everywhere and a mix-up of the
// before and after images shows in a plain comparison.
SnapshotBytes image(std::uint8_t fill) {
    SnapshotBytes bytes{};
    bytes.fill(fill);
    return bytes;
}

// An empty registration leaves Car unset, which stands for a controller without car data. Before
// is not set either, so a test that needs both images fills them in itself. The versions are
// always hardware 0x43 (67) and software 17 unless the caller changes them.
NewEvent readOf(std::uint16_t serial, const std::string &registration, std::int64_t time, std::uint8_t fill) {
    NewEvent e;
    e.Kind = EventKind::Read;
    e.Controller = ControllerFacts{serial, 0x43, 17};
    if (!registration.empty()) {
        e.Car = CarFacts{registration, "Skoda", "Octavia", "2019-04-02", "Gaz-Serwis"};
    }
    e.TimeMs = time;
    e.After = image(fill);
    e.Summary = "read";
    return e;
}

TEST_F(LibraryTest, RecordsControllersCarsAndTheirTimelines) {
    WorkshopLibrary lib(options());
    ASSERT_TRUE(lib.Writable()) << lib.Problem();
    // The spaces and small letters are intended: this must become the same car as "WA 1234X"
    // below, otherwise the car's timeline would hold three events instead of four.
    ASSERT_TRUE(lib.Record(readOf(300, " wa 1234x ", 1000, 1)));
    NewEvent write;
    write.Kind = EventKind::FileWrite;
    write.Controller = ControllerFacts{300, 0x43, 18};
    write.Car = CarFacts{"WA 1234X", "Skoda", "Octavia RS", "2019-04-02", "Gaz-Serwis"};
    write.TimeMs = 2000;
    write.Confirmed = false;
    write.Before = image(1);
    write.After = image(2);
    write.Details = "word 1 GasEnrichment: before +0 %, after +20 %";
    const auto writeId = lib.Record(write);
    ASSERT_TRUE(writeId);
    // The same car, later with another controller; and a controller without car data.
    ASSERT_TRUE(lib.Record(readOf(301, "WA 1234X", 3000, 3)));
    ASSERT_TRUE(lib.Record(readOf(302, "", 500, 4)));
    // An older event (an import of an old file) does not replace the latest car data.
    NewEvent old = readOf(300, "WA 1234X", 100, 5);
    old.Car->Model = "Octavia I";
    old.Controller->Software = 12;
    ASSERT_TRUE(lib.Record(old));

    const auto car = lib.CarByRegistration("wa 1234x");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->Facts.Registration, "WA 1234X");
    EXPECT_EQ(car->Facts.Model, "Octavia"); // the latest car data
    // First and last seen follow the event times, not the order of recording: the event of time
    // 100 was recorded last of the car's four, yet it moves the first sighting back from 1000 to
    // 100.
    EXPECT_EQ(car->FirstSeenMs, 100);
    EXPECT_EQ(car->LastSeenMs, 3000);
    EXPECT_EQ(car->ControllerIds.size(), 2u);

    const auto timeline = lib.Events(EventFilter::OfCar(car->Id));
    // The car's events are those of times 3000, 2000, 1000 and 100. The one of time 500 has no car
    // and is left out.
    ASSERT_EQ(timeline.size(), 4u);
    EXPECT_EQ(timeline[0].TimeMs, 3000); // newest first
    EXPECT_EQ(timeline[1].Kind, EventKind::FileWrite);
    EXPECT_FALSE(timeline[1].Confirmed);
    EXPECT_TRUE(timeline[1].HasBefore && timeline[1].HasAfter);
    EXPECT_FALSE(timeline[1].Before); // timelines leave the images out

    const auto event = lib.EventById(*writeId);
    ASSERT_TRUE(event && event->Before && event->After);
    EXPECT_EQ(*event->Before, image(1));
    EXPECT_EQ(*event->After, image(2));
    EXPECT_EQ(event->Details, write.Details);
    EXPECT_EQ(event->Controller, (ControllerFacts{300, 0x43, 18}));

    // A connection that recorded no versions: the controller of that serial number met last.
    NewEvent unidentified = readOf(300, "", 2500, 6);
    // Versions of 0 mean unknown. The event must join the existing row for serial 300 rather than
    // make a second controller, and must not overwrite the known versions with zeros.
    unidentified.Controller = ControllerFacts{300, 0, 0};
    ASSERT_TRUE(lib.Record(unidentified));

    const auto controllers = lib.FindControllers(300);
    ASSERT_EQ(controllers.size(), 1u);
    // Software 18 came with the event of time 2000. The older event with 12 and the later one with
    // 0 both leave it alone, though the later one still moves the last sighting to 2500.
    EXPECT_EQ(controllers[0].Facts.Software, 18); // updated on sight
    EXPECT_EQ(controllers[0].FirstSeenMs, 100);
    EXPECT_EQ(controllers[0].LastSeenMs, 2500);
    // Controller 300 has the events of times 100, 1000, 2000 and 2500. With one each for
    // controllers 301 and 302 that makes the six events in total.
    EXPECT_EQ(lib.Events(EventFilter::OfController(controllers[0].Id)).size(), 4u);
    EXPECT_EQ(lib.FindControllers(std::nullopt).size(), 3u);
    EXPECT_EQ(lib.Events({}).size(), 6u);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(LibraryTest, SearchMatchesPartsOfRegistrationMakeAndModelInAnyCase) {
    WorkshopLibrary lib(options());
    NewEvent a = readOf(1, "KR 5555", 1, 1);
    NewEvent b = readOf(2, "GD 100%", 2, 1);
    b.Car->Make = "Opel";
    b.Car->Model = "Astra";
    ASSERT_TRUE(lib.RecordAll({a, b}) == 2);
    // The texts "%" and "_" are wildcards in an SQL LIKE pattern and must be taken literally here:
    // "%" finds only the registration that contains it, and "_" finds nothing. An empty text lists
    // all cars. The comparison below is exact, so the order of the results counts too.
    const struct {
        std::string text;
        std::vector<std::string> found;
    } cases[] = {
        {"kr 5", {"KR 5555"}},
        {"skoda", {"KR 5555"}},
        {"ASTR", {"GD 100%"}},
        {"%", {"GD 100%"}},
        {"_", {}},
        {"", {"GD 100%", "KR 5555"}},
        {"nothing", {}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> found;
        for (const auto &car : lib.FindCars(c.text)) {
            found.push_back(car.Facts.Registration);
        }
        EXPECT_EQ(found, c.found) << "search '" << c.text << "'";
    }
}

TEST_F(LibraryTest, TheFileIsPrivateInWalModeAndKeptAcrossOpenings) {
    {
        WorkshopLibrary lib(options());
        ASSERT_TRUE(lib.Record(readOf(7, "PO 1", 1, 9)));
    }
    // The first library is closed by its scope, so the mode is checked on the file as it stays on
    // disk. Only the owner may read and write it, whatever the umask of the test run.
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    WorkshopLibrary again(options());
    EXPECT_EQ(again.Events({}).size(), 1u);
    // WAL mode is stored in the database file itself, so a plain connection that sets nothing
    // reports it as well.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "wal");
    // The statement must be finalized first, because sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// The two objects have a connection each, as two processes would. Their writes alternate, so
// neither may hold a lock between calls, and each must see what the other has committed.
TEST_F(LibraryTest, TwoProgramsRecordIntoOneLibrary) {
    WorkshopLibrary desktop(options());
    WorkshopLibrary terminal(options());
    ASSERT_TRUE(desktop.Record(readOf(1, "A 1", 1, 1)));
    ASSERT_TRUE(terminal.Record(readOf(1, "A 1", 2, 2)));
    ASSERT_TRUE(desktop.Record(readOf(1, "A 1", 3, 3)));
    EXPECT_EQ(terminal.Events({}).size(), 3u);
    EXPECT_TRUE(notices_.empty());
}

// A library that cannot be used is reported once; every call then does nothing and fails nothing.
TEST_F(LibraryTest, AnUnusableLibraryIsReportedOnceAndStaysOutOfTheWay) {
    const struct {
        const char *name;
        std::function<void(LibraryTest &)> prepare;
        bool historyShown;
        const char *reason;
    } cases[] = {
        {"corrupt file",
         [](LibraryTest &t) {
             fs::create_directories(t.path_.parent_path());
             std::ofstream(t.path_) << std::string(5000, 'x');
         },
         false, "cannot be read"},
        {"folder cannot be made",
         [](LibraryTest &t) { std::ofstream(t.dir_ / "data") << "a file where the folder should be"; }, false,
         "cannot be opened"},
        {"read-only file",
         [](LibraryTest &t) {
             { WorkshopLibrary(t.options()).Record(readOf(1, "RO 1", 1, 1)); }
             // The inner scope above has closed the library by now, so the file is complete before
             // it loses its write permission. The case needs a user who is bound by permission
             // bits; root could still write.
             fs::permissions(t.path_, fs::perms::owner_read);
         },
         true, "read-only"},
        {"newer schema",
         [](LibraryTest &t) {
             { WorkshopLibrary(t.options()).Record(readOf(1, "NS 1", 1, 1)); }
             t.sql("PRAGMA user_version = 99");
         },
         true, "newer version"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, since the file left by the case before would
        // change the outcome. SetUp does not touch notices_, so they are cleared separately once
        // the file is prepared.
        TearDown();
        SetUp();
        c.prepare(*this);
        notices_.clear();
        WorkshopLibrary lib(options());
        EXPECT_FALSE(lib.Writable());
        EXPECT_FALSE(lib.Record(readOf(2, "X 2", 5, 5)));
        EXPECT_EQ(lib.RecordAll({readOf(2, "X 2", 6, 6)}), 0);
        // Opening, Record and RecordAll all met the problem by now, yet only one notice may have
        // been given.
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_NE(notices_[0].find(c.reason), std::string::npos) << notices_[0];
        EXPECT_EQ(lib.Readable(), c.historyShown);
        // The one event is the one that the case's preparation wrote. Refused events must not show
        // up in the history, not even from memory.
        EXPECT_EQ(lib.Events({}).size(), c.historyShown ? 1u : 0u);
        EXPECT_FALSE(lib.EventById(1).has_value() && !c.historyShown);
    }
}

// Another program holds the write lock past the timeout: the events wait in memory and go in, in
// order, once the lock is gone; recording is not off for the rest of the run.
TEST_F(LibraryTest, ALockedLibraryKeepsTheEventsAndRecordsThemWhenItIsFree) {
    { WorkshopLibrary(options()).Record(readOf(1, "L 1", 1, 1)); }
    // The short timeout of 50 ms keeps the test quick: a call that meets the lock would otherwise
    // wait for the default 3000 ms.
    WorkshopLibrary lib(options(50));
    ASSERT_TRUE(lib.Writable());
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. In WAL mode readers
    // carry on meanwhile, which is why the history can still be read below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // False means "not in the file yet", not "lost": the event is counted by Waiting. A caller
    // that recorded it again would store it twice.
    EXPECT_FALSE(lib.Record(readOf(1, "L 1", 2, 2)));
    EXPECT_FALSE(lib.Record(readOf(1, "L 1", 3, 3)));
    EXPECT_EQ(lib.Waiting(), 2u);
    // The result is the number of events still waiting, so 2 means that nothing went in and 0
    // means that the queue is empty.
    EXPECT_EQ(lib.RetryWaiting(10), 2u);
    EXPECT_EQ(lib.ProblemKind(), LibraryProblem::Busy);
    EXPECT_TRUE(lib.Writable());
    EXPECT_EQ(lib.Events({}).size(), 1u); // the history is still shown
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("locked"), std::string::npos) << notices_[0];

    // The next event takes the waiting ones with it, older first.
    ASSERT_TRUE(lib.Record(readOf(1, "L 1", 4, 4)));
    EXPECT_EQ(lib.Waiting(), 0u);
    EXPECT_EQ(lib.ProblemKind(), LibraryProblem::None);
    std::vector<std::int64_t> times;
    for (const auto &e : lib.Events({})) {
        times.push_back(e.TimeMs);
    }
    EXPECT_EQ(times, (std::vector<std::int64_t>{4, 3, 2, 1}));
    std::vector<std::int64_t> ids;
    for (const auto &e : lib.Events({})) {
        ids.push_back(e.Id);
    }
    // The events come newest first, so the ids must fall along the list, and the reversed range
    // must rise. That shows the waiting events were inserted before the new one and in their own
    // order, which the times alone would not prove.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));

    // Another lock; this time the retry in idle time records them.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(lib.Record(readOf(1, "L 1", 5, 5)));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(lib.RetryWaiting(10), 0u);
    EXPECT_EQ(lib.Events({}).size(), 5u);
}

// Reads the whole file so that tests can compare it byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string bytesOf(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What stands at the library's path is no regular file: refused at once, never opened (opening a
// FIFO would block for good), and nothing is made there.
TEST_F(LibraryTest, APathThatIsNoRegularFileIsRefusedWithoutOpeningIt) {
    // The device case reaches its target through a symbolic link, so the kind is judged after
    // following the link. In the last case nothing stands at the library's own path; the FIFO has
    // the name of the write-ahead log, which SQLite would open along with the database.
    const struct {
        const char *name;
        std::function<void(const fs::path &)> make;
        const char *kind;
    } cases[] = {
        {"fifo", [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"folder", [](const fs::path &p) { fs::create_directory(p); }, "a folder"},
        {"device", [](const fs::path &p) { fs::create_symlink("/dev/null", p); }, "a character device"},
        {"fifo beside it",
         [](const fs::path &p) { ASSERT_EQ(::mkfifo((p.string() + "-wal").c_str(), 0600), 0); }, "a FIFO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fs::create_directories(path_.parent_path());
        c.make(path_);
        notices_.clear();
        WorkshopLibrary lib(options());
        EXPECT_FALSE(lib.Readable());
        EXPECT_FALSE(lib.Record(readOf(1, "F 1", 1, 1)));
        EXPECT_EQ(lib.ProblemKind(), LibraryProblem::NotRegularFile);
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_NE(notices_[0].find(c.kind), std::string::npos) << notices_[0];
    }
}

// Another program's SQLite file is never changed (no tables added, no switch to WAL), and a file that
// claims to be a library but lacks its tables is not shown as an empty history.
TEST_F(LibraryTest, AFileThatIsNotOursIsLeftUnchanged) {
    // The cases separate a foreign file from a damaged library. A matching table name or version
    // number does not make a file ours, but our application id does: with it, missing tables count
    // as damage, without it the file is another program's.
    const struct {
        const char *name;
        const char *sql;
        LibraryProblem problem;
        const char *says;
    } cases[] = {
        {"other tables",
         "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES(1, 'x');",
         LibraryProblem::Foreign, "not a workshop library (it holds the tables notes)"},
        {"an events table of its own",
         "CREATE TABLE events(id INTEGER PRIMARY KEY, what TEXT); INSERT INTO events VALUES(1, 'party');",
         LibraryProblem::Foreign, "not a workshop library"},
        {"our version number, other tables",
         "CREATE TABLE events(id INTEGER PRIMARY KEY); PRAGMA user_version = 2;", LibraryProblem::Foreign,
         "not a workshop library"},
        {"another application id", "CREATE TABLE cars(id); PRAGMA application_id = 42;",
         LibraryProblem::Foreign, "another program's database (application id 42)"},
        {"our application id, tables missing",
         "CREATE TABLE events(id INTEGER PRIMARY KEY); PRAGMA application_id = 1330796115; PRAGMA "
         "user_version = 3;",
         LibraryProblem::Damaged, "tables are missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fs::create_directories(path_.parent_path());
        sql(c.sql);
        // Taken after sql() has closed its connection, so that the file is settled. The library
        // below lives in a scope of its own, so the second comparison also covers anything written
        // on closing.
        const std::string before = bytesOf(path_);
        notices_.clear();
        {
            WorkshopLibrary lib(options());
            EXPECT_FALSE(lib.Readable());
            EXPECT_FALSE(lib.Writable());
            EXPECT_FALSE(lib.Record(readOf(1, "F 1", 1, 1)));
            EXPECT_EQ(lib.ProblemKind(), c.problem);
            ASSERT_EQ(notices_.size(), 1u);
            EXPECT_NE(notices_[0].find(c.says), std::string::npos) << notices_[0];
            EXPECT_NE(notices_[0].find("left unchanged"),
                      c.problem == LibraryProblem::Foreign ? std::string::npos : 0u);
        }
        EXPECT_EQ(bytesOf(path_), before);
        EXPECT_FALSE(fs::exists(path_.string() + "-wal"));
    }
}

// A library whose pages are damaged: the part that cannot be read is said (never an empty or short
// history as if it were whole), and the file is not written again.
TEST_F(LibraryTest, ADamagedLibraryIsSaidAndNeverWritten) {
    {
        WorkshopLibrary lib(options());
        std::vector<NewEvent> events;
        for (int i = 0; i < 300; ++i) {
            // Each event has its own controller and car, and the times run from 1 to 300. The
            // image byte wraps after 255, which does no harm as the images are not compared here.
            events.push_back(readOf(static_cast<std::uint16_t>(i), "D " + std::to_string(i), i + 1,
                                    static_cast<std::uint8_t>(i)));
        }
        ASSERT_EQ(lib.RecordAll(events), 300);
    }
    // The events' leaves and the first page after the schema: damaged in turn.
    std::vector<int> leaves;
    int root = 0;
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        // The dbstat table exists only in an SQLite built with it. Without it this statement is
        // not prepared, the loop finds no row, and the check on the number of leaves stops the
        // test.
        sqlite3_prepare_v2(
            db, "SELECT pageno FROM dbstat WHERE name = 'events' AND pagetype = 'leaf' ORDER BY pageno", -1,
            &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            leaves.push_back(sqlite3_column_int(s, 0));
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'controllers'", -1, &s,
                           nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        root = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    ASSERT_GT(leaves.size(), 4u);
    // Read after the connection is closed, so this is the complete file. Each damage starts again
    // from this copy, and so only one page is bad at a time.
    const std::string good = bytesOf(path_);
    const auto damage = [&](int page) {
        std::string bytes = good;
        for (std::size_t i = 0; i < 4096; ++i) {
            // SQLite counts pages from 1, so page 3 begins at byte 2 * 4096 = 8192; the page size
            // is taken to be 4096. The pattern starts with 0xA5, which is no valid b-tree page
            // type, so SQLite reports the page as corrupt instead of reading wrong rows from it.
            bytes[static_cast<std::size_t>(page - 1) * 4096 + i] = static_cast<char>(0xA5 ^ (i * 7));
        }
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
        return bytes;
    };
    {
        SCOPED_TRACE("a table's first page");
        const std::string damaged = damage(root);
        notices_.clear();
        WorkshopLibrary lib(options());
        // This damage is found on opening, before any query, so the whole library is refused.
        // Damage deeper in a table, as in the next block, shows only when a read gets there.
        EXPECT_FALSE(lib.Readable());
        EXPECT_EQ(lib.ProblemKind(), LibraryProblem::Damaged);
        EXPECT_FALSE(lib.Record(readOf(1, "X", 1, 1)));
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_EQ(bytesOf(path_), damaged);
    }
    {
        SCOPED_TRACE("a page in the middle of the events");
        // One fifth of the way through 300 events is roughly event 60. A default listing gives the
        // newest 200, events 101 to 300, and so never reaches this page.
        const std::string damaged = damage(leaves[leaves.size() / 5]); // among the oldest events
        notices_.clear();
        WorkshopLibrary lib(options());
        EventFilter all;
        // More than the 300 events stored, so that the listing has to run into the damaged page.
        all.Limit = 1000;
        const auto events = lib.Events(all);
        EXPECT_TRUE(lib.ReadFailed());
        EXPECT_LT(events.size(), 300u);
        EXPECT_EQ(lib.ProblemKind(), LibraryProblem::Damaged);
        // Opening found nothing wrong; the failed read itself switches writing off for this
        // library.
        EXPECT_FALSE(lib.Writable());
        EXPECT_FALSE(lib.Record(readOf(1, "X", 1, 1)));
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_NE(notices_[0].find("damaged"), std::string::npos) << notices_[0];
        // A read that does not touch the damaged page still works and says so.
        EXPECT_EQ(lib.Events({}).size(), 200u);
        // ReadFailed speaks of the latest read only, so it clears after a good one and is set
        // again by the next that fails. ProblemKind and the notice concern the library as a whole.
        EXPECT_FALSE(lib.ReadFailed());
        lib.Events(all);
        EXPECT_TRUE(lib.ReadFailed());
        EXPECT_EQ(bytesOf(path_), damaged);
    }
}

// A library on read-only media (a WAL file in a folder nobody may write): shown without the
// write-ahead log's side files, never written.
TEST_F(LibraryTest, ALibraryOnReadOnlyMediaIsShownWithoutSideFiles) {
    { ASSERT_TRUE(WorkshopLibrary(options()).Record(readOf(3, "RO 3", 1, 1))); }
    // SQLite removes the log when the last connection closes. The test relies on this: the file
    // alone must hold the event, since no side file can be made later.
    ASSERT_FALSE(fs::exists(path_.string() + "-wal"));
    fs::permissions(path_, fs::perms::owner_read);
    // Read and enter, but not write: files in the folder can be opened, yet none can be created. A
    // normal connection to a WAL database would need to create its shared-memory file here.
    fs::permissions(path_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string before = bytesOf(path_);
    {
        WorkshopLibrary lib(options());
        EXPECT_TRUE(lib.Readable()) << lib.Problem();
        EXPECT_FALSE(lib.Writable());
        EXPECT_EQ(lib.ProblemKind(), LibraryProblem::ReadOnly);
        EXPECT_EQ(lib.Events({}).size(), 1u);
        EXPECT_FALSE(lib.ReadFailed());
        EXPECT_FALSE(fs::exists(path_.string() + "-shm"));
        EXPECT_FALSE(fs::exists(path_.string() + "-wal"));
    }
    EXPECT_EQ(bytesOf(path_), before);
    // TearDown restores the rights of dir_ only, so without this line it could not delete the file
    // inside this folder.
    fs::permissions(path_.parent_path(), fs::perms::owner_all);
}

// Hands the test each connection opened while it lives, so that it can fill the library's "disk"
// (the page limit of that connection) as a full disk would.
class ConnectionSpy {
public:
    // The registration holds for the whole process: SQLite calls the function for every connection
    // opened afterwards. The destructor must therefore withdraw the same pointer, or later tests
    // would be spied on too.
    ConnectionSpy() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&ConnectionSpy::opened)); }
    ~ConnectionSpy() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&ConnectionSpy::opened)); }
    // Static because SQLite passes the callback no pointer to an object. It holds the connection
    // opened last and does not own it, so it may be used only while the library that opened it
    // lives.
    static inline sqlite3 *last = nullptr;

private:
    static int opened(sqlite3 *db, char **, const void *) {
        last = db;
        // Any other result would make the opening of the connection fail.
        return SQLITE_OK;
    }
};

// A full disk: said as such, the events wait in memory and go in, in order, once there is room.
TEST_F(LibraryTest, AFullDiskIsNamedAndTheEventsWaitForRoom) {
    { ASSERT_TRUE(WorkshopLibrary(options()).Record(readOf(1, "FULL 1", 1, 1))); }
    // The spy must exist before the library, as it sees only connections opened after it. The
    // limit belongs to one connection, so it has to be set on the library's own.
    ConnectionSpy spy;
    WorkshopLibrary lib(options());
    ASSERT_TRUE(lib.Writable());
    ASSERT_TRUE(ConnectionSpy::last);
    const auto limit = [](const char *sql) {
        sqlite3_exec(ConnectionSpy::last, sql, nullptr, nullptr, nullptr);
    };
    // SQLite does not lower the limit below the present size of the file, so 1 means "no growth".
    limit("PRAGMA max_page_count = 1"); // no page more than the file has
    std::vector<NewEvent> visit;
    for (int i = 0; i < 50; ++i) {
        visit.push_back(readOf(2, "FULL 2", 2, static_cast<std::uint8_t>(i)));
    }
    // The batch goes in whole or not at all: 0 recorded here and 51 waiting below, the 50 of the
    // visit and the single one after it, show that no part of it was kept in the file.
    EXPECT_EQ(lib.RecordAll(visit), 0);
    EXPECT_FALSE(lib.Record(readOf(3, "FULL 3", 3, 3)));
    EXPECT_EQ(lib.ProblemKind(), LibraryProblem::DiskFull);
    EXPECT_EQ(lib.Waiting(), 51u);
    EXPECT_TRUE(lib.Writable());
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find("the disk is full"), std::string::npos) << notices_[0];
    limit("PRAGMA max_page_count = 1000000");
    EXPECT_EQ(lib.RetryWaiting(10), 0u);
    EXPECT_EQ(lib.ProblemKind(), LibraryProblem::None);
    std::vector<std::int64_t> times;
    EventFilter all;
    all.Limit = 100;
    for (const auto &e : lib.Events(all)) {
        times.push_back(e.TimeMs);
    }
    // One event from before, the 50 of the visit and the last one: none lost and none stored
    // twice.
    ASSERT_EQ(times.size(), 52u);
    EXPECT_EQ(times.front(), 3);
    EXPECT_EQ(times[1], 2);
    EXPECT_EQ(times.back(), 1);
}

// A library written by the first release: controllers, cars and events, no pairs table.
TEST_F(LibraryTest, AnOlderLibraryIsMigratedWithItsHistory) {
    fs::create_directories(path_.parent_path());
    sql(R"(CREATE TABLE controllers(id INTEGER PRIMARY KEY, serial INTEGER NOT NULL, hardware INTEGER NOT NULL,
               software INTEGER NOT NULL, first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL,
               UNIQUE(serial, hardware));
           CREATE TABLE cars(id INTEGER PRIMARY KEY, registration TEXT NOT NULL UNIQUE, make TEXT NOT NULL DEFAULT '',
               model TEXT NOT NULL DEFAULT '', install_date TEXT NOT NULL DEFAULT '',
               installer TEXT NOT NULL DEFAULT '', first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL);
           CREATE TABLE events(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, kind TEXT NOT NULL,
               controller_id INTEGER, car_id INTEGER, confirmed INTEGER NOT NULL DEFAULT 1,
               summary TEXT NOT NULL DEFAULT '', details TEXT NOT NULL DEFAULT '', path TEXT NOT NULL DEFAULT '',
               before BLOB, after BLOB);
           INSERT INTO controllers VALUES(1, 4242, 67, 17, 10, 20);
           INSERT INTO cars VALUES(1, 'OLD 1', 'Fiat', 'Punto', '', '', 10, 20);
           INSERT INTO events(time, kind, controller_id, car_id, summary) VALUES(10, 'read', 1, 1, 'first'),
               (20, 'file-write', 1, 1, 'second');
           PRAGMA user_version = 1;)");
    WorkshopLibrary lib(options());
    ASSERT_TRUE(lib.Writable()) << lib.Problem();
    const auto car = lib.CarByRegistration("OLD 1");
    ASSERT_TRUE(car);
    // The old file never stored which controllers belong to a car, so this link has to come from
    // its events.
    EXPECT_EQ(car->ControllerIds, std::vector<std::int64_t>{1});
    const auto events = lib.Events(EventFilter::OfCar(car->Id));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Summary, "second");
    EXPECT_EQ(events[1].Controller, (ControllerFacts{4242, 67, 17}));
    // Hardware 67 in the old rows is the 0x43 that readOf uses, so the event joins the migrated
    // controller and car, and the car's history grows from two events to three.
    ASSERT_TRUE(lib.Record(readOf(4242, "OLD 1", 30, 1)));
    EXPECT_EQ(lib.Events(EventFilter::OfCar(car->Id)).size(), 3u);
    EXPECT_TRUE(notices_.empty());
}

TEST(CarFactsTest, TakesTheTrimmedRecordOfASavedCarOnly) {
    service::TCarData data;
    const std::string text =
        "WX 12345    Skoda          Fabia          Jan Kowalski                  20230915";
    std::copy(text.begin(), text.end(), data.CarTextArea.begin());
    EXPECT_FALSE(CarFactsOf(data)); // marker 255: never saved
    // Only this word changes between the two calls, so it alone decides whether the same text
    // counts as a saved car.
    data.CapacityWord = 0x1900;
    const auto car = CarFactsOf(data);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->Registration, "WX 12345");
    EXPECT_EQ(car->Make, "Skoda");
    EXPECT_EQ(car->Model, "Fabia");
    EXPECT_EQ(car->Installer, "Jan Kowalski");
    // The text holds the date as eight digits; 20230915 becomes 2023-09-15.
    EXPECT_EQ(car->InstallDate, "2023-09-15");
    // The registration takes the first 12 characters. Once they are blank the result is empty,
    // although make, model and the rest are still there: a car is known by its registration, so
    // the whole record is dropped.
    std::fill(data.CarTextArea.begin(), data.CarTextArea.begin() + 12, ' ');
    EXPECT_FALSE(CarFactsOf(data)); // no registration
}

} // namespace
} // namespace orventa::library
