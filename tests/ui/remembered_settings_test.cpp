// What the window remembers across a restart (the port chosen, its geometry, the recent files and
// their folder), and opening files by name and by dropping them: a parameter file for viewing, a
// datalog for replay, anything else refused with a message.

#include "window_rig.h"

#include "datalog/ui/datalog_recorder.h"
#include "datalog/ui/replay_controller.h"
#include "params/ui/parameter_file_commands.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace orventa;
using orventa::uitest::WindowRig;

// A restart is played inside one process: a first WindowRig in an inner block does the work and is
// destroyed, then a second one is built. Two tests pass false to the second rig and check that
// port, geometry, recent files or folder come back; the file-opening test uses its first rig just
// to make the files. Choosers are replaced by lambdas, and paths and lists declared outside the
// block outlive both rigs.
class RememberedSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void restartFindsPortGeometryAndRecentFiles();
    void filesOpenByNameAndByDropping_data();
    void filesOpenByNameAndByDropping();
    void datalogSaveDialogStartsInTheLastDatalogFolder();
};

void RememberedSettingsTest::restartFindsPortGeometryAndRecentFiles() {
    QTemporaryDir work;
    const QRect geometry(40, 30, 900, 640);
    QString saved;
    {
        WindowRig r;
        r.window.AutodetectAnswer = false;
        r.window.show();
        r.window.setGeometry(geometry);
        r.window.MenuItem("COM3CTRL31")->trigger(); // no device there: the choice is still remembered
        r.window.ParameterFiles()->ChooseSaveFile = [&](const QString &) { return work.filePath("auto1"); };
        QVERIFY(r.window.ParameterFiles()->ZapiszParametryCTRLS1Click());
        QCOMPARE(r.window.RecentFiles().size(), 1);
        saved = r.window.RecentFiles().front();
        QVERIFY(saved.startsWith(work.filePath("auto1.secp")));
        QVERIFY(r.window.statusBar()->currentMessage().contains(QFileInfo(saved).fileName()));
        r.window.close();
    }
    WindowRig r({}, false);
    QCOMPARE(QString::fromStdString(r.window.Session().PortName()), QStringLiteral("COM3"));
    r.window.show();
    // The size alone is compared, because a window manager may place the window somewhere else
    // than asked.
    QCOMPARE(r.window.geometry().size(), geometry.size());
    QCOMPARE(r.window.RecentFiles(), QStringList{saved});
    QCOMPARE(r.window.ParameterFiles()->LastFolder, QFileInfo(saved).absolutePath());
    auto *recent = r.named<QMenu>(QStringLiteral("OstatniePliki1"));
    QVERIFY(recent);
    // Sent by hand in place of opening the menu, so no popup takes over the test; the entry is
    // looked up after it.
    emit recent->aboutToShow();
    QAction *first = recent->findChild<QAction *>(QStringLiteral("OstatniPlik1"));
    QVERIFY(first);
    QCOMPARE(first->statusTip(), QDir::toNativeSeparators(saved));

    // At most eight, newest first; a file that has gone is dropped from the list.
    for (int i = 0; i < 9; ++i) {
        // i is captured by value, so the lambda keeps this round's number. The saves car0 to car8
        // follow auto1, which makes ten files for a list of eight: car8 down to car1 stay, auto1
        // and car0 fall off.
        r.window.ParameterFiles()->ChooseSaveFile = [&, i](const QString &) {
            return work.filePath(QStringLiteral("car%1").arg(i));
        };
        QVERIFY(r.window.ParameterFiles()->ZapiszParametryCTRLS1Click());
    }
    QStringList files = r.window.RecentFiles();
    QCOMPARE(files.size(), 8);
    QVERIFY(QFileInfo(files.front()).fileName().startsWith(QStringLiteral("car8")));
    // The file is deleted without telling the window, so the next RecentFiles call has to notice
    // it. car7 moves to the front and seven entries remain, because car0 is not brought back.
    QVERIFY(QFile::remove(files.front()));
    files = r.window.RecentFiles();
    QCOMPARE(files.size(), 7);
    QVERIFY(QFileInfo(files.front()).fileName().startsWith(QStringLiteral("car7")));
}

// "Nagrywaj datalog do pliku..." starts in the folder of the last datalog recorded there or
// replayed, also after a restart; without one, or once it is gone, in the log folder.
void RememberedSettingsTest::datalogSaveDialogStartsInTheLastDatalogFolder() {
    QTemporaryDir work;
    const QString drives = work.filePath(QStringLiteral("drives"));
    QVERIFY(QDir().mkpath(drives));
    QStringList offered;
    {
        WindowRig r;
        r.connectCom1();
        datalog::ui::DatalogRecorder *recorder = r.window.Recorder();
        recorder->ChooseSaveFile = [&](const QString &folder) {
            offered << folder;
            return QDir(drives).filePath(QStringLiteral("golf")); // without the extension
        };
        r.window.MenuItem("NagrywajDatalogDoPliku1")->trigger();
        QVERIFY(recorder->Recording());
        QCOMPARE(recorder->FilePath(), QDir(drives).filePath(QStringLiteral("golf.csv")));
        recorder->Stop();
        // The second start shows the effect of the first: offered then holds the log folder, used
        // while nothing had been recorded, and drives, where golf.csv was chosen.
        r.window.MenuItem("NagrywajDatalogDoPliku1")->trigger();
        recorder->Stop();
        QCOMPARE(offered, (QStringList{recorder->LogFolder(), drives}));
    }
    WindowRig r({}, false);
    offered.clear();
    r.window.Recorder()->ChooseSaveFile = [&](const QString &folder) {
        offered << folder;
        return QString(); // Cancel
    };
    r.window.MenuItem("NagrywajDatalogDoPliku1")->trigger();
    // Removed between two cancelled dialogs: the first is still offered drives, remembered from
    // the earlier rig, the second falls back to the log folder. Neither cancel starts a recording.
    QVERIFY(QDir(drives).removeRecursively());
    r.window.MenuItem("NagrywajDatalogDoPliku1")->trigger();
    QCOMPARE(offered, (QStringList{drives, r.window.Recorder()->LogFolder()}));
    QVERIFY(!r.window.Recorder()->Recording());
}

void RememberedSettingsTest::filesOpenByNameAndByDropping_data() {
    QTest::addColumn<bool>("drop");
    QTest::newRow("by name") << false;
    QTest::newRow("dropped") << true;
}

void RememberedSettingsTest::filesOpenByNameAndByDropping() {
    QFETCH(bool, drop);
    QTemporaryDir work;
    QString parameterFile;
    QString datalog;
    {
        WindowRig r;
        r.connectCom1();
        r.window.ParameterFiles()->ChooseSaveFile = [&](const QString &) { return work.filePath("golf"); };
        QVERIFY(r.window.ParameterFiles()->ZapiszParametryCTRLS1Click());
        parameterFile = r.window.RecentFiles().front();
        QVERIFY(r.window.Recorder()->Start(work.filePath("drive.csv")));
        r.poll(20);
        r.window.Recorder()->Stop();
        datalog = work.filePath("drive.csv");
    }
    const QString other = work.filePath("notes.txt");
    // The empty file is created so that it exists: the refusal below is then about its kind, not
    // about a missing path.
    QFile(other).open(QIODevice::WriteOnly);

    WindowRig r;
    // A copy of the words before any file is opened. This rig is never connected, so a difference
    // later comes from the parameter file.
    const params::TParameterImage::Words fresh = r.window.Session().Image().words();
    auto open = [&](const QString &path) {
        if (!drop)
            return r.window.OpenFile(path);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Qt offers a drop to a widget after it has accepted the drag entering it, so a refused
        // enter event ends the attempt here, as it would with a real mouse.
        QApplication::sendEvent(&r.window, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&r.window, &dropped);
        // Lets work queued by the drop run before the caller looks at the window. The true
        // returned next means that the drop was delivered, not that the file opened; the checks on
        // the image and the replay show that.
        QCoreApplication::processEvents();
        return true;
    };
    QVERIFY(!open(other));
    QCOMPARE(r.messages.size(), drop ? 0 : 1); // a drop of something else is simply not taken

    const std::size_t frames = r.frameCount();
    QVERIFY(open(parameterFile));
    QVERIFY(r.window.Session().Image().words() != fresh);
    QCOMPARE(r.frameCount(), frames); // viewing sends nothing
    QVERIFY(open(datalog));
    QVERIFY(r.window.Replay()->Active());
    QCOMPARE(r.window.Replay()->File(), datalog);
}

QTEST_MAIN(RememberedSettingsTest)
#include "remembered_settings_test.moc"
