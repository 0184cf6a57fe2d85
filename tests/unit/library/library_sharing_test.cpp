// The local side of sharing the library: an older file gets ids and its PC, the server URI setting
// never keeps a password, texts go to the server as valid UTF-8.

#include "library/event_origin.h"
#include "library/outbox.h"
#include "library/postgres_store.h"
#include "library/server_uri.h"
#include "library/sqlite_store.h"
#include "library/workshop_library.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace orventa::library {
namespace {

namespace fs = std::filesystem;

class SharingTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orventa-sharing-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void sql(const fs::path &file, const std::string &text) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
    fs::path dir_;
};

TEST_F(SharingTest, AnOlderLibraryGetsAnIdPerEventAndThisPcsName) {
    const fs::path file = dir_ / "workshop.sqlite";
    {
        WorkshopLibrary lib({file, 3000, nullptr}, "BAY-1");
        for (int i = 0; i < 20; ++i) {
            NewEvent e;
            e.Controller = ControllerFacts{static_cast<std::uint16_t>(i), 0x43, 17};
            e.TimeMs = i;
            ASSERT_TRUE(lib.Record(e));
        }
    }
    // Back to the file of the version before: no ids, no PC, no sent flag.
    sql(file, "DROP INDEX events_client; DROP INDEX events_unsent; DROP TABLE server_cursors;"
              "ALTER TABLE events DROP COLUMN client_id; ALTER TABLE events DROP COLUMN pc;"
              "ALTER TABLE events DROP COLUMN sent; PRAGMA user_version = 3;");
    WorkshopLibrary lib({file, 3000, nullptr}, "BAY-7");
    ASSERT_TRUE(lib.Writable()) << lib.Problem();
    const auto waiting = lib.UnsentEvents(0, 100);
    ASSERT_EQ(waiting.size(), 20u);
    std::set<std::string> ids;
    for (const auto &e : waiting) {
        EXPECT_TRUE(IsClientId(e.Origin.ClientId)) << e.Origin.ClientId;
        EXPECT_EQ(e.Origin.Pc, "BAY-7");
        ids.insert(e.Origin.ClientId);
    }
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_EQ(lib.UnsentCount(), 20);
    // Events recorded now get ids of the same form.
    ASSERT_TRUE(lib.Record(NewEvent{}));
    EXPECT_TRUE(IsClientId(lib.UnsentEvents(0, 100).back().Origin.ClientId));
}

// Two PCs through a store file instead of a server: the outbox's rules without the network. A PC's
// own events come back from the store as known, the other's are taken once, and a store that
// cannot be used keeps everything waiting.
TEST_F(SharingTest, TwoPcsSyncThroughAStoreFileEachEventOnce) {
    WorkshopLibrary bay1({dir_ / "bay1.sqlite", 3000, nullptr}, "BAY-1");
    WorkshopLibrary bay2({dir_ / "bay2.sqlite", 3000, nullptr}, "BAY-2");
    for (int i = 0; i < 7; ++i) {
        NewEvent e;
        e.Controller = ControllerFacts{static_cast<std::uint16_t>(i % 2), 0x43, 17};
        e.Car = CarFacts{i % 2 ? "KR 1" : "KR 2", "Fiat", "Panda", "", ""};
        e.TimeMs = 1000 + i;
        ASSERT_TRUE((i < 5 ? bay1 : bay2).Record(e));
    }
    SqliteStore store(dir_ / "store.sqlite");
    Outbox out1(bay1, store), out2(bay2, store);
    out1.BatchSize = out2.BatchSize = 2; // several batches each way
    const auto a = out1.Sync();
    EXPECT_TRUE(a.Done) << a.ProblemText;
    EXPECT_EQ(a.Sent, 5);
    EXPECT_EQ(a.Received, 0);
    const auto b = out2.Sync();
    EXPECT_EQ(b.Sent, 2);
    EXPECT_EQ(b.Received, 5);
    EXPECT_EQ(out1.Sync().Received, 2);
    for (WorkshopLibrary *lib : {&bay1, &bay2}) {
        const auto events = lib->Events({});
        EXPECT_EQ(events.size(), 7u);
        std::set<std::int64_t> times;
        for (const auto &e : events) {
            EXPECT_TRUE(e.Sent);
            EXPECT_EQ(e.Pc, e.TimeMs < 1005 ? "BAY-1" : "BAY-2");
            times.insert(e.TimeMs);
        }
        EXPECT_EQ(times.size(), 7u);
        ASSERT_TRUE(lib->CarByRegistration("KR 1"));
        EXPECT_EQ(lib->Events(EventFilter::OfCar(lib->CarByRegistration("KR 1")->Id)).size(), 3u);
    }
    // A store that cannot be used: the new event waits, and goes once it can.
    NewEvent late;
    late.TimeMs = 2000;
    ASSERT_TRUE(bay1.Record(late));
    fs::permissions(dir_ / "store.sqlite", fs::perms::owner_read, fs::perm_options::replace);
    {
        // A file its owner may not write is opened for reading only, by root too.
        SqliteStore readOnly(dir_ / "store.sqlite");
        Outbox away(bay1, readOnly);
        const auto failed = away.Sync();
        EXPECT_FALSE(failed.Done);
        EXPECT_EQ(failed.Waiting, 1);
        EXPECT_EQ(SharingStatusOf(&away, bay1).State, SharingState::WaitingFail);
    }
    fs::permissions(dir_ / "store.sqlite", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    SqliteStore again(dir_ / "store.sqlite");
    Outbox back(bay1, again);
    EXPECT_EQ(back.Sync().Sent, 1);
    EXPECT_EQ(bay1.UnsentCount(), 0);
}

TEST(ServerUri, PasswordsAreFoundAndLeftOut) {
    const struct {
        std::string uri;
        bool hasPassword;
        std::string without;
    } cases[] = {
        {"postgresql://bay1@server/shop", false, "postgresql://bay1@server/shop"},
        {"postgresql://bay1:s3cret@server:5433/shop?sslmode=verify-full", true,
         "postgresql://bay1@server:5433/shop?sslmode=verify-full"},
        {"postgres://bay1:p%40ss@server/shop", true, "postgres://bay1@server/shop"},
        {"postgresql://server/shop?password=x&sslmode=verify-full", true,
         "postgresql://server/shop?sslmode=verify-full"},
        {"postgresql://server/shop?sslmode=require&password=x", true,
         "postgresql://server/shop?sslmode=require"},
        {"postgresql://server:5432/shop", false, "postgresql://server:5432/shop"},
        {"postgresql://[::1]:5432/shop", false, "postgresql://[::1]:5432/shop"},
        {"host=server dbname=shop password='a b\\' c' user=bay1", true, "host=server dbname=shop user=bay1"},
        {"host=server password = x", true, "host=server"},
        {"host=server dbname=shop user=bay1", false, "host=server dbname=shop user=bay1"},
        {"host=server dbname=passwords", false, "host=server dbname=passwords"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(UriHasPassword(c.uri), c.hasPassword);
        EXPECT_EQ(UriWithoutPassword(c.uri), c.without);
        EXPECT_FALSE(UriHasPassword(UriWithoutPassword(c.uri)));
    }
}

TEST_F(SharingTest, TheSettingRefusesAPasswordAndKeepsTheUriPrivate) {
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    ::unsetenv("ORVENTA_LIBRARY_SERVER");
    const fs::path setting = dir_ / "orventa" / "library-server";
    EXPECT_EQ(LibraryServerSettingPath(), setting);
    EXPECT_FALSE(LibraryServerUri());
    std::string error;
    EXPECT_FALSE(SaveLibraryServerUri("postgresql://bay1:s3cret@server/shop", error));
    EXPECT_NE(error.find("~/.pgpass"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(setting));

    ASSERT_TRUE(SaveLibraryServerUri("postgresql://bay1@server/shop?sslmode=verify-full", error)) << error;
    EXPECT_EQ(LibraryServerUri(), "postgresql://bay1@server/shop?sslmode=verify-full");
    struct stat st {};
    ASSERT_EQ(::stat(setting.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The environment wins over the setting; an empty URI clears the setting.
    ::setenv("ORVENTA_LIBRARY_SERVER", "postgresql://other/shop", 1);
    EXPECT_EQ(LibraryServerUri(), "postgresql://other/shop");
    ::unsetenv("ORVENTA_LIBRARY_SERVER");
    ASSERT_TRUE(SaveLibraryServerUri("", error)) << error;
    EXPECT_FALSE(LibraryServerUri());
    EXPECT_FALSE(SaveLibraryServerUri("postgresql://a/b\nextra", error));
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(ServerText, IsValidUtf8WithoutNul) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"Odświeżanie 15,0 s", "Odświeżanie 15,0 s"},
        {"a\xff"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {std::string("a\0b", 3), "ab"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a UTF-16 surrogate
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // cut short
        {"\xF0\x9F\x9A\x97", "\xF0\x9F\x9A\x97"},                 // four bytes
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ServerText(c.in), c.out) << c.in;
    }
}

} // namespace
} // namespace orventa::library
