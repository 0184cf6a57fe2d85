/*
 * Wraps one SQLite connection and the statements prepared on it. Prepare compiles an SQL text once
 * and hands the kept statement back on later calls; the caller binds values, steps with Next or
 * Run and reads the columns of the current row. A failing step reports through NoteError, which
 * leaves code and text in the connection for ErrorCode and Error. Statement pointers belong to the
 * connection and end with Close, which Open also runs first.
 */
#include "library/sqlite_db.h"

#include <sqlite3.h>

namespace orventa::library {

SqliteDatabase::~SqliteDatabase() {
    Close();
}

namespace {

// The file as an SQLite URI with `query`: every byte but the unreserved ones and '/' percent-encoded.
std::string uriOf(const std::filesystem::path &file, const char *query) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(file, ec);
    for (const char ch : (ec ? file : full).string()) {
        // Unsigned first: a UTF-8 byte such as 0xC3 can be negative as a char, and the shift below
        // would then index before the table.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string_view("/-._~").find(ch) != std::string_view::npos) {
            uri += ch;
        } else {
            uri += '%';
            // High four bits, then low four: a space (0x20) becomes %20, and a '?' in a file name
            // becomes %3F instead of starting the query.
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + query;
}

} // namespace

bool SqliteDatabase::Open(const std::filesystem::path &file, bool readOnly, bool create, bool immutable) {
    Close();
    const int flags = (readOnly || immutable ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      (create && !readOnly ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX |
                      (immutable ? SQLITE_OPEN_URI : 0);
    const std::string name = immutable ? uriOf(file, "?mode=ro&immutable=1") : file.string();
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        errorCode_ = rc;
        // SQLite usually hands out a handle even when opening fails, to carry the message, so the
        // text is copied before the handle is closed.
        error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // With extended codes off, ErrorCode gives primary results such as SQLITE_BUSY, which callers
    // can compare directly.
    sqlite3_extended_result_codes(db_, 0);
    return true;
}

void SqliteDatabase::Close() {
    // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while one is not
    // finalized.
    for (auto &entry : statements_) {
        delete entry.second;
    }
    statements_.clear();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
    if (db_) {
        sqlite3_busy_timeout(db_, milliseconds);
    }
}

void SqliteDatabase::NoteError(int code) {
    errorCode_ = code;
    error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
}

bool SqliteDatabase::Execute(std::string_view sql) {
    if (!db_) {
        return false;
    }
    char *message = nullptr;
    // The copy supplies the terminating NUL that sqlite3_exec needs and a string_view does not
    // promise.
    const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        errorCode_ = rc;
        error_ = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteStatement *SqliteDatabase::Prepare(std::string_view sql) {
    if (!db_) {
        return nullptr;
    }
    // Matched by exact text, one object per text: asking for the same SQL again resets it and
    // drops its bindings, so a caller must be done with its rows first.
    for (auto &entry : statements_) {
        if (entry.first == sql) {
            return &entry.second->Reset();
        }
    }
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        NoteError(rc);
        return nullptr;
    }
    statements_.emplace_back(std::string(sql), new SqliteStatement(*this, stmt));
    return statements_.back().second;
}

std::int64_t SqliteDatabase::LastInsertId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

SqliteStatement &SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return *this;
}

SqliteStatement &SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's buffer may go before the
    // statement is stepped.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement &SqliteStatement::Bind(int index, std::span<const std::uint8_t> blob) {
    sqlite3_bind_blob(stmt_, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement &SqliteStatement::BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

SqliteStatement::Step SqliteStatement::Next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return Step::Row;
    }
    if (rc == SQLITE_DONE) {
        return Step::Done;
    }
    db_.NoteError(rc);
    sqlite3_reset(stmt_);
    return Step::Error;
}

bool SqliteStatement::Run() {
    Step step;
    while ((step = Next()) == Step::Row) {
    }
    return step == Step::Done;
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its size, because the fetch may convert the value to UTF-8 and
    // the size must be that of the result. SQL NULL gives an empty string; IsNull tells the two
    // apart.
    const auto *text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char *>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) const {
    const auto *data = static_cast<const std::uint8_t *>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

} // namespace orventa::library
