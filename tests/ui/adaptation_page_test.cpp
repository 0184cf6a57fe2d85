// The adaptation page as the fitter uses it: START without a controller, a whole calibration
// against the virtual controller with a simulated fitter, leaving the page and closing the window
// during a run. The wizard timer is driven tick by tick on the virtual clock. With ORVENTA_SHOTS
// set to a folder, pictures of the page before START, mid-run and after the end are saved there.

#include "adapt/ui/adaptation_page.h"
#include "live/ui/status_panel.h"
#include "maps/ui/map_grid_page.h"
#include "maps/ui/map_screens.h"
#include "text/message_table.h"
#include "window_rig.h"

#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>
#include <set>

using orventa::adapt::TAdaptationStep;
using orventa::adapt::ui::AdaptationPage;
using orventa::text::MessageKey;
using orventa::uitest::WindowRig;

namespace {

QString text(MessageKey key) {
    return QString::fromStdString(orventa::text::ProgramMessages().MessageText(key));
}

// The default for Connected, so a test that names no options of its own gets the fitter scenario.
orventa::sim::ControllerOptions fitterOptions() {
    orventa::sim::ControllerOptions o;
    o.engine.fitterScenario = true;
    return o;
}

// Finds a button by what the user reads on it. The caption changes from START to PRZERWIJ during a
// run, so the tests look the button up once and keep the pointer. Gives nullptr when no button
// matches.
QPushButton *buttonCaptioned(QWidget *page, const QString &caption) {
    for (QPushButton *b : page->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void shot(WindowRig &r, const char *name) {
    const QString dir = qEnvironmentVariable("ORVENTA_SHOTS");
    // Without the variable nothing is drawn or written. The pictures are for looking at; no check
    // depends on them.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    r.window.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Fires the wizard timer as it would fire, on the virtual clock, until `done` or the run ends.
template <typename Done> int runTicks(WindowRig &r, AdaptationPage *page, Done done, int limit = 10000) {
    // Stops at whichever comes first: the page stops its timer, `done` holds, or `limit` ticks
    // have passed, which keeps a run that never ends from hanging the test. `done` is asked before
    // each tick, so no tick follows the moment it becomes true. Returns the number of ticks fired.
    int n = 0;
    for (; n < limit && page->WizardTimer.isActive() && !done(); ++n) {
        // The interval is read anew each time because the page changes it from step to step. The
        // clock moves first, as a real timer fires only after its interval has passed.
        r.rig.clock.sleepMs(page->WizardTimer.interval());
        page->WizardTimerTick();
    }
    return n;
}

// A window connected to the virtual controller with the adaptation page open, the starting point
// of the tests that need a run.
struct Connected {
    explicit Connected(const orventa::sim::ControllerOptions &o = fitterOptions()) : r(o) {
        r.connectCom1();
        // With the live timer stopped, live polls happen only where a test asks for one, so the
        // frame counts can be relied on.
        r.window.TimerVizualizacja.stop();
        r.window.resize(1024, 768);
        r.window.MenuItem("AutoadaptacjaF61")->trigger();
        page = r.window.Adaptation();
    }
    // Declared before `page`, which points into this rig's window and is of use only while the rig
    // exists.
    WindowRig r;
    AdaptationPage *page = nullptr;
};

} // namespace

// Each private slot is one test for Qt Test and builds its own rig, so no test sees what another
// left behind. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class AdaptationPageTest : public QObject {
    Q_OBJECT
private slots:
    void startWithoutControllerSaysNoConnection();
    void wholeCalibrationThroughThePage();
    void leavingThePageDuringARun();
    void closingTheWindowStopsTheRun();
    void controllerLostDuringTheMapWriteIsNotShownAsFinished();
};

void AdaptationPageTest::startWithoutControllerSaysNoConnection() {
    // A bare rig, not Connected: nothing has called connectCom1.
    WindowRig r;
    r.window.MenuItem("AutoadaptacjaF61")->trigger();
    QWidget *page = r.window.MainPage()->currentWidget();
    QCOMPARE(page->objectName(), QStringLiteral("TabSheet5"));
    QCOMPARE(r.named<QTextEdit>("MemoAutoadaptacja")->toPlainText(), text(MessageKey::MsgAdaptLoadHint));
    QPushButton *start = buttonCaptioned(page, QStringLiteral("START"));
    QVERIFY(start);
    start->click();
    // The whole list is compared, so one message and no second one must have come.
    QCOMPARE(r.messages, QStringList{text(MessageKey::MsgNoConnection)});
    // Caption and timer show that the refused click did not leave a run half started.
    QCOMPARE(start->text(), QStringLiteral("START"));
    QVERIFY(!r.window.Adaptation()->WizardTimer.isActive());
}

void AdaptationPageTest::wholeCalibrationThroughThePage() {
    Connected c;
    WindowRig &r = c.r;
    AdaptationPage *page = c.page;
    // The controller's own memory, so the checks at the end see what was really stored and not
    // just what the page shows.
    const auto &mem = r.rig.ctl.memory;
    QVERIFY(r.window.Session().Connection().ControllerAnswered);
    r.poll(1);
    shot(r, "1-before-start");

    QPushButton *start = buttonCaptioned(page, QStringLiteral("START"));
    QVERIFY(start);
    start->click();
    QCOMPARE(start->text(), QStringLiteral("PRZERWIJ"));
    // The link is the calibration's: a tick of the live timer sends nothing.
    QVERIFY(r.window.Session().Mode() == orventa::session::LinkMode::Calibration);
    const std::size_t framesBefore = r.frameCount();
    r.window.LivePollTick();
    QCOMPARE(r.frameCount(), framesBefore);
    QVERIFY(page->WizardTimer.isActive());
    QCOMPARE(page->WizardTimer.objectName(), QStringLiteral("TimerAutoTemp"));
    // One timer serves the whole run and takes another name and interval with the step: 100 ms
    // here, 50 ms in the gas load step below.
    QCOMPARE(page->WizardTimer.interval(), 100);
    // No result may show before it has been measured.
    for (QLineEdit *box : page->ResultBoxes)
        QVERIFY(box->text().isEmpty());

    // Mid-run: half way through the gas load measurement.
    runTicks(r, page, [&] {
        // The step is asked first, so the count matters only once the gas load measurement is
        // under way.
        return page->Machine().Step() == TAdaptationStep::GasLoad &&
               page->Machine().State.GasLoadCount >= 250;
    });
    QCOMPARE(page->WizardTimer.objectName(), QStringLiteral("TimerWdepniecieLPG"));
    QCOMPARE(page->WizardTimer.interval(), 50);
    // The bar follows the count of the step, 250 of 500. The exact value can be expected because
    // runTicks stops as soon as the count reaches 250.
    QCOMPARE(r.window.Panel1()->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->maximum(), 500);
    QCOMPARE(r.window.Panel1()->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 250);
    QCOMPARE(page->findChild<QProgressBar *>(QStringLiteral("ProgressAd"))->value(),
             30); // 20 from the petrol load, 10 so far on gas
    QCOMPARE(r.textLabelled(QStringLiteral("obciazenie na benzynie")).endsWith(QStringLiteral(" ms")), true);
    QCOMPARE(page->findChild<QTextEdit *>(QStringLiteral("MemoAutoadaptacja"))->toPlainText(),
             text(MessageKey::MsgAdaptPedal));
    // toInt gives 0 for text that is no number, so an empty box fails here too.
    QVERIFY(page->findChild<QLineEdit *>(QStringLiteral("EditObrotomierzAd"))->text().toInt() > 1500);
    shot(r, "2-mid-run");

    // The condition is never true, so the page itself has to end the run; the checks that follow
    // would also catch a run cut off by the tick limit.
    runTicks(r, page, [] { return false; });
    QVERIFY(!page->Machine().Running());
    QCOMPARE(start->text(), QStringLiteral("START"));
    QVERIFY(!page->WizardTimer.isActive());
    // The link must be back with the live poll, or the page would leave the window without
    // readings.
    QVERIFY(r.window.Session().Mode() == orventa::session::LinkMode::Live);
    // Finished only because every write was read back; the fuel the controller is left on follows.
    QCOMPARE(page->findChild<QTextEdit *>(QStringLiteral("MemoAutoadaptacja"))->toPlainText(),
             text(MessageKey::MsgAdaptDone) + QLatin1Char('\n') +
                 QString::fromUtf8(orventa::adapt::FuelStateText(true).data()));
    QCOMPARE(page->findChild<QProgressBar *>(QStringLiteral("ProgressAd"))->value(), 0);
    QCOMPARE(r.window.Panel1()->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 0);

    // The results, found by their labels, and what the controller holds.
    const QString correction = r.textLabelled(QStringLiteral("korekta"));
    const int percent = correction.toInt();
    // A range and not one figure, as the value comes out of simulated measurements. Text that is
    // no number becomes 0 and fails the lower end.
    QVERIFY2(percent >= 15 && percent <= 25, qPrintable(correction));
    // The page shows the distance from 100: a correction of 20 is stored as 120.
    QCOMPARE(int(mem.params[1]), percent + 100);
    QCOMPARE(r.named<QLineEdit>("EditWzbogacanieMieszanki")->text(), correction);
    QVERIFY(r.textLabelled(QStringLiteral("Korekta czasu wtrysku na biegu jalowym")).endsWith(" ms"));
    QVERIFY(r.textLabelled(QStringLiteral("minimalne cisnienie gazu")).endsWith(" bar"));
    QCOMPARE(r.named<QComboBox>("ComboBoxPodcisnienieReduktora")->currentIndex(), 1);
    // The box and the controller must agree: index 1 in the list goes with a set bit 15 here.
    QCOMPARE((mem.params[22] >> 15) & 1, 1);
    // All 84 cells of the 12 by 7 map hold the one correction, so a single skipped write would
    // show.
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 7; ++col)
            QCOMPARE(int(mem.cell(row, col)), percent + 100);
    // Only the low byte of a band is compared; the mask leaves out whatever the high byte holds.
    for (int b = 0; b < 12; ++b)
        QCOMPARE(int(mem.bands[b] & 0xFF), percent + 100);
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
    shot(r, "3-after-end");
}

void AdaptationPageTest::leavingThePageDuringARun() {
    Connected c;
    WindowRig &r = c.r;
    AdaptationPage *page = c.page;
    page->findChild<QPushButton *>(QStringLiteral("ButtonRozpocznijAuto"))->click();
    // Goes on into the petrol load step, so the page is left in the middle of a measurement and
    // not right after START.
    runTicks(r, page, [&] { return page->Machine().Step() == TAdaptationStep::PetrolLoad; });
    // No: the page stays and the run goes on.
    r.answer = false;
    // `answer` is set before the trigger, because the question comes up during the call and the
    // next line already checks the outcome.
    r.window.MenuItem("OdczytyF21")->trigger();
    QCOMPARE(r.window.MainPage()->currentWidget()->objectName(), QStringLiteral("TabSheet5"));
    QVERIFY(page->Machine().Running());
    QVERIFY(page->WizardTimer.isActive());
    // Yes: aborted as by PRZERWIJ, the live poll takes the link back.
    r.answer = true;
    // The same menu item as before, so the different outcome comes from the answer alone.
    r.window.MenuItem("OdczytyF21")->trigger();
    QCOMPARE(r.window.MainPage()->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    QVERIFY(!page->Machine().Running());
    QVERIFY(!page->WizardTimer.isActive());
    QVERIFY(r.window.Session().Mode() == orventa::session::LinkMode::Live);
    QCOMPARE(page->findChild<QPushButton *>(QStringLiteral("ButtonRozpocznijAuto"))->text(),
             QStringLiteral("START"));
    // The memo is back at the hint shown before a run, so an aborted run leaves no step's text
    // behind.
    QCOMPARE(page->findChild<QTextEdit *>(QStringLiteral("MemoAutoadaptacja"))->toPlainText(),
             text(MessageKey::MsgAdaptLoadHint));
}

void AdaptationPageTest::closingTheWindowStopsTheRun() {
    Connected c;
    c.page->findChild<QPushButton *>(QStringLiteral("ButtonRozpocznijAuto"))->click();
    QVERIFY(c.page->WizardTimer.isActive());
    // No would keep the run going when changing pages; closing the window has to end it all the
    // same.
    c.r.answer = false;
    c.r.window.close();
    // Checked straight after close(), with no event loop in between, so the stop must happen
    // within that call.
    QVERIFY(!c.page->WizardTimer.isActive());
    QVERIFY(!c.page->Machine().Running());
}

void AdaptationPageTest::controllerLostDuringTheMapWriteIsNotShownAsFinished() {
    Connected c;
    WindowRig &r = c.r;
    AdaptationPage *page = c.page;
    // The controller takes nothing more once the 30th map cell write has begun.
    orventa::sim::FaultOptions options;
    options.silentAfterLetter = 'F';
    options.silentAfterCount = 30;
    orventa::sim::FaultInjector faults(options);
    // The hook holds `faults` by reference and asks it about each frame, which is how the silence
    // reaches the controller.
    r.rig.ctl.admit = [&faults](const orventa::sim::Frame &f, std::int64_t now) {
        return faults.admits(f, now);
    };
    page->findChild<QPushButton *>(QStringLiteral("ButtonRozpocznijAuto"))->click();
    // Nobody aborts here: the run has to notice the missing answers and end by itself.
    runTicks(r, page, [] { return false; });
    QVERIFY(!page->Machine().Running());
    QVERIFY(!page->WizardTimer.isActive());
    QCOMPARE(page->findChild<QPushButton *>(QStringLiteral("ButtonRozpocznijAuto"))->text(),
             QStringLiteral("START"));
    const QString memo = page->findChild<QTextEdit *>(QStringLiteral("MemoAutoadaptacja"))->toPlainText();
    const std::string_view failed = orventa::adapt::kWriteFailedText;
    // Only the beginning is compared, as more text may follow the failure message. The length is
    // passed along because a string_view need not end in a null character.
    QVERIFY2(memo.startsWith(QString::fromUtf8(failed.data(), qsizetype(failed.size()))), qPrintable(memo));
    QVERIFY(!memo.contains(text(MessageKey::MsgAdaptDone)));
    // The 30th write had begun but was never read back, so 29 count as confirmed.
    QCOMPARE(page->Machine().ConfirmedCount(orventa::adapt::TWriteKind::MapCell), 29);
    // The cell whose write was not read back shows no number; the confirmed ones are the controller's.
    const orventa::adapt::TWrittenItem &lost = page->Machine().Writes().back();
    QVERIFY(lost.Kind == orventa::adapt::TWriteKind::MapCell && !lost.Confirmed);
    // Compared as a whole set: the lost cell must be in it, and none of the 29 confirmed ones.
    QCOMPARE(r.window.Session().Unconfirmed().Cells, std::set<int>{lost.Index});
    // Has the grid filled again, so that it shows the state after the failed write.
    r.window.MapScreensUi()->MapsChanged();
    auto *grid = r.window.MapScreensUi()->Grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"));
    // Seven cells to a row, and the grid's row 0 and column 0 hold no cells: index 29 would be
    // found at row 5, column 2.
    QCOMPARE(grid->item(lost.Index / 7 + 1, lost.Index % 7 + 1)->text(), QStringLiteral("—"));
    shot(r, "4-write-not-confirmed");
    QVERIFY(r.window.Session().Mode() == orventa::session::LinkMode::Live);
    // `faults` is destroyed before `c`, as it was declared later, so the hook is taken off while
    // the object it refers to still exists.
    r.rig.ctl.admit = nullptr;
}

QTEST_MAIN(AdaptationPageTest)

#include "adaptation_page_test.moc"
