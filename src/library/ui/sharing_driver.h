#pragma once
// The desktop program's sync with the workshop's library server: a timer that steps the outbox a
// few batches at a time only while the link is idle (no controller answering, no search, no replay:
// never on the live poll's path), and the status it leaves ("Shared library: all sent") for the
// status bar and the Workshop window. The connection is made without waiting (its steps taken as
// the network answers, from the timer); a server that does not answer is given up after 3 s, and
// each failure in a row makes the next try come later, up to five minutes.

#include "library/workshop_sharing.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace orventa::library {
class WorkshopRecorder;
}

namespace orventa::library::ui {

class SharingDriver : public QObject {
    Q_OBJECT
public:
    SharingDriver(WorkshopRecorder &recorder, QObject *parent = nullptr);

    // True while nothing uses the link; a step runs only then.
    std::function<bool()> LinkIdle;

    // The server setting changed: the status now, a step soon.
    void Reconfigure();
    // One step when the link is idle (the timer's work); false when it did not run.
    bool Step();
    // "Wspólna biblioteka: ..." in the current language.
    QString StatusText();
    WorkshopSharing &Sharing() { return sharing_; }
    // Tells the status again in the new language when `window` changes its language.
    void FollowLanguageOf(QObject *window);

    static constexpr int kFirstStepMs = 3000;     // after start: the window is up first
    static constexpr int kIdleStepMs = 30000;     // between steps
    static constexpr int kMoreWorkStepMs = 500;   // while batches are left
    static constexpr int kConnectingStepMs = 20;  // while the connection is under way
    static constexpr int kLongestWaitMs = 300000; // a server away: the wait doubles up to this
    static constexpr int kBatchesPerStep = 4;

signals:
    void statusChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WorkshopSharing sharing_;
    QTimer timer_;
    int nextWaitMs_ = kIdleStepMs;
};

// A status as the fitter reads it, in the current language (without the "Shared library:" head).
QString SharingStatusWords(const SharingStatus &status);

} // namespace orventa::library::ui
