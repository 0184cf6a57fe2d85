/*
 * Measures one run and prints two lines. WindowShown() prints the start-up times and starts a
 * timer; check() then waits for the first accepted frame, keeps that sample as the baseline, and
 * calls finish() once the interval has passed. The results are differences between two samples,
 * apart from the peak memory. An event filter on the application counts paints from construction
 * on.
 */
#include "shell/ui/run_statistics.h"

#include "shell/ui/main_window.h"

#include <QApplication>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace orventa::shell::ui {

namespace {

double cpuSeconds(const rusage &usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

} // namespace

double MsSinceProcessStart() {
    // Field 22 of /proc/self/stat: the start in clock ticks since boot. The name (field 2) may hold
    // spaces, so fields are counted after its closing parenthesis.
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line))
        return -1;
    // The last ')' is sought, since the name itself may contain one.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The first field after the name is number 3, so the loop ends with number 22 in `field`; a
    // shorter line sets the fail state tested below.
    for (int n = 3; n <= 22 && fields >> field; ++n) {
    }
    const long ticksPerS = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (fields.fail() || ticksPerS <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    // For example, 12345 ticks at 100 per second are 123.45 s after boot. CLOCK_BOOTTIME counts
    // from boot too, suspended time included, so the two can be subtracted.
    const double startS = std::stod(field) / static_cast<double>(ticksPerS);
    const double nowS = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    return (nowS - startS) * 1000.0;
}

RunStatistics::RunStatistics(MainWindow &window, int intervalMs, double splashShownMs)
    : window_(window), intervalMs_(intervalMs), splashMs_(splashShownMs) {
    clock_.start();
    // The interval can overrun by about one poll; finish() divides by the time really elapsed, so
    // the rates stay right.
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, &RunStatistics::check);
    QCoreApplication::instance()->installEventFilter(this);
}

bool RunStatistics::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint)
        ++paints_;
    // Events are only counted and passed on; returning true would stop the painting.
    return QObject::eventFilter(watched, event);
}

void RunStatistics::WindowShown() {
    std::printf("shown splash %.0f ms window %.0f ms\n", splashMs_, MsSinceProcessStart());
    std::fflush(stdout);
    // The limit for the first frame runs from here, and no check happens before the timer starts.
    shownNs_ = clock_.nsecsElapsed();
    poll_.start();
}

RunStatistics::Sample RunStatistics::sample() const {
    Sample s;
    s.wallNs = clock_.nsecsElapsed();
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        s.cpuS = cpuSeconds(usage);
    const MainWindow::LiveTickCounts &counts = window_.LiveCounts();
    s.accepted = counts.Accepted;
    s.rejected = counts.Rejected;
    s.checksum = counts.ChecksumFailures;
    s.paints = paints_;
    return s;
}

void RunStatistics::check() {
    const Sample now = sample();
    if (!started_) {
        // Frames accepted up to this sample belong to the baseline and are not counted in the
        // result.
        if (now.accepted > 0) {
            started_ = true;
            start_ = now;
        } else if (now.wallNs - shownNs_ > qint64(kNoFrameLimitMs) * 1000000) {
            // Start and end are the same sample here, so the differences are zero and finish()
            // reports no accepted frames.
            start_ = now;
            finish(now);
        }
        return;
    }
    // Widened to 64 bits before multiplying: 10000 ms are 10,000,000,000 ns, too much for a 32-bit
    // int.
    if (now.wallNs - start_.wallNs >= qint64(intervalMs_) * 1000000)
        finish(now);
}

void RunStatistics::finish(const Sample &end) {
    poll_.stop();
    const double wallS = static_cast<double>(end.wallNs - start_.wallNs) * 1e-9;
    const long long accepted = end.accepted - start_.accepted;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // With 398 frames and 0.61 s of processor time over 10 s, this prints 39.8/s and 6.1%. A zero
    // interval prints zeros instead of dividing by it.
    std::printf(
        "accepted %lld rejected %lld checksum %lld rate %.1f/s cpu %.1f%% maxrss %ld kB paints %lld\n",
        accepted, end.rejected - start_.rejected, end.checksum - start_.checksum,
        wallS > 0 ? static_cast<double>(accepted) / wallS : 0.0,
        wallS > 0 ? (end.cpuS - start_.cpuS) / wallS * 100.0 : 0.0, usage.ru_maxrss,
        end.paints - start_.paints);
    std::fflush(stdout);
    // Leave without the closing question: a measuring run changes nothing.
    window_.AskYesNo = [](const QString &, const QString &) { return false; };
    window_.close();
    // The exit code tells a calling script whether live frames were accepted during the interval:
    // 0 if so, 1 if none.
    QApplication::exit(accepted > 0 ? 0 : 1);
}

} // namespace orventa::shell::ui
