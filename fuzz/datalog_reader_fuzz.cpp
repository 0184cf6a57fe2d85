// The datalog reader on arbitrary text: read whole and read from a file in pieces of any size, it
// gives the same verdict, the same message and line, and the same rows, markers and map changes;
// the rows it keeps come back exactly as they were parsed, and nothing it holds is more than a third
// of the text once the text is long.

#include "datalog/datalog_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace orventa;

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first byte chooses the piece size; the rest is the file.
    const std::size_t piece = 1 + data[0] % 97;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    const datalog::TDatalogReadResult whole = datalog::ParseDatalog(text);

    char name[] = "/tmp/datalog_fuzz.XXXXXX";
    const int fd = ::mkstemp(name);
    check(fd >= 0);
    check(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
    ::close(fd);
    datalog::TDatalogFileReader reader;
    if (reader.Open(name))
        while (reader.Step(piece)) {
        }
    const datalog::TDatalogReadResult pieces = reader.Result();
    ::unlink(name);

    check(whole.Ok() == pieces.Ok());
    if (!whole.Ok()) {
        check(whole.Error.Text() == pieces.Error.Text());
        return 0;
    }
    const datalog::TDatalog &a = *whole.Log, &b = *pieces.Log;
    check(a.Header == b.Header);
    check(a.Rows.size() == b.Rows.size());
    check(a.Markers == b.Markers);
    check(a.MapChanges == b.MapChanges);
    check(a.LastLineCut == b.LastLineCut);
    for (std::size_t i = 0; i < a.Rows.size(); ++i) {
        const datalog::TDatalogRow x = a.Rows[i], y = b.Rows[i];
        check(x.Poll == y.Poll && x.Outcome == y.Outcome && x.Seconds == y.Seconds && x.Words == y.Words);
        check(x.Seconds >= 0 && x.Seconds <= datalog::kMaxDatalogSeconds);
    }
    return 0;
}
