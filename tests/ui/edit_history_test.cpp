// The Edit menu against the virtual controller: a map block and a parameter list changed from their
// screens, taken back and made again, with the controller's words checked each time; a read clears
// the history; a controller that stops answering makes the undo fail without losing the step.

#include "window_rig.h"

#include "maps/ui/map_grid_page.h"
#include "maps/ui/map_screens.h"
#include "shell/ui/edit_history.h"
#include "sim/faults.h"

#include <QComboBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

using namespace orventa;

using orventa::uitest::Captioned;

namespace {

struct HistoryRig : uitest::WindowRig {
    HistoryRig() { connectCom1(); }
    QAction *item(const char *name) { return window.MenuItem(name); }
    int cell(int row, int column) const { return rig.ctl.memory.cell(row, column) - 100; }
    std::uint16_t word(int i) const { return rig.ctl.memory.params[static_cast<std::size_t>(i)]; }
    // The user's step is over: the event loop turns once.
    void settle() { QCoreApplication::processEvents(); }
    void stepCells(int left, int top, int right, int bottom, const char *button) {
        QTableWidget *grid = window.MapScreensUi()->Grid->StringGridMapa;
        grid->clearSelection();
        grid->setCurrentCell(top, left);
        grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
        Captioned(window.MapScreensUi()->Grid, QString::fromUtf8(button))->click();
        settle();
    }
    void pickList(const char *name, int index) {
        auto *list = window.findChild<QComboBox *>(QString::fromLatin1(name));
        QVERIFY(list);
        list->setCurrentIndex(index);
        emit list->activated(index);
        settle();
    }
};

} // namespace

class EditHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoRestoreTheControllerWords();
    void aReadClearsTheHistoryAndRevertTakesEverythingBack();
    void unansweredUndoIsReportedAndKept();
};

void EditHistoryTest::undoAndRedoRestoreTheControllerWords() {
    HistoryRig h;
    QVERIFY(!h.item("Cofnij1")->isEnabled());
    const int cellBefore = h.cell(2, 1);
    const std::uint16_t filterBefore = h.word(46);
    const int filterItem = filterBefore == 0 ? 1 : 0;

    h.stepCells(2, 3, 3, 4, "+ 5%"); // map columns 1..2, rows 2..3: one step, four cells
    QCOMPARE(h.cell(2, 1), cellBefore + 5);
    h.pickList("ComboBoxFiltrowanieCisnienia", filterItem);
    const std::uint16_t filterAfter = h.word(46);
    QVERIFY(filterAfter != filterBefore);
    QCOMPARE(h.window.History()->Stack().count(), 2);
    QVERIFY(h.item("Cofnij1")->isEnabled());
    QVERIFY(h.item("Cofnij1")->text().startsWith(QStringLiteral("Cofnij: ")));
    QCOMPARE(h.item("Cofnij1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(h.item("Ponow1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));

    // A page switch in between changes nothing in the history.
    h.window.ShowPage(QStringLiteral("TabSheet1"));
    h.item("Cofnij1")->trigger();
    QCOMPARE(h.word(46), filterBefore);
    QCOMPARE(h.cell(2, 1), cellBefore + 5);
    h.item("Cofnij1")->trigger();
    for (int row = 2; row <= 3; ++row)
        for (int column = 1; column <= 2; ++column)
            QCOMPARE(h.cell(row, column), cellBefore);
    QCOMPARE(h.window.MapScreensUi()->Grid->StringGridMapa->item(3, 2)->text(),
             QString::fromStdString(maps::CellText(std::uint8_t(cellBefore + 100))));
    QVERIFY(!h.item("Cofnij1")->isEnabled());

    h.item("Ponow1")->trigger();
    QCOMPARE(h.cell(3, 2), cellBefore + 5);
    QCOMPARE(h.word(46), filterBefore);
    h.item("Ponow1")->trigger();
    QCOMPARE(h.word(46), filterAfter);
    QCOMPARE(h.window.findChild<QComboBox *>(QStringLiteral("ComboBoxFiltrowanieCisnienia"))->currentIndex(),
             filterItem);
    QVERIFY(!h.item("Ponow1")->isEnabled());
    QVERIFY(h.messages.isEmpty());
    QCOMPARE(h.rig.ctl.protocolErrors, 0);
}

void EditHistoryTest::aReadClearsTheHistoryAndRevertTakesEverythingBack() {
    HistoryRig h;
    const int cellBefore = h.cell(0, 0);
    h.stepCells(1, 1, 1, 1, "+ 1%");
    h.stepCells(1, 1, 1, 1, "+ 1%");
    h.pickList("ComboBoxFiltrowanieCisnienia", h.word(46) == 0 ? 1 : 0);
    const std::uint16_t filterAfter = h.word(46);

    h.item("PrzywrocOdczyt1")->trigger();
    QCOMPARE(h.cell(0, 0), cellBefore);
    QVERIFY(h.window.statusBar()->currentMessage().contains(QStringLiteral("ostatniego odczytu")));
    QCOMPARE(h.window.History()->Stack().count(), 4); // the revert is a step of its own
    h.item("Cofnij1")->trigger();
    QCOMPARE(h.cell(0, 0), cellBefore + 2);
    QCOMPARE(h.word(46), filterAfter);

    h.window.ButtonOdczytajParamClick();
    QCOMPARE(h.window.History()->Stack().count(), 0);
    QVERIFY(!h.item("Cofnij1")->isEnabled());
}

void EditHistoryTest::unansweredUndoIsReportedAndKept() {
    HistoryRig h;
    const int cellBefore = h.cell(5, 5);
    h.stepCells(6, 6, 6, 6, "- 5%");
    sim::FaultInjector silent({.drop = 1.0});
    h.rig.sim.setFaults(&silent);
    h.item("Cofnij1")->trigger();
    QCOMPARE(h.messages.size(), 1);
    QVERIFY(h.messages.front().contains(QStringLiteral("komórka mapy 6/6")));
    QCOMPARE(h.window.History()->Stack().index(), 1); // the step is still in force
    QCOMPARE(h.window.Session().Maps().Map.cell(5, 5), std::uint8_t(cellBefore - 5 + 100));

    h.rig.sim.setFaults(nullptr);
    h.item("Cofnij1")->trigger();
    QCOMPARE(h.cell(5, 5), cellBefore);
    QCOMPARE(h.window.History()->Stack().index(), 0);
}

QTEST_MAIN(EditHistoryTest)
#include "edit_history_test.moc"
