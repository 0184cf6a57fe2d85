// The desktop program's full read on a line that drops and corrupts replies: after the read's own
// commands every item is asked again until two clean replies agree, the pages, the car data dialog
// and the report show the controller's values, and an item that could not be confirmed shows no
// number and is named for the fitter in the screens' words.

#include "report/ui/report_page.h"
#include "service/ui/car_data_dialog.h"
#include "session/unconfirmed_items.h"
#include "window_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <map>

using orventa::uitest::WindowRig;
namespace sim = orventa::sim;

namespace {

const QString kBlank = QStringLiteral("—");

// A controller whose values differ from the factory ones the window holds at first, so that a value
// left over from an earlier read or from the start is told apart from the controller's.
void changeController(sim::ControllerMemory &m) {
    for (const int word : {1, 4, 5, 14, 18, 20, 24, 34, 44})
        m.params[static_cast<std::size_t>(word)] =
            static_cast<std::uint16_t>(m.params[static_cast<std::size_t>(word)] + 3);
    m.records[61] = 4321;
    m.records[62] = 0x151E;
    m.records[63] = 0x2200;
}

// What the parameter pages, the factory page and the car data dialog show, by control name: a
// field's text, a list's entry (empty without one).
std::map<QString, QString> shownValues(WindowRig &r) {
    std::map<QString, QString> shown;
    QList<QWidget *> roots;
    for (const char *page : {"TabSheet3", "TabSheet4", "TabSheet8"})
        roots << r.named<QWidget>(QString::fromLatin1(page));
    roots << r.window.CarDataDialog();
    for (QWidget *root : roots) {
        for (QLineEdit *e : root->findChildren<QLineEdit *>())
            if (!e->objectName().isEmpty() && !qobject_cast<QComboBox *>(e->parentWidget()))
                shown[e->objectName()] = e->text();
        for (QComboBox *c : root->findChildren<QComboBox *>())
            if (!c->objectName().isEmpty())
                shown[c->objectName()] = c->currentIndex() >= 0 ? c->currentText() : QString();
    }
    return shown;
}

// The texts of the map grid (headers in row and column 0) and of the band strip, by row and column.
std::map<std::pair<int, int>, QString> gridTexts(WindowRig &r, const char *name) {
    std::map<std::pair<int, int>, QString> texts;
    auto *grid = r.named<QTableWidget>(QString::fromLatin1(name));
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (const QTableWidgetItem *item = grid->item(row, column))
                texts[{row, column}] = item->text();
    return texts;
}

QStringList reportLines(WindowRig &r) {
    auto *page = r.named<orventa::report::ui::ReportPage>(QStringLiteral("TabSheet9"));
    page->ButtonKonfiguracjaClick();
    QStringList lines;
    for (QTextBlock b = page->findChild<QTextEdit *>(QStringLiteral("Konsola"))->document()->begin();
         b.isValid(); b = b.next())
        lines << b.text();
    return lines.mid(1); // the first line carries the time
}

// The same controller read over a clean line.
struct Reference {
    Reference() {
        changeController(r.rig.ctl.memory);
        r.connectCom1();
    }
    WindowRig r;
};

} // namespace

class DesktopReadCheckTest : public QObject {
    Q_OBJECT
private slots:
    void faultyLineShowsOnlyConfirmedValues();
    void savingAfterAnUnconfirmedReadAsksFirst();
    void escapeStopsTheCheckWhileNoTimerFires();
};

void DesktopReadCheckTest::faultyLineShowsOnlyConfirmedValues() {
    Reference ref;
    const auto expected = shownValues(ref.r);
    const QStringList expectedReport = reportLines(ref.r);
    const auto expectedGrid = gridTexts(ref.r, "StringGridMapa");
    const auto expectedBands = gridTexts(ref.r, "StringPasek");
    QVERIFY(ref.r.messages.isEmpty());

    struct Line {
        const char *what;
        sim::FaultOptions faults;
        bool allConfirmed; // the check gets every item in the end
    };
    const Line lines[] = {
        {"drop 10 %", {.drop = 0.10}, true},
        {"corrupt 5 %", {.corrupt = 0.05}, true},
        {"drop 30 % and corrupt 5 %", {.drop = 0.30, .corrupt = 0.05}, false},
        {"silent half way", {.silentAfterS = 1.0}, false},
    };
    int firstPassMisses = 0, unconfirmedRuns = 0;
    for (const Line &line : lines)
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            const QString run = QStringLiteral("%1, seed %2: ").arg(QLatin1String(line.what)).arg(seed);
            WindowRig r;
            r.connectCom1(); // the factory values, read cleanly
            changeController(r.rig.ctl.memory);
            auto faults = line.faults;
            faults.seed = seed;
            sim::FaultInjector injector(faults);
            r.rig.sim.setFaults(&injector);
            r.window.ButtonOdczytajParamClick();
            r.rig.sim.setFaults(nullptr);

            const auto &unconfirmed = r.window.Session().Unconfirmed();
            firstPassMisses += static_cast<int>(!r.window.Session().UnansweredItems().empty());
            if (line.allConfirmed)
                QVERIFY2(unconfirmed.Empty(), qPrintable(run));
            unconfirmedRuns += static_cast<int>(!unconfirmed.Empty());

            // Every control shows the controller's value, or nothing when its item is unconfirmed.
            const auto blanks = orventa::session::UnconfirmedControls(unconfirmed);
            auto blankable = [&](const QString &name) {
                if (std::find(blanks.begin(), blanks.end(), name.toStdString()) != blanks.end())
                    return true;
                const bool engine = !unconfirmed.RecordConfirmed(62),
                           capacity = !unconfirmed.RecordConfirmed(63);
                if (name == QLatin1String("ComboBox1"))
                    return capacity;
                if (name.startsWith(QLatin1String("ComboBox")) && name.size() == 9)
                    return engine;
                return !unconfirmed.Records.empty() && name.endsWith(QLatin1String("Edit"));
            };
            for (const auto &[name, text] : shownValues(r)) {
                if (text == expected.at(name))
                    continue;
                QVERIFY2((text.isEmpty() || text == kBlank) && blankable(name),
                         qPrintable(run + name + ": '" + text + "', the controller's '" + expected.at(name) +
                                    "'"));
            }
            // The map grid and the band strip: the controller's numbers, or none for what is unconfirmed.
            for (const auto &[at, text] : gridTexts(r, "StringGridMapa")) {
                const auto [row, column] = at;
                const bool header = row == 0 || column == 0;
                const bool blankable = header ? !unconfirmed.Axis.empty()
                                              : unconfirmed.Cells.contains((row - 1) * 7 + (column - 1));
                QVERIFY2(text == expectedGrid.at(at) || (text == kBlank && blankable),
                         qPrintable(run + QStringLiteral("map cell %1/%2: '%3', the controller's '%4'")
                                              .arg(row)
                                              .arg(column)
                                              .arg(text, expectedGrid.at(at))));
            }
            for (const auto &[at, text] : gridTexts(r, "StringPasek"))
                QVERIFY2(text == expectedBands.at(at) ||
                             (text == kBlank && unconfirmed.Bands.contains(at.second)),
                         qPrintable(run + QStringLiteral("band %1: '%2'").arg(at.second).arg(text)));

            const QStringList report = reportLines(r);
            QCOMPARE(report.size(), expectedReport.size());
            for (qsizetype i = 0; i < report.size(); ++i) {
                // A line of an unconfirmed value: "—", or lists and texts with their values empty
                // (only the separators of the date and of two lists are left).
                const qsizetype valueAt = report[i].lastIndexOf(QLatin1Char('\t')) + 1;
                QString value = report[i].mid(valueAt);
                value.remove(QLatin1Char('/')).remove(QLatin1String(" - "));
                const bool emptied =
                    expectedReport[i].startsWith(report[i]) ||
                    (expectedReport[i].startsWith(report[i].left(valueAt)) && value.trimmed().isEmpty());
                QVERIFY2(report[i] == expectedReport[i] || report[i].contains(kBlank) || emptied,
                         qPrintable(run + report[i] + " | " + expectedReport[i]));
            }

            // The fitter hears of the unconfirmed items only, by the screens' names.
            if (unconfirmed.Empty()) {
                QVERIFY2(r.messages.isEmpty(), qPrintable(run + r.messages.join(QLatin1Char('|'))));
                continue;
            }
            QCOMPARE(r.messages.size(), 1);
            const QString message = r.messages.front();
            for (const char *technical : {"record word", "parameter word", "map cell row", "axis point "})
                QVERIFY2(!message.contains(QLatin1String(technical)), qPrintable(run + message));
            const auto names = orventa::session::UnconfirmedItemNames(unconfirmed, r.window.Session().Maps(),
                                                                      [](int) { return std::string(); });
            for (std::size_t i = 0; i < names.size() && names.size() <= 20; ++i) {
                const QString name = QString::fromStdString(names[i]);
                const bool parameter = name.startsWith(QLatin1String("parametr"));
                QVERIFY2(message.contains(name) ||
                             (parameter && message.contains(QLatin1String("parametr: "))),
                         qPrintable(run + name + " not in " + message));
            }
        }
    QVERIFY(firstPassMisses > 0); // the first pass alone would have left values behind
    QVERIFY(unconfirmedRuns > 0);
}

// A file saved after a read that left values unconfirmed would hold the values from before the read
// as if they were the controller's: the fitter is asked first, and No writes nothing.
void DesktopReadCheckTest::savingAfterAnUnconfirmedReadAsksFirst() {
    QTemporaryDir dir;
    WindowRig r;
    r.connectCom1();
    auto *files = r.window.ParameterFiles();
    int chosen = 0;
    files->ChooseSaveFile = [&](const QString &) {
        ++chosen;
        return dir.filePath(QStringLiteral("auto"));
    };
    auto saved = [&] { return !QDir(dir.path()).entryList(QDir::Files).isEmpty(); };

    // A clean read: no question.
    QVERIFY(files->ZapiszParametryCTRLS1Click());
    QVERIFY(r.questions.isEmpty());
    QDir(dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(dir.path()));

    sim::FaultOptions faults{.silentAfterS = 1.0};
    faults.seed = 1;
    sim::FaultInjector injector(faults);
    r.rig.sim.setFaults(&injector);
    r.window.ButtonOdczytajParamClick();
    r.rig.sim.setFaults(nullptr);
    QVERIFY(!r.window.Session().Unconfirmed().Empty());
    r.questions.clear();
    r.messages.clear();

    r.answer = false;
    QVERIFY(!files->ZapiszParametryCTRLS1Click());
    QCOMPARE(r.questions.size(), 1);
    QCOMPARE(chosen, 1); // only the clean save chose a file
    QVERIFY(!saved());

    r.answer = true;
    QVERIFY(files->ZapiszParametryCTRLS1Click());
    QCOMPARE(r.questions.size(), 2);
    QVERIFY(saved());
}

// Between the exchanges of a read the window takes its events: Escape stops the read and its check
// (nothing more is asked; what is not confirmed is named), while no timer fires and no other key
// reaches a control.
void DesktopReadCheckTest::escapeStopsTheCheckWhileNoTimerFires() {
    WindowRig r;
    r.connectCom1();
    auto *field = qobject_cast<QLineEdit *>(r.fieldLabelled(QStringLiteral("Temperatura przejscia na gaz")));
    QVERIFY(field);
    QVERIFY(!field->text().contains(QLatin1Char('7')));
    int fired = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { ++fired; });
    probe.start(0);
    QTest::qWait(60); // the window took its events a while ago: the read's first step takes them
    fired = 0;
    field->setFocus();
    QCoreApplication::postEvent(
        field, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    QCoreApplication::postEvent(&r.window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    r.messages.clear();
    const std::size_t framesBefore = r.rig.ctl.frameLog.size();
    r.window.ButtonOdczytajParamClick();
    // The first step of the read took the events: only parameter word 0 was asked.
    QVERIFY2(r.lettersSince(framesBefore) == "d", r.lettersSince(framesBefore).c_str());
    QCOMPARE(fired, 0);
    QVERIFY2(!field->text().contains(QLatin1Char('7')), qPrintable(field->text())); // the key was dropped
    const auto &check = r.window.Session().LastCheck();
    QVERIFY(check.Stopped);
    QVERIFY(!r.window.Session().Unconfirmed().Empty());
    QCOMPARE(r.messages.size(), 1);
    QVERIFY2(r.messages.front().startsWith(QStringLiteral("Sprawdzanie przerwano klawiszem Esc.")),
             qPrintable(r.messages.front()));

    // The next read is not stopped by the Escape of the last one.
    probe.stop();
    r.poll(1);
    r.window.ButtonOdczytajParamClick();
    QVERIFY(!r.window.Session().LastCheck().Stopped);
    QVERIFY(r.window.Session().Unconfirmed().Empty());
}

QTEST_MAIN(DesktopReadCheckTest)
#include "desktop_read_check_test.moc"
