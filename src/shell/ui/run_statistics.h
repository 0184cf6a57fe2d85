#pragma once
// Figures of one run of the desktop program for measurements (--stats-after): the time from the
// start of the process to the splash and to the main window on screen, then, from the first
// accepted live frame on and for a fixed interval, the live ticks by outcome, the frame rate, the
// processor time as a share of one core, the peak memory and the widgets painted. Printed to stdout; then the
// program quits without its closing question.
//
//     shown splash 212 ms window 978 ms
//     accepted 398 rejected 0 checksum 0 rate 39.8/s cpu 6.1% maxrss 61234 kB paints 1520

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace orventa::shell::ui {

class MainWindow;

// Milliseconds since the process started (exec), at the 10 ms resolution of the kernel's record
// of the start; -1 when it cannot be read.
double MsSinceProcessStart();

class RunStatistics : public QObject {
public:
    // Measures for `intervalMs` from the first accepted frame; gives up `kNoFrameLimitMs` after
    // the window was shown when no frame comes. `splashShownMs`: when the splash was on screen.
    RunStatistics(MainWindow &window, int intervalMs, double splashShownMs);

    static constexpr int kNoFrameLimitMs = 60000;

    void WindowShown();

protected:
    // Counts the paint events of every widget.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Sample {
        qint64 wallNs = 0;
        double cpuS = 0;
        long long accepted = 0;
        long long rejected = 0;
        long long checksum = 0;
        long long paints = 0;
    };
    Sample sample() const;
    void check();
    void finish(const Sample &end);

    MainWindow &window_;
    int intervalMs_;
    double splashMs_ = -1;
    QElapsedTimer clock_;
    QTimer poll_;
    bool started_ = false;
    qint64 shownNs_ = 0;
    Sample start_;
    long long paints_ = 0;
};

} // namespace orventa::shell::ui
