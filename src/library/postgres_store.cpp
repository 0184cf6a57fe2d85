/*
 * Keeps the workshop's events in a PostgreSQL table and turns libpq's outcomes into the store's
 * problem kinds and texts. Connect or ConnectWithoutWaiting opens the connection, and both finish
 * in connected(), which checks the schema version and prepares the insert; Add and After call
 * Connect first, so a dropped connection is opened again by the next call. Add writes a batch as
 * one transaction and After reads rows above a position in sequence order. The connection, the
 * prepared_ and connecting_ flags and the last problem are shared state, and Disconnect resets the
 * first three together. Without libpq the same methods are built as stubs that fail with a text
 * saying so.
 */
#include "library/postgres_store.h"

#include "library/event_origin.h"
#include "library/server_uri.h"

#include <algorithm>
#include <charconv>
#include <poll.h>

#if ORVENTA_HAVE_LIBPQ
#include <libpq-fe.h>
#endif

namespace orventa::library {

namespace {

// The script can be run again on a server that has the library: tables and indexes are made only
// where absent, and the version row goes in only while its table is empty. The role needs the
// exception block because CREATE ROLE has no IF NOT EXISTS, and roles belong to the whole server,
// so another database there may have made it already. The version inserted here has to equal
// kServerSchemaVersion, or connected() turns the server down.
const char *const kSetupSql = R"(-- The workshop library server: every PC's events, each once.
CREATE TABLE IF NOT EXISTS library_version(version integer NOT NULL);
INSERT INTO library_version SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM library_version);
CREATE TABLE IF NOT EXISTS events(
    seq bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    client_id uuid NOT NULL UNIQUE,
    pc text NOT NULL,
    time_ms bigint NOT NULL,
    kind text NOT NULL,
    confirmed boolean NOT NULL,
    summary text NOT NULL DEFAULT '',
    details text NOT NULL DEFAULT '',
    path text NOT NULL DEFAULT '',
    serial integer, hardware integer, software integer,
    registration text, make text, model text, install_date text, installer text,
    before bytea, after bytea,
    received timestamptz NOT NULL DEFAULT now());
CREATE INDEX IF NOT EXISTS events_serial ON events(serial, time_ms);
CREATE INDEX IF NOT EXISTS events_registration ON events(registration, time_ms);
-- The PCs log in as members of this role: they read and add events, and change or remove none.
DO $$ BEGIN
    CREATE ROLE orventa_workshop NOLOGIN;
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;
REVOKE ALL ON events, library_version FROM PUBLIC;
GRANT SELECT, INSERT ON events TO orventa_workshop;
GRANT SELECT ON library_version TO orventa_workshop;
)";

} // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view ServerSetupSql() {
    return kSetupSql;
}

// Goes through the text one character at a time: a well-formed sequence is copied whole, a NUL is
// dropped, and a bad byte becomes one U+FFFD. PostgreSQL's text type cannot hold NUL, and a UTF-8
// database refuses a malformed string, which in Add would take the whole batch back.
std::string ServerText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = byte(i);
        // The lead byte's top bits give the sequence length, and 0 marks a byte that cannot start
        // one. For example 0xC3 >> 5 is 6, so two bytes; a stray continuation byte such as 0x80
        // matches no case.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        // The length is checked against the end of the text first, so a sequence cut off at the
        // end is bad and the loop below does not read past it.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
        }
        if (valid && length > 1) {
            // Overlong forms, UTF-16 surrogates and code points beyond U+10FFFF are no UTF-8.
            std::uint32_t cp = c & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k) {
                cp = (cp << 6) | (byte(i + k) & 0x3F);
            }
            // The smallest code point that needs each length, indexed by the length. C3 A9 gives
            // (3 << 6) | 0x29 = 0xE9, which is at least 0x80 and kept; C0 80 gives 0, which is
            // below 0x80 and refused.
            const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = cp >= least[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!valid) {
            // Only one byte is passed over, so a good character right after a bad lead byte is
            // still found. C0 80 therefore becomes two replacement characters.
            out += "\xEF\xBF\xBD";
            ++i;
        } else if (c == 0) {
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

#if ORVENTA_HAVE_LIBPQ

namespace {

// Serialises the PCs' sending: a transaction holds this lock from before its first sequence number
// until it commits, so events appear in the order of their numbers and a reader that has seen number
// n will never later find a smaller one committed.
const char *const kSendLock = "SELECT pg_advisory_xact_lock(4711042031)";

// A batch sent again after its confirmation was lost meets its own client_id values here, and
// those rows are passed over without an error. The parameter numbers follow the order of the
// arrays built in Add.
const char *const kAddEvent =
    "INSERT INTO events(client_id, pc, time_ms, kind, confirmed, summary, details, path, serial, hardware, "
    "software, registration, make, model, install_date, installer, before, after) VALUES($1::uuid, $2, "
    "$3::bigint, $4, $5::boolean, $6, $7, $8, $9::integer, $10::integer, $11::integer, $12, $13, $14, $15, "
    "$16, $17::bytea, $18::bytea) ON CONFLICT (client_id) DO NOTHING";
constexpr int kAddParameters = 18;

// After reads these columns by index, 0 for seq to 18 for the after image, so a change in this
// list has to be made there too. The ascending order lets a caller go on from the last row's
// position.
const char *const kEventsAfter =
    "SELECT seq, client_id, pc, time_ms, kind, confirmed, summary, details, path, serial, hardware, "
    "software, "
    "registration, make, model, install_date, installer, before, after FROM events WHERE seq > $1::bigint "
    "ORDER BY seq LIMIT $2::integer";

// libpq's message on one line.
std::string oneLine(const char *message) {
    // Trailing line ends and blanks are cut first; those left inside become blanks. A null message
    // gives an empty text.
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    for (char &c : text) {
        c = c == '\n' || c == '\t' ? ' ' : c;
    }
    return text;
}

bool contains(const std::string &text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Reads a column in text form. A NULL column has an empty value in libpq, so from_chars finds no
// digits and the result stays 0.
std::int64_t number(const PGresult *r, int row, int column) {
    const char *text = PQgetvalue(r, row, column);
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(r, row, column), value);
    return value;
}

std::string text(const PGresult *r, int row, int column) {
    return std::string(PQgetvalue(r, row, column), static_cast<std::size_t>(PQgetlength(r, row, column)));
}

// The bytes of an image column, which comes in PostgreSQL's escaped text form and is decoded by
// libpq. NULL and an image of any size but SnapshotBytes' both give nullopt, so a caller cannot
// tell these apart.
std::optional<SnapshotBytes> image(const PGresult *r, int row, int column) {
    if (PQgetisnull(r, row, column)) {
        return std::nullopt;
    }
    std::size_t length = 0;
    unsigned char *bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(r, row, column)), &length);
    std::optional<SnapshotBytes> result;
    if (bytes && length == std::tuple_size_v<SnapshotBytes>) {
        result.emplace();
        std::copy(bytes, bytes + length, result->begin());
    }
    // The decoded buffer is libpq's own allocation and has to go back through PQfreemem, also when
    // its length did not fit.
    PQfreemem(bytes);
    return result;
}

} // namespace

bool PostgresStore::Available() {
    return true;
}

// name_ is made from options_, not from the parameter, which has been moved from by then. This
// relies on options_ being declared before name_ in the class.
PostgresStore::PostgresStore(Options options)
    : options_(std::move(options)), name_(UriWithoutPassword(options_.Uri)) {}

PostgresStore::~PostgresStore() {
    Disconnect();
}

// May be called with no connection. A prepared statement lives only as long as its server session,
// so prepared_ has to fall with the connection; otherwise Connect would take a new one for ready
// without the insert. The recorded problem is left as it is.
void PostgresStore::Disconnect() {
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    prepared_ = false;
    connecting_ = false;
}

// Records the outcome that Problem() and ProblemText() report. It is also called with None and an
// empty text to clear an earlier problem after a success.
void PostgresStore::failed(StoreProblem problem, std::string text) {
    problem_ = problem;
    problemText_ = std::move(text);
}

// Whatever connection exists is closed first, including one still under way, so there is never
// more than one. With wait the handshake is over on return; without it PQconnectPoll has to carry
// it on.
bool PostgresStore::startConnection(bool wait) {
    Disconnect();
    if (options_.Uri.empty()) {
        failed(StoreProblem::NotConfigured, "no library server is set");
        return false;
    }
    // Ours first, the URI's own settings after them: what the URI says wins. Keepalives and the TCP
    // timeout end a call to a server that vanished mid-way instead of waiting for ever.
    const std::string timeout = std::to_string(std::max(1, options_.ConnectTimeoutS));
    // Keys and values pair up by index and both end with a null pointer. An idle connection to a
    // vanished server is given up after about 10 + 3 * 3 = 19 s, and sent data that is not
    // acknowledged after 10000 ms.
    const char *keys[] = {"connect_timeout",  "application_name", "keepalives_idle", "keepalives_interval",
                          "keepalives_count", "tcp_user_timeout", "dbname",          nullptr};
    const char *values[] = {timeout.c_str(),      "orventa", "10", "3", "3", "10000",
                            options_.Uri.c_str(), nullptr};
    // The last argument, 1, makes libpq read dbname as a full connection string. Because dbname
    // stands last, its settings replace the ones listed before it.
    conn_ = wait ? PQconnectdbParams(keys, values, 1) : PQconnectStartParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
        connectionFailed();
        return false;
    }
    return true;
}

// Sorts a failed connection by the wording of libpq's message; a wording that matches nothing
// counts as Unreachable. Message and password flag are taken before Disconnect, which frees the
// object they come from.
void PostgresStore::connectionFailed() {
    const std::string message = oneLine(conn_ ? PQerrorMessage(conn_) : "out of memory");
    const bool needsPassword = conn_ && PQconnectionNeedsPassword(conn_);
    Disconnect();
    // The order of the tests matters: the server's "no pg_hba.conf entry" message can also speak
    // of SSL or encryption, and it has to count as a refused login, not as a problem of the secure
    // connection.
    if (needsPassword || contains(message, "password") || contains(message, "authentication failed") ||
        contains(message, "no pg_hba.conf entry") || contains(message, "role \"")) {
        failed(StoreProblem::LoginRefused, message);
    } else if (contains(message, "SSL") || contains(message, "certificate") || contains(message, "GSS")) {
        failed(StoreProblem::Secure, message);
    } else if (contains(message, "database \"") && contains(message, "does not exist")) {
        failed(StoreProblem::NotSetUp, message);
    } else {
        failed(StoreProblem::Unreachable, message);
    }
}

// Uses the open connection again only if it also holds the prepared insert. A connection that
// ConnectWithoutWaiting has begun fails this test and is replaced by a new one that is waited for.
bool PostgresStore::Connect() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK && prepared_) {
        return true;
    }
    if (!startConnection(true)) {
        return false;
    }
    if (PQstatus(conn_) != CONNECTION_OK) {
        connectionFailed();
        return false;
    }
    return connected();
}

// Called repeatedly until it says Ready or Failed. The state between calls is in conn_,
// connecting_, polling_ and connectStarted_, so each call goes on where the last one stopped.
PostgresStore::Connection PostgresStore::ConnectWithoutWaiting() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK && prepared_) {
        return Connection::Ready;
    }
    if (!connecting_) {
        if (!startConnection(false)) {
            return Connection::Failed;
        }
        // Set only after startConnection, whose Disconnect clears the flag. libpq asks that a
        // connection just started be treated as if it waited for writing.
        connecting_ = true;
        polling_ = PGRES_POLLING_WRITING;
        connectStarted_ = std::chrono::steady_clock::now();
    }
    // libpq's steps, each once its socket is ready; never a wait here.
    for (int step = 0; step < 16; ++step) {
        pollfd socket{PQsocket(conn_),
                      static_cast<short>(polling_ == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // A timeout of 0 only asks whether the socket is ready. Without a valid socket the step
        // goes straight to PQconnectPoll, which reports the failure.
        const int ready = socket.fd < 0 ? 1 : ::poll(&socket, 1, 0);
        if (ready == 0) {
            // libpq does not apply connect_timeout to a connection driven by PQconnectPoll, so the
            // limit is kept here. It is looked at only while the socket has nothing to offer.
            if (std::chrono::steady_clock::now() - connectStarted_ >
                std::chrono::seconds(std::max(1, options_.ConnectTimeoutS))) {
                connecting_ = false;
                Disconnect();
                failed(StoreProblem::Unreachable, "no answer within " +
                                                      std::to_string(std::max(1, options_.ConnectTimeoutS)) +
                                                      " s (timeout expired)");
                return Connection::Failed;
            }
            return Connection::Pending;
        }
        polling_ = PQconnectPoll(conn_);
        if (polling_ == PGRES_POLLING_FAILED) {
            connecting_ = false;
            connectionFailed();
            return Connection::Failed;
        }
        if (polling_ == PGRES_POLLING_OK) {
            connecting_ = false;
            return connected() ? Connection::Ready : Connection::Failed;
        }
    }
    return Connection::Pending;
}

// The last step of both ways to connect; prepared_ becomes true only when the version fits and the
// insert is prepared. On each failure the connection is closed, so the next call starts afresh.
bool PostgresStore::connected() {
    PGresult *r = PQexec(conn_, "SELECT max(version) FROM library_version");
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The result's fields go with it: what is needed is taken first.
        const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        // SQLSTATE 42501 is PostgreSQL's insufficient privilege: the table is there but this login
        // may not read it. Other failures, such as a missing table, count as a database that is
        // not set up.
        const bool denied = state && std::string_view(state) == "42501";
        const std::string message = oneLine(PQresultErrorMessage(r));
        PQclear(r);
        Disconnect();
        failed(denied ? StoreProblem::NoPermission : StoreProblem::NotSetUp, message);
        return false;
    }
    // max() over an empty table gives one row holding NULL, which is taken as version 0 and
    // refused below.
    const std::int64_t version = PQgetisnull(r, 0, 0) ? 0 : number(r, 0, 0);
    PQclear(r);
    if (version != kServerSchemaVersion) {
        Disconnect();
        failed(StoreProblem::NotSetUp,
               version > kServerSchemaVersion
                   ? "the server's library is of a newer version (" + std::to_string(version) + ")"
                   : "the server's library has no version");
        return false;
    }
    // The server's notices (a shutdown's warning) are not the program's output.
    PQsetNoticeProcessor(
        conn_, [](void *, const char *) {}, nullptr);
    // The parameter types are left to the server, which takes them from the casts and the columns
    // in the statement.
    r = PQprepare(conn_, "orventa_add", kAddEvent, kAddParameters, nullptr);
    const bool prepared = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!prepared) {
        statementFailed("cannot prepare");
        Disconnect();
        return false;
    }
    prepared_ = true;
    failed(StoreProblem::None, {});
    return true;
}

// Tells a lost connection from a refused statement by the connection's status. The message is
// built before Disconnect, which frees the connection it is read from. A refusal leaves the
// connection open for the next call.
void PostgresStore::statementFailed(const char *what) {
    const bool lost = !conn_ || PQstatus(conn_) != CONNECTION_OK;
    const std::string message = std::string(what) + ": " + oneLine(conn_ ? PQerrorMessage(conn_) : "");
    if (lost) {
        Disconnect();
        failed(StoreProblem::Unreachable, message);
        return;
    }
    failed(StoreProblem::Failed, message);
}

// Returns how many events were new to the server, which may be fewer than were given: of three
// events with one already there, the result is 2. nullopt means the batch is not confirmed, and
// sending it again does no harm because of the unique ids.
std::optional<int> PostgresStore::Add(const std::vector<SharedEvent> &events) {
    if (!Connect()) {
        return std::nullopt;
    }
    // Tested after Connect, so an empty batch still shows whether the server can be used.
    if (events.empty()) {
        return 0;
    }
    // One pipeline, one implicit transaction up to its sync: the lock, every insert, then the
    // commit; an error anywhere takes all of it back.
    if (!PQenterPipelineMode(conn_)) {
        statementFailed("cannot send");
        return std::nullopt;
    }
    // The lock goes first, so it is held before the first insert takes its sequence number. Each
    // later send depends on sent, so the first one that fails stops the queueing.
    bool sent = PQsendQueryParams(conn_, kSendLock, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    for (std::size_t i = 0; sent && i < events.size(); ++i) {
        const SharedEvent &shared = events[i];
        const NewEvent &e = shared.Event;
        // The entry at index k is parameter $k+1. Free texts go through ServerText, so one bad
        // byte does not make the server refuse the batch.
        const std::string texts[] = {shared.Origin.ClientId,
                                     ServerText(shared.Origin.Pc),
                                     std::to_string(e.TimeMs.value_or(0)),
                                     std::string(EventKindName(e.Kind)),
                                     e.Confirmed ? "t" : "f",
                                     ServerText(e.Summary),
                                     ServerText(e.Details),
                                     ServerText(e.Path),
                                     e.Controller ? std::to_string(e.Controller->Serial) : "",
                                     e.Controller ? std::to_string(e.Controller->Hardware) : "",
                                     e.Controller ? std::to_string(e.Controller->Software) : "",
                                     e.Car ? ServerText(e.Car->Registration) : "",
                                     e.Car ? ServerText(e.Car->Make) : "",
                                     e.Car ? ServerText(e.Car->Model) : "",
                                     e.Car ? ServerText(e.Car->InstallDate) : "",
                                     e.Car ? ServerText(e.Car->Installer) : ""};
        const char *values[kAddParameters] = {};
        int lengths[kAddParameters] = {};
        int formats[kAddParameters] = {};
        for (int k = 0; k < 16; ++k) {
            // Indexes 8 to 10 are the controller's numbers and 11 to 15 the car's texts. Absent
            // facts have to go as NULL and not as empty texts: After decides by NULL whether there
            // was a controller or a car, and an empty text is no integer.
            const bool null = (k >= 8 && k <= 10 && !e.Controller) || (k >= 11 && !e.Car);
            values[k] = null ? nullptr : texts[k].c_str();
        }
        const std::optional<SnapshotBytes> *images[] = {&e.Before, &e.After};
        for (int k = 0; k < 2; ++k) {
            if (*images[k]) {
                // Images go in binary form, format 1, with an explicit length, since they may
                // contain zero bytes. The other parameters stay at format 0, text, where libpq
                // goes by the terminating zero.
                values[16 + k] = reinterpret_cast<const char *>((*images[k])->data());
                lengths[16 + k] = static_cast<int>((*images[k])->size());
                formats[16 + k] = 1;
            }
        }
        // libpq copies the values into its own output buffer before it returns, so the arrays of
        // this pass may go out of scope.
        sent = PQsendQueryPrepared(conn_, "orventa_add", kAddParameters, values, lengths, formats, 0) == 1;
    }
    sent = sent && PQpipelineSync(conn_) == 1;
    // The answers: the lock's, one per event, then the sync's.
    int added = 0;
    bool ok = sent;
    std::string error;
    std::string state;
    // A batch of 200 events has 201 answers, and answer 0 is the lock's.
    for (std::size_t answer = 0; sent && answer < events.size() + 1; ++answer) {
        PGresult *r = PQgetResult(conn_);
        if (!r) {
            ok = false;
            break;
        }
        // In a pipeline a null result ends each statement's answer, so the results are read up to
        // it before the next statement's turn.
        for (; r; r = PQgetResult(conn_)) {
            const auto status = PQresultStatus(r);
            if (status == PGRES_COMMAND_OK) {
                // An insert reports "1" for a new row and "0" where ON CONFLICT passed over a
                // known id, so duplicates are not counted.
                added += answer > 0 && std::string_view(PQcmdTuples(r)) == "1" ? 1 : 0;
            } else if (status != PGRES_TUPLES_OK) {
                // After the first error the server answers the remaining statements with
                // PIPELINE_ABORTED, so only the first error says what went wrong.
                if (ok && status != PGRES_PIPELINE_ABORTED) {
                    error = oneLine(PQresultErrorMessage(r));
                    const char *code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                    state = code ? code : "";
                }
                ok = false;
            }
            PQclear(r);
        }
    }
    // The sync's answer ends the pipeline.
    bool synced = false;
    // Null results may come before the sync's, so a few are let pass; the bound keeps this from
    // running on if no sync arrives. An error at the commit itself shows up here as a fatal result
    // and also fails the batch.
    for (int tries = 0; sent && !synced && tries < 8 && PQstatus(conn_) == CONNECTION_OK; ++tries) {
        PGresult *r = PQgetResult(conn_);
        if (r) {
            synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            ok = ok && PQresultStatus(r) != PGRES_FATAL_ERROR;
            PQclear(r);
        }
    }
    if (!synced || PQstatus(conn_) != CONNECTION_OK || !PQexitPipelineMode(conn_)) {
        // A lost connection; or one in a state no later call could use.
        const std::string message = "cannot send the events: " + oneLine(PQerrorMessage(conn_));
        Disconnect();
        failed(StoreProblem::Unreachable, message);
        return std::nullopt;
    }
    // The pipeline has been left properly here, so the connection stays open for the next call.
    // The transaction was rolled back, so none of the batch is stored.
    if (!ok) {
        failed(state == "42501" ? StoreProblem::NoPermission : StoreProblem::Failed,
               error.empty() ? oneLine(PQerrorMessage(conn_)) : error);
        return std::nullopt;
    }
    return added;
}

// Gives the events with a sequence number above position, lowest first and at most limit of them;
// a limit below 1 is taken as 1. An empty list means there are none after that position.
std::optional<std::vector<SharedEvent>> PostgresStore::After(std::int64_t position, int limit) {
    if (!Connect()) {
        return std::nullopt;
    }
    const std::string from = std::to_string(position);
    const std::string count = std::to_string(std::max(1, limit));
    const char *values[] = {from.c_str(), count.c_str()};
    PGresult *r = PQexecParams(conn_, kEventsAfter, 2, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The state belongs to the result and has to be read before PQclear. statementFailed knows
        // no SQLSTATE, so a refusal for lack of rights is refined afterwards, but only if the
        // connection was not found lost.
        const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const bool denied = state && std::string_view(state) == "42501";
        PQclear(r);
        statementFailed("cannot read the events");
        if (denied && problem_ == StoreProblem::Failed) {
            problem_ = StoreProblem::NoPermission;
        }
        return std::nullopt;
    }
    std::vector<SharedEvent> events;
    events.reserve(static_cast<std::size_t>(PQntuples(r)));
    for (int row = 0; row < PQntuples(r); ++row) {
        SharedEvent shared;
        shared.Position = number(r, row, 0);
        shared.Origin = EventOrigin{text(r, row, 1), text(r, row, 2)};
        NewEvent &e = shared.Event;
        e.TimeMs = number(r, row, 3);
        const auto kind = EventKindFromName(text(r, row, 4));
        e.Confirmed = text(r, row, 5) == "t";
        e.Summary = text(r, row, 6);
        e.Details = text(r, row, 7);
        e.Path = text(r, row, 8);
        // The serial alone decides whether there was a controller, and the registration column
        // does the same for the car. An empty registration is not NULL, so a car without one still
        // comes back as a car.
        if (!PQgetisnull(r, row, 9)) {
            e.Controller =
                ControllerFacts{static_cast<std::uint16_t>(number(r, row, 9)),
                                static_cast<int>(number(r, row, 10)), static_cast<int>(number(r, row, 11))};
        }
        if (!PQgetisnull(r, row, 12)) {
            e.Car = CarFacts{text(r, row, 12), text(r, row, 13), text(r, row, 14), text(r, row, 15),
                             text(r, row, 16)};
        }
        e.Before = image(r, row, 17);
        e.After = image(r, row, 18);
        // A kind a newer program records is passed over here, and so is a malformed id: the position
        // still moves on past them.
        if (kind && IsClientId(shared.Origin.ClientId)) {
            e.Kind = *kind;
            events.push_back(std::move(shared));
        } else {
            // The entry carries nothing but its position, so the list has one entry for each row
            // read, and a batch made up of such rows is not mistaken for the end.
            SharedEvent skipped;
            skipped.Position = shared.Position;
            events.push_back(std::move(skipped));
        }
    }
    PQclear(r);
    failed(StoreProblem::None, {});
    return events;
}

#else

bool PostgresStore::Available() {
    return false;
}

PostgresStore::PostgresStore(Options options)
    : options_(std::move(options)), name_(UriWithoutPassword(options_.Uri)) {}

PostgresStore::~PostgresStore() = default;

void PostgresStore::Disconnect() {}

void PostgresStore::failed(StoreProblem problem, std::string text) {
    problem_ = problem;
    problemText_ = std::move(text);
}

// Each operation of this build that can fail comes through here, so Problem() and ProblemText()
// tell the reason after any of them.
bool PostgresStore::Connect() {
    failed(StoreProblem::Failed, "this program was built without the PostgreSQL client library (libpq)");
    return false;
}

// Never Pending, so a caller that polls for the connection stops at once.
PostgresStore::Connection PostgresStore::ConnectWithoutWaiting() {
    Connect();
    return Connection::Failed;
}

void PostgresStore::statementFailed(const char *) {}

std::optional<int> PostgresStore::Add(const std::vector<SharedEvent> &) {
    Connect();
    return std::nullopt;
}

std::optional<std::vector<SharedEvent>> PostgresStore::After(std::int64_t, int) {
    Connect();
    return std::nullopt;
}

#endif

} // namespace orventa::library
