/*
 * Connects the datalog writer to the main window: menu actions, a status bar label, and the polls
 * of the controller session. The constructor builds the actions and the default dialogs; Start
 * collects the header from the session and opens writer_, Record adds a row for each poll while it
 * is open, and Stop closes it and announces the file. A timer runs alongside to flush the buffer
 * and refresh the label when no polls come. With automatic recording on, Record also asks
 * autoRule_ whether to call Start or Stop. A write that fails during a recording ends in fail(),
 * which resets the button before it tells the user.
 */
#include "datalog/ui/datalog_recorder.h"

#include "analysis/map_axes.h"
#include "params/parameter_image.h"
#include "session/controller_session.h"
#include "text/product_texts.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <chrono>

namespace orventa::datalog::ui {

namespace {

// Hours are not wrapped at 24: 3725 seconds give 01:02:05 and 90000 give 25:00:00.
QString clockText(long long seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString text(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

} // namespace

DatalogRecorder::DatalogRecorder(session::ControllerSession &session, QMainWindow *window, QMenu *menu,
                                 QToolBar *toolBar, QString workingFolder)
    : QObject(window), session_(session), window_(window), workingFolder_(std::move(workingFolder)) {
    setObjectName(QStringLiteral("DatalogRecorder"));
    // Prompts go through members that can be reassigned. ChooseSaveFile, AskMarkerNote and
    // AskAutoStopSeconds are tested for being set before they are called; ShowError is not, so it
    // must stay set.
    ChooseSaveFile = [this](const QString &folder) {
        return QFileDialog::getSaveFileName(window_, text(locale::ProductMessage::DatalogSaveTitle), folder,
                                            text(locale::ProductMessage::DatalogFilter));
    };
    ShowError = [this](const QString &message) {
        QMessageBox::warning(window_, text(locale::ProductMessage::DatalogTitle), message, QMessageBox::Ok);
    };

    record_ = new QAction(QStringLiteral("Nagrywaj datalog"), window);
    record_->setObjectName(QStringLiteral("NagrywajDatalog1"));
    record_->setCheckable(true);
    record_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Connected to triggered, not toggled: setChecked() emits only the latter, so Start, Stop and
    // fail can set the button without running this handler again.
    connect(record_, &QAction::triggered, this, [this](bool on) {
        if (on)
            Start();
        else
            Stop();
    });
    recordAs_ = new QAction(QStringLiteral("Nagrywaj datalog do pliku..."), window);
    recordAs_->setObjectName(QStringLiteral("NagrywajDatalogDoPliku1"));
    connect(recordAs_, &QAction::triggered, this, [this] {
        // The running recording ends before the dialog opens, so cancelling the dialog leaves
        // nothing recording.
        if (Recording())
            Stop();
        QString folder = LastFolder;
        if (folder.isEmpty() || !QDir(folder).exists()) {
            QDir().mkpath(LogFolder());
            folder = LogFolder();
        }
        const QString path = ChooseSaveFile ? ChooseSaveFile(folder) : QString();
        if (path.isEmpty())
            return;
        if (Start(QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".csv") : path) && FolderChosen)
            FolderChosen(QFileInfo(path).absolutePath());
    });
    marker_ = new QAction(window);
    marker_->setObjectName(QStringLiteral("Znacznik1"));
    marker_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(marker_, &QAction::triggered, this, [this] { AddMarker(); });
    AskMarkerNote = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString note = QInputDialog::getText(window_, text(locale::ProductMessage::DatalogMarker),
                                                   text(locale::ProductMessage::DatalogMarkerNote),
                                                   QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return note;
    };
    auto_ = new QAction(window);
    auto_->setObjectName(QStringLiteral("NagrywajAutomatycznie1"));
    auto_->setCheckable(true);
    AskAutoStopSeconds = [this](int current) -> std::optional<int> {
        bool ok = false;
        const int seconds =
            QInputDialog::getInt(window_, text(locale::ProductMessage::DatalogTitle),
                                 text(locale::ProductMessage::DatalogAutoDelay), current, 1, 3600, 1, &ok);
        if (!ok)
            return std::nullopt;
        return seconds;
    };
    connect(auto_, &QAction::triggered, this, [this](bool on) {
        if (!on) {
            SetAutoRecord(false);
            return;
        }
        const auto seconds = AskAutoStopSeconds ? AskAutoStopSeconds(autoStopSeconds_) : autoStopSeconds_;
        if (!seconds) {
            // The click has already ticked the action, so a cancelled prompt must untick it.
            // autoRule_ is untouched here.
            auto_->setChecked(false);
            return;
        }
        SetAutoRecord(true, *seconds);
    });
    menu->addAction(record_);
    menu->addAction(recordAs_);
    menu->addAction(auto_);
    menu->addAction(marker_);
    toolBar->addAction(record_);

    state_ = new QLabel(window);
    state_->setObjectName(QStringLiteral("LabelDatalog"));
    window->statusBar()->addPermanentWidget(state_);

    retranslate();
    // Four checks a second bound how late the one-second flush can be when polls stop, as with an
    // unplugged cable; FlushIfDue itself decides whether anything is written.
    flushTimer_.setInterval(250);
    connect(&flushTimer_, &QTimer::timeout, this, [this] {
        if (!writer_.FlushIfDue(TDatalogWriter::Clock::now()))
            fail();
        showState();
    });
    showState();
}

bool DatalogRecorder::event(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        showState();
    }
    return QObject::event(event);
}

// Turning it on builds a fresh rule even if one was running. The whole seconds are kept as the
// value the next prompt offers, also after turning it off.
void DatalogRecorder::SetAutoRecord(bool on, double stopAfterSeconds) {
    if (on) {
        autoStopSeconds_ = static_cast<int>(stopAfterSeconds);
        autoRule_.emplace(stopAfterSeconds);
    } else {
        autoRule_.reset();
    }
    auto_->setChecked(on);
}

// While recording, the marker goes through writer_; during a replay it goes to MarkReplay, if one
// is set. With neither, no prompt appears. False also covers a cancelled note.
bool DatalogRecorder::AddMarker() {
    if (!Recording() && !(blocked_ && MarkReplay))
        return false;
    // The moment is the key's; the note may take its time (the recording goes on meanwhile).
    const auto at = TDatalogWriter::Clock::now();
    const std::optional<QString> note = AskMarkerNote ? AskMarkerNote() : QString();
    if (!note)
        return false;
    if (Recording()) {
        if (!writer_.AppendMarker(note->toStdString(), at)) {
            fail();
            return false;
        }
        window_->statusBar()->showMessage(text(locale::ProductMessage::DatalogMarkerAdded)
                                              .arg(QString::number(writer_.Seconds(at), 'f', 1)),
                                          3000);
        return true;
    }
    const QString error = MarkReplay(*note);
    if (!error.isEmpty()) {
        ShowError(text(locale::ProductMessage::DatalogMarkerFailed).arg(error));
        return false;
    }
    return true;
}

void DatalogRecorder::retranslate() {
    marker_->setText(text(locale::ProductMessage::DatalogMarker));
    auto_->setText(text(locale::ProductMessage::DatalogAuto));
    record_->setIconText(text(locale::ProductMessage::DatalogRecordShort));
    record_->setToolTip(text(locale::ProductMessage::DatalogRecordTip));
}

// Closes the file without going through Stop: this object is a child of the window and can be
// destroyed during the window's own teardown, where Stop would still touch the actions, the label
// and the session.
DatalogRecorder::~DatalogRecorder() {
    writer_.Close();
}

QString DatalogRecorder::LogFolder() const {
    return QDir(workingFolder_).filePath(QStringLiteral("logi"));
}

QString DatalogRecorder::FilePath() const {
    return QString::fromStdString(writer_.Path().string());
}

bool DatalogRecorder::Start(const QString &path) {
    // Stop comes first so that the earlier recording is finished and announced through Recorded;
    // Open alone would close it without a word.
    if (Recording())
        Stop();
    QString file = path;
    if (file.isEmpty()) {
        if (!QDir().mkpath(LogFolder())) {
            ShowError(text(locale::ProductMessage::DatalogCannotCreate).arg(LogFolder()));
            record_->setChecked(false);
            return false;
        }
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        file = QDir(LogFolder()).filePath(QStringLiteral("datalog_%1.csv").arg(stamp));
        // Two recordings in one second (a smart recording right after another) never share a
        // name: the older file would be replaced.
        for (int n = 2; QFileInfo::exists(file) && n < 1000; ++n)
            file = QDir(LogFolder()).filePath(QStringLiteral("datalog_%1_%2.csv").arg(stamp).arg(n));
    }
    const link::TConnectionState &state = session_.Connection();
    TDatalogHeader header;
    // PortIndex counts from 0, so index 2 is written as COM3.
    header.Port = "COM" + std::to_string(state.PortIndex + 1);
    header.HardwareVersion = state.HardwareVersion;
    header.SoftwareVersion = state.SoftwareVersion;
    const params::TParameterImage &image = session_.Image();
    auto word = [&](int n) { return static_cast<std::uint32_t>(image[n]) & 0xFFFFu; };
    header.Words = {.MaxGasInjection = word(params::word::MaxGasInjection),
                    .IgnitionType = word(params::word::IgnitionType),
                    .ConfigFlags = word(params::word::ConfigFlags),
                    .Lambda1Type = word(params::word::Lambda1Type),
                    .Lambda2Type = word(params::word::Lambda2Type),
                    .MinReducerTemp = word(params::word::MinReducerTemp),
                    .PressureOff = word(params::word::PressureOff)};
    // Open also takes this map as the last one written, so Record adds a map line only when the
    // map has changed since.
    header.Map = analysis::MapOf(image, session_.Maps());
    header.StartedUtc = UtcTimestamp(QDateTime::currentSecsSinceEpoch());
    if (!writer_.Open(file.toStdString(), header, TDatalogWriter::Clock::now())) {
        ShowError(
            text(locale::ProductMessage::DatalogCannotRecord).arg(QString::fromStdString(writer_.Error())));
        record_->setChecked(false);
        showState();
        return false;
    }
    lastFile_ = file;
    record_->setChecked(true);
    flushTimer_.start();
    shownSeconds_ = -1;
    showState();
    return true;
}

// Also works with nothing open, when it just resets the button and the label. A failed Close goes
// to fail() and returns, so neither the session event nor Recorded speaks of a file that was not
// finished.
void DatalogRecorder::Stop() {
    flushTimer_.stop();
    const bool wasOpen = writer_.IsOpen();
    const std::string path = FilePath().toStdString();
    const std::uint64_t rows = writer_.Rows();
    if (writer_.IsOpen() && !writer_.Close()) {
        fail();
        return;
    }
    if (wasOpen) {
        const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
        session_.RecordEvent(library::EventKind::DatalogRecorded,
                             "recorded " + std::to_string(rows) + " polls", {}, file.toStdString());
        if (Recorded)
            Recorded(file);
    }
    record_->setChecked(false);
    showState();
}

void DatalogRecorder::SetBlocked(bool blocked) {
    // A running recording is finished, not dropped, before the actions are disabled. The automatic
    // rule stays set; Record passes it over while blocked_ holds.
    if (blocked && Recording())
        Stop();
    blocked_ = blocked;
    record_->setEnabled(!blocked);
    recordAs_->setEnabled(!blocked);
    showState();
}

// The rule is asked before the poll is written, so the poll that starts a recording becomes its
// first row, while the poll that makes the rule stop one is not written.
void DatalogRecorder::Record(const live::LiveTickResult &result) {
    if (autoRule_ && !blocked_) {
        // A poll that was not accepted counts as the engine not running, whatever rpm the live
        // data gives.
        const bool runs = result.Outcome == live::LiveTickOutcome::Accepted &&
                          session_.Live().Rpm(session_.LiveSettings()) > 0;
        const double now =
            std::chrono::duration<double>(TDatalogWriter::Clock::now().time_since_epoch()).count();
        switch (autoRule_->Poll(now, runs, Recording())) {
        case TAutoRecordRule::Action::Start:
            if (!Start()) {
                SetAutoRecord(false); // a failure is reported once, not at every poll
                return;
            }
            break;
        case TAutoRecordRule::Action::Stop:
            Stop();
            return;
        case TAutoRecordRule::Action::None:
            break;
        }
    }
    if (!writer_.IsOpen())
        return;
    // A map changed since the last poll (an edit, a file load, the calibration) gets its line first.
    const auto now = TDatalogWriter::Clock::now();
    // If the map line fails, the || skips the row, so one failure brings one message. By then
    // writer_ has already closed the file.
    if (!writer_.AppendMap(analysis::MapOf(session_.Image(), session_.Maps()), now) ||
        !writer_.Append(result.Outcome, session_.Live(), session_.LiveSettings(), now)) {
        fail();
        return;
    }
    const auto seconds = static_cast<long long>(writer_.Seconds(TDatalogWriter::Clock::now()));
    // Going from 12.4 s to 12.9 s leaves the label alone here and 13.0 s redraws it, so a poll
    // does not always cost a redraw.
    if (seconds != shownSeconds_)
        showState();
}

// The message comes last because the default ShowError runs a modal dialog, whose event loop lets
// timers and polls through; by then the timer is stopped, the button is up and writer_ is closed.
void DatalogRecorder::fail() {
    flushTimer_.stop();
    const QString error = QString::fromStdString(writer_.Error());
    record_->setChecked(false);
    showState();
    ShowError(text(locale::ProductMessage::DatalogRecordingFailed).arg(error));
}

// The order decides: a replay hides the recording states, and lastFile_ is empty until a first
// recording has opened, which tells idle from saved.
void DatalogRecorder::showState() {
    if (blocked_) {
        state_->setText(text(locale::ProductMessage::DatalogReplayBlocks));
        return;
    }
    if (!writer_.IsOpen()) {
        state_->setText(
            lastFile_.isEmpty()
                ? text(locale::ProductMessage::DatalogIdle)
                : text(locale::ProductMessage::DatalogSaved).arg(QFileInfo(lastFile_).fileName()));
        return;
    }
    shownSeconds_ = static_cast<long long>(writer_.Seconds(TDatalogWriter::Clock::now()));
    state_->setText(text(locale::ProductMessage::DatalogRecording)
                        .arg(clockText(shownSeconds_))
                        .arg(writer_.Rows())
                        .arg(QFileInfo(lastFile_).fileName()));
}

} // namespace orventa::datalog::ui
