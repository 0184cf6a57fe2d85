// A fitter's day at the main window: the whole window (status bar included) on a screen of each
// layout's size, the connection lamp, the injectors-off question on every way out of the diagnostics
// page and the warning on every page, the connect window that names what it tries and what to check,
// and the leave questions asked over the page they are about.

#include "datalog/ui/datalog_recorder.h"
#include "library/ui/workshop_window.h"
#include "link/ui/connect_window.h"
#include "live/trace_history.h"
#include "live/trace_layout.h"
#include "live/ui/trace_painter.h"
#include "live/ui/trace_view.h"
#include "locale/ui/language_switcher.h"
#include "locale/ui/window_layouts.h"
#include "params/parameter_fields.h"
#include "params/parameter_file.h"
#include "params/ui/installation_dialogs.h"
#include "params/ui/parameter_file_commands.h"
#include "params/ui/parameter_pages.h"
#include "service/ui/injector_diagnostics_page.h"
#include "shell/ui/help_file.h"
#include "shell/ui/help_window.h"
#include "shell/ui/menu_mnemonics.h"
#include "text/message_table.h"
#include "text/product_texts.h"
#include "window_rig.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

using orventa::uitest::WindowRig;
namespace loc = orventa::locale;

namespace {

QString pageName(WindowRig &r) {
    return r.window.MainPage()->currentWidget()->objectName();
}

void clickTab(WindowRig &r, const QString &pageObjectName) {
    QTabWidget *pages = r.window.MainPage();
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->objectName() == pageObjectName) {
            QTabBar *bar = pages->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            return;
        }
    QFAIL("no such tab");
}

// Keys reach the menu's shortcuts only in the active window.
void showActive(WindowRig &r) {
    r.window.AutodetectAnswer = false;
    r.window.setWindowState(Qt::WindowNoState);
    r.window.show();
    r.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r.window));
}

} // namespace

class FitterDayTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { loc::RestoreProductMessages(); }
    void statusBarIsOnAScreenOfEachLayoutsSize_data();
    void statusBarIsOnAScreenOfEachLayoutsSize();
    void lampFollowsTheConnection();
    void injectorsOffAskOnEveryWayOut();
    void searchNamesThePortAndAfterARoundWhatToCheck();
    void connectWindowGivesWayToQuestionsAndEscapeClosesIt();
    void adaptationQuestionStandsOverTheAdaptationPage();
    void adaptationMeterFollowsTheEngineBeforeStart();
    void disconnectedProbeHidesItsGaugesWithAndWithoutAController();
    void everyMenuHasItsOwnMnemonicsInEveryLanguage();
    void altAndAMnemonicOpenAMenuAndEscapeClosesTheWorkshop();
    void everyNumberFieldHasItsUnitInTheLanguage();
    void helpWindowShowsTheHelpInTheLanguageChosen();
    void traceLabelsStayClearOfEachOtherAndTheTimeAxis_data();
    void traceLabelsStayClearOfEachOtherAndTheTimeAxis();
    void replayBarNeverCoversATrace();
    void aViewedFileNamesItselfInTheTitle();
    void aRecordedDatalogEntersRecentFiles();
    void undoingAMapKindChangeStaysOnAMapPage();
};

void FitterDayTest::statusBarIsOnAScreenOfEachLayoutsSize_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("800x600") << 0 << QSize(800, 600);
    QTest::newRow("1024x768") << 1 << QSize(1024, 768);
    QTest::newRow("1280x1024") << 2 << QSize(1280, 1024);
}

void FitterDayTest::statusBarIsOnAScreenOfEachLayoutsSize() {
    QFETCH(int, code);
    QFETCH(QSize, screen);
    QTemporaryDir dir;
    WindowRig r;
    loc::ui::WindowLayouts *layouts = r.window.Layouts();
    layouts->StartDirectory = dir.path().toStdString();
    layouts->ScreenWidth = [screen] { return screen.width(); };
    layouts->AvailableGeometry = [screen] { return QRect(QPoint(0, 0), screen); };
    QFile file(dir.filePath(QStringLiteral("rozdz.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1, static_cast<char>(code)));
    file.close();
    r.window.setWindowState(Qt::WindowNoState);
    layouts->EnableSizeItems();
    layouts->StartUpSize();
    // Maximised on a screen of the layout's own width: the window manager then fits frame and all.
    QVERIFY(r.window.windowState() & Qt::WindowMaximized);
    // And were it not, its frame, title bar and status bar still stand on the screen.
    const QSize outer = r.window.size() + layouts->FrameAllowance();
    QVERIFY2(outer.height() <= screen.height() && outer.width() <= screen.width(),
             qPrintable(QStringLiteral("%1x%2").arg(outer.width()).arg(outer.height())));
    QVERIFY(layouts->FrameAllowance().height() >= 30); // a title bar is allowed for before it is known
    r.window.setWindowState(Qt::WindowNoState);
    r.window.show();
    QCoreApplication::processEvents();
    const QRect bar(r.window.statusBar()->mapTo(&r.window, QPoint(0, 0)), r.window.statusBar()->size());
    QVERIFY(bar.bottom() < r.window.height());
    QVERIFY(r.window.ConnectionLabel()->isVisibleTo(&r.window));
}

void FitterDayTest::lampFollowsTheConnection() {
    WindowRig r;
    QLabel *lamp = r.window.ConnectionLamp();
    r.poll(1);
    QCOMPARE(lamp->property("state").toString(), QStringLiteral("closed"));
    r.window.MenuItem("AutodetekcjaCTRLD1")->trigger();
    QCOMPARE(lamp->property("state").toString(), QStringLiteral("searching"));
    QVERIFY(r.window.ConnectionLabel()->text().contains(QStringLiteral("szukanie")));
    for (int tick = 0; tick < 10 && !r.window.Session().Connection().ControllerAnswered; ++tick)
        r.window.TimerAutoconnectTimer();
    r.poll(2);
    QCOMPARE(lamp->property("state").toString(), QStringLiteral("answering"));
    r.rig.port.onWrite = [](const std::uint8_t *, std::size_t) {}; // the controller falls silent
    r.poll(2);
    QCOMPARE(lamp->property("state").toString(), QStringLiteral("silent"));
}

void FitterDayTest::injectorsOffAskOnEveryWayOut() {
    WindowRig r;
    r.connectCom1();
    showActive(r);
    r.window.MenuItem("DiagnosytkaWtryskiwaczy1")->trigger();
    QCOMPARE(pageName(r), QStringLiteral("TabSheet10"));
    QLabel *warning = r.window.InjectorsOffLabel();
    QVERIFY(!warning->isVisibleTo(&r.window));
    QTest::mouseClick(r.named<QPushButton>(QStringLiteral("ButtonW2")), Qt::LeftButton);
    QTest::mouseClick(r.named<QPushButton>(QStringLiteral("ButtonW5")), Qt::LeftButton);
    QVERIFY(warning->isVisibleTo(&r.window));
    QCOMPARE(warning->text(), QStringLiteral("Wyłączone wtryskiwacze: 2 5"));

    // F2 (the menu item's key), a tab, and closing the program: each asks, No stays.
    const QString expected = QStringLiteral("Uwaga wtryskiwacz(e) 2 5  zostały wyłączone, kontynuować");
    r.answer = false;
    QTest::keyClick(&r.window, Qt::Key_F2);
    QCOMPARE(pageName(r), QStringLiteral("TabSheet10"));
    clickTab(r, QStringLiteral("TabSheet2"));
    QCOMPARE(pageName(r), QStringLiteral("TabSheet10"));
    QCloseEvent close;
    QCoreApplication::sendEvent(&r.window, &close);
    QVERIFY(!close.isAccepted());
    QCOMPARE(r.questions, QStringList({expected, expected, expected}));
    QVERIFY(r.window.Session().Connection().PortOpen); // still working

    // Yes goes where the fitter asked; the injectors stay off and the warning stays in view.
    r.answer = true;
    clickTab(r, QStringLiteral("TabSheet2"));
    QCOMPARE(pageName(r), QStringLiteral("TabSheet2"));
    QCOMPARE(r.questions.size(), 4);
    QVERIFY(warning->isVisibleTo(&r.window));
    QCOMPARE(r.rig.ctl.memory.injectorMask, std::uint16_t(0x0012));

    // Back on and away: nothing more is asked, the warning goes.
    r.window.MenuItem("DiagnosytkaWtryskiwaczy1")->trigger();
    QTest::mouseClick(r.named<QPushButton>(QStringLiteral("ButtonW2")), Qt::LeftButton);
    QTest::mouseClick(r.named<QPushButton>(QStringLiteral("ButtonW5")), Qt::LeftButton);
    QVERIFY(!warning->isVisibleTo(&r.window));
    QTest::keyClick(&r.window, Qt::Key_F2);
    QCOMPARE(pageName(r), QStringLiteral("TabSheet1"));
    QCOMPARE(r.questions.size(), 4);
}

void FitterDayTest::searchNamesThePortAndAfterARoundWhatToCheck() {
    WindowRig r;
    r.rig.port.onWrite = [](const std::uint8_t *, std::size_t) {}; // nothing attached answers
    r.window.MenuItem("AutodetekcjaCTRLD1")->trigger();
    orventa::link::ui::ConnectWindow *w = r.window.ConnectWindow();
    QVERIFY(w->isVisible());
    QVERIFY2(w->SearchText().startsWith(QStringLiteral("Sprawdzam COM1 (")), qPrintable(w->SearchText()));
    QVERIFY(w->SearchText().endsWith(QStringLiteral("runda 1")));
    QVERIFY(w->HintText().isEmpty());
    QStringList ports;
    for (int tick = 0; tick < 400 && w->HintText().isEmpty(); ++tick) {
        r.window.TimerAutoconnectTimer();
        const QString port = w->SearchText().section(QLatin1Char(' '), 1, 1);
        if (!ports.contains(port))
            ports << port;
    }
    // Each port the search stops on is named in turn (one that cannot be opened is passed in the
    // tick that closes the one before it).
    QVERIFY2(ports.size() >= 7 && ports.first() == QLatin1String("COM1") &&
                 ports.last() == QLatin1String("COM8"),
             qPrintable(ports.join(QLatin1Char(' '))));
    QVERIFY(w->SearchText().endsWith(QStringLiteral("runda 2")));
    QVERIFY(w->HintText().contains(QStringLiteral("kabel")));
    QVERIFY(w->HintText().contains(QStringLiteral("zapłon")));
    QVERIFY(w->HintText().contains(QStringLiteral("sudo adduser $USER dialout")));
    // The hint fits the window: the window grew to hold it.
    auto *hint = w->findChild<QLabel *>(QStringLiteral("LabelPodpowiedz"));
    QVERIFY(hint->isVisibleTo(w));
    QVERIFY(w->height() >= hint->heightForWidth(hint->width()));
}

void FitterDayTest::connectWindowGivesWayToQuestionsAndEscapeClosesIt() {
    WindowRig r;
    r.rig.port.onWrite = [](const std::uint8_t *, std::size_t) {};
    orventa::link::ui::ConnectWindow *w = r.window.ConnectWindow();
    r.window.MenuItem("AutodetekcjaCTRLD1")->trigger();
    QVERIFY(w->isVisible());
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(!r.window.TimerAutoconnect.isActive());

    // Closing the program during a search: the search stops and the window is gone before the save
    // question is asked.
    r.window.MenuItem("AutodetekcjaCTRLD1")->trigger();
    QVERIFY(w->isVisible());
    bool visibleDuringQuestion = true;
    r.window.AskYesNo = [&](const QString &, const QString &) {
        visibleDuringQuestion = w->isVisible() || r.window.TimerAutoconnect.isActive();
        return false;
    };
    r.window.close();
    QVERIFY(!visibleDuringQuestion);
}

void FitterDayTest::adaptationQuestionStandsOverTheAdaptationPage() {
    WindowRig r;
    showActive(r);
    r.window.MenuItem("AutoadaptacjaF61")->trigger();
    QString shownDuringQuestion;
    r.window.AskYesNo = [&](const QString &, const QString &) {
        shownDuringQuestion = pageName(r);
        return false;
    };
    QTest::keyClick(&r.window, Qt::Key_F2);
    QCOMPARE(shownDuringQuestion, QStringLiteral("TabSheet5"));
    QCOMPARE(pageName(r), QStringLiteral("TabSheet5"));
    clickTab(r, QStringLiteral("TabSheet1"));
    QCOMPARE(shownDuringQuestion, QStringLiteral("TabSheet5"));
    QCOMPARE(pageName(r), QStringLiteral("TabSheet5"));
}

void FitterDayTest::adaptationMeterFollowsTheEngineBeforeStart() {
    WindowRig r;
    r.connectCom1();
    r.window.MenuItem("AutoadaptacjaF61")->trigger();
    r.poll(3);
    QString rpm = r.textLabelled(QStringLiteral("RPM")); // the status panel's "850rpm"
    rpm.chop(3);
    QVERIFY2(rpm.toInt() > 0, qPrintable(rpm));
    QCOMPARE(r.named<QLineEdit>(QStringLiteral("EditObrotomierzAd"))->text(), rpm);
    QCOMPARE(r.textLabelled(QStringLiteral("obr/min")), rpm);
}

void FitterDayTest::disconnectedProbeHidesItsGaugesWithAndWithoutAController() {
    for (const bool connected : {false, true}) {
        WindowRig r;
        if (connected)
            r.connectCom1();
        auto *probe = qobject_cast<QComboBox *>(r.fieldLabelled(QStringLiteral("Sonda Lambda 1")));
        QVERIFY(probe);
        auto *group = r.named<QWidget>(QStringLiteral("GroupLambda1"));
        auto *field = r.named<QLineEdit>(QStringLiteral("EditSonda1"));
        probe->setCurrentIndex(1);
        emit probe->activated(1);
        QVERIFY(group->isVisibleTo(&r.window) || !group->parentWidget()->isVisibleTo(&r.window));
        QVERIFY(!group->isHidden());
        probe->setCurrentIndex(0);
        emit probe->activated(0);
        QVERIFY2(group->isHidden(), connected ? "connected" : "no controller");
        QCOMPARE(field->text(), QStringLiteral("Brak"));
        QVERIFY(r.named<QWidget>(QStringLiteral("AbVBarPanelSonda1"))->isHidden());
        if (connected) {
            r.poll(2); // the live frames keep it so
            QVERIFY(group->isHidden());
        }
    }
}

namespace {

// The letters of a menu's mnemonics; a repeated or missing one is reported under `where`.
void checkMnemonics(const QList<QAction *> &actions, const QString &where, QStringList &faults) {
    QSet<QChar> letters;
    for (QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
            continue;
        const QString text = a->text();
        const qsizetype mark = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (mark < 0)
            faults << QStringLiteral("%1: no mnemonic in '%2'").arg(where, text);
        else if (letters.contains(text[mark + 1].toLower()))
            faults << QStringLiteral("%1: '%2' repeats %3").arg(where, text).arg(text[mark + 1]);
        else
            letters.insert(text[mark + 1].toLower());
        if (QMenu *sub = a->menu()) {
            emit sub->aboutToShow();
            checkMnemonics(sub->actions(),
                           where + QLatin1Char('/') + orventa::shell::ui::WithoutMnemonic(text), faults);
        }
    }
}

} // namespace

void FitterDayTest::everyMenuHasItsOwnMnemonicsInEveryLanguage() {
    QTemporaryDir dir;
    WindowRig r;
    r.window.Languages()->StartDirectory = dir.path().toStdString();
    QStringList faults;
    for (int number = 1; number <= 8; ++number) {
        r.window.Languages()->SwitchLanguage(number);
        checkMnemonics(r.window.menuBar()->actions(), QString::number(number), faults);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The captions themselves are the language's: the report and the language files see no mark.
    r.window.Languages()->SwitchLanguage(1);
    QCOMPARE(orventa::shell::ui::WithoutMnemonic(r.window.MenuItem("ParametryF41")->text()),
             QStringLiteral("Parametry"));
    QCOMPARE(orventa::shell::ui::WithMnemonics(
                 {QStringLiteral("Plik"), QStringLiteral("Port"), QStringLiteral("P&&L")}),
             QStringList({QStringLiteral("&Plik"), QStringLiteral("P&ort"), QStringLiteral("P&&&L")}));
}

void FitterDayTest::altAndAMnemonicOpenAMenuAndEscapeClosesTheWorkshop() {
    WindowRig r;
    showActive(r);
    QMenu *file = r.window.Menu("Plik1");
    QVERIFY(file);
    const QString title = file->title();
    const QChar letter = title[title.indexOf(QLatin1Char('&')) + 1];
    QTest::keyClick(&r.window, static_cast<Qt::Key>(letter.toUpper().unicode()), Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());

    r.window.ShowWorkshop();
    QWidget *workshop = r.window.WorkshopWindow();
    QVERIFY(workshop && workshop->isVisible());
    workshop->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(workshop));
    QTest::keyClick(workshop, Qt::Key_Escape);
    QVERIFY(!workshop->isVisible());
}

void FitterDayTest::everyNumberFieldHasItsUnitInTheLanguage() {
    QTemporaryDir dir;
    WindowRig r;
    r.window.Languages()->StartDirectory = dir.path().toStdString();
    // The unit a fitter reads beside a field: a label naming that field, other than its caption.
    const auto unitOf = [&](QWidget *field) {
        for (QLabel *label : r.window.findChildren<QLabel *>())
            if (label->buddy() == field && label->property("fieldUnit").isValid())
                return label->text();
        return QString();
    };
    QStringList missing;
    for (const orventa::params::TParameterField &row : orventa::params::ParameterFields()) {
        auto *field = r.named<QLineEdit>(QString::fromLatin1(row.SystemName.data(), row.SystemName.size()));
        if (row.Kind != orventa::params::FieldKind::Number || !field || field->isHidden() || row.Unit.empty())
            continue;
        if (unitOf(field).isEmpty())
            missing << field->objectName();
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    QCOMPARE(unitOf(r.fieldLabelled(QStringLiteral("Obroty przejscia na gaz"))), QStringLiteral("obr./min"));
    QCOMPARE(unitOf(r.fieldLabelled(QStringLiteral("Temperatura przejscia na gaz"))), QStringLiteral("°C"));
    r.window.Languages()->SwitchLanguage(2);
    QCOMPARE(unitOf(r.named<QLineEdit>(QStringLiteral("EditRPMprzelNaLPG"))), QStringLiteral("rpm"));
    QCOMPARE(unitOf(r.named<QLineEdit>(QStringLiteral("EditCzasPowrotuNaBenz"))), QStringLiteral("s"));

    // The custom injector dialog's fields and the turbo dialog's value.
    auto *pages = r.window.ParameterPagesUi();
    const QList<QLabel *> injectorUnits =
        pages->CustomInjector->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Jednostka")));
    QCOMPARE(injectorUnits.size(), 5);
    auto *turbo = pages->TurboBoost;
    auto *value = turbo->findChild<QLabel *>(QStringLiteral("LabelTurboWartosc"));
    QVERIFY(value);
    turbo->ShowPosition(65);
    QVERIFY2(value->text().contains(QStringLiteral("1.00 bar")) ||
                 value->text().contains(QStringLiteral("1,00 bar")),
             qPrintable(value->text()));
    turbo->ShowPosition(0);
    QVERIFY2(value->text().contains(QStringLiteral("0.00 bar")) ||
                 value->text().contains(QStringLiteral("0,00 bar")),
             qPrintable(value->text()));
}

void FitterDayTest::helpWindowShowsTheHelpInTheLanguageChosen() {
    QTemporaryDir dir;
    WindowRig r;
    r.window.Languages()->StartDirectory = dir.path().toStdString();
    // Ctrl+H and the Dodatki menu's item open the same window, inside the program.
    QVERIFY(r.window.MenuItem("Pomoc2"));
    r.window.MenuItem("Pomoc2")->trigger();
    orventa::shell::ui::HelpWindow *help = r.window.Help();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->Text().contains(QStringLiteral("Przebieg montażu")));
    // The workflow, fault finding by error code and the keys, in each language or its fallback.
    const struct {
        int number;
        const char *heading;
    } languages[] = {{1, "Przebieg montażu"},        {2, "A fitting step by step"},
                     {3, "Установка по шагам"},      {4, "Schritt für Schritt"},
                     {5, "Įrengimas žingsnis"},      {6, "Un'installazione passo"},
                     {7, "Ugradnja korak po korak"}, {8, "Ugradnja korak po korak"}};
    for (const auto &l : languages) {
        r.window.Languages()->SwitchLanguage(l.number);
        r.window.MenuItem("Help1")->trigger();
        QVERIFY2(help->Text().contains(QString::fromUtf8(l.heading)), qPrintable(help->ShownFile()));
        QVERIFY(help->Text().contains(QStringLiteral("Ctrl+D")) ||
                help->Text().contains(QStringLiteral("Strg+D")));
        QVERIFY(help->Text().contains(QStringLiteral("10  ")));
        QVERIFY(help->Text().contains(QStringLiteral("dialout")));
    }
    QTest::keyClick(help, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    // A language without a help of its own reads the English one.
    QVERIFY(orventa::shell::ui::FindHelpFile(99).endsWith(QStringLiteral("help/angielski.txt")));
}

void FitterDayTest::traceLabelsStayClearOfEachOtherAndTheTimeAxis_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<float>>("samples"); // oldest first; the last is the newest
    // All equal: both extremes at index 1, beside the newest label at the left.
    QTest::newRow("flat, design size") << 143 << QList<float>(768, 2.0f);
    // The newest at the bottom of the range, where the time axis runs, the extremes beside it.
    QList<float> dropping(768, 5.0f);
    dropping[766] = 9.9f;
    dropping[767] = 0.0f;
    QTest::newRow("newest at the bottom") << 143 << dropping;
    // A small window: the labels have little room.
    QTest::newRow("small area") << 60 << dropping;
    QList<float> middle(768, 5.0f);
    middle[767 - 256] = 5.0f;
    QTest::newRow("reference beside the newest") << 100 << middle;
}

void FitterDayTest::traceLabelsStayClearOfEachOtherAndTheTimeAxis() {
    QFETCH(int, height);
    QFETCH(QList<float>, samples);
    orventa::live::TTraceHistory history;
    float newest = 0;
    for (const float v : samples)
        newest = orventa::live::AddTraceSample(history, v, 0.0f, 10.0f);
    orventa::live::TracePicture picture;
    orventa::live::LayoutTrace(history, newest, 0.0f, 10.0f, orventa::live::TraceColour::Red, 768, height,
                               ',', picture);
    QImage image(768, height, QImage::Format_RGB32);
    const std::array<QRect, 4> boxes =
        orventa::live::ui::TraceLabelBoxes(picture, image, {QStringLiteral("ms")});
    const int band = height - orventa::live::ui::TraceTimeAxisHeight(image);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY(!boxes[i].isEmpty());
        QVERIFY2(boxes[i].bottom() < band,
                 qPrintable(QStringLiteral("label %1 reaches the time axis").arg(i)));
        QVERIFY(boxes[i].top() >= 1);
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]),
                     qPrintable(QStringLiteral("labels %1 and %2").arg(i).arg(j)));
    }
    orventa::live::ui::PaintTracePicture(picture, image, {QStringLiteral("ms")}); // draws where it says
}

void FitterDayTest::replayBarNeverCoversATrace() {
    WindowRig r;
    r.connectCom1();
    r.window.AutodetectAnswer = false;
    r.window.setWindowState(Qt::WindowNoState);
    r.window.resize(800, 600);
    r.window.show();
    r.window.MenuItem("OscyloskopyF31")->trigger();
    r.poll(3);
    auto *replayBar = r.window.findChild<QToolBar *>(QStringLiteral("ReplayBar"));
    QVERIFY(replayBar);
    // The bar comes (a datalog is opened) and goes while no frame arrives: the pictures follow the
    // areas at once, so no plot is cut at its bottom.
    for (const bool shown : {true, false}) {
        replayBar->setVisible(shown);
        QCoreApplication::processEvents();
        for (const char *name : {"PaintBoxOscyloskopInjBenz", "PaintBoxInjLPG", "PaintBoxOscylKombo"}) {
            auto *view = r.named<orventa::live::ui::TraceView>(QString::fromLatin1(name));
            QCOMPARE(view->picture().size(), view->size());
        }
    }
}

void FitterDayTest::aViewedFileNamesItselfInTheTitle() {
    QTemporaryDir dir;
    WindowRig r;
    QString file;
    {
        WindowRig source;
        source.connectCom1();
        std::filesystem::path written;
        QVERIFY(source.window.Session().SaveParameterFile(
                    dir.filePath(QStringLiteral("Skoda_WX4711K.secp")).toStdString(), "03.01.2027",
                    &written) == orventa::params::FileStatus::Ok);
        file = QString::fromStdString(written.string());
    }
    r.window.ParameterFiles()->ShowFileError = [&] { QFAIL("the file did not open"); };
    const QString plain = r.window.windowTitle();
    QVERIFY(r.window.ParameterFiles()->ViewFile(file));
    QVERIFY2(r.window.windowTitle().endsWith(QStringLiteral(" - ") + QFileInfo(file).fileName()),
             qPrintable(r.window.windowTitle()));
    QVERIFY(r.window.windowTitle().startsWith(plain));
    // Connected, the controller's settings are shown: the file's name goes.
    r.connectCom1();
    QVERIFY(!r.window.windowTitle().contains(QStringLiteral("Skoda_WX4711K")));
}

void FitterDayTest::aRecordedDatalogEntersRecentFiles() {
    QTemporaryDir dir;
    WindowRig r;
    r.connectCom1();
    const QString log = dir.filePath(QStringLiteral("drive.csv"));
    QVERIFY(r.window.Recorder()->Start(log));
    r.poll(3);
    r.window.Recorder()->Stop();
    QVERIFY2(r.window.RecentFiles().contains(QFileInfo(log).absoluteFilePath()),
             qPrintable(r.window.RecentFiles().join(QLatin1Char(' '))));
}

void FitterDayTest::undoingAMapKindChangeStaysOnAMapPage() {
    WindowRig r;
    r.connectCom1();
    auto *pages = r.window.ParameterPagesUi();
    pages->SetMapKind(1);
    QCoreApplication::processEvents(); // each change is a step of its own in the history
    r.window.ShowPage(QStringLiteral("TabSheet6"));
    pages->SetMapKind(2);
    QCoreApplication::processEvents();
    r.window.ShowPage(QStringLiteral("TabSheet7"));
    QCOMPARE(pageName(r), QStringLiteral("TabSheet7"));
    // Back to the load + RPM map: its page, not the tab that happens to follow.
    r.window.MenuItem("Cofnij1")->trigger();
    QCOMPARE(r.window.Session().Image()[47] >> 2 & 3, 1);
    QCOMPARE(pageName(r), QStringLiteral("TabSheet6"));
    // Back to no map: the advanced page, where the map kind is chosen.
    r.window.MenuItem("Cofnij1")->trigger();
    QCOMPARE(r.window.Session().Image()[47] >> 2 & 3, 0);
    QCOMPARE(pageName(r), QStringLiteral("TabSheet4"));
}

QTEST_MAIN(FitterDayTest)
#include "fitter_day_test.moc"
