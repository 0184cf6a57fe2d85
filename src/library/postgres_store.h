#pragma once
// The workshop's shared store on a PostgreSQL server, through libpq's C API: one table of events that
// every PC adds to and reads from (the role a PC logs in as may only INSERT and SELECT), each event
// once by the id its PC made for it. Calls block for at most the connection timeout; the outbox calls
// them in idle time only. A build without libpq has the class, and every call says so.

#include "library/library_store.h"

#include <chrono>
#include <string>
#include <string_view>

typedef struct pg_conn PGconn;

namespace orventa::library {

// The version of the server's schema this build reads and writes.
inline constexpr int kServerSchemaVersion = 1;

class PostgresStore : public LibraryStore {
public:
    struct Options {
        std::string Uri;         // a libpq connection URI or keyword/value string
        int ConnectTimeoutS = 3; // an unreachable server costs at most this much per call
    };

    explicit PostgresStore(Options options);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore &) = delete;
    PostgresStore &operator=(const PostgresStore &) = delete;

    // False when the program was built without the PostgreSQL client library.
    static bool Available();

    // Connects when not connected (and checks that the server holds a workshop library this build
    // knows); false with the problem set. Waits up to the connection timeout.
    bool Connect();
    void Disconnect();
    // The same for a caller that may not wait (the desktop's idle timer): starts a connection or
    // takes its next steps as far as the network lets it now, and says whether it is ready, still
    // under way (call again soon) or failed (the problem set). The timeout counts from the start.
    enum class Connection { Ready, Pending, Failed };
    Connection ConnectWithoutWaiting();

    std::optional<int> Add(const std::vector<SharedEvent> &events) override;
    std::optional<std::vector<SharedEvent>> After(std::int64_t position, int limit) override;
    StoreProblem Problem() const override { return problem_; }
    const std::string &ProblemText() const override { return problemText_; }
    const std::string &Name() const override { return name_; }

private:
    void failed(StoreProblem problem, std::string text);
    // Makes the connection object (waiting for it, or only starting it); false after failed().
    bool startConnection(bool wait);
    // After libpq gave up on connecting: the problem in the fitter's terms.
    void connectionFailed();
    // On a fresh connection: the server's schema version and the prepared insert.
    bool connected();
    // After a failed statement: the connection lost (unreachable) or the server's refusal.
    void statementFailed(const char *what);

    Options options_;
    std::string name_;
    PGconn *conn_ = nullptr;
    bool prepared_ = false;
    bool connecting_ = false;
    int polling_ = 0; // libpq's PostgresPollingStatusType of the connection under way
    std::chrono::steady_clock::time_point connectStarted_;
    StoreProblem problem_ = StoreProblem::None;
    std::string problemText_;
};

// The SQL that makes a database a workshop library server, run once by the database's owner
// (`orventa-cli history server --setup-sql | psql ...`): the events table, its indexes and the group
// role `orventa_workshop` whose members may only read and add events.
std::string_view ServerSetupSql();

// A text as the server keeps it: valid UTF-8 (a byte that is not is replaced by U+FFFD) without NUL.
std::string ServerText(std::string_view text);

} // namespace orventa::library
