#pragma once
// A thin hold on SQLite's C API: one connection and its prepared statements, closed by their
// destructors. Errors are not thrown: each call says whether it succeeded and the connection keeps
// the last message.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orventa::library {

class SqliteStatement;

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Opens (and with `create` creates) the file; false with the reason in Error(). `immutable`: a
    // file on read-only media, read without locks and without the write-ahead log's side files.
    bool Open(const std::filesystem::path &file, bool readOnly, bool create, bool immutable = false);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    void SetBusyTimeout(int milliseconds);

    // Runs one or more statements without results.
    bool Execute(std::string_view sql);
    // A prepared statement, kept by the connection for reuse; nullptr after an error.
    SqliteStatement *Prepare(std::string_view sql);
    std::int64_t LastInsertId() const;

    // The last error's text, and whether it says the database was busy, read-only or not a database.
    const std::string &Error() const { return error_; }
    int ErrorCode() const { return errorCode_; }
    void NoteError(int code);

private:
    friend class SqliteStatement;
    sqlite3 *db_ = nullptr;
    std::vector<std::pair<std::string, SqliteStatement *>> statements_;
    std::string error_;
    int errorCode_ = 0;
};

// A prepared statement: bind by position (from 1), step, read columns (from 0). Reset before reuse.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase &db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    SqliteStatement &Reset();
    SqliteStatement &Bind(int index, std::int64_t value);
    SqliteStatement &Bind(int index, std::string_view text);
    SqliteStatement &Bind(int index, std::span<const std::uint8_t> blob);
    SqliteStatement &BindNull(int index);
    template <typename T> SqliteStatement &Bind(int index, const std::optional<T> &value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    enum class Step { Row, Done, Error };
    Step Next();
    // Steps to the end; false on an error.
    bool Run();

    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

private:
    SqliteDatabase &db_;
    sqlite3_stmt *stmt_;
};

} // namespace orventa::library
