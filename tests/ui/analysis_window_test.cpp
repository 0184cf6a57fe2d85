// The drive-analysis window as a fitter uses it: a drive recorded from the Datalog menu carries the
// controller's map and a marker; "Analiza jazdy..." opens a datalog in steps (the window is back
// at its events before the file is read), shows per cell the same numbers the core computes, and
// analyses again when a filter is set; the replay bar goes to a time, plays at 64x and its slider
// moves by whole seconds. With ORVENTA_ANALYSIS_SHOTS=<folder> the window is also saved as
// pictures in Polish and English at 1280x1024 and 800x600.

#include "analysis/cell_stats.h"
#include "analysis/ui/analysis_views.h"
#include "analysis/ui/analysis_window.h"
#include "datalog/datalog_writer.h"
#include "datalog/ui/datalog_recorder.h"
#include "datalog/ui/replay_controller.h"
#include "live/conversions.h"
#include "locale/ui/language_switcher.h"
#include "window_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using orventa::uitest::WindowRig;
namespace an = orventa::analysis;
namespace dl = orventa::datalog;
namespace lv = orventa::live;

namespace {

// A 90-second drive: petrol, then gas from 20 s, engine speed and load moving through the map, a
// marker at 30 and 60 s.
QString writeDrive(const QString &folder, const dl::TDatalogMap &map, int ignition = 1, int polls = 3600) {
    const QString path = QDir(folder).filePath(QStringLiteral("drive%1.csv").arg(polls));
    dl::TDatalogHeader h;
    h.Port = "COM1";
    h.HardwareVersion = 3;
    h.SoftwareVersion = 17;
    h.Words = {.MaxGasInjection = 4608,
               .IgnitionType = static_cast<std::uint32_t>(ignition),
               .ConfigFlags = 0,
               .Lambda1Type = 1,
               .Lambda2Type = 0,
               .MinReducerTemp = 35,
               .PressureOff = 700};
    h.StartedUtc = dl::UtcTimestamp(1'800'000'000);
    h.Map = map;
    dl::TDatalogWriter writer;
    const auto t0 = dl::TDatalogWriter::Clock::now();
    if (!writer.Open(path.toStdString(), h, t0))
        return {};
    for (int i = 0; i < polls; ++i) {
        const double t = i * 0.025;
        const auto now = t0 + std::chrono::milliseconds(i * 25);
        lv::TLiveData d;
        const int rpm = 1500 + static_cast<int>(1500 * (1 + std::sin(t / 9.0)));
        const float ms = 2.5f + 3.0f * static_cast<float>(1 + std::sin(t / 13.0));
        d.Words[lv::kWordRpmPeriod] = static_cast<std::uint32_t>(lv::RpmToTicks(rpm, ignition));
        d.Words[lv::kWordPetrolInj1] = static_cast<std::uint32_t>(lv::MsToTicks(ms, false));
        d.Words[lv::kWordFuelState] = t >= 20 ? 1 : 0;
        d.Words[lv::kWordGasInj1] = t >= 20 ? static_cast<std::uint32_t>(lv::MsToTicks(ms * 1.2f, false)) : 0;
        d.Words[lv::kWordReducerTemp] = static_cast<std::uint32_t>(20 + i / 60);
        d.Words[lv::kWordPressure] = 650 + static_cast<std::uint32_t>(i % 300);
        // The mixture leans with the load, so the cells differ.
        d.Words[lv::kWordLambda1] = static_cast<std::uint32_t>(150 + 90 * ms + (i * 37) % 200);
        writer.Append(lv::LiveTickOutcome::Accepted, d, h.Words.Settings(), now);
        if (i == 1200)
            writer.AppendMarker("hill", now);
        if (i == 2400)
            writer.AppendMarker("flat", now);
    }
    writer.Close();
    return path;
}

an::ui::AnalysisWindow *openAnalysis(WindowRig &r) {
    QAction *item = r.window.MenuItem("AnalizaJazdy1");
    if (!item)
        return nullptr;
    item->trigger();
    return r.window.findChild<an::ui::AnalysisWindow *>(QStringLiteral("DriveAnalysisWindow"));
}

} // namespace

class AnalysisWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aRecordingCarriesTheMapAndAMarker();
    void aDriveOpensInStepsAndShowsTheCoresCells();
    void replayGoesToATimeAndPlaysAt64x();
    void screenshots();
};

void AnalysisWindowTest::aRecordingCarriesTheMapAndAMarker() {
    QTemporaryDir work;
    const QString old = QDir::currentPath();
    QDir::setCurrent(work.path());
    QString file;
    dl::TDatalogMap map;
    {
        WindowRig r;
        r.connectCom1();
        auto *recorder = r.window.Recorder();
        recorder->AskMarkerNote = [] { return std::optional<QString>(QStringLiteral("kick-down")); };
        r.window.MenuItem("NagrywajDatalog1")->trigger();
        QVERIFY(recorder->Recording());
        r.poll(40);
        r.window.MenuItem("Znacznik1")->trigger();
        r.poll(40);
        map = an::MapOf(r.window.Session().Image(), r.window.Session().Maps());
        file = recorder->FilePath();
        r.window.MenuItem("NagrywajDatalog1")->trigger();
        QVERIFY(!recorder->Recording());

        // Smart recording: switched on from the menu with its stop time, it starts at the first
        // frame of the running engine.
        recorder->AskAutoStopSeconds = [](int current) {
            [&] { QCOMPARE(current, 30); }();
            return std::optional<int>(12);
        };
        r.window.MenuItem("NagrywajAutomatycznie1")->trigger();
        QVERIFY(recorder->AutoRecord());
        r.poll(3);
        QVERIFY(recorder->Recording());
        QVERIFY(recorder->FilePath() != file);
        r.window.MenuItem("NagrywajAutomatycznie1")->trigger();
        QVERIFY(!recorder->AutoRecord());
        r.window.MenuItem("NagrywajDatalog1")->trigger();
    }
    const dl::TDatalogReadResult read = dl::ReadDatalogFile(file.toStdString());
    QVERIFY2(read.Ok(), read.Error.Text().c_str());
    QVERIFY(read.Log->Header.Map.has_value());
    QVERIFY(*read.Log->Header.Map == map);
    QCOMPARE(read.Log->Markers.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(read.Log->Markers[0].Note), QStringLiteral("kick-down"));
    QDir::setCurrent(old);
}

void AnalysisWindowTest::aDriveOpensInStepsAndShowsTheCoresCells() {
    QTemporaryDir work;
    WindowRig r;
    r.connectCom1();
    const dl::TDatalogMap map = an::MapOf(r.window.Session().Image(), r.window.Session().Maps());
    const QString path = writeDrive(work.path(), map, r.window.Session().Image().IgnitionType());
    QVERIFY(!path.isEmpty());
    auto *w = openAnalysis(r);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    w->ChooseFile = [&](const QString &, const QString &) { return path; };
    w->findChild<QPushButton *>(QStringLiteral("ButtonAnalysisOpen"))->click();
    QVERIFY(w->Busy()); // the window is back at its events before the file is read
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy(), 20000);
    QVERIFY(w->Table());

    const dl::TDatalogReadResult read = dl::ReadDatalogFile(path.toStdString());
    QVERIFY(read.Ok());
    const an::TCellTable core = an::ComputeCellTable(*read.Log, *an::ChannelByName("lambda1_v"), {});
    std::size_t cells = 0;
    for (int i = 0; i < an::kCells; ++i) {
        const auto &shown = w->Table()->Of(an::TFuel::Any)[static_cast<std::size_t>(i)];
        const auto &want = core.Of(an::TFuel::Any)[static_cast<std::size_t>(i)];
        QCOMPARE(shown.Samples, want.Samples);
        QCOMPARE(shown.Mean, want.Mean);
        cells += shown.Samples > 0;
    }
    QVERIFY(cells > 5);

    // A filter in words: on gas only, found by the label a fitter reads.
    auto *fuel = w->findChild<QComboBox *>(QStringLiteral("ComboBoxAnalysisFuel"));
    auto *fuelLabel = w->findChild<QLabel *>(QStringLiteral("LabelAnalysisFuel"));
    QCOMPARE(fuelLabel->buddy(), fuel);
    fuel->setCurrentIndex(2);
    emit fuel->activated(2);
    QVERIFY(w->Busy());
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy(), 20000);
    const an::TCellTable gas =
        an::ComputeCellTable(*read.Log, *an::ChannelByName("lambda1_v"), {.Fuel = an::TFuel::Gas});
    QCOMPARE(w->Table()->FramesCounted, gas.FramesCounted); // the table counts only what passed
    auto *steady = w->findChild<QCheckBox *>(QStringLiteral("CheckAnalysisSteady"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LabelAnalysisSteady"))->buddy(), steady);
    steady->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy(), 20000);
    QVERIFY(w->Table()->FramesCounted < gas.FramesCounted);

    // Go to a time: the cursor reads that moment and the map cell it fell in.
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("AnalysisTabs"));
    tabs->setCurrentIndex(1);
    auto *goTo = w->findChild<QLineEdit *>(QStringLiteral("EditAnalysisGoTo"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LabelAnalysisGoTo"))->buddy(), goTo);
    goTo->setText(QStringLiteral("30,5"));
    QTest::keyClick(goTo, Qt::Key_Return);
    const QString cursor = w->findChild<QLabel *>(QStringLiteral("LabelAnalysisCursor"))->text();
    QVERIFY2(cursor.contains(QStringLiteral("30")), qPrintable(cursor));
    QVERIFY2(cursor.contains(QStringLiteral("wiersz")), qPrintable(cursor));
    const QString every = w->findChild<QLabel *>(QStringLiteral("LabelAnalysisCursor"))->toolTip();
    QVERIFY2(every.contains(QStringLiteral("reducer_temp_c = ")) &&
                 every.contains(QStringLiteral("gas_ms_8 = ")),
             qPrintable(every));
    // Markers fill the marker range filter.
    QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("ComboBoxAnalysisMarkerFrom"))->count(), 2);
}

void AnalysisWindowTest::replayGoesToATimeAndPlaysAt64x() {
    QTemporaryDir work;
    WindowRig r;
    const QString path = writeDrive(work.path(), {});
    auto *replay = r.window.Replay();
    QVERIFY(replay->Open(path));
    r.window.Languages()->StartDirectory = work.path().toStdString(); // jezyk.txt goes here
    r.window.Languages()->SwitchLanguage(2);                          // English: the bar's own texts follow
    QCOMPARE(r.window.findChild<QLabel *>(QStringLiteral("LabelReplayGoTo"))->text(),
             QStringLiteral("Go to (s):"));
    r.window.Languages()->SwitchLanguage(1);
    auto *slider = r.window.findChild<QSlider *>(QStringLiteral("SliderReplayPosition"));
    QCOMPARE(slider->maximum(), 90); // one step a second of the 90-second drive
    QCOMPARE(slider->singleStep(), 1);
    slider->setValue(45);
    QCOMPARE(replay->Replay()->PositionSeconds(), 45.0);
    auto *goTo = r.window.findChild<QLineEdit *>(QStringLiteral("EditReplayGoTo"));
    QCOMPARE(r.window.findChild<QLabel *>(QStringLiteral("LabelReplayGoTo"))->buddy(), goTo);
    goTo->setText(QStringLiteral("1:02,5"));
    QTest::keyClick(goTo, Qt::Key_Return);
    QCOMPARE(replay->Replay()->PositionSeconds(), 62.5);
    QCOMPARE(slider->value(), 62);
    QVERIFY(replay->SetSpeed(64.0));
    replay->Play();
    replay->Advance(100); // 6.4 s of drive
    QCOMPARE(replay->Replay()->PositionSeconds(), 68.9);
    replay->Pause();
    // A marker while replaying goes to the file and is named in the bar.
    QVERIFY(replay->AddMarker(QStringLiteral("after the bend")).isEmpty());
    const QString bar = r.window.findChild<QLabel *>(QStringLiteral("LabelReplayTime"))->text();
    QVERIFY2(bar.contains(QStringLiteral("after the bend")), qPrintable(bar));
    replay->Close();
    const dl::TDatalogReadResult read = dl::ReadDatalogFile(path.toStdString());
    QVERIFY(read.Ok());
    QCOMPARE(read.Log->Markers.size(), std::size_t(3));
    QCOMPARE(read.Log->Markers[2].Seconds, 68.9);

    // A long drive opens in steps: the window is back at its events before the replay starts.
    const QString longDrive = writeDrive(work.path(), {}, 1, 12000);
    QVERIFY(QFileInfo(longDrive).size() >
            static_cast<qint64>(orventa::datalog::ui::ReplayController::kReadAtOnceBytes));
    QVERIFY(replay->Open(longDrive));
    QVERIFY(replay->Loading());
    QVERIFY(!replay->Active());
    QTRY_VERIFY_WITH_TIMEOUT(replay->Active(), 20000);
    QCOMPARE(replay->Replay()->FrameCount(), std::size_t(12000));
    replay->Close();
}

void AnalysisWindowTest::screenshots() {
    const QByteArray folder = qgetenv("ORVENTA_ANALYSIS_SHOTS");
    if (folder.isEmpty())
        QSKIP("ORVENTA_ANALYSIS_SHOTS names no folder");
    QTemporaryDir work;
    WindowRig r;
    r.connectCom1();
    const QString path =
        qEnvironmentVariableIsSet("ORVENTA_ANALYSIS_DRIVE")
            ? qEnvironmentVariable("ORVENTA_ANALYSIS_DRIVE")
            : writeDrive(work.path(), an::MapOf(r.window.Session().Image(), r.window.Session().Maps()),
                         r.window.Session().Image().IgnitionType());
    r.window.Languages()->StartDirectory = work.path().toStdString(); // jezyk.txt goes here
    auto *w = openAnalysis(r);
    w->ChooseFile = [&](const QString &, const QString &) { return path; };
    w->Open(path);
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy(), 30000);
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("AnalysisTabs"));
    w->findChild<QCheckBox *>(QStringLiteral("CheckAnalysisNoFuelCut"))->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(!w->Busy(), 30000);
    for (const int language : {1, 2}) {
        r.window.Languages()->SwitchLanguage(language);
        for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
            w->resize(size);
            w->show();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                if (tab == 1)
                    w->findChild<QLineEdit *>(QStringLiteral("EditAnalysisGoTo"))
                        ->setText(QStringLiteral("40"));
                QTest::qWait(50);
                const QString name = QStringLiteral("%1/analysis_%2_%3x%4_tab%5.png")
                                         .arg(QString::fromLocal8Bit(folder), language == 1 ? "pl" : "en")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(tab);
                QVERIFY(w->grab().save(name));
                // Under a real X server (xvfb-run) also the screen as a user sees it.
                if (tab == 0 && QGuiApplication::platformName() == QStringLiteral("xcb")) {
                    w->move(0, 0);
                    QTest::qWait(200);
                    QProcess::execute(
                        QStringLiteral("import"),
                        {QStringLiteral("-window"), QStringLiteral("root"),
                         QString(name).replace(QStringLiteral(".png"), QStringLiteral("_screen.png"))});
                }
            }
        }
    }
}

QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
