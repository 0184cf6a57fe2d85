#pragma once
// A PostgreSQL server of a test's own: a fresh cluster in a temporary folder, listening on
// 127.0.0.1 at a free port (no Unix socket), started and stopped with the installed initdb and pg_ctl.
// PostgreSQL refuses to run as root, so when the tests run as root (a container, CI) the server runs
// as the user "nobody" through runuser. One server serves a whole test program; stopped and started
// again it keeps its data and port.
//
//     TestPostgres server;
//     if (!server.Ok()) GTEST_SKIP() << server.Why();
//     server.Sql("CREATE DATABASE shop");
//     ... connect to server.Uri("shop", "bay1") ...

#include <string>
#include <vector>

namespace orventa::testing {

class TestPostgres {
public:
    TestPostgres();
    ~TestPostgres();
    TestPostgres(const TestPostgres &) = delete;
    TestPostgres &operator=(const TestPostgres &) = delete;

    // The server runs; else why not (no PostgreSQL installed, no way to run it unprivileged).
    bool Ok() const { return running_; }
    const std::string &Why() const { return why_; }
    int Port() const { return port_; }
    // The folder the server's files live in (removed with this object).
    const std::string &Folder() const { return folder_; }

    // Stops at once, as a crash or a pulled cable would end it (immediate shutdown), and starts
    // again with the same data and port.
    bool Stop();
    bool Start();

    // Runs SQL as the superuser in `database`; false with the output in `output`.
    bool Sql(const std::string &sql, const std::string &database = "postgres", std::string *output = nullptr);
    // A connection URI for `user` without a password.
    std::string Uri(const std::string &database, const std::string &user) const;
    // A password file as libpq reads it ($PGPASSFILE) with these lines (host:port:db:user:password).
    std::string WritePasswordFile(const std::vector<std::string> &lines) const;

    static constexpr const char *kSuperPassword = "test-super-secret";

private:
    // Runs a program (as the server's user when `asServer`), its output to `log`; its exit status.
    int run(const std::vector<std::string> &argv, bool asServer, const std::string &log,
            const std::vector<std::string> &env = {});

    std::string bin_;
    std::string folder_;
    std::string data_;
    int port_ = 0;
    bool asRoot_ = false;
    bool running_ = false;
    std::string why_;
};

} // namespace orventa::testing
