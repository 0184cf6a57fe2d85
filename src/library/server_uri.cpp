/*
 * Finds, saves and cleans the address of the library server. The address comes from an environment
 * variable or else from a one-line settings file, and saving refuses one that contains a password.
 * Two finders locate a password, one in a URI's user part and one in a parameter; UriHasPassword
 * only asks them, while UriWithoutPassword cuts out what they find. Both forms libpq accepts are
 * handled, the URI and the keyword/value string.
 */
#include "library/server_uri.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::library {

namespace {

bool isUri(std::string_view text) {
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

// The span [begin, end) of the password in the text, or nullopt.
struct Span {
    std::size_t Begin;
    std::size_t End;
};

std::optional<Span> uriUserPassword(std::string_view uri) {
    // postgresql://[user[:password]@]host...: the user information ends at the first '@' before
    // the path, query or fragment.
    const std::size_t start = uri.find("://") + 3;
    const std::size_t hostEnd = std::min(uri.find_first_of("/?#", start), uri.size());
    const std::size_t at = uri.rfind('@', hostEnd);
    if (at == std::string_view::npos || at < start) {
        return std::nullopt;
    }
    // A ':' after the '@' belongs to the port, as in "pc1@db:5432", and is no password.
    const std::size_t colon = uri.find(':', start);
    if (colon == std::string_view::npos || colon > at) {
        return std::nullopt;
    }
    return Span{colon, at}; // from the ':' up to the '@'
}

// A "password=..." parameter: in a URI's query (separated by '&'), or a keyword/value pair of a
// connection string (separated by blanks, a value possibly in single quotes).
std::optional<Span> passwordParameter(std::string_view text) {
    const bool uri = isUri(text);
    // In a URI only the query is searched, so a host or database named "password" does not match.
    std::size_t from = uri ? text.find('?') : 0;
    if (from == std::string_view::npos) {
        return std::nullopt;
    }
    while (from < text.size()) {
        const std::size_t found = text.find("password", from);
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        // The start of the text counts as a blank, so a keyword string may begin with the
        // password. The character before the name also keeps "sslpassword=" from being taken for
        // it.
        const char before = found == 0 ? ' ' : text[found - 1];
        std::size_t after = found + 8;
        // A keyword/value string may have blanks around its '=', a URI may not.
        while (!uri && after < text.size() && text[after] == ' ') {
            ++after;
        }
        const bool starts = uri ? (before == '?' || before == '&') : (before == ' ' || before == '\t');
        if (starts && after < text.size() && text[after] == '=') {
            std::size_t end = after + 1;
            if (uri) {
                end = std::min(text.find('&', end), text.size());
            } else {
                while (end < text.size() && text[end] == ' ') {
                    ++end;
                }
                if (end < text.size() && text[end] == '\'') {
                    for (++end; end < text.size() && text[end] != '\''; ++end) {
                        // A backslash takes the next character with it, so an escaped quote does
                        // not end the value.
                        end += text[end] == '\\' ? 1 : 0;
                    }
                    end = std::min(end + 1, text.size());
                } else {
                    end = std::min(text.find_first_of(" \t", end), text.size());
                }
            }
            return Span{found, end};
        }
        from = found + 8;
    }
    return std::nullopt;
}

} // namespace

// A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME. With neither usable the
// path is empty, which the callers have to test for.
std::filesystem::path LibraryServerSettingPath() {
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "orventa" / "library-server";
    }
    if (const char *home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".config" / "orventa" / "library-server";
    }
    return {};
}

// The environment variable wins over the file and is returned as it stands. From the file only the
// first line counts, without trailing blanks or a carriage return; an empty line means no server
// is set.
std::optional<std::string> LibraryServerUri() {
    if (const char *env = std::getenv("ORVENTA_LIBRARY_SERVER"); env && *env) {
        return std::string(env);
    }
    const auto path = LibraryServerSettingPath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    if (line.empty()) {
        return std::nullopt;
    }
    return line;
}

bool UriHasPassword(std::string_view uri) {
    return (isUri(uri) && uriUserPassword(uri)) || passwordParameter(uri);
}

// For example "host=db password='a b' user=x" becomes "host=db user=x". A text without a password
// changes only by losing trailing blanks.
std::string UriWithoutPassword(std::string_view uri) {
    std::string text(uri);
    if (isUri(text)) {
        if (const auto span = uriUserPassword(text)) {
            text.erase(span->Begin, span->End - span->Begin);
        }
    }
    // Repeated because a password parameter may occur more than once. Each round removes at least
    // the name and its '=', so the loop ends.
    while (const auto span = passwordParameter(text)) {
        std::size_t begin = span->Begin, end = span->End;
        if (isUri(text)) {
            // "?password=x&a=b" -> "?a=b"; "?a=b&password=x" -> "?a=b"; "?password=x" -> "".
            if (end < text.size() && text[end] == '&') {
                ++end;
            } else if (begin > 0 && (text[begin - 1] == '&' || text[begin - 1] == '?')) {
                --begin;
            }
        } else {
            while (end < text.size() && text[end] == ' ') {
                ++end;
            }
        }
        text.erase(begin, end - begin);
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The URI is checked before anything on disk is touched. An empty one removes the setting, which
// also succeeds when there was none.
bool SaveLibraryServerUri(const std::string &uri, std::string &error) {
    if (UriHasPassword(uri)) {
        error = "a password is never kept in the settings: give the URI without it and put the password "
                "in ~/.pgpass (one line host:port:database:user:password, mode 0600), where the "
                "PostgreSQL client library reads it";
        return false;
    }
    if (uri.find_first_of("\n\r") != std::string::npos) {
        error = "the server URI is one line";
        return false;
    }
    const auto path = LibraryServerSettingPath();
    if (path.empty()) {
        error = "no settings folder (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    std::error_code ec;
    if (uri.empty()) {
        std::filesystem::remove(path, ec);
        if (ec) {
            error = path.string() + ": " + ec.message();
            return false;
        }
        return true;
    }
    // An error here is not looked at: if the folder is missing, the open below fails and reports
    // it.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside and renamed over: a crash leaves the old setting or the new one.
    const auto temp = path.string() + ".new";
    // Mode 0600 lets only the owner read a newly made file, and O_NOFOLLOW refuses a symbolic link
    // in its place.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    const std::string line = uri + "\n";
    // A short write counts as a failure. The fsync comes before the rename, so that after a crash
    // the new name does not stand for a file whose data never reached the disk.
    const bool written = fd >= 0 &&
                         ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = path.string() + ": cannot be written";
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace orventa::library
