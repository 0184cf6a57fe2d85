/*
 * Loads a recorded drive, drives a replay over it and presents each frame through the session as
 * if it had come from the controller. Open, or the loading timer for a long file, ends in
 * finishOpen, which saves the live title, words and traces before the file takes their place;
 * Close puts them back. Play, Step, Seek and the play timer ask the replay for frame numbers, and
 * showFrames turns those into live words, trace samples and one display update. showState then
 * brings the player bar in line with the replay. The playback methods do nothing until a replay
 * exists, so a call before opening or after closing has no effect.
 */
#include "datalog/ui/replay_controller.h"

#include "datalog/datalog_writer.h"
#include "session/controller_session.h"
#include "text/product_texts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace orventa::datalog::ui {

namespace {

// Histories kept on the traces: what a seek feeds them so they look as they did live.
constexpr std::size_t kTraceHistory = static_cast<std::size_t>(live::kTraceSamples);

// One decimal with a point, whatever the system locale: 12.34 becomes "12.3".
QString seconds(double s) {
    return QString::number(s, 'f', 1);
}

QString text(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

} // namespace

// The controller, its actions and the bar are all children of the window, which therefore deletes
// them. The traces are held by reference, so the caller's set must outlive the controller; a
// replay replaces the contents of that set and never points the window at another one.
ReplayController::ReplayController(session::ControllerSession &session, QMainWindow *window, QMenu *menu,
                                   QToolBar *toolBar, live::TTraceSet &traces,
                                   std::function<void()> showFrame, QString workingFolder)
    : QObject(window), session_(session), window_(window), traces_(traces), showFrame_(std::move(showFrame)),
      workingFolder_(std::move(workingFolder)) {
    setObjectName(QStringLiteral("ReplayController"));
    // The two dialogs are only defaults set here; a caller may put its own functions in their
    // place after construction.
    ChooseOpenFile = [this](const QString &folder) {
        return QFileDialog::getOpenFileName(window_, text(locale::ProductMessage::DatalogOpenTitle), folder,
                                            QStringLiteral("%1;;%2 (*)")
                                                .arg(text(locale::ProductMessage::DatalogFilter),
                                                     text(locale::ProductMessage::DatalogAllFiles)));
    };
    ShowError = [this](const QString &message) {
        QMessageBox::warning(window_, text(locale::ProductMessage::DatalogTitle), message, QMessageBox::Ok);
    };

    open_ = new QAction(QStringLiteral("Odtwórz datalog..."), window);
    open_->setObjectName(QStringLiteral("OdtworzDatalog1"));
    connect(open_, &QAction::triggered, this, [this] {
        const QString logs = QDir(workingFolder_).filePath(QStringLiteral("logi"));
        // The first folder that exists wins: the last one used, then "logi", then the working
        // folder. The test runs on each click, so a folder deleted since the last opening is
        // passed over.
        const QString folder = !LastFolder.isEmpty() && QDir(LastFolder).exists() ? LastFolder
                               : QDir(logs).exists()                              ? logs
                                                                                  : workingFolder_;
        // An unset chooser counts as Cancel, the same as an empty path.
        const QString path = ChooseOpenFile ? ChooseOpenFile(folder) : QString();
        if (!path.isEmpty())
            Open(path);
    });
    close_ = new QAction(QStringLiteral("Zamknij datalog"), window);
    close_->setObjectName(QStringLiteral("ZamknijDatalog1"));
    close_->setEnabled(false);
    connect(close_, &QAction::triggered, this, &ReplayController::Close);
    menu->addSeparator();
    menu->addAction(open_);
    menu->addAction(close_);
    toolBar->addAction(open_);

    // The player: a tool bar at the bottom, shown while a file is open.
    bar_ = new QToolBar(QStringLiteral("Odtwarzanie datalogu"), window);
    bar_->setObjectName(QStringLiteral("ReplayBar"));
    bar_->setMovable(false);
    auto *row = new QWidget(bar_);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    // Each call appends to the layout at once, so the order of the calls is the order from left to
    // right in the bar. That is why the close button is made last, after the speed box.
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, row);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    play_ = button("ButtonReplayPlay", QStringLiteral("Odtwarzaj"));
    pause_ = button("ButtonReplayPause", QStringLiteral("Pauza"));
    step_ = button("ButtonReplayStep", QStringLiteral("Krok"));
    auto *positionLabel = new QLabel(QStringLiteral("Pozycja:"), row);
    positionLabel->setObjectName(QStringLiteral("LabelReplayPosition"));
    position_ = new QSlider(Qt::Horizontal, row);
    position_->setObjectName(QStringLiteral("SliderReplayPosition"));
    position_->setMinimumWidth(120); // the bar fits an 800-pixel window with its labels
    positionLabel->setBuddy(position_);
    layout->addWidget(positionLabel);
    layout->addWidget(position_, 1);
    time_ = new QLabel(row);
    time_->setObjectName(QStringLiteral("LabelReplayTime"));
    layout->addWidget(time_);
    goTo_ = new QLineEdit(row);
    goTo_->setObjectName(QStringLiteral("EditReplayGoTo"));
    goTo_->setMaximumWidth(70);
    goToLabel_ = new QLabel(text(locale::ProductMessage::ReplayGoTo), row);
    goToLabel_->setObjectName(QStringLiteral("LabelReplayGoTo"));
    goToLabel_->setBuddy(goTo_);
    layout->addWidget(goToLabel_);
    layout->addWidget(goTo_);
    auto *speedLabel = new QLabel(QStringLiteral("Prędkość:"), row);
    speedLabel->setObjectName(QStringLiteral("LabelReplaySpeed"));
    speed_ = new QComboBox(row);
    speed_->setObjectName(QStringLiteral("ComboBoxReplaySpeed"));
    // The number itself is kept as item data beside its caption; the speed handler, finishOpen and
    // SetSpeed work with that data and never parse the caption.
    for (const double s : kReplaySpeeds)
        speed_->addItem(QStringLiteral("%1x").arg(s), s);
    speed_->setCurrentIndex(2); // 1x
    speedLabel->setBuddy(speed_);
    layout->addWidget(speedLabel);
    layout->addWidget(speed_);
    QPushButton *closeButton = button("ButtonReplayClose", QStringLiteral("Zamknij"));
    bar_->addWidget(row);
    window->addToolBar(Qt::BottomToolBarArea, bar_);
    bar_->hide();

    connect(play_, &QPushButton::clicked, this, &ReplayController::Play);
    connect(pause_, &QPushButton::clicked, this, &ReplayController::Pause);
    connect(step_, &QPushButton::clicked, this, &ReplayController::Step);
    connect(closeButton, &QPushButton::clicked, this, &ReplayController::Close);
    // This fires for changes made by code as well as by the user, so code that moves the slider to
    // follow the replay has to block its signals, or every shown frame would start a seek.
    connect(position_, &QSlider::valueChanged, this, [this](int second) { SeekSeconds(second); });
    connect(goTo_, &QLineEdit::returnPressed, this, [this] {
        // Seconds, or minutes and seconds ("12:30"), with either decimal separator.
        QString t = goTo_->text().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        double seconds = 0;
        bool ok = true;
        // Each colon shifts what was read so far up by a factor of 60. "12:30" gives 12, then 12 *
        // 60 + 30 = 750 seconds; "1:02:03" gives 3723. One bad, negative or infinite part spoils
        // the whole entry, and an empty field fails too, since its single part is not a number.
        for (const QString &part : t.split(QLatin1Char(':'))) {
            bool partOk = false;
            const double v = part.toDouble(&partOk);
            ok = ok && partOk && std::isfinite(v) && v >= 0;
            seconds = seconds * 60 + v;
        }
        if (!ok || t.isEmpty()) {
            ShowError(text(locale::ProductMessage::AnalysisGoToBad).arg(goTo_->text()));
            return;
        }
        SeekSeconds(seconds);
    });
    connect(speed_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetSpeed(speed_->itemData(index).toDouble()); });

    // A zero interval fires whenever the event loop has nothing else waiting, so loading goes on
    // as fast as it can while the window still answers.
    loading_.setInterval(0);
    connect(&loading_, &QTimer::timeout, this, &ReplayController::loadStep);

    timer_.setInterval(25);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The time really passed is measured and handed on, not the nominal 25 ms. A tick that
        // comes after 60 ms advances the replay by 60 ms, so a slow display drops behind in
        // smoothness but not in time.
        const double elapsed = static_cast<double>(clock_.restart());
        Advance(elapsed);
    });
}

ReplayController::~ReplayController() = default;

// The event is passed on to the base class in either case. With no file open only the label
// changes, as showState returns at once.
bool ReplayController::event(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        goToLabel_->setText(text(locale::ProductMessage::ReplayGoTo));
        showState();
    }
    return QObject::event(event);
}

bool ReplayController::Open(const QString &path) {
    // A long file still being read is given up here: its timer stops before its reader is
    // replaced, so loadStep can't go on with the new reader under the old path. A replay already
    // shown stays as it is until the new file has been read whole.
    loading_.stop();
    reader_ = std::make_unique<TDatalogFileReader>();
    if (!reader_->Open(path.toStdString())) {
        // The result is taken out before the reader goes, because the message below still needs
        // its error text.
        TDatalogReadResult read = reader_->Result();
        reader_.reset();
        ShowError(text(locale::ProductMessage::DatalogCannotReplay)
                      .arg(QFileInfo(path).fileName(), QString::fromStdString(read.Error.Text())));
        return false;
    }
    loadingPath_ = path;
    // A small file is read at once; a long drive in steps between the window's events, its progress
    // in the status bar, and is shown when read.
    if (reader_->FileBytes() <= kReadAtOnceBytes) {
        // The body is empty because Step does the reading itself and returns false when nothing is
        // left.
        while (reader_->Step()) {
        }
        return finishOpen();
    }
    loading_.start();
    return true;
}

void ReplayController::loadStep() {
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // One call works for about 30 ms and then returns to the event loop. Reading a quarter of the
    // usual piece at a time lets the clock be checked often enough to keep near that limit.
    while (more && clock.elapsed() < 30)
        more = reader_->Step(TDatalogFileReader::kPieceBytes / 4);
    if (more) {
        window_->statusBar()->showMessage(text(locale::ProductMessage::AnalysisReading)
                                              .arg(QFileInfo(loadingPath_).fileName())
                                              .arg(static_cast<int>(reader_->Progress() * 100)));
        return;
    }
    loading_.stop();
    window_->statusBar()->clearMessage();
    finishOpen();
}

bool ReplayController::finishOpen() {
    // The reader is released before anything else, so Loading() is already false when an error
    // dialog opens or the started signal goes out.
    TDatalogReadResult read = reader_->Result();
    reader_.reset();
    const QString path = loadingPath_;
    // This test comes before Close, so a file that turns out unreadable leaves the replay on
    // screen untouched.
    if (!read.Ok()) {
        ShowError(text(locale::ProductMessage::DatalogCannotReplay)
                      .arg(QFileInfo(path).fileName(), QString::fromStdString(read.Error.Text())));
        return false;
    }
    // The former replay must be closed before the live state is saved below. Otherwise its title,
    // words and traces would be saved as the live ones, and the real ones would be lost.
    if (Active())
        Close();
    // Copied before the next line moves the log into the replay. The copy can then grow in
    // AddMarker without touching the log.
    markers_ = read.Log->Markers;
    replay_ = std::make_unique<TReplay>(std::move(*read.Log));
    file_ = path;

    // From here to the copy of the traces, the live state is saved while it is still intact. The
    // controls are then disabled and the file's settings put in force before the started signal,
    // so its listeners already find the session in replay.
    liveTitle_ = window_->windowTitle();
    liveWords_ = session_.Live().Words;
    liveTraces_ = std::make_unique<live::TTraceSet>(traces_);
    setLinkControlsEnabled(false);
    session_.SetReplaySettings(replay_->Log().Header.Words.Settings());
    emit started(); // the window stops its poll before anything is shown
    session_.RecordEvent(library::EventKind::DatalogOpened, "replayed " + RowsSummary(replay_->Log()), {},
                         QFileInfo(path).absoluteFilePath().toStdString(), false);
    // The traces show the file alone, from empty histories as at start-up.
    live::TTraceSet fresh;
    // Only the histories start empty; the selection and the areas are carried over, so the user's
    // choice of traces stays.
    fresh.Selected = traces_.Selected;
    fresh.Areas = traces_.Areas;
    traces_ = std::move(fresh);

    const TDatalogHeader &h = replay_->Log().Header;
    // A file cut short says so beside its name: its last, partial row is not replayed.
    const QString cut = replay_->Log().LastLineCut
                            ? QStringLiteral(", %1").arg(QString::fromStdString(RowsSummary(replay_->Log())))
                            : QString();
    window_->setWindowTitle(QStringLiteral("%1 [datalog: %2, %3 hw %4 sw %5, %6%7]")
                                .arg(liveTitle_, QFileInfo(path).fileName(), QString::fromStdString(h.Port))
                                .arg(h.HardwareVersion)
                                .arg(h.SoftwareVersion)
                                .arg(QString::fromStdString(h.StartedUtc), cut));
    {
        // Without the block, setting the range or the value could call SeekSeconds before the
        // first frame is shown.
        const QSignalBlocker block(position_);
        // One step of the slider is one second of drive, whatever the file's length; the keys move
        // by a second, Page Up and Down by a minute, the step button by one frame.
        position_->setRange(0, static_cast<int>(std::ceil(replay_->DurationSeconds())));
        position_->setSingleStep(1);
        position_->setPageStep(60);
        position_->setValue(0);
    }
    // A new replay knows nothing of the speed box, so the speed still chosen there is applied to
    // it. This has to come after the replay is made, as SetSpeed refuses without one.
    SetSpeed(speed_->currentData().toDouble());
    close_->setEnabled(true);
    bar_->show();
    // Stepping from before the start shows the first frame. A file with no frames skips this and
    // opens with an empty display state.
    if (replay_->FrameCount() > 0)
        Step();
    showState();
    return true;
}

// Closing twice is harmless, as the second call finds no replay.
void ReplayController::Close() {
    if (!Active())
        return;
    // The timer stops before the replay goes. The file's settings are dropped before the live
    // words return, so the restored words are not paired with them.
    timer_.stop();
    replay_.reset();
    session_.SetReplaySettings(std::nullopt);
    session_.RestoreLiveWords(liveWords_);
    if (liveTraces_)
        traces_ = std::move(*liveTraces_);
    liveTraces_.reset();
    setLinkControlsEnabled(true);
    window_->setWindowTitle(liveTitle_);
    close_->setEnabled(false);
    bar_->hide();
    // Sent last, when the words, traces, controls and title are back, so a listener that starts
    // the link again finds the live state in place.
    emit finished();
}

void ReplayController::Play() {
    if (!Active())
        return;
    replay_->Play();
    // The clock starts afresh with the timer, so time spent paused isn't counted as played.
    // Advance(0) then updates the buttons at once, and stops the timer again if the replay did not
    // start playing.
    clock_.start();
    timer_.start();
    Advance(0);
}

void ReplayController::Pause() {
    if (!Active())
        return;
    replay_->Pause();
    timer_.stop();
    showState();
}

void ReplayController::Step() {
    if (!Active())
        return;
    // The timer stops first, so that a tick can't carry the display past the single frame asked
    // for. At the end of the file there is no frame to show, and only the bar is updated.
    timer_.stop();
    if (const auto frame = replay_->Step())
        showFrames({*frame});
    showState();
}

// The frame already shown is ignored, which spares the cost of building the traces again.
void ReplayController::Seek(int frame) {
    if (!Active() || frame < 0 || static_cast<long long>(frame) == replay_->Position())
        return;
    // The traces are built again from the frames before the target, as they stood live there.
    live::TTraceSet fresh;
    fresh.Selected = traces_.Selected;
    fresh.Areas = traces_.Areas;
    traces_ = std::move(fresh);
    // The replay returns the frames leading up to the target, limited by kTraceHistory, and
    // showFrames feeds them in order.
    showFrames(replay_->Seek(static_cast<std::size_t>(frame), kTraceHistory));
    showState();
}

void ReplayController::SeekSeconds(double seconds) {
    if (!Active() || replay_->FrameCount() == 0)
        return;
    const std::size_t frame = replay_->FrameAt(seconds);
    // A slider move or a typed time can land on the frame already shown. Seek would then return
    // without a word, so the bar is updated here to bring the slider back to that frame's second.
    if (static_cast<long long>(frame) == replay_->Position()) {
        showState();
        return;
    }
    Seek(static_cast<int>(frame));
}

QString ReplayController::AddMarker(const QString &note) {
    if (!Active())
        return QString();
    // This is the file's own time, not the time from its first frame. Before the first frame there
    // is no time to read, and 0 is used.
    const double seconds = replay_->Position() >= 0
                               ? replay_->Frame(static_cast<std::size_t>(replay_->Position())).Seconds
                               : 0.0;
    std::string error;
    // The file comes first: if the line can't be written, the list in memory stays as it was and
    // the reason is returned.
    if (!AppendMarkerLine(file_.toStdString(), FormatMarkerLine(seconds, note.toStdString()), &error))
        return QString::fromStdString(error);
    markers_.push_back({seconds, MarkerNote(note.toStdString())});
    // Markers at the same time keep the order they were added in, which lets showState name the
    // newest of them.
    std::stable_sort(markers_.begin(), markers_.end(),
                     [](const TDatalogMarker &a, const TDatalogMarker &b) { return a.Seconds < b.Seconds; });
    showState();
    return QString();
}

bool ReplayController::SetSpeed(double speed) {
    if (!Active())
        return false;
    const bool ok = replay_->SetSpeed(speed);
    // A speed set by code is shown in the box with its signals blocked, so that the box doesn't
    // call back here. When the box itself was the source, it already matches and is left alone.
    if (ok && speed_->currentData().toDouble() != speed) {
        const QSignalBlocker block(speed_);
        speed_->setCurrentIndex(speed_->findData(speed));
    }
    return ok;
}

void ReplayController::Advance(double elapsedMs) {
    if (!Active())
        return;
    showFrames(replay_->Advance(elapsedMs));
    // The replay stops playing by itself at the end of the file, and the timer follows it here.
    // The bar is updated even when the elapsed time was too short to bring a new frame.
    if (!replay_->Playing())
        timer_.stop();
    showState();
}

// Frames in a burst feed the traces one by one as they did live; the display shows the last.
void ReplayController::showFrames(const std::vector<std::size_t> &frames) {
    if (frames.empty())
        return;
    const live::LiveSettings settings = session_.LiveSettings(); // the file's, while it is shown
    // For frames 7, 8 and 9, the first two pass through the live words into the traces and only 9
    // reaches the display. The last is not fed to the traces here but left to showFrame_, so the
    // costly update runs once per burst.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        session_.ShowRecordedFrame(replay_->Frame(frames[i]).Words);
        traces_.FeedTraces(session_.Live(), settings, session_.Separators().UiDecimalSeparator);
    }
    session_.ShowRecordedFrame(replay_->Frame(frames.back()).Words);
    if (showFrame_)
        showFrame_();
}

void ReplayController::showState() {
    if (!Active())
        return;
    const long long position = replay_->Position();
    {
        const QSignalBlocker block(position_);
        // The second the frame lies in; the last frame stands at the slider's end.
        position_->setValue(replay_->AtEnd() ? position_->maximum()
                                             : static_cast<int>(std::floor(replay_->PositionSeconds())));
    }
    // A marker passed in the last three seconds of drive is named beside the time.
    QString marker;
    if (position >= 0) {
        const double now = replay_->Frame(static_cast<std::size_t>(position)).Seconds;
        // With the frame at 20.0 s, markers after 17.0 s and up to 20.0 s count; the tiny margin
        // keeps one at the frame's own time from being lost to rounding. Each match overwrites the
        // one before, so the last in the list is shown. Its time is given from the first frame: a
        // marker at 17.4 in a file starting at 5.0 reads 12.4.
        for (const TDatalogMarker &m : markers_)
            if (m.Seconds <= now + 1e-9 && m.Seconds > now - 3.0)
                marker = QStringLiteral("  | ") +
                         text(locale::ProductMessage::DatalogMarkerAdded)
                             .arg(seconds(m.Seconds - replay_->Frame(0).Seconds)) +
                         (m.Note.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(m.Note));
    }
    // The position counts from zero and is -1 before the first frame, so adding one gives "0"
    // before the start and the full count on the last frame.
    time_->setText(QStringLiteral("%1 / %2 s (%3 / %4)%5")
                       .arg(seconds(replay_->PositionSeconds()), seconds(replay_->DurationSeconds()))
                       .arg(position + 1)
                       .arg(replay_->FrameCount())
                       .arg(marker));
    play_->setEnabled(!replay_->Playing() && replay_->FrameCount() > 0);
    pause_->setEnabled(replay_->Playing());
    step_->setEnabled(!replay_->AtEnd());
}

namespace {

// A control's own enabled state: a widget's is its own, not the one its parent lends it.
bool ownEnabled(const QObject *object) {
    // A button on a disabled page also reports itself as disabled. Asking for the explicit flag
    // instead notes such a button as enabled, so it comes back together with its page.
    if (const auto *w = qobject_cast<const QWidget *>(object))
        return !w->testAttribute(Qt::WA_ForceDisabled);
    if (const auto *a = qobject_cast<const QAction *>(object))
        return a->isEnabled();
    // An object that is neither widget nor action is noted as enabled, and setEnabledOf leaves it
    // alone.
    return true;
}

void setEnabledOf(QObject *object, bool enabled) {
    if (auto *w = qobject_cast<QWidget *>(object))
        w->setEnabled(enabled);
    else if (auto *a = qobject_cast<QAction *>(object))
        a->setEnabled(enabled);
}

} // namespace

// Disabling notes the states and enabling uses them up, so the calls must come in pairs;
// finishOpen and Close see to that. A second disabling in between would note everything as
// disabled.
void ReplayController::setLinkControlsEnabled(bool enabled) {
    if (!enabled) {
        // Every state is noted before anything is disabled: disabling a menu also disables the
        // action that opens it, which would otherwise be noted as disabled and stay so.
        std::vector<QObject *> targets;
        for (const QPointer<QObject> &o : LinkControls)
            if (o)
                targets.push_back(o.data());
        // A menu is reached through its bar's action.
        for (const QPointer<QObject> &o : LinkControls)
            if (auto *m = qobject_cast<QMenu *>(o.data()))
                targets.push_back(m->menuAction());
        disabled_.clear();
        for (QObject *o : targets)
            disabled_.emplace_back(o, ownEnabled(o));
        for (QObject *o : targets)
            setEnabledOf(o, false);
        return;
    }
    // Back in the same order: a menu enabled again enables its action as well, and the action's
    // own noted state follows it.
    for (auto &[object, wasEnabled] : disabled_)
        if (object)
            setEnabledOf(object.data(), wasEnabled);
    // Objects deleted during the replay were skipped above, since their guarded pointers had
    // become null. Clearing the list makes a further enabling do nothing.
    disabled_.clear();
}

} // namespace orventa::datalog::ui
