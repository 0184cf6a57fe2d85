// Recording and replaying a drive in the window: a drive recorded from the Datalog menu against
// the virtual controller replays into a fresh window with the same fields, gauges and trace
// pictures frame by frame, stepping, seeking and playing; the link rests meanwhile and the title
// names the file; a garbled file is refused with its line number.

#include "datalog/ui/datalog_recorder.h"
#include "datalog/ui/replay_controller.h"
#include "live/ui/dial_gauge.h"
#include "live/ui/oscilloscope_page.h"
#include "live/ui/readings_page.h"
#include "live/ui/status_panel.h"
#include "live/ui/thermometer_gauge.h"
#include "window_rig.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <cmath>
#include <map>

using orventa::uitest::WindowRig;

namespace {

// What a fitter sees of one frame: every field of the status panel and the readings page, the
// gauges, and the three trace pictures.
struct Snapshot {
    std::map<QString, QString> fields;
    std::vector<double> gauges;
    std::vector<std::string> traceTexts;
    std::vector<std::vector<int>> tracePoints;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snap(WindowRig &r) {
    Snapshot s;
    for (QWidget *root :
         {static_cast<QWidget *>(r.window.Panel1()), static_cast<QWidget *>(r.window.Readings())})
        for (QLineEdit *e : root->findChildren<QLineEdit *>())
            s.fields[e->objectName()] = e->text();
    s.gauges = {r.named<orventa::live::ui::DialGauge>(QStringLiteral("Ab270MeterRPM"))->value(),
                r.named<orventa::live::ui::DialGauge>(QStringLiteral("ManometrPsys"))->value(),
                r.named<orventa::live::ui::ThermometerGauge>(QStringLiteral("AbThermometerRed"))->value(),
                r.named<orventa::live::ui::ThermometerGauge>(QStringLiteral("AbThermometerLPG"))->value()};
    for (const auto &p : r.window.Traces().Pictures) {
        s.traceTexts.push_back(p.NewestLabel.text + "|" + p.LargestLabel.text + "|" + p.SmallestLabel.text +
                               "|" + p.ReferenceLabel.text);
        std::vector<int> ys;
        for (const auto &pt : p.Points)
            ys.push_back(pt.y);
        s.tracePoints.push_back(std::move(ys));
    }
    return s;
}

// A button of the replay bar by its caption, as a fitter finds it.
QPushButton *button(QWidget *within, const QString &caption) {
    for (QPushButton *b : within->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

QString describe(const Snapshot &a, const Snapshot &b) {
    for (const auto &[name, text] : a.fields)
        if (b.fields.count(name) == 0 || b.fields.at(name) != text)
            return name + QStringLiteral(": live '") + text + QStringLiteral("' replay '") +
                   (b.fields.count(name) ? b.fields.at(name) : QStringLiteral("<none>")) +
                   QStringLiteral("'");
    if (a.gauges != b.gauges)
        return QStringLiteral("gauges differ");
    for (std::size_t k = 0; k < a.traceTexts.size(); ++k)
        if (a.traceTexts[k] != b.traceTexts[k] || a.tracePoints[k] != b.tracePoints[k])
            return QStringLiteral("trace %1: '%2' vs '%3'")
                .arg(k)
                .arg(QString::fromStdString(a.traceTexts[k]), QString::fromStdString(b.traceTexts[k]));
    return {};
}

} // namespace

class DatalogReplayTest : public QObject {
    Q_OBJECT
private slots:
    void recordedDriveReplaysIntoIdenticalDisplays();
    void closingPutsEveryMenuAndControlBack();
    void garbledFileIsRefusedWithItsLineNumber();
};

void DatalogReplayTest::recordedDriveReplaysIntoIdenticalDisplays() {
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(work.path()); // "logi" goes beside "parametry" in the working folder

    std::vector<Snapshot> live;
    QString file;
    {
        WindowRig r;
        r.connectCom1();
        QAction *record = r.window.MenuItem("NagrywajDatalog1");
        QVERIFY(record);
        QVERIFY(r.window.findChild<QToolBar *>(QStringLiteral("ToolBarDatalog"))->actions().contains(record));
        record->trigger();
        auto *recorder = r.window.Recorder();
        QVERIFY(recorder->Recording());
        file = recorder->FilePath();
        QCOMPARE(QFileInfo(file).dir().path(), QDir(work.path()).filePath(QStringLiteral("logi")));
        QVERIFY(QFileInfo(file).fileName().startsWith(QStringLiteral("datalog_")));
        const int frames = 120;
        for (int i = 0; i < frames; ++i) {
            const long long accepted = r.window.LiveCounts().Accepted;
            r.window.LivePollTick();
            if (r.window.LiveCounts().Accepted != accepted)
                live.push_back(snap(r));
        }
        QVERIFY(live.size() >= 100);
        QVERIFY(!(live.front() == live.back())); // the engine moves: equal frames would prove little
        auto *state = r.window.statusBar()->findChild<QLabel *>(QStringLiteral("LabelDatalog"));
        QVERIFY2(state->text().startsWith(QStringLiteral("Nagrywanie")), qPrintable(state->text()));
        QCOMPARE(recorder->Rows(), std::uint64_t(frames)); // one row per poll; the label follows each second
        record->trigger();                                 // stop
        QVERIFY(!recorder->Recording());
        QVERIFY(!state->text().startsWith(QStringLiteral("Nagrywanie")));
    }

    WindowRig r;
    auto *replay = r.window.Replay();
    replay->ChooseOpenFile = [&](const QString &folder) {
        [&] { QCOMPARE(folder, QDir(work.path()).filePath(QStringLiteral("logi"))); }();
        return file;
    };
    const QString liveTitle = r.window.windowTitle();
    const std::size_t framesBefore = r.frameCount();
    r.window.MenuItem("OdtworzDatalog1")->trigger();
    QVERIFY(replay->Active());
    QVERIFY2(r.window.windowTitle().contains(QFileInfo(file).fileName()), qPrintable(r.window.windowTitle()));
    // The link rests: a tick of the live timer sends nothing.
    QVERIFY(r.window.Session().Mode() == orventa::session::LinkMode::Replay);
    const std::size_t framesInReplay = r.frameCount();
    r.window.LivePollTick();
    QCOMPARE(r.frameCount(), framesInReplay);
    QVERIFY(!r.window.MenuItem("NagrywajDatalog1")->isEnabled());
    QVERIFY(!r.named<QWidget>(QStringLiteral("ButtonLPG"))->isEnabled());
    QVERIFY(!r.named<QWidget>(QStringLiteral("TabSheet3"))->isEnabled());
    QVERIFY(r.named<QLabel>(QStringLiteral("LabelDatalog"))->text().contains(QStringLiteral("odtwarzanie")));
    QCOMPARE(replay->Replay()->FrameCount(), live.size());

    // Frame by frame: the first frame is shown on opening, "Krok" shows each next one.
    auto *step = button(replay->Bar(), QStringLiteral("Krok"));
    QVERIFY(step);
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i > 0)
            step->click();
        const Snapshot shown = snap(r);
        QVERIFY2(shown == live[i],
                 qPrintable(QStringLiteral("frame %1: ").arg(i) + describe(live[i], shown)));
        r.window.LivePollTick(); // the live timer's handler leaves the link alone
    }
    QCOMPARE(r.frameCount(), framesBefore);
    QVERIFY(!step->isEnabled());

    // Seeking rebuilds the traces as they stood at that frame: by frame, and by the slider, whose
    // steps are whole seconds of drive.
    replay->Seek(40);
    QVERIFY2(snap(r) == live[40], qPrintable(describe(live[40], snap(r))));
    replay->Seek(7);
    QVERIFY2(snap(r) == live[7], qPrintable(describe(live[7], snap(r))));
    auto *slider = qobject_cast<QSlider *>(r.fieldLabelled(QStringLiteral("Pozycja:")));
    QVERIFY(slider);
    QCOMPARE(slider->maximum(), static_cast<int>(std::ceil(replay->Replay()->DurationSeconds())));
    // (The polls above ran back to back, so the drive lasts well under a second: its slider has
    // the two ends.)
    slider->setValue(slider->maximum());
    QVERIFY(replay->Replay()->AtEnd());
    slider->setValue(0);
    QCOMPARE(replay->Replay()->Position(), 0);
    QVERIFY2(snap(r) == live[0], qPrintable(describe(live[0], snap(r))));
    replay->Seek(7);

    // Playing at 8x: 8 frames of 25 ms in one 25 ms tick, to the end, where it stops.
    auto *speed = qobject_cast<QComboBox *>(r.fieldLabelled(QStringLiteral("Prędkość:")));
    QVERIFY(speed);
    speed->setCurrentIndex(speed->findText(QStringLiteral("8x")));
    QCOMPARE(replay->Replay()->Speed(), 8.0);
    button(replay->Bar(), QStringLiteral("Odtwarzaj"))->click();
    QVERIFY(replay->Replay()->Playing());
    replay->PlayTimer().stop(); // ticks by hand from here
    for (int i = 0; i < 1000 && replay->Replay()->Playing(); ++i)
        replay->Advance(25);
    QVERIFY(replay->Replay()->AtEnd());
    QVERIFY2(snap(r) == live.back(), qPrintable(describe(live.back(), snap(r))));

    // Closing hands the window back to the live poll.
    button(replay->Bar(), QStringLiteral("Zamknij"))->click();
    QVERIFY(!replay->Active());
    QCOMPARE(r.window.windowTitle(), liveTitle);
    QVERIFY(r.window.Session().LiveTickDue());
    QVERIFY(r.window.MenuItem("NagrywajDatalog1")->isEnabled());
    QVERIFY(r.named<QWidget>(QStringLiteral("ButtonLPG"))->isEnabled());
    QDir::setCurrent(oldCurrent);
}

// Whether each menu (as its bar shows it), menu item and named control of the window is enabled.
// The replay's own bar is left out: it shows the replay, not what the replay covers up.
std::map<QString, bool> enabledStates(QWidget &window, const QWidget *replayBar) {
    std::map<QString, bool> states;
    for (QMenu *m : window.findChildren<QMenu *>()) {
        states[m->objectName() + QStringLiteral(" (menu)")] = m->isEnabled();
        states[m->objectName() + QStringLiteral(" (bar)")] = m->menuAction()->isEnabled();
    }
    for (QAction *a : window.findChildren<QAction *>())
        if (!a->objectName().isEmpty())
            states[a->objectName()] = a->isEnabled();
    for (QWidget *w : window.findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !qobject_cast<QMenu *>(w) && w != replayBar &&
            !replayBar->isAncestorOf(w))
            states[w->objectName()] = w->isEnabled();
    return states;
}

void DatalogReplayTest::closingPutsEveryMenuAndControlBack() {
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(work.path());
    WindowRig r;
    r.connectCom1();
    QAction *record = r.window.MenuItem("NagrywajDatalog1");
    record->trigger();
    r.poll(10);
    record->trigger();
    const QString file = r.window.Recorder()->FilePath();
    // One control that was off before the replay stays off after it.
    r.window.MenuItem("OdczytajParametryCTRLO1")->setEnabled(false);
    auto *replay = r.window.Replay();
    const auto before = enabledStates(r.window, replay->Bar());
    QMenu *port = r.window.findChild<QMenu *>(QStringLiteral("Port1"));
    QVERIFY(port && port->menuAction()->isEnabled());
    for (int round = 1; round <= 2; ++round) { // a fitter tries it twice
        QVERIFY(replay->Open(file));
        for (const char *menu : {"Port1", "Komenda1", "Dodatki1"})
            QVERIFY2(!r.window.findChild<QMenu *>(QLatin1String(menu))->menuAction()->isEnabled(), menu);
        button(replay->Bar(), QStringLiteral("Zamknij"))->click();
        r.window.TimerVizualizacja.stop();
        const auto after = enabledStates(r.window, replay->Bar());
        for (const auto &[name, enabled] : before)
            QVERIFY2(
                after.at(name) == enabled,
                qPrintable(QStringLiteral("round %1: %2 is %3").arg(round).arg(name).arg(after.at(name))));
    }
    QDir::setCurrent(oldCurrent);
}

void DatalogReplayTest::garbledFileIsRefusedWithItsLineNumber() {
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("bad.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("# orventa datalog,1\n# controller,port,COM1,hardware,1,software,2\nrubbish\n");
    f.close();
    WindowRig r;
    QStringList errors;
    r.window.Replay()->ShowError = [&](const QString &text) { errors << text; };
    const QString title = r.window.windowTitle();
    QVERIFY(!r.window.Replay()->Open(path));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("line 3: the column line is not that of a datalog")),
             qPrintable(errors[0]));
    QVERIFY(!r.window.Replay()->Active());
    QCOMPARE(r.window.windowTitle(), title);
}

QTEST_MAIN(DatalogReplayTest)
#include "datalog_replay_test.moc"
