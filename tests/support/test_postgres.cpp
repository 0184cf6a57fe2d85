/*
 * Creates a throwaway PostgreSQL cluster and controls it by running initdb, pg_ctl and psql as
 * child processes. The constructor finds the programs, makes a folder, writes the superuser's
 * password, creates the cluster, picks a port and starts the server; a step that fails leaves its
 * reason and an object that is not running. One fork-and-exec helper runs the programs and sends
 * their output to logs in the folder, from which SQL results and failure texts are read back. The
 * destructor stops a running server before it deletes the folder.
 */
#include "support/test_postgres.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orventa::testing {

namespace fs = std::filesystem;

namespace {

// The newest installed server's programs: $ORVENTA_PG_BINDIR, else /usr/lib/postgresql/<n>/bin.
std::string serverBin() {
    if (const char *dir = std::getenv("ORVENTA_PG_BINDIR"); dir && *dir) {
        return dir;
    }
    std::error_code ec;
    std::string best;
    int bestVersion = -1;
    // With `ec` a missing folder gives an empty loop instead of an exception, and the result stays
    // empty.
    for (const auto &entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string name = entry.path().filename().string();
        // Compared as numbers, since as text "9.6" would sort after "16"; a name that is no number
        // counts as 0.
        const int version = std::atoi(name.c_str());
        if (version > bestVersion && fs::exists(entry.path() / "bin" / "initdb", ec)) {
            bestVersion = version;
            best = (entry.path() / "bin").string();
        }
    }
    return best;
}

// Binds to port 0 on the loopback address, so the system picks an unused port, and reads the
// choice back with getsockname. The socket is closed again so that the server can bind the port.
// Returns 0 when a call fails.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TestPostgres::TestPostgres() {
    bin_ = serverBin();
    if (bin_.empty()) {
        why_ = "no PostgreSQL server installed (/usr/lib/postgresql/*/bin/initdb; scripts/install-deps.sh)";
        return;
    }
    asRoot_ = ::geteuid() == 0;
    const passwd *nobody = asRoot_ ? ::getpwnam("nobody") : nullptr;
    if (asRoot_ && (!nobody || !fs::exists("/usr/sbin/runuser"))) {
        why_ = "running as root without the user nobody or runuser: PostgreSQL cannot be started";
        return;
    }
    // A writable array, because mkdtemp puts the final name in place of the X's.
    char folder[] = "/tmp/orventa-pg.XXXXXX";
    if (!::mkdtemp(folder)) {
        why_ = "no temporary folder";
        return;
    }
    // Kept as soon as the folder exists, so the destructor removes it even when a later step
    // fails.
    folder_ = folder;
    data_ = folder_ + "/data";
    // mkdtemp gives access to the owner alone; without the change of owner initdb, run as nobody,
    // could not enter.
    if (asRoot_ && ::chown(folder, nobody->pw_uid, nobody->pw_gid) != 0) {
        why_ = "cannot give the temporary folder to nobody";
        return;
    }
    const std::string passwordFile = folder_ + "/superuser";
    {
        // The block closes the file, which writes it out before initdb reads it.
        std::ofstream out(passwordFile);
        out << kSuperPassword << "\n";
    }
    if (asRoot_ && ::chown(passwordFile.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        why_ = "cannot give the password file to nobody";
        return;
    }
    // Passwords on every connection, as on a workshop's server. No fsync (the test's data is
    // throwaway), but commits are synchronous: a commit the server confirmed survives Stop().
    if (run({bin_ + "/initdb", "-D", data_, "-U", "postgres", "--pwfile=" + passwordFile, "-A",
             "scram-sha-256", "-E", "UTF8", "--no-sync", "--no-instructions"},
            true, folder_ + "/initdb.log") != 0) {
        why_ = "initdb failed: " + readFile(folder_ + "/initdb.log");
        return;
    }
    // Chosen once and kept, so a server started again has the same port and URIs handed out
    // earlier stay good.
    port_ = freePort();
    running_ = Start();
}

TestPostgres::~TestPostgres() {
    // -w waits for the server to end, so it no longer writes into the folder while that is being
    // deleted.
    if (running_) {
        run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"}, true, folder_ + "/pg_ctl.log");
    }
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

bool TestPostgres::Start() {
    // pg_ctl hands these options on through a shell, where '' becomes the empty value that turns
    // Unix sockets off. Without fsync, data still survives Stop(), because that ends the server's
    // processes and not the system holding its written pages.
    const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                                " -c unix_socket_directories='' -c fsync=off -c full_page_writes=off "
                                "-c max_connections=30 -c shared_buffers=16MB";
    // Waits up to 60 seconds until the server accepts connections. The server has a log of its
    // own, since pg_ctl.log is emptied by each run.
    const int status = run({bin_ + "/pg_ctl", "-D", data_, "-l", folder_ + "/server.log", "-w", "-t", "60",
                            "-o", options, "start"},
                           true, folder_ + "/pg_ctl.log");
    running_ = status == 0;
    if (!running_) {
        why_ = "the server did not start: " + readFile(folder_ + "/pg_ctl.log") +
               readFile(folder_ + "/server.log");
    }
    return running_;
}

bool TestPostgres::Stop() {
    const bool stopped = run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"}, true,
                             folder_ + "/pg_ctl.log") == 0;
    // After a failed stop the flag keeps its value, so the destructor tries again.
    running_ = running_ && !stopped;
    return stopped;
}

// Runs psql, found through PATH, as the test's own user. -X ignores a personal psqlrc and -At
// prints bare rows, so `output` holds just the values, or the error text, of this call. The
// password travels in the environment, as the URI has none.
bool TestPostgres::Sql(const std::string &sql, const std::string &database, std::string *output) {
    const std::string log = folder_ + "/psql.log";
    const int status =
        run({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-At", "-d", Uri(database, "postgres"), "-c", sql},
            false, log, {std::string("PGPASSWORD=") + kSuperPassword});
    if (output) {
        *output = readFile(log);
    }
    return status == 0;
}

std::string TestPostgres::Uri(const std::string &database, const std::string &user) const {
    return "postgresql://" + user + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string TestPostgres::WritePasswordFile(const std::vector<std::string> &lines) const {
    const std::string path = folder_ + "/pgpass-" + std::to_string(::getpid());
    // Mode 0600 is required: libpq ignores a password file that others can read. The name holds
    // the process number alone, so a second call in the same process replaces the first file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string text;
    for (const auto &line : lines) {
        text += line + "\n";
    }
    if (fd >= 0) {
        [[maybe_unused]] const auto written = ::write(fd, text.data(), text.size());
        ::close(fd);
    }
    return path;
}

int TestPostgres::run(const std::vector<std::string> &argv, bool asServer, const std::string &log,
                      const std::vector<std::string> &env) {
    std::vector<std::string> args;
    if (asServer && asRoot_) {
        // "--" ends runuser's own options, so the ones that follow reach the program.
        args = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    }
    args.insert(args.end(), argv.begin(), argv.end());
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        // Opened before the exec, with the rights of the test's user; the program inherits it even
        // when it runs as nobody.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        const int in = ::open("/dev/null", O_RDONLY);
        if (in >= 0) {
            ::dup2(in, 0);
        }
        // putenv keeps the pointer and makes no copy; the strings in `env` outlive it, as the exec
        // follows at once.
        for (const auto &setting : env) {
            ::putenv(const_cast<char *>(setting.c_str()));
        }
        std::vector<char *> c;
        for (auto &a : args) {
            c.push_back(a.data());
        }
        // execvp needs the closing null pointer. If it fails, _exit leaves with 127 without
        // running the exit handlers copied from the test program.
        c.push_back(nullptr);
        ::execvp(c[0], c.data());
        ::_exit(127);
    }
    int status = 0;
    // A signal may interrupt the wait; without another try the child's status would be lost.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal gives -1, so 0 means success and nothing else.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace orventa::testing
