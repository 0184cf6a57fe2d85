// The workshop's PCs sharing their libraries through a real PostgreSQL server of the test's own: the
// outbox sends each PC's events once and takes the others', through a server that stops half way,
// one that is down for a whole session, and logins the server refuses.

#include "library/outbox.h"
#include "library/postgres_store.h"
#include "library/workshop_library.h"
#include "support/test_postgres.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace orventa::library {
namespace {

namespace fs = std::filesystem;
using orventa::testing::TestPostgres;

SnapshotBytes image(std::uint8_t fill) {
    SnapshotBytes bytes{};
    bytes.fill(fill);
    return bytes;
}

NewEvent eventOf(EventKind kind, std::uint16_t serial, const std::string &registration, std::int64_t time) {
    NewEvent e;
    e.Kind = kind;
    e.Controller = ControllerFacts{serial, 0x43, 17};
    if (!registration.empty()) {
        e.Car = CarFacts{registration, "Skoda", "Octavia", "2019-04-02", "Gaz-Serwis"};
    }
    e.TimeMs = time;
    e.After = image(static_cast<std::uint8_t>(time));
    e.Summary = std::string(EventKindName(kind)) + " at " + std::to_string(time);
    return e;
}

// One server for the whole program: a database "shop" set up as a workshop does it, the PCs' login
// role "bay" (a member of the workshop role), "intruder" whose password file line is wrong and
// "visitor", who may log in but is no member.
class SharedLibraryTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        server_ = new TestPostgres;
        if (!server_->Ok()) {
            return;
        }
        const bool ready =
            server_->Sql("CREATE DATABASE shop") && server_->Sql(std::string(ServerSetupSql()), "shop") &&
            server_->Sql("CREATE ROLE bay LOGIN PASSWORD 'bay-pass' IN ROLE orventa_workshop;"
                         "CREATE ROLE intruder LOGIN PASSWORD 'right' IN ROLE orventa_workshop;"
                         "CREATE ROLE visitor LOGIN PASSWORD 'visitor-pass';",
                         "shop");
        const std::string host = "127.0.0.1:" + std::to_string(server_->Port()) + ":*:";
        passFile_ = server_->WritePasswordFile(
            {host + "bay:bay-pass", host + "intruder:wrong", host + "visitor:visitor-pass"});
        ::setenv("PGPASSFILE", passFile_.c_str(), 1);
        ready_ = ready;
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!server_->Ok() && !ready_) {
            GTEST_SKIP() << server_->Why();
        }
        ASSERT_TRUE(ready_) << "the test server could not be set up";
        if (!server_->Ok()) {
            ASSERT_TRUE(server_->Start()) << server_->Why();
        }
        ASSERT_TRUE(server_->Sql("TRUNCATE events RESTART IDENTITY", "shop"));
        dir_ = fs::temp_directory_path() / ("orventa-shared-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A PC: its own library file and name.
    std::unique_ptr<WorkshopLibrary> pc(const std::string &name) {
        WorkshopLibrary::Options options;
        options.Path = dir_ / (name + ".sqlite");
        options.Report = [this](const std::string &text) { notices_.push_back(text); };
        return std::make_unique<WorkshopLibrary>(options, name);
    }
    PostgresStore store(const std::string &user = "bay", const std::string &database = "shop") {
        return PostgresStore({server_->Uri(database, user), 3});
    }
    std::string serverValue(const std::string &sql) {
        std::string out;
        EXPECT_TRUE(server_->Sql(sql, "shop", &out)) << out;
        while (!out.empty() && out.back() == '\n') {
            out.pop_back();
        }
        return out;
    }

    static TestPostgres *server_;
    static std::string passFile_;
    static bool ready_;
    fs::path dir_;
    std::vector<std::string> notices_;
};

TestPostgres *SharedLibraryTest::server_ = nullptr;
std::string SharedLibraryTest::passFile_;
bool SharedLibraryTest::ready_ = false;

EventFilter all() {
    EventFilter filter;
    filter.Limit = 100000;
    return filter;
}

std::multiset<std::string> summaries(WorkshopLibrary &lib) {
    std::multiset<std::string> set;
    for (const auto &e : lib.Events({})) {
        set.insert(e.Pc + ": " + e.Summary);
    }
    return set;
}

TEST_F(SharedLibraryTest, TwoPcsSeeEachOthersEventsOnce) {
    auto bay1 = pc("BAY-1");
    auto bay2 = pc("BAY-2");
    ASSERT_TRUE(bay1->Record(eventOf(EventKind::Read, 300, "WA 1234X", 1000)));
    NewEvent write = eventOf(EventKind::ParameterEdit, 300, "WA 1234X", 2000);
    write.Before = image(1);
    write.Details = "word 34: 1500 -> 1250";
    write.Path = "/home/fitter/parametry/\xff\xfe old.secp"; // not UTF-8: the server keeps it replaced
    ASSERT_TRUE(bay1->Record(write));
    ASSERT_TRUE(bay2->Record(eventOf(EventKind::Read, 300, "", 3000)));
    NewEvent otherCar = eventOf(EventKind::FileWrite, 301, "KR 5555", 4000);
    otherCar.Confirmed = false;
    ASSERT_TRUE(bay2->Record(otherCar));
    // Before the first sync: nothing of the other PC, all waiting.
    EXPECT_EQ(bay1->UnsentCount(), 2);
    EXPECT_FALSE(bay1->Events({})[0].Sent);

    auto store1 = store();
    auto store2 = store();
    Outbox out1(*bay1, store1), out2(*bay2, store2);
    const auto first = out1.Sync();
    EXPECT_TRUE(first.Done) << first.ProblemText;
    EXPECT_EQ(first.Sent, 2);
    EXPECT_EQ(first.Received, 0); // its own came back and were known
    const auto second = out2.Sync();
    EXPECT_TRUE(second.Done) << second.ProblemText;
    EXPECT_EQ(second.Sent, 2);
    EXPECT_EQ(second.Received, 2);
    EXPECT_EQ(out1.Sync().Received, 2);
    const auto again = out1.Sync();
    EXPECT_EQ(again.Sent + again.Received + again.Waiting, 0);

    // Both PCs hold the same four events, each once, with their PCs, all sent.
    const std::multiset<std::string> expected = {"BAY-1: read at 1000", "BAY-1: parameter-edit at 2000",
                                                 "BAY-2: read at 3000", "BAY-2: file-write at 4000"};
    EXPECT_EQ(summaries(*bay1), expected);
    EXPECT_EQ(summaries(*bay2), expected);
    EXPECT_EQ(serverValue("SELECT count(*), count(DISTINCT client_id) FROM events"), "4|4");
    for (auto *lib : {bay1.get(), bay2.get()}) {
        for (const auto &e : lib->Events({})) {
            EXPECT_TRUE(e.Sent) << e.Summary;
        }
        EXPECT_EQ(SharingStatusText(SharingStatusOf(lib == bay1.get() ? &out1 : &out2, *lib)), "all sent");
    }

    // The other PC's events join the car's and controller's timelines, with their images and texts.
    const auto car = bay2->CarByRegistration("wa 1234x");
    ASSERT_TRUE(car);
    const auto timeline = bay2->Events(EventFilter::OfCar(car->Id));
    ASSERT_EQ(timeline.size(), 2u);
    const auto edit = bay2->EventById(timeline[0].Id);
    ASSERT_TRUE(edit && edit->Before && edit->After);
    EXPECT_EQ(*edit->Before, image(1));
    EXPECT_EQ(edit->Details, write.Details);
    EXPECT_EQ(edit->Path, "/home/fitter/parametry/\xEF\xBF\xBD\xEF\xBF\xBD old.secp");
    const auto kr = bay1->CarByRegistration("KR 5555");
    ASSERT_TRUE(kr);
    const auto krEvents = bay1->Events(EventFilter::OfCar(kr->Id));
    ASSERT_EQ(krEvents.size(), 1u);
    EXPECT_FALSE(krEvents[0].Confirmed);
    EXPECT_EQ(krEvents[0].Controller, (ControllerFacts{301, 0x43, 17}));

    // A PC that opens a controller another PC wrote to since this one last saw it is told so.
    const auto writes = bay2->WritesByOtherPcs(300, "WA 1234X");
    EXPECT_TRUE(writes.empty()); // BAY-2's own read of 3000 came after BAY-1's edit
    ASSERT_TRUE(bay2->Record(eventOf(EventKind::MapEdit, 300, "WA 1234X", 5000)));
    out2.Sync();
    out1.Sync();
    const auto notice = bay1->WritesByOtherPcs(300, "WA 1234X");
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0].Pc, "BAY-2");
    EXPECT_EQ(notice[0].Kind, EventKind::MapEdit);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(SharedLibraryTest, ServerStoppedDuringASyncLosesNothingAndKeepsNothingTwice) {
    auto bay1 = pc("BAY-1");
    std::vector<NewEvent> events;
    for (int i = 0; i < 450; ++i) {
        events.push_back(eventOf(EventKind::Read, static_cast<std::uint16_t>(1000 + i % 40),
                                 "WA " + std::to_string(i % 60), 10000 + i));
    }
    ASSERT_EQ(bay1->RecordAll(events), 450);
    auto store1 = store();
    Outbox out1(*bay1, store1);
    out1.BatchSize = 100;
    out1.Progress = [this](const SyncResult &so) {
        if (so.Sent == 100) {
            server_->Stop();
        }
    };
    const auto broken = out1.Sync();
    EXPECT_FALSE(broken.Done);
    EXPECT_EQ(broken.Problem, StoreProblem::Unreachable) << broken.ProblemText;
    EXPECT_EQ(broken.Sent, 100);
    EXPECT_EQ(broken.Waiting, 350);
    EXPECT_EQ(SharingStatusText(SharingStatusOf(&out1, *bay1)), "350 waiting: server not reachable");
    EXPECT_EQ(bay1->Events(all()).size(), 450u);

    ASSERT_TRUE(server_->Start()) << server_->Why();
    out1.Progress = nullptr;
    const auto resumed = out1.Sync();
    EXPECT_TRUE(resumed.Done) << resumed.ProblemText;
    EXPECT_EQ(resumed.Sent, 350);
    EXPECT_EQ(resumed.Waiting, 0);
    EXPECT_EQ(serverValue("SELECT count(*), count(DISTINCT client_id) FROM events"), "450|450");

    // An answer lost after the server committed: the events go again, the server keeps them once and
    // taking them back marks them sent; no event appears twice on either side.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "BAY-1.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE events SET sent = 0 WHERE id % 2 = 0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto repeated = out1.Sync();
    EXPECT_TRUE(repeated.Done) << repeated.ProblemText;
    EXPECT_EQ(repeated.Waiting, 0);
    EXPECT_EQ(serverValue("SELECT count(*) FROM events"), "450");
    EXPECT_EQ(bay1->Events(all()).size(), 450u);

    // A second PC takes every one of them once.
    auto bay2 = pc("BAY-2");
    auto store2 = store();
    Outbox out2(*bay2, store2);
    out2.BatchSize = 128;
    EXPECT_EQ(out2.Sync().Received, 450);
    EXPECT_EQ(bay2->Events(all()).size(), 450u);
    EXPECT_EQ(bay2->FindCars("WA", 1000).size(), 60u);
}

TEST_F(SharedLibraryTest, ServerDownForAWholeSessionEventsWaitThenGo) {
    ASSERT_TRUE(server_->Stop());
    {
        auto bay1 = pc("BAY-1");
        auto store1 = store();
        Outbox out1(*bay1, store1);
        EXPECT_EQ(SharingStatusText(SharingStatusOf(&out1, *bay1)), "all sent");
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(bay1->Record(eventOf(EventKind::ErrorsCleared, 77, "PO 1", 100 + i)));
            // Not asked yet, then known to be away.
            EXPECT_EQ(SharingStatusText(SharingStatusOf(&out1, *bay1)),
                      std::to_string(i + 1) + (i == 0 ? " waiting" : " waiting: server not reachable"));
            const auto tried = out1.Sync();
            EXPECT_FALSE(tried.Done);
            EXPECT_EQ(tried.Problem, StoreProblem::Unreachable);
            EXPECT_FALSE(tried.ProblemText.empty());
        }
        EXPECT_EQ(SharingStatusText(SharingStatusOf(&out1, *bay1)), "3 waiting: server not reachable");
        EXPECT_EQ(bay1->Events({}).size(), 3u); // the local history works on
    }
    ASSERT_TRUE(server_->Start()) << server_->Why();
    // The next session sends what the last one kept.
    auto bay1 = pc("BAY-1");
    auto store1 = store();
    Outbox out1(*bay1, store1);
    const auto sent = out1.Sync();
    EXPECT_TRUE(sent.Done) << sent.ProblemText;
    EXPECT_EQ(sent.Sent, 3);
    EXPECT_EQ(SharingStatusText(SharingStatusOf(&out1, *bay1)), "all sent");
    EXPECT_EQ(serverValue("SELECT string_agg(pc || ' ' || kind, ',' ORDER BY time_ms) FROM events"),
              "BAY-1 errors-cleared,BAY-1 errors-cleared,BAY-1 errors-cleared");
}

TEST_F(SharedLibraryTest, AfterARestoreOfTheServerResendingBringsEveryEventBackOnce) {
    auto bay1 = pc("BAY-1");
    auto bay2 = pc("BAY-2");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(bay1->Record(eventOf(EventKind::Read, 9, "GD 1", 100 + i)));
    }
    auto store1 = store();
    auto store2 = store();
    Outbox out1(*bay1, store1), out2(*bay2, store2);
    ASSERT_TRUE(out1.Sync().Done);
    ASSERT_EQ(out2.Sync().Received, 3);
    // The server comes back from a backup older than all of it: its numbers start again.
    ASSERT_TRUE(server_->Sql("TRUNCATE events RESTART IDENTITY", "shop"));
    ASSERT_TRUE(bay1->Record(eventOf(EventKind::FactoryReset, 9, "GD 1", 200)));
    ASSERT_EQ(out1.Sync().Sent, 1);
    EXPECT_EQ(out2.Sync().Received, 0); // its number lies below where BAY-2 had read up to

    EXPECT_EQ(bay1->ResendToServer(store1.Name()), std::optional<int>(4));
    EXPECT_EQ(bay2->ResendToServer(store2.Name()), std::optional<int>(0));
    const auto again = out1.Sync();
    EXPECT_TRUE(again.Done) << again.ProblemText;
    EXPECT_EQ(again.Sent, 4);
    EXPECT_EQ(out2.Sync().Received, 1);
    EXPECT_EQ(serverValue("SELECT count(*), count(DISTINCT client_id) FROM events"), "4|4");
    EXPECT_EQ(summaries(*bay1), summaries(*bay2));
    EXPECT_EQ(bay2->Events(all()).size(), 4u);
}

TEST_F(SharedLibraryTest, RefusedConnectionsSayWhyAndTheLocalLibraryWorksOn) {
    const struct {
        std::string uri;
        StoreProblem problem;
        std::string words; // in the server's or libpq's message
    } cases[] = {
        {server_->Uri("shop", "intruder"), StoreProblem::LoginRefused, "password"},
        {server_->Uri("shop", "nobody-here"), StoreProblem::LoginRefused, "password"},
        {server_->Uri("shop", "bay") + "?sslmode=verify-full", StoreProblem::Secure, "SSL"},
        {server_->Uri("elsewhere", "bay"), StoreProblem::NotSetUp, "elsewhere"},
        {server_->Uri("postgres", "bay"), StoreProblem::NotSetUp, "library_version"},
        {server_->Uri("shop", "visitor"), StoreProblem::NoPermission, "permission"},
        {"postgresql://bay@127.0.0.1:1/shop", StoreProblem::Unreachable, "127.0.0.1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri);
        auto lib = pc("BAY-1");
        ASSERT_TRUE(lib->Record(eventOf(EventKind::Read, 5, "WA 1", 1)));
        PostgresStore server({c.uri, 3});
        Outbox out(*lib, server);
        const auto result = out.Sync();
        EXPECT_FALSE(result.Done);
        EXPECT_EQ(result.Problem, c.problem);
        EXPECT_NE(result.ProblemText.find(c.words), std::string::npos) << result.ProblemText;
        EXPECT_EQ(result.Waiting, 1);
        EXPECT_EQ(SharingStatusOf(&out, *lib).State, SharingState::WaitingFail);
        // The local library records and shows as before.
        EXPECT_TRUE(lib->Record(eventOf(EventKind::Report, 5, "", 2)));
        EXPECT_EQ(lib->Events({}).size(), 2u);
        fs::remove(dir_ / "BAY-1.sqlite");
    }
    EXPECT_TRUE(notices_.empty());
}

// The desktop's connection, made from its timer without waiting: ready after some steps with the
// server; with a listener that never answers, pending until its timeout, then "not reachable".
TEST_F(SharedLibraryTest, AConnectionMadeWithoutWaitingGetsReadyOrGivesUp) {
    PostgresStore server({server_->Uri("shop", "bay"), 3});
    auto state = PostgresStore::Connection::Pending;
    for (int i = 0; i < 5000 && state == PostgresStore::Connection::Pending; ++i) {
        state = server.ConnectWithoutWaiting();
        if (state == PostgresStore::Connection::Pending) {
            ::usleep(1000);
        }
    }
    ASSERT_EQ(state, PostgresStore::Connection::Ready) << server.ProblemText();
    auto lib = pc("BAY-1");
    ASSERT_TRUE(lib->Record(eventOf(EventKind::Read, 1, "", 1)));
    EXPECT_EQ(server.Add(lib->UnsentEvents(0, 10)), std::optional<int>(1));

    // A port that takes the connection and says nothing.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    PostgresStore silent(
        {"postgresql://bay@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/shop", 1});
    int pending = 0;
    state = PostgresStore::Connection::Pending;
    for (int i = 0; i < 5000 && state == PostgresStore::Connection::Pending; ++i) {
        state = silent.ConnectWithoutWaiting();
        pending += state == PostgresStore::Connection::Pending ? 1 : 0;
        ::usleep(1000);
    }
    ::close(listener);
    EXPECT_EQ(state, PostgresStore::Connection::Failed);
    EXPECT_GT(pending, 1); // it came back while waiting, again and again
    EXPECT_EQ(silent.Problem(), StoreProblem::Unreachable);
    EXPECT_NE(silent.ProblemText().find("timeout"), std::string::npos) << silent.ProblemText();
}

TEST_F(SharedLibraryTest, ThePcsRoleMayOnlyReadAndAddEvents) {
    PGconn *conn = PQconnectdb(server_->Uri("shop", "bay").c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    const auto run = [&](const char *sql) {
        PGresult *r = PQexec(conn, sql);
        const auto status = PQresultStatus(r);
        PQclear(r);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    };
    EXPECT_TRUE(run("SELECT count(*) FROM events"));
    EXPECT_TRUE(run("INSERT INTO events(client_id, pc, time_ms, kind, confirmed) "
                    "VALUES('0b5c3b8e-58a3-4c1e-9d2f-3a7f6c1d2e4f', 'X', 1, 'read', true)"));
    for (const char *sql :
         {"UPDATE events SET pc = 'Y'", "DELETE FROM events", "TRUNCATE events",
          "UPDATE library_version SET version = 9", "DROP TABLE events", "CREATE TABLE mine(x int)"}) {
        EXPECT_FALSE(run(sql)) << sql;
    }
    PQfinish(conn);
    EXPECT_EQ(serverValue("SELECT pc FROM events"), "X");
}

} // namespace
} // namespace orventa::library
