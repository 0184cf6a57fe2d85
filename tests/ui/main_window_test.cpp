// The main window: pages and menu as the fitter sees them, the first-activation question, the
// connection by menu and by autodetection over silent ports, leaving the adaptation page, closing.

#include "link/ui/connect_window.h"
#include "live/ui/readings_page.h"
#include "live/ui/status_panel.h"
#include "locale/ui/window_layouts.h"
#include "shell/ui/menu_mnemonics.h"
#include "shell/ui/message_box.h"
#include "text/message_table.h"
#include "window_rig.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

using orventa::uitest::WindowRig;

namespace {

QString programTitle() {
    return QString::fromStdString(
        orventa::text::ProgramMessages().MessageText(orventa::text::MessageKey::MsgProgramTitle));
}

} // namespace

// Each test drives a fresh WindowRig, so the port, the controller and the recorded questions start
// anew. Menu items are triggered as a user would, but the autodetection tests call the timer's
// handler themselves, so the search advances by counted ticks instead of real time. The rig's
// `answer` replies to the questions and has to be set before the step that asks.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void pagesInTabOrderWithCaptions();
    void pagesScaleFromTheirReferenceSizes();
    void readoutsOfPanelAndReadingsPageCarryTheirTips();
    void menuItemsCaptionsShortcutsAndVisibility_data();
    void menuItemsCaptionsShortcutsAndVisibility();
    void firstActivationAutodetectsAndConnects();
    void declinedAutodetectionLeavesPortClosed();
    void manualPortChoiceConnectsOrReports();
    void informationBoxIsWideEnoughForItsTitle();
    void autodetectionMovesOverSilentPorts();
    void leavingAdaptationPageAsksAndNoStays();
    void closingAsksToSaveAndClosesPort();
};

void MainWindowTest::pagesInTabOrderWithCaptions() {
    WindowRig r;
    QTabWidget *pages = r.window.MainPage();
    QCOMPARE(pages->objectName(), QStringLiteral("MainPage"));
    // The state of a new window before any connection. Position and name do not run in step: index
    // 8 is TabSheet10 and index 9 is TabSheet9, so code that selects a page by index must follow
    // this order.
    const struct {
        const char *name;
        const char *caption;
        bool visible;
    } expected[] = {{"TabSheet1", "Odczyty[F2]", true},
                    {"TabSheet2", "Oscyloskopy[F3]", true},
                    {"TabSheet3", "Parametry [F4]", true},
                    {"TabSheet4", "Zaawansowane[F5]", true},
                    {"TabSheet5", "Adaptacja[F6]", true},
                    {"TabSheet6", "Map1 [F7]", false},
                    {"TabSheet7", "Mapa Inj [F8]", false},
                    {"TabSheet8", "Fabr.[F12]", false},
                    {"TabSheet10", "Diagnostyka wtryskiwaczy (F9)", true},
                    {"TabSheet9", "Odczyt konfiguracji (F10)", true}};
    // Checked before the loop, because a failed comparison leaves the test and so keeps widget(i)
    // from returning null for a missing page.
    QCOMPARE(pages->count(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(pages->widget(i)->objectName(), QString::fromLatin1(expected[i].name));
        QCOMPARE(pages->tabText(i), QString::fromUtf8(expected[i].caption));
        QCOMPARE(pages->isTabVisible(i), expected[i].visible);
    }
    QCOMPARE(r.window.windowTitle(), programTitle());
    QVERIFY(r.window.findChild<QWidget *>(QStringLiteral("Panel1")));
}

void MainWindowTest::pagesScaleFromTheirReferenceSizes() {
    WindowRig r;
    const orventa::locale::ui::WindowLayouts *layouts = r.window.Layouts();
    const auto fx = [&](const char *name) {
        const QWidget *page = r.window.findChild<QWidget *>(QString::fromLatin1(name));
        // A page that is not found gives -1. That fails the positive check for the two reference
        // pages, and the comparison with a positive scale for the others.
        return page ? layouts->PageScale(page).fx : -1.0f;
    };
    // The readings, parameter, factory and report pages scale from the readings page's size; the
    // other pages and the status panel from the oscilloscope page's.
    const float readings = fx("TabSheet1");
    const float oscilloscope = fx("TabSheet2");
    // The two references must differ, otherwise the comparisons below could not tell which one a
    // page was scaled from.
    QVERIFY(readings > 0 && oscilloscope > 0 && readings != oscilloscope);
    for (const char *name : {"TabSheet3", "TabSheet4", "TabSheet8", "TabSheet9"})
        QCOMPARE(fx(name), readings);
    for (const char *name : {"TabSheet5", "TabSheet6", "TabSheet7", "TabSheet10", "Panel1"})
        QCOMPARE(fx(name), oscilloscope);
}

void MainWindowTest::readoutsOfPanelAndReadingsPageCarryTheirTips() {
    WindowRig r;
    // Each gives its own readouts, gauges and groups their tips (other pages reuse some names).
    const struct {
        QWidget *root;
        const char *name;
    } readouts[] = {{r.window.Panel1(), "EditRPM"},          {r.window.Panel1(), "EditStatus"},
                    {r.window.Panel1(), "ProgressBar1"},     {r.window.Readings(), "Ab270MeterRPM"},
                    {r.window.Readings(), "TankZbiornik"},   {r.window.Readings(), "EditOdczytyTempLPG"},
                    {r.window.Readings(), "GroupBoxInjBenz"}};
    for (const auto &readout : readouts) {
        const QWidget *w = readout.root->findChild<QWidget *>(QString::fromLatin1(readout.name));
        // Stops here with the readout's name if the widget is missing, before its tip is read
        // through a null pointer.
        QVERIFY2(w, readout.name);
        QVERIFY2(!w->toolTip().isEmpty(), readout.name);
    }
}

// Qt Test runs this before the test of the same name and then calls that test once for each row.
// The column names and types must match the QFETCH lines there, and the values in a row must
// follow the column order.
void MainWindowTest::menuItemsCaptionsShortcutsAndVisibility_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    const struct {
        const char *name, *caption, *shortcut;
        // For a row with visible false, such as Fabr1, the enabled value is not compared, so its
        // true there says nothing about the item.
        bool visible, enabled;
    } rows[] = {
        {"OdczytajParametryCTRLO1", "Odczytaj Parametry", "Ctrl+O", true, true},
        {"Odczytajparametrybezwlstero1", "Odczytaj parametry bez sterownika", "", true, true},
        {"ZapiszParametryCTRLS1", "Zapisz Parametry", "Ctrl+S", true, true},
        {"AutodetekcjaCTRLD1", "Autodetekcja", "Ctrl+D", true, true},
        {"COM1CTRL11", "COM1", "Ctrl+F1", true, true},
        {"COM8CTRL81", "COM8", "Ctrl+F8", true, true},
        {"OdczytyF21", "Odczyty", "F2", true, true},
        {"Mapa1", "Mapa1", "F7", true, false},
        {"MapaInj1", "Mapa Inj", "F8", true, false},
        {"Fabr1", "Fabr", "", false, true},
        {"DiagnosytkaWtryskiwaczy1", "Diagnosytka Wtryskiwaczy", "F9", true, true},
        {"Odczytkonfiguracji1", "Odczyt konfiguracji", "F10", true, true},
        {"PrzecznaBenzyn1", "Przelacz na Benzyne", "Ctrl+P", true, true},
        {"PrzecznaAutomat1", "Przelacz na Automat", "Ctrl+A", true, true},
        {"PrzecznaLPG1", "Przelacz na LPG", "Ctrl+L", true, true},
        {"OdczytajKodyBdw1", "Odczytaj Kody Bledów", "Ctrl+B", true, true},
        {"KasujKodyBdw1", "Kasuj Kody Bledów", "Ctrl+E", true, true},
        {"OdczytajCzasPracy1", "Odczytaj Czas Pracy Sterownika", "Ctrl+T", true, true},
        {"ResetSystemu2", "Przywróc Ustawienia Fabryczne Sterownika", "", true, true},
        {"N1024x7681", "1024x768", "", true, true},
        {"Niemiecki1", "Niemiecki", "", false, true},
        {"Litewski1", "litewski (lt)", "", false, true},
        {"Wloski1", "wloski", "", false, true},
        {"Polski1", "Polski", "", true, true},
        {"Help1", "Help", "Ctrl+H", true, true},
    };
    // The item's name doubles as the row's name, so a failure points to the menu item. Captions
    // are decoded as UTF-8 because some, such as "Kasuj Kody Bledów", hold letters outside ASCII.
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.caption)
                                << QString::fromLatin1(row.shortcut) << row.visible << row.enabled;
}

void MainWindowTest::menuItemsCaptionsShortcutsAndVisibility() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    // A new window for each row, so no item is seen in a state left by another.
    WindowRig r;
    QAction *item = r.window.MenuItem(name.toLatin1().constData());
    QVERIFY2(item, qPrintable(name));
    QCOMPARE(orventa::shell::ui::WithoutMnemonic(item->text()), caption);
    // PortableText gives the same spelling on each platform and in each language, such as
    // "Ctrl+O". An item without a shortcut gives the empty string used in the table.
    QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
    QCOMPARE(item->isVisible(), visible);
    // A hidden action also reports itself disabled; layouts wider than the screen are disabled.
    if (name == QLatin1String("N1024x7681"))
        enabled = QGuiApplication::primaryScreen()->geometry().width() >= 1024;
    // Visibility has already been compared, so hidden items simply skip this check.
    if (visible)
        QCOMPARE(item->isEnabled(), enabled);
    if (name == QLatin1String("Polski1"))
        QVERIFY(item->isChecked());
    if (name == QLatin1String("Help1")) {
        // The "Pomoc" menu itself is hidden.
        auto *help = r.window.menuBar()->findChild<QMenu *>(QStringLiteral("Pomoc1"));
        // An action's own visibility is separate from that of the menu holding it, which is why
        // the Help1 row expects a visible item while its menu is hidden.
        QVERIFY(help && !help->menuAction()->isVisible());
    }
}

void MainWindowTest::firstActivationAutodetectsAndConnects() {
    WindowRig r;
    r.answer = true;
    // Called directly, so the test does not depend on the desktop giving the window focus.
    r.window.FormActivate();
    QCOMPARE(r.questions.size(), 1);
    QCOMPARE(r.questions.front(), QString::fromStdString(orventa::text::ProgramMessages().MessageText(
                                      orventa::text::MessageKey::MsgAutoconnectQuestion)));
    QVERIFY(r.window.TimerAutoconnect.isActive());
    QVERIFY(r.window.ConnectWindow()->isVisible());
    // Ends as soon as the controller answers. The limit of 10 ticks turns a search that never
    // succeeds into a failure at the next check instead of an endless loop.
    for (int tick = 0; tick < 10 && !r.window.Session().Connection().ControllerAnswered; ++tick)
        r.window.TimerAutoconnectTimer();
    QVERIFY(r.window.Session().Connection().ControllerAnswered);
    // Autodetection puts the controller's version text in front of the H and S numbers. A port
    // chosen by hand gives only those numbers, as manualPortChoiceConnectsOrReports expects.
    QCOMPARE(r.window.windowTitle(), programTitle() + QStringLiteral("v.7.3.0D Corvina H.67 S.12"));
    QVERIFY(!r.window.TimerAutoconnect.isActive());
    QVERIFY(!r.window.ConnectWindow()->isVisible());
    QVERIFY(r.window.MenuItem("COM1CTRL11")->isChecked());
    // The full read ran: all 64 parameter words were asked for in order (the check after the read
    // asks them again).
    std::vector<int> reads;
    // The log holds other frames too. Only the 'd' frames ask for parameter words, with the word's
    // number in p1.
    for (const auto &f : r.rig.ctl.frameLog)
        if (f.letter == 'd')
            reads.push_back(f.p1);
    // Must come before the loop, which indexes the first 64 entries without a check of its own.
    QVERIFY(reads.size() >= 64);
    for (int i = 0; i < 64; ++i)
        QCOMPARE(reads[static_cast<std::size_t>(i)], i);
    // A second activation asks nothing more.
    r.window.FormActivate();
    // Still the one question from the first activation, although the answer is set to yes.
    QCOMPARE(r.questions.size(), 1);
}

void MainWindowTest::declinedAutodetectionLeavesPortClosed() {
    WindowRig r;
    r.answer = false;
    r.window.FormActivate();
    QVERIFY(!r.window.TimerAutoconnect.isActive());
    QVERIFY(!r.window.Session().Connection().PortOpen);
    // The status is read after one poll, so this also covers polling while the port is closed: it
    // must show the port error.
    r.poll(1);
    QCOMPARE(r.textLabelled(QStringLiteral("Status:")), QStringLiteral("Com błąd"));
}

void MainWindowTest::manualPortChoiceConnectsOrReports() {
    WindowRig r;
    r.window.MenuItem("COM2CTRL21")->trigger(); // no such device: the reason, not "busy"
    // Comparing the whole list also proves that the failed choice was reported exactly once.
    QCOMPARE(r.messages,
             QStringList{QStringLiteral("COM2: nie ma takiego urządzenia (czy adapter jest podłączony?)")});
    QVERIFY(!r.window.MenuItem("COM2CTRL21")->isChecked());
    r.connectCom1();
    QVERIFY(r.window.Session().Connection().ControllerAnswered);
    // No version text here, unlike the title after autodetection.
    QCOMPARE(r.window.windowTitle(), programTitle() + QStringLiteral(" H.67 S.12"));
    QVERIFY(r.window.MenuItem("COM1CTRL11")->isChecked());
    QVERIFY(!r.window.MenuItem("COM2CTRL21")->isChecked());
    // Still the single message from COM2, so the successful connection reported nothing.
    QCOMPARE(r.messages.size(), 1);
}

void MainWindowTest::informationBoxIsWideEnoughForItsTitle() {
    // The empty title is the second case: the application's display name is then the text that has
    // to fit.
    for (const QString &title : {QStringLiteral("Nie można otworzyć portu szeregowego COM2"), QString()}) {
        QMessageBox box(QMessageBox::Information, title, QStringLiteral("Port zajęty"), QMessageBox::Ok);
        // Has to run before show(), since the width is measured on the box as shown.
        orventa::shell::ui::MakeRoomForTitle(box);
        box.show();
        const QString shown = title.isEmpty() ? QApplication::applicationDisplayName() : title;
        // The width must exceed the text by more than 60 px: a title 300 px wide needs a box of at
        // least 361 px. It is measured in the box's own font.
        QVERIFY2(box.width() > box.fontMetrics().horizontalAdvance(shown) + 60,
                 qPrintable(QStringLiteral("%1 px for '%2'").arg(box.width()).arg(shown)));
    }
}

void MainWindowTest::autodetectionMovesOverSilentPorts() {
    WindowRig r;
    // COM1 and COM2 exist but nothing answers there; the controller hangs on COM3.
    r.rig.port.addDevice("COM2");
    r.rig.port.addDevice("COM3");
    // The original handler is copied before it is replaced, and the lambda keeps that copy.
    // Calling through the port instead would make the new handler call itself.
    auto controller = r.rig.port.onWrite;
    r.rig.port.onWrite = [&r, controller](const std::uint8_t *data, std::size_t n) {
        // Bytes written while another port is open are dropped, so COM1 and COM2 open normally but
        // never reply.
        if (r.rig.port.openName() == "COM3")
            controller(data, n);
    };
    r.window.MenuItem("AutodetekcjaCTRLD1")->trigger();
    auto *status = r.window.ConnectWindow()->findChild<QLineEdit *>(QStringLiteral("EditStatus2"));
    QVERIFY(status);
    int tick = 0;
    // Stays -1 until COM3 is first seen open, then keeps that tick's number.
    int firstTickOnCom3 = -1;
    QStringList seen;
    // The 200 ticks are only a limit against an endless search; the loop normally ends when the
    // controller answers.
    for (; tick < 200 && !r.window.Session().Connection().ControllerAnswered; ++tick) {
        r.window.TimerAutoconnectTimer();
        if (firstTickOnCom3 < 0 && r.rig.port.openName() == "COM3")
            firstTickOnCom3 = tick;
        // Keeps each status text once, in order of appearance, so passing states can still be
        // checked after the search has moved on.
        if (!seen.contains(status->text()))
            seen << status->text();
        // Exactly one port item carries the check mark, the one being searched.
        int checked = 0;
        // Item names are built from the port number: for i = 3 the second part is 3 * 10 + 1 = 31,
        // which gives COM3CTRL31. Each checked item adds 1 to the sum.
        for (int i = 1; i <= 8; ++i)
            checked +=
                r.window
                    .MenuItem((QStringLiteral("COM%1CTRL%2").arg(i).arg(i * 10 + 1)).toLatin1().constData())
                    ->isChecked();
        QCOMPARE(checked, 1);
    }
    QVERIFY(r.window.Session().Connection().ControllerAnswered);
    // Ticks count from 0, so 61 means that at least 61 calls ended before COM3 was open. Together
    // with the two "30" texts below, this shows that both silent ports were given their full count
    // and not skipped.
    QVERIFY2(firstTickOnCom3 >= 61, qPrintable(QString::number(firstTickOnCom3)));
    QVERIFY(r.window.MenuItem("COM3CTRL31")->isChecked());
    QVERIFY(seen.contains(QStringLiteral("COM 1. 30")));
    QVERIFY(seen.contains(QStringLiteral("COM 2. 30")));
    // Only the end is compared, so whatever stands before the version text is left open here.
    QVERIFY(r.window.windowTitle().endsWith(QStringLiteral("v.7.3.0D Corvina H.67 S.12")));
    QVERIFY(!r.window.ConnectWindow()->isVisible());
}

void MainWindowTest::leavingAdaptationPageAsksAndNoStays() {
    WindowRig r;
    QTabWidget *pages = r.window.MainPage();
    r.window.MenuItem("AutoadaptacjaF61")->trigger();
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet5"));
    // With No, the menu command must leave the adaptation page in front even though another page
    // was asked for.
    r.answer = false;
    r.window.MenuItem("OdczytyF21")->trigger();
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet5"));
    QCOMPARE(r.questions.size(), 1);
    // This question is asked with an empty title, unlike those that carry a caption.
    QCOMPARE(r.questionTitles.front(), QString());
    r.answer = true;
    r.window.MenuItem("OdczytyF21")->trigger();
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    // Back on the readings page the session must be ready for live polling again.
    QVERIFY(r.window.Session().LiveTickDue());
    // Leaving other pages asks nothing.
    r.window.MenuItem("OscyloskopyF31")->trigger();
    // Still the two questions from the two attempts to leave the adaptation page; going from the
    // readings to the oscilloscopes added none.
    QCOMPARE(r.questions.size(), 2);
}

void MainWindowTest::closingAsksToSaveAndClosesPort() {
    WindowRig r;
    r.connectCom1();
    QVERIFY(r.window.Session().Connection().PortOpen);
    // Forgets anything asked while connecting, so the count below belongs to the closing alone.
    r.questions.clear();
    // No is enough here and keeps a file chooser out of the test. The port must be closed
    // afterwards even though nothing was saved.
    r.answer = false;
    r.window.close();
    QCOMPARE(r.questions.size(), 1);
    QCOMPARE(r.questions.front(), QString::fromStdString(orventa::text::ProgramMessages().MessageText(
                                      orventa::text::MessageKey::MsgSaveParamsQuestion)));
    QVERIFY(!r.window.Session().Connection().PortOpen);
}

QTEST_MAIN(MainWindowTest)

#include "main_window_test.moc"
