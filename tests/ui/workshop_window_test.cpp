// The Workshop window against a library of the test's own and the virtual controller: finding the
// controller, its timeline, a snapshot shown in the pages, differences, export, the restore with its
// question and honest result; map edits recorded as one event; a corrupt database that leaves the
// program reading the controller.

#include "analysis/ui/analysis_window.h"
#include "window_rig.h"

#include "adapt/ui/adaptation_page.h"
#include "datalog/ui/datalog_recorder.h"
#include "datalog/ui/replay_controller.h"
#include "library/item_text.h"
#include "library/snapshot_diff.h"
#include "library/ui/workshop_window.h"
#include "library/workshop_recorder.h"
#include "maps/map_edit.h"
#include "params/parameter_file.h"
#include "report/ui/report_page.h"
#include "shell/ui/edit_history.h"
#include "text/product_texts.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QtTest>
#include <sqlite3.h>

using namespace orventa;
using library::EventKind;

namespace {

// Turns a product text into the QString the window shows, so widgets are found and checked by the
// same wording the program uses. Placeholders such as %1 stay in it until the caller fills or cuts
// them.
QString caption(locale::ProductMessage m) {
    return QString::fromStdString(locale::ProductMessageText(m));
}

// The library of one test, in a folder of its own; the earlier setting comes back afterwards.
class OwnLibrary {
public:
    // The member order matters: dir_ exists before path() is called, and old_ takes the variable's
    // value before the body overwrites it. The tests declare this object ahead of their WindowRig,
    // so the variable is set before the window is built, and the window is gone before the folder
    // is.
    OwnLibrary() : old_(qgetenv("ORVENTA_LIBRARY")) { qputenv("ORVENTA_LIBRARY", path().toUtf8()); }
    ~OwnLibrary() {
        // qgetenv gives an empty array both for an unset and for an empty variable, so either one
        // comes back as unset.
        if (old_.isEmpty())
            qunsetenv("ORVENTA_LIBRARY");
        else
            qputenv("ORVENTA_LIBRARY", old_);
    }
    // Only names the file and does not create it. The corrupt database test relies on that to put
    // its own file there first.
    QString path() const { return dir_.filePath(QStringLiteral("workshop.sqlite")); }
    QString folder() const { return dir_.path(); }

private:
    // Removes the folder when it is destroyed, which happens after the destructor's body has
    // restored the variable.
    QTemporaryDir dir_;
    QByteArray old_;
};

// Opens the Workshop window of a rig and puts recorders in place of its question and message
// callbacks, so no dialog waits for a user. The callbacks hold `this`, so the object must stay
// where it is while the window's buttons are being clicked.
struct Workshop {
    explicit Workshop(uitest::WindowRig &r) : rig(r) {
        rig.window.ShowWorkshop();
        w = rig.window.WorkshopWindow();
        w->AskYesNo = [this](const QString &q, const QString &) {
            questions << q;
            return answer;
        };
        w->ShowMessage = [this](const QString &m, const QString &) { messages << m; };
    }
    uitest::WindowRig &rig;
    library::ui::WorkshopWindow *w = nullptr;
    // Read when a question is asked, so a test can change it between two clicks. It starts as No
    // and is separate from the rig's own `answer`, which serves the main window's questions.
    bool answer = false;
    QStringList questions, messages;

    // Gives nullptr when no button carries exactly this caption; the callers click the result
    // without a check.
    QPushButton *button(locale::ProductMessage which) const { return uitest::Captioned(w, caption(which)); }
    // Types into the field and clicks Search as a user would. A failed QVERIFY returns from this
    // helper only, and the calling test goes on to its next line.
    void search(const QString &what) const {
        auto *field = qobject_cast<QLineEdit *>(
            rig.fieldLabelled(caption(locale::ProductMessage::WorkshopSearchLabel), w));
        QVERIFY(field);
        field->setText(what);
        button(locale::ProductMessage::WorkshopSearch)->click();
    }
    // Finds the tree as the buddy of its label. The result is nullptr if the label is missing or
    // its buddy is some other kind of widget.
    QTreeWidget *timeline() const {
        return qobject_cast<QTreeWidget *>(
            rig.fieldLabelled(caption(locale::ProductMessage::WorkshopTimelineLabel), w));
    }
    // Selects the timeline rows of these event ids only.
    void select(std::initializer_list<std::int64_t> ids) const {
        QTreeWidget *t = timeline();
        // Rows left selected by an earlier step would otherwise take part in the next comparison
        // or restore.
        t->clearSelection();
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            for (std::int64_t id : ids)
                if (t->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == id) {
                    // Column 0 carries the event id under Qt::UserRole. An id that is not in the
                    // timeline is passed over without a failure, and the order of the ids has no
                    // effect, because rows are visited from top to bottom.
                    t->topLevelItem(i)->setSelected(true);
                    // Makes the row current as well. The explicit Select flag adds to the
                    // selection; the call without it would replace the rows already selected, and
                    // a pair could never be compared.
                    t->setCurrentItem(t->topLevelItem(i), 0, QItemSelectionModel::Select);
                }
    }
    QString differences() const {
        auto *memo = qobject_cast<QPlainTextEdit *>(
            rig.fieldLabelled(caption(locale::ProductMessage::WorkshopDiffLabel), w));
        return memo ? memo->toPlainText() : QStringLiteral("<no field>");
    }
    std::vector<library::EventRow> events() const {
        // Reads the library directly with a default filter, not through the widgets. The tests
        // count on the newest event being first and the oldest last.
        return rig.window.Workshop().Library().Events(library::EventFilter{});
    }
};

} // namespace

class WorkshopWindowTest : public QObject {
    Q_OBJECT

private slots:
    void findsComparesViewsExportsAndRestores() {
        OwnLibrary own;
        uitest::WindowRig r;
        r.connectCom1();
        auto &session = r.window.Session();
        const library::SnapshotBytes original = session.FileBytes();

        // A file with one map cell and one band changed, written into the controller.
        library::SnapshotBytes changed = original;
        changed[params::kCellsOffset] = static_cast<std::uint8_t>(changed[params::kCellsOffset] + 7);
        changed[params::kBandsOffset + 2] = static_cast<std::uint8_t>(changed[params::kBandsOffset + 2] + 3);
        const QString file = own.folder() + QStringLiteral("/changed.secp");
        QVERIFY(params::WriteWholeFile(file.toStdString(), changed));
        QVERIFY(session.LoadParameterFile(file.toStdString()) == params::FileStatus::Ok);
        QCOMPARE(int(r.rig.ctl.memory.bands[2]), int(changed[params::kBandsOffset + 2]));

        Workshop shop(r);
        QVERIFY(shop.w->isVisible());
        shop.search(QString::number(session.SerialNumber()));
        auto *results = qobject_cast<QListWidget *>(
            r.fieldLabelled(caption(locale::ProductMessage::WorkshopResultsLabel), shop.w));
        QVERIFY(results && results->count() >= 1);
        QVERIFY(results->item(0)->text().contains(QString::number(session.SerialNumber())));

        // The controller's timeline: the file write, newest first, then the read.
        const auto events = shop.events();
        QCOMPARE(events.size(), std::size_t{2});
        const std::int64_t write = events[0].Id, read = events[1].Id;
        QVERIFY(events[0].Kind == EventKind::FileWrite);
        QVERIFY(events[1].Kind == EventKind::Read);
        QCOMPARE(shop.timeline()->topLevelItemCount(), 2);
        QVERIFY(shop.timeline()->topLevelItem(0)->text(1).contains(
            caption(locale::ProductMessage::WorkshopKindFileWrite)));
        QCOMPARE(shop.timeline()->topLevelItem(0)->text(2),
                 caption(locale::ProductMessage::WorkshopReadBackOk));

        // One write compared before/after, and two events with each other: the cell and the band.
        for (const auto &ids : {std::vector<std::int64_t>{write}, std::vector<std::int64_t>{write, read}}) {
            if (ids.size() == 1)
                shop.select({write});
            else
                shop.select({write, read});
            shop.button(locale::ProductMessage::WorkshopCompare)->click();
            const QString diff = shop.differences();
            const QString count =
                caption(locale::ProductMessage::WorkshopDifferenceCount).section(QStringLiteral("%1"), 0, 0);
            QVERIFY2(diff.section(QLatin1Char('\n'), 1, 1).startsWith(count), qPrintable(diff));
            // The items as the pages name them, older value first.
            const auto &headers = session.Maps().Headers;
            const QString cellName = QString::fromStdString(locale::ProductMessageWith(
                locale::ProductMessage::ItemMapCell, {headers.Rpm[0], headers.Time[0]}));
            QCOMPARE(int(diff.count(cellName.section(QLatin1Char(' '), 0, 1))), 1);
            QVERIFY2(diff.contains(cellName + QStringLiteral(": ") +
                                   QString::fromStdString(maps::CellText(original[params::kCellsOffset])) +
                                   QStringLiteral(" → ") +
                                   QString::fromStdString(maps::CellText(changed[params::kCellsOffset])) +
                                   QStringLiteral(" %")),
                     qPrintable(diff));
            QVERIFY2(diff.contains(QString::fromStdString(
                         locale::ProductMessageWith(locale::ProductMessage::ItemBand, {headers.Time[2]}))),
                     qPrintable(diff));
            QVERIFY2(!diff.contains(QStringLiteral("word")) && !diff.contains(QStringLiteral("before")),
                     qPrintable(diff));
        }
        // The timeline says what the write changed in the same words.
        QVERIFY2(shop.timeline()->topLevelItem(0)->text(3).contains(
                     caption(locale::ProductMessage::ItemMapCell).section(QLatin1Char(' '), 0, 1)),
                 qPrintable(shop.timeline()->topLevelItem(0)->text(3)));
        QCOMPARE(shop.timeline()->topLevelItem(1)->text(3),
                 caption(locale::ProductMessage::WorkshopSummaryRead));

        // The read shown in the pages: nothing goes to the controller.
        shop.select({read});
        const std::size_t frames = r.frameCount();
        shop.button(locale::ProductMessage::WorkshopView)->click();
        QCOMPARE(r.frameCount(), frames);
        QVERIFY(library::SameSettings(session.FileBytes(), original));
        QCOMPARE(int(r.rig.ctl.memory.bands[2]), int(changed[params::kBandsOffset + 2]));

        // Exported as a parameter file: the read's 258 bytes.
        // The name proposed is made of the registration without blanks; a name typed without the
        // extension gets it.
        const QString exported = own.folder() + QStringLiteral("/export.secp");
        QString suggested;
        shop.w->ChooseExportFile = [&](const QString &s) {
            suggested = s;
            return own.folder() + QStringLiteral("/export");
        };
        shop.button(locale::ProductMessage::WorkshopExport)->click();
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("WX-4711K-event-%1.secp").arg(read));
        QFile out(exported);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray bytes = out.readAll();
        QCOMPARE(int(bytes.size()), 258);
        QVERIFY(std::equal(original.begin(), original.end(),
                           reinterpret_cast<const std::uint8_t *>(bytes.data())));

        // The pages show a file now: there is nothing of the controller's to compare with.
        shop.button(locale::ProductMessage::WorkshopCompareController)->click();
        QCOMPARE(shop.messages.last(), caption(locale::ProductMessage::WorkshopNoController));

        // Restore: No sends nothing; Yes writes the read back, confirmed, and records it.
        shop.select({read});
        const std::size_t before = r.frameCount();
        shop.button(locale::ProductMessage::WorkshopRestore)->click();
        QCOMPARE(int(shop.questions.size()), 1);
        QCOMPARE(r.frameCount(), before);
        QCOMPARE(int(r.rig.ctl.memory.bands[2]), int(changed[params::kBandsOffset + 2]));
        shop.answer = true;
        shop.button(locale::ProductMessage::WorkshopRestore)->click();
        QCOMPARE(int(r.rig.ctl.memory.bands[2]), int(original[params::kBandsOffset + 2]));
        QCOMPARE(int(r.rig.ctl.memory.cell(0, 0)), int(original[params::kCellsOffset]));
        QCOMPARE(shop.messages.last(), caption(locale::ProductMessage::WorkshopRestoreConfirmed).arg(read));
        const auto after = shop.events();
        QVERIFY(after.size() >= 3);
        QVERIFY(after[0].Kind == EventKind::Restore);
        QVERIFY(after[0].Confirmed);
        const auto restored = r.window.Workshop().Library().EventById(after[0].Id);
        QVERIFY(restored->After && library::SameSettings(*restored->After, original));

        // The controller now holds the read's settings: no map or band differs.
        shop.select({read});
        shop.button(locale::ProductMessage::WorkshopCompareController)->click();
        QVERIFY(!shop.differences().contains(QStringLiteral("map cell")));
        QVERIFY(!shop.differences().contains(QStringLiteral("band")));
    }

    void restoreThatTheControllerDoesNotTakeIsNotConfirmed() {
        OwnLibrary own;
        uitest::WindowRig r;
        r.connectCom1();
        Workshop shop(r);
        shop.answer = true;
        library::SnapshotBytes changed = r.window.Session().FileBytes();
        changed[params::kBandsOffset + 4] = static_cast<std::uint8_t>(changed[params::kBandsOffset + 4] + 5);
        const QString file = own.folder() + QStringLiteral("/changed.secp");
        QVERIFY(params::WriteWholeFile(file.toStdString(), changed));
        QVERIFY(r.window.Session().LoadParameterFile(file.toStdString()) == params::FileStatus::Ok);
        QCOMPARE(int(r.rig.ctl.memory.bands[4]), int(changed[params::kBandsOffset + 4]));
        shop.search(QString());
        const std::int64_t read = shop.events().back().Id;
        QVERIFY(shop.events().back().Kind == EventKind::Read);

        // The controller stops answering once the write has begun: nothing is read back.
        sim::FaultOptions options;
        options.silentAfterS = 0;
        sim::FaultInjector faults(options);
        r.rig.sim.setFaults(&faults);
        shop.select({read});
        shop.button(locale::ProductMessage::WorkshopRestore)->click();
        r.rig.sim.setFaults(nullptr);
        // Nothing came back: said as not confirmed, each item named as the pages name it.
        const QString notConfirmed = caption(locale::ProductMessage::WorkshopRestoreUnconfirmed)
                                         .arg(read)
                                         .section(QStringLiteral("%2"), 0, 0);
        QVERIFY2(shop.messages.last().startsWith(notConfirmed), qPrintable(shop.messages.last()));
        QVERIFY2(shop.messages.last().contains(caption(locale::ProductMessage::ItemParameter)
                                                   .arg(QString::fromStdString(library::FieldCaption(1)))),
                 qPrintable(shop.messages.last()));
        QVERIFY2(!shop.messages.last().contains(QStringLiteral("parameter word")) &&
                     !shop.messages.last().contains(QStringLiteral(" more")),
                 qPrintable(shop.messages.last()));
        QVERIFY(shop.messages.last() != caption(locale::ProductMessage::WorkshopRestoreConfirmed).arg(read));
        // The write is in the history all the same, not confirmed.
        const auto events = r.window.Workshop().Library().Events(library::EventFilter{});
        QVERIFY(!events.empty());
        QVERIFY(events[0].Kind == EventKind::Restore);
        QVERIFY(!events[0].Confirmed);
    }

    void mapEditsAreRecordedAsOneEvent() {
        OwnLibrary own;
        uitest::WindowRig r;
        r.connectCom1();
        auto &session = r.window.Session();
        const std::uint8_t cell = session.Maps().Map.cell(2, 3);
        const std::uint8_t band = session.Maps().Bands.Bands[1];
        // Two cells of one paste and a band, written in one step of the fitter.
        QVERIFY(session
                    .SetMapCellsValue({.Left = 4, .Top = 3, .Right = 4, .Bottom = 3},
                                      std::to_string(cell + 4 - 100))
                    .Applied);
        QVERIFY(session.SetBandsValue({.First = 1, .Last = 1}, std::to_string(band + 2 - 100)).Applied);
        QCoreApplication::processEvents();

        const auto events = r.window.Workshop().Library().Events(library::EventFilter{});
        QCOMPARE(events.size(), std::size_t{2});
        const auto edit = r.window.Workshop().Library().EventById(events[0].Id);
        QVERIFY(edit->Kind == EventKind::MapEdit);
        QVERIFY(edit->Before && edit->After);
        QCOMPARE(int((*edit->Before)[params::kCellsOffset + 2 * 7 + 3]), int(cell));
        QCOMPARE(int((*edit->After)[params::kCellsOffset + 2 * 7 + 3]), cell + 4);
        QCOMPARE(int((*edit->Before)[params::kBandsOffset + 1]), int(band));
        QCOMPARE(int((*edit->After)[params::kBandsOffset + 1]), band + 2);
        // Only the map bytes differ between its two images.
        const auto lines = library::DiffLines(library::ViewOfSnapshot(*edit->Before),
                                              library::ViewOfSnapshot(*edit->After), "before", "after");
        QCOMPARE(lines.size(), std::size_t{2});
        // In the timeline: written without a read-back (which a page edit never has), no failure.
        {
            Workshop shop(r);
            shop.search(QString());
            QCOMPARE(shop.timeline()->topLevelItem(0)->text(2),
                     caption(locale::ProductMessage::WorkshopSavedNoReadBack));
            QVERIFY(shop.timeline()->topLevelItem(0)->text(3).contains(
                QString::fromStdString(locale::ProductMessageWith(locale::ProductMessage::ItemBand,
                                                                  {session.Maps().Headers.Time[1]}))));
            shop.w->close();
        }

        // Undoing the step writes the earlier values back: one more write, confirmed, the other way.
        r.window.History()->Undo();
        QCOMPARE(int(session.Maps().Map.cell(2, 3)), int(cell));
        const auto after = r.window.Workshop().Library().Events(library::EventFilter{});
        QCOMPARE(after.size(), std::size_t{3});
        const auto undo = r.window.Workshop().Library().EventById(after[0].Id);
        QVERIFY(undo->Kind == EventKind::MapEdit);
        QVERIFY(undo->Summary.starts_with("undo: "));
        QVERIFY(undo->Confirmed);
        QVERIFY(undo->Before && undo->After);
        QCOMPARE(int((*undo->Before)[params::kCellsOffset + 2 * 7 + 3]), cell + 4);
        QCOMPARE(int((*undo->After)[params::kCellsOffset + 2 * 7 + 3]), int(cell));
        QCOMPARE(int((*undo->After)[params::kBandsOffset + 1]), int(band));
    }

    // Runs a whole calibration on the page by calling its timer tick by hand, then compares the
    // one recorded event with the session and with the field on the screen.
    void calibrationIsRecordedWithItsResultsBeforeAndAfter() {
        OwnLibrary own;
        sim::ControllerOptions options;
        options.engine.fitterScenario = true;
        uitest::WindowRig r(options);
        r.connectCom1();
        // The rig stopped this timer when it was built. It is stopped again after connecting, so
        // that live polling stays out of the calibration's ticks.
        r.window.TimerVizualizacja.stop();
        const library::SnapshotBytes before = r.window.Session().FileBytes();
        r.window.MenuItem("AutoadaptacjaF61")->trigger();
        auto *page = r.window.Adaptation();
        page->ButtonRozpocznijAutoClick();
        QVERIFY(page->Machine().Running());
        // The limit turns a run that never ends into a failed check below instead of a hanging
        // test.
        for (int n = 0; n < 20000 && page->WizardTimer.isActive(); ++n) {
            // The virtual clock moves on before the tick, as if the timer had just fired. The
            // interval is read anew in each round because it changes with the step: at 50 ms, 20
            // rounds make one second.
            r.rig.clock.sleepMs(page->WizardTimer.interval());
            page->WizardTimerTick();
        }
        QVERIFY(!page->Machine().Running());
        QCoreApplication::processEvents();

        // The read, then the calibration as one event: its map writes are not recorded one by one.
        auto &lib = r.window.Workshop().Library();
        const auto events = lib.Events(library::EventFilter{});
        QCOMPARE(events.size(), std::size_t{2});
        const auto run = lib.EventById(events[0].Id);
        QVERIFY(run->Kind == EventKind::Calibration);
        QVERIFY(QString::fromStdString(run->Summary).startsWith(QStringLiteral("calibration finished")));
        QVERIFY(run->Before && run->After);
        QVERIFY(library::SameSettings(*run->Before, before));
        QVERIFY(library::SameSettings(*run->After, r.window.Session().FileBytes()));
        const QString percent = r.textLabelled(QStringLiteral("korekta"));
        const QString details = QString::fromStdString(run->Details);
        // Word 1 holds a percentage with 100 as no correction, so 115 reads as +15 %. The value
        // after the run is taken from the page, so the event must agree with what the fitter saw.
        QVERIFY2(details.contains(QStringLiteral("word 1 GasEnrichment: before +15 %, after ") + percent +
                                  QStringLiteral(" %")),
                 qPrintable(details));
        QVERIFY(details.contains(QStringLiteral("\nkorekta: ") + percent));
        // Row 12 column 7 is the last cell of the map, at row 11 and column 6 when counted from 0.
        QVERIFY(details.contains(QStringLiteral("map cell row 12 column 7: before ")));
    }

    void reportsAndDatalogsAreRecorded() {
        OwnLibrary own;
        uitest::WindowRig r;
        r.connectCom1();
        auto &lib = r.window.Workshop().Library();
        auto *report = r.named<report::ui::ReportPage>(QStringLiteral("TabSheet9"));
        QVERIFY(report);
        report->ButtonKonfiguracjaClick();
        const QString log = own.folder() + QStringLiteral("/drive.csv");
        QVERIFY(r.window.Recorder()->Start(log));
        // The live timer is stopped, so these five ticks are what gives the recorder samples to
        // store.
        r.poll(5);
        r.window.Recorder()->Stop();
        QVERIFY(r.window.Replay()->Open(log));

        const auto events = lib.Events(library::EventFilter{});
        // The fourth and oldest event is the read made on connecting.
        QCOMPARE(events.size(), std::size_t{4});
        // Newest first: the replay (of no controller), the recording, the report.
        QVERIFY(events[0].Kind == EventKind::DatalogOpened);
        QVERIFY(!events[0].Controller);
        QCOMPARE(QString::fromStdString(events[0].Path), log);
        QVERIFY(events[1].Kind == EventKind::DatalogRecorded);
        QVERIFY(events[1].Controller && events[1].Controller->Serial == r.window.Session().SerialNumber());
        QCOMPARE(QString::fromStdString(events[1].Path), log);
        QVERIFY(QString::fromStdString(events[1].Summary).startsWith(QStringLiteral("recorded ")));
        QVERIFY(events[2].Kind == EventKind::Report);
        const auto text = lib.EventById(events[2].Id)->Details;
        // The stored details must match the report as the page still shows it, line for line.
        QCOMPARE(QString::fromStdString(text),
                 QString::fromStdString(report::ReportPlainText(report->ShownLines())));
    }

    void aRecordedDriveOpensInTheDriveAnalysis() {
        OwnLibrary own;
        uitest::WindowRig r;
        r.connectCom1();
        const QString log = own.folder() + QStringLiteral("/drive.csv");
        QVERIFY(r.window.Recorder()->Start(log));
        r.poll(5);
        r.window.Recorder()->Stop();
        Workshop shop(r);
        shop.search(QString());
        const auto events = shop.events();
        QVERIFY(events[0].Kind == EventKind::DatalogRecorded);
        QPushButton *analyse = shop.button(locale::ProductMessage::AnalysisMenu);
        QVERIFY(analyse);
        shop.select({events[1].Id}); // the read names no drive
        QVERIFY(!analyse->isEnabled());
        shop.select({events[0].Id});
        QVERIFY(analyse->isEnabled());
        analyse->click();
        auto *analysis =
            r.window.findChild<analysis::ui::AnalysisWindow *>(QStringLiteral("DriveAnalysisWindow"));
        QVERIFY(analysis && analysis->isVisible());
        QTRY_VERIFY(!analysis->Busy());
        QVERIFY(analysis->Table());
        // Gone from the disk, the drive is no longer offered.
        QFile::remove(log);
        shop.select({events[1].Id});
        shop.select({events[0].Id});
        QVERIFY(!analyse->isEnabled());
    }

    void buttonsActOnlyWhereThereIsAnImageAndTheWindowStandsOverTheMain() {
        OwnLibrary own;
        uitest::WindowRig r;
        r.connectCom1();
        r.named<report::ui::ReportPage>(QStringLiteral("TabSheet9"))->ButtonKonfiguracjaClick();
        r.window.move(200, 150);
        Workshop shop(r);
        // Placed over the main window, not at the screen's corner.
        QVERIFY(r.window.frameGeometry().contains(shop.w->frameGeometry().center()));
        shop.search(QString());
        const auto events = shop.events();
        QCOMPARE(events.size(), std::size_t{2});
        QVERIFY(events[0].Kind == EventKind::Report && events[1].Kind == EventKind::Read);
        const auto enabled = [&](locale::ProductMessage which) { return shop.button(which)->isEnabled(); };
        using locale::ProductMessage;
        shop.select({events[0].Id}); // the report carries no parameter image
        for (const ProductMessage m :
             {ProductMessage::WorkshopView, ProductMessage::WorkshopCompare, ProductMessage::WorkshopRestore,
              ProductMessage::WorkshopExport, ProductMessage::WorkshopCompareController})
            QVERIFY2(!enabled(m), qPrintable(caption(m)));
        shop.select({events[1].Id}); // the read does
        for (const ProductMessage m :
             {ProductMessage::WorkshopView, ProductMessage::WorkshopRestore, ProductMessage::WorkshopExport,
              ProductMessage::WorkshopCompareController})
            QVERIFY2(enabled(m), qPrintable(caption(m)));
        QVERIFY(!enabled(ProductMessage::WorkshopCompare)); // a read has nothing to compare with by itself
        shop.select({events[0].Id, events[1].Id});
        QVERIFY(!enabled(ProductMessage::WorkshopCompare));
    }

    void corruptDatabaseIsSaidOnceAndTheControllerStillReads() {
        OwnLibrary own;
        QFile bad(own.path());
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(8192, 'x'));
        bad.close();

        uitest::WindowRig r;
        r.connectCom1();
        QVERIFY(r.window.Session().Connection().ControllerAnswered);
        QVERIFY(!r.window.Session().FactoryTexts().EditSerialNumber.empty());

        Workshop shop(r);
        QVERIFY(shop.w->findChild<QLabel *>(QStringLiteral("LabelWorkshopNotice"))->isVisible());
        const QString said = caption(locale::ProductMessage::WorkshopProblemDamaged).arg(own.path());
        QCOMPARE(shop.w->findChild<QLabel *>(QStringLiteral("LabelWorkshopNotice"))->text(), said);
        // The status bar says it too.
        r.window.CheckWorkshopLibrary();
        QCOMPARE(r.window.WorkshopStatusLabel()->text(), said);
        QCOMPARE(shop.w->findChild<QListWidget *>(QStringLiteral("ListWorkshopResults"))->count(), 0);
        shop.button(locale::ProductMessage::WorkshopSearch)->click();
        QCOMPARE(shop.w->findChild<QListWidget *>(QStringLiteral("ListWorkshopResults"))->count(), 0);
        // The file is left as it was: nothing of the fitter's is overwritten.
        QCOMPARE(int(QFileInfo(own.path()).size()), 8192);
    }

    // Another program holds the library locked past the busy timeout during a read: the read's event
    // waits, the status bar says so, and it is recorded in idle time once the lock is gone; later
    // reads are recorded as ever.
    void aLockedLibraryRecordsTheWaitingEventsOnceItIsFree() {
        OwnLibrary own;
        uitest::WindowRig r;
        r.connectCom1();
        library::WorkshopLibrary &lib = r.window.Workshop().Library();
        QCOMPARE(lib.Events({}).size(), std::size_t{1});
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(own.path().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        r.window.Session().ReadAllParameters();
        QCOMPARE(lib.Waiting(), std::size_t{1});
        r.window.CheckWorkshopLibrary();
        QCOMPARE(r.window.WorkshopStatusLabel()->text(),
                 caption(locale::ProductMessage::WorkshopProblemBusy).arg(QStringLiteral("1")));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        r.window.CheckWorkshopLibrary();
        QCOMPARE(lib.Waiting(), std::size_t{0});
        QVERIFY(r.window.WorkshopStatusLabel()->isHidden());
        r.window.Session().ReadAllParameters();
        QCOMPARE(lib.Events({}).size(), std::size_t{3});
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(WorkshopWindowTest)
#include "workshop_window_test.moc"
