#pragma once
// Replaying a datalog in the desktop program: "Odtwórz datalog..." opens a file, and a bar at the
// bottom of the window plays, pauses, steps, seeks (a slider in steps of one second of drive at any
// length, and a go-to-time field) and sets the speed (0.25x to 64x). Each frame
// goes the way a live frame goes: its words become the session's live words, the map point moves,
// and the window's display update shows the dashboard, the status panel and the traces. The link
// is left alone meanwhile (the window stops its poll and the controls that talk to the controller
// are disabled), and the window title names the file. Closing the replay puts back the live words
// and trace histories as they were.

#include "datalog/replay.h"
#include "live/live_data.h"
#include "live/trace_set.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QSlider;
class QToolBar;
class QWidget;

namespace orventa::session {
class ControllerSession;
}

namespace orventa::datalog::ui {

class ReplayController : public QObject {
    Q_OBJECT
public:
    // `traces` are the window's trace histories; `showFrame` is its display update of the
    // session's live words.
    ReplayController(session::ControllerSession &session, QMainWindow *window, QMenu *menu, QToolBar *toolBar,
                     live::TTraceSet &traces, std::function<void()> showFrame, QString workingFolder);
    ~ReplayController() override;

    // The open dialog, given the folder to start in; empty is Cancel.
    std::function<QString(const QString &folder)> ChooseOpenFile;
    // A file that cannot be replayed: the reader's message with its line number.
    std::function<void(const QString &text)> ShowError;
    // Everything that talks to the controller: menus, menu items, buttons and pages whose edits
    // write to it. Disabled while a file is shown, and back as they were when it closes.
    std::vector<QPointer<QObject>> LinkControls;

    // Opens `path` and shows its first frame; false (and ShowError) when it cannot be read. A file
    // over kReadAtOnceBytes is read in steps between the window's events: Open returns true at
    // once and the replay starts (or ShowError says why not) when the file is read; Loading() says
    // so meanwhile.
    static constexpr std::uintmax_t kReadAtOnceBytes = 2 * 1024 * 1024;
    bool Open(const QString &path);
    bool Loading() const { return reader_ != nullptr; }
    void Close();
    bool Active() const { return replay_ != nullptr; }
    // The file shown (while Active).
    const QString &File() const { return file_; }
    // The folder the open dialog starts in when it still exists; else "logi" in the working folder.
    QString LastFolder;
    const TReplay *Replay() const { return replay_.get(); }

    void Play();
    void Pause();
    void Step();
    void Seek(int frame);
    // The frame at `seconds` from the first one.
    void SeekSeconds(double seconds);
    // A "# marker" line at the frame shown, appended to the file; empty when done, else the reason.
    QString AddMarker(const QString &note);
    bool SetSpeed(double speed);
    // One tick of the play timer with `elapsedMs` of wall time (tests drive it directly).
    void Advance(double elapsedMs);

    QToolBar *Bar() const { return bar_; }
    QTimer &PlayTimer() { return timer_; }

protected:
    // A language switch: the texts the bar composes itself.
    bool event(QEvent *event) override;

signals:
    // The link must rest from now on / may be used again.
    void started();
    void finished();

private:
    void loadStep();
    bool finishOpen();
    void showFrames(const std::vector<std::size_t> &frames);
    void showState();
    void setLinkControlsEnabled(bool enabled);

    session::ControllerSession &session_;
    QMainWindow *window_;
    live::TTraceSet &traces_;
    std::function<void()> showFrame_;
    QString workingFolder_;
    std::unique_ptr<TDatalogFileReader> reader_; // a long file being read
    QString loadingPath_;
    QTimer loading_;
    std::unique_ptr<TReplay> replay_;
    std::vector<TDatalogMarker> markers_; // the file's, and those added while it is shown
    QString file_;

    // What the replay covers up, put back when it closes.
    QString liveTitle_;
    link::LiveWords liveWords_{};
    std::unique_ptr<live::TTraceSet> liveTraces_;
    std::vector<std::pair<QPointer<QObject>, bool>> disabled_;

    QTimer timer_;
    QElapsedTimer clock_;
    QAction *open_ = nullptr;
    QAction *close_ = nullptr;
    QToolBar *bar_ = nullptr;
    QPushButton *play_ = nullptr;
    QPushButton *pause_ = nullptr;
    QPushButton *step_ = nullptr;
    QSlider *position_ = nullptr; // whole seconds of drive; the keys step by one
    class QLineEdit *goTo_ = nullptr;
    QLabel *goToLabel_ = nullptr;
    QComboBox *speed_ = nullptr;
    QLabel *time_ = nullptr;
};

} // namespace orventa::datalog::ui
