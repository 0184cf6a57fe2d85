#pragma once
// Recording the live frames into a datalog from the desktop program: the "Datalog" menu's record
// items, the record button of the datalog tool bar, and the recording state and length in the
// status bar. Files go to the folder "logi" beside "parametry", named by date and time unless
// the user chooses a name. The live poll hands every tick to Record(); the writer's buffer goes to
// the file at least once a second, also while the poll is paused.

#include "datalog/auto_record.h"
#include "datalog/datalog_writer.h"
#include "live/live_poll.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;

namespace orventa::session {
class ControllerSession;
}

namespace orventa::datalog::ui {

class DatalogRecorder : public QObject {
    Q_OBJECT
public:
    // Adds its items to `menu` and `toolBar` and its state field to the window's status bar.
    DatalogRecorder(session::ControllerSession &session, QMainWindow *window, QMenu *menu, QToolBar *toolBar,
                    QString workingFolder);
    ~DatalogRecorder() override;

    // The save dialog of "Nagrywaj do pliku...", given the folder to start in; empty is Cancel.
    std::function<QString(const QString &folder)> ChooseSaveFile;
    // The folder the save dialog starts in: the last datalog folder when it still exists, the log
    // folder otherwise. FolderChosen hears the folder of every file chosen there.
    QString LastFolder;
    std::function<void(const QString &folder)> FolderChosen;
    // Smart recording: on, a recording starts when the engine runs and stops `stopAfterSeconds`
    // after it stops (each such recording filed in the workshop library as any other).
    void SetAutoRecord(bool on, double stopAfterSeconds = 30);
    bool AutoRecord() const { return autoRule_.has_value(); }
    // The stop time asked when the option is switched on; nothing is Cancel.
    std::function<std::optional<int>(int current)> AskAutoStopSeconds;
    // The note of a marker, asked after the moment is taken; nothing is Cancel.
    std::function<std::optional<QString>()> AskMarkerNote;
    // While a file is replayed, a marker goes to it: true when it was added, else the reason.
    std::function<QString(const QString &note)> MarkReplay;
    // Failures (the folder or file cannot be written, the disk filled up).
    std::function<void(const QString &text)> ShowError;
    // A recording was closed whole: its file (the Recent files menu takes it).
    std::function<void(const QString &file)> Recorded;

    QString LogFolder() const;
    bool Recording() const { return writer_.IsOpen(); }
    QString FilePath() const;
    std::uint64_t Rows() const { return writer_.Rows(); }

    // Starts into `path`, or a dated file in the log folder when empty. False (and ShowError) on
    // failure.
    bool Start(const QString &path = QString());
    // Finishes the file; says so in the status bar.
    void Stop();
    // A marker at this moment ("Znacznik", Ctrl+M) with a note asked for: into the recording, or into
    // the file replayed. False (and ShowError) when neither is going on or the file cannot take it.
    bool AddMarker();
    // Replay owns the display meanwhile: no recording can start.
    void SetBlocked(bool blocked);

    // One tick of the live poll, whatever its outcome.
    void Record(const live::LiveTickResult &result);

protected:
    // A language switch: the tool bar's text, the tool tip and the status line in the new language.
    bool event(QEvent *event) override;

private:
    void retranslate();
    void showState();
    void fail();

    session::ControllerSession &session_;
    QMainWindow *window_;
    QString workingFolder_;
    TDatalogWriter writer_;
    QAction *record_ = nullptr;
    QAction *recordAs_ = nullptr;
    QAction *marker_ = nullptr;
    QAction *auto_ = nullptr;
    std::optional<TAutoRecordRule> autoRule_;
    int autoStopSeconds_ = 30;
    QLabel *state_ = nullptr;
    QTimer flushTimer_;
    long long shownSeconds_ = -1;
    bool blocked_ = false;
    QString lastFile_;
};

} // namespace orventa::datalog::ui
