// The correction-map screens inside the main window against the virtual controller: the grid and
// chart edits with the words and pauses they send, the value, axis and map kind dialogs, the live
// marks, the menu items and the exit buttons.

#include "text/format_fixed.h"
#include "window_rig.h"

#include "live/conversions.h"
#include "maps/map_edit.h"
#include "maps/ui/axis_dialog.h"
#include "maps/ui/band_chart_page.h"
#include "maps/ui/chart_view.h"
#include "maps/ui/injection_bar.h"
#include "maps/ui/map_grid_page.h"
#include "maps/ui/map_kind_dialog.h"
#include "maps/ui/map_screens.h"
#include "maps/ui/map_value_dialog.h"
#include "params/setters.h"
#include "params/ui/parameter_page_advanced.h"
#include "params/ui/parameter_page_basic.h"
#include "params/ui/parameter_pages.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace orventa;
using orventa::uitest::WindowRig;

using orventa::uitest::Captioned;

namespace {

// Acts on the next modal dialog as soon as it is open (the dialogs run their own event loop).
void whenDialogOpens(std::function<void(QWidget *dialog)> act) {
    // Arm this before the call that opens the dialog, because that call does not return until the
    // dialog closes. The timer has no parent, so it has to delete itself, which it does once it
    // has found a modal dialog.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            // Stopped before `act` runs because `act` may turn the event loop itself, as the waits
            // in screenshots() do. A timer still running would then call `act` a second time on
            // the same dialog.
            timer->stop();
            timer->deleteLater();
            // The dialog pointer is used again after this call, so `act` may close the dialog but
            // must not delete it.
            act(dialog);
            // A failed check inside `act` returns early: never leave the dialog hanging.
            if (dialog->isVisible())
                static_cast<QDialog *>(dialog)->reject();
        }
    });
    timer->start();
}

// Types `text` into the value dialog and presses OK (or Abort).
void answerValueDialog(const QString &text, bool ok = true) {
    // Captured by value, since the lambda runs from the timer after this function has returned and
    // its arguments are gone.
    whenDialogOpens([text, ok](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(text);
        Captioned(dialog, ok ? QStringLiteral("OK") : QStringLiteral("Abort"))->click();
    });
}

// A connected window with shortcuts to its two map pages. Cell positions come in two systems: the
// table on screen counts a header row and a header column, the controller's map does not, so map
// row 4, column 2 is table column 3, row 5.
struct MapRig : WindowRig {
    // `prepare` sets the controller's memory before the connection and its full read.
    explicit MapRig(const std::function<void(sim::VirtualController &)> &prepare = {}) {
        if (prepare)
            prepare(rig.ctl);
        connectCom1();
        // Fetched after the connection and only borrowed: the rig never deletes these pages.
        screens = window.MapScreensUi();
        grid = screens->Grid;
        chart = screens->Chart;
    }
    maps::ui::MapScreens *screens = nullptr;
    maps::ui::MapGridPage *grid = nullptr;
    maps::ui::BandChartPage *chart = nullptr;

    // The kind sits in bits 2 and 3 of parameter 47, the bits that the mask 0x0C covers. In these
    // tests 0 means no map, 1 the grid page and 2 the chart page; a byte of 0x08 gives 2.
    int mapKind() const { return (rig.ctl.memory.params[47] >> 2) & 3; }
    // Chooses a map kind through "Korekty zaawansowane" and the map kind dialog.
    void chooseKind(const QString &caption) {
        QString title;
        // `title` may be captured by reference because the click below returns only after the
        // dialog has closed, while this function is still running. If no dialog opened, it stays
        // empty and the comparison at the end fails.
        whenDialogOpens([caption, &title](QWidget *dialog) {
            title = dialog->windowTitle();
            Captioned(dialog, caption)->click();
        });
        window.ParameterPagesUi()->Advanced->findChild<QPushButton *>(QStringLiteral("MapyButton"))->click();
        QCOMPARE(title, QStringLiteral("Mapy"));
    }
    // Takes table positions, headers included, with the column before the row; Qt's own calls want
    // the row first, hence the swapped arguments. The current cell is set before the range because
    // moving it can change the selection by itself.
    void selectCells(int left, int top, int right, int bottom) {
        grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"))->clearSelection();
        grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"))->setCurrentCell(top, left);
        grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"))
            ->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    }
    // The strip is a single row without a header column, so a band's number is also its table
    // column. Both ends of the range are included.
    void selectBands(int first, int last) {
        QTableWidget *strip = chart->findChild<QTableWidget *>(QStringLiteral("StringPasek"));
        strip->clearSelection();
        strip->setCurrentCell(0, first);
        strip->setRangeSelected(QTableWidgetSelectionRange(0, first, 0, last), true);
    }
    // Table position, column first: row 0 and column 0 hold the axis headers, so the text of map
    // row 0, column 0 is at (1, 1).
    QString cellText(int column, int row) const {
        return grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"))->item(row, column)->text();
    }
    // Map position counted from zero, row first, the opposite order to cellText. The controller
    // stores the correction plus 100, so a byte of 97 reads as -3.
    int controllerCell(int row, int column) const { return rig.ctl.memory.cell(row, column) - 100; }
    // A band has the same offset of 100 as a cell but lies in a wider word, of which only the low
    // byte is looked at here.
    int controllerBand(int i) const { return (rig.ctl.memory.bands[std::size_t(i)] & 0xFF) - 100; }
};

} // namespace

// Qt Test runs the private slots as separate tests. The slots build their own MapRig, so no map
// edit is carried from one test to the next and their order does not matter.
class MapScreensTest : public QObject {
    Q_OBJECT
private slots:
    void mapKindDialogChoosesKindAndPage() {
        MapRig r;
        QTabWidget *tabs = r.window.MainPage();
        // One choice has to change three things together: the kind bits in the controller, the
        // visible tab and the enabled menu item. The checks below take them in turn.
        r.chooseKind(QStringLiteral("Mapa zaawansowana"));
        QCOMPARE(r.mapKind(), 1);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(r.grid));
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(r.chart)));
        QVERIFY(r.window.MenuItem("Mapa1")->isEnabled());
        QVERIFY(!r.window.MenuItem("MapaInj1")->isEnabled());

        r.chooseKind(QStringLiteral("Mapa standardowa"));
        QCOMPARE(r.mapKind(), 2);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(r.chart));
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(r.grid)));

        // Closing the dialog otherwise chooses nothing.
        const std::size_t before = r.frameCount();
        whenDialogOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        r.window.ParameterPagesUi()
            ->Advanced->findChild<QPushButton *>(QStringLiteral("MapyButton"))
            ->click();
        // An equal frame count shows that closing the dialog sent nothing at all, which is
        // stricter than finding the kind unchanged.
        QCOMPARE(r.frameCount(), before);
        QCOMPARE(r.mapKind(), 2);
        QCOMPARE(r.rig.ctl.protocolErrors, 0);
    }

    void menuItemsWriteTheKindAgainAndExitButtonsEndTheMap() {
        MapRig r;
        QTabWidget *tabs = r.window.MainPage();
        // Sets the kind without going through the dialog, then leaves the map page, so that the
        // menu item has a page change to make.
        r.window.ParameterPagesUi()->SetMapKind(1);
        r.window.ShowPage(QStringLiteral("TabSheet1"));
        // The controller lost the kind meanwhile: F7 writes it again before showing the page.
        r.rig.ctl.memory.params[47] &= ~0x0C;
        r.window.MenuItem("Mapa1")->trigger();
        QCOMPARE(r.mapKind(), 1);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(r.grid));
        QCOMPARE(r.window.MenuItem("Mapa1")->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(r.window.MenuItem("MapaInj1")->shortcut(), QKeySequence(Qt::Key_F8));

        // "Wyjscie" on the grid page: no map, both items off, the correction box on, readings shown.
        Captioned(r.grid, QStringLiteral("Wyjscie"))->click();
        QCOMPARE(r.mapKind(), 0);
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(r.grid)));
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(r.chart)));
        QVERIFY(!r.window.MenuItem("Mapa1")->isEnabled());
        QVERIFY(!r.window.MenuItem("MapaInj1")->isEnabled());
        QVERIFY(r.window.ParameterPagesUi()
                    ->Basic->findChild<QLineEdit *>(QStringLiteral("EditWzbogacanieMieszanki"))
                    ->isEnabled());
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TabSheet1"));

        r.window.ParameterPagesUi()->SetMapKind(2);
        // Clears the kind bits in the controller's memory only, without telling the window. The 2
        // found below can therefore only come from a new write by the menu item.
        r.rig.ctl.memory.params[47] &= ~0x0C;
        r.window.MenuItem("MapaInj1")->trigger();
        QCOMPARE(r.mapKind(), 2);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(r.chart));
        Captioned(r.chart, QStringLiteral("Wyjscie"))->click();
        QCOMPARE(r.mapKind(), 0);
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(r.chart)));
        QCOMPARE(r.rig.ctl.protocolErrors, 0);
    }

    void gridStepButtonsStopAtTheLimitsAndWriteThePairWord() {
        // The limits are -25 and +50. 48 + 5 = 53 is cut to 50, -23 - 5 = -28 is cut to -25, and
        // 50 + 1 stays at 50 yet is still written. The last two cases step from 0 to -1 and back,
        // where the sign of the shown text changes.
        struct Case {
            const char *button;
            int start;
            int expected;
        } cases[] = {
            {"+ 5%", 48, 50}, {"- 5%", -23, -25}, {"+ 1%", 50, 50}, {"- 1%", 0, -1}, {"+ 1%", -1, 0}};
        for (const Case &c : cases) {
            // Row 4 of column 2 pairs with row 5 in word 18 + (24 + 4) div 2 = 32.
            MapRig r([&c](sim::VirtualController &ctl) {
                // The starting value has to be in memory before the connection reads it. Capturing
                // `c` by reference is fine because the rig's constructor calls this lambda at
                // once.
                ctl.memory.setCell(4, 2, std::uint8_t(c.start + 100));
                ctl.memory.setCell(5, 2, 97);
            });
            QCOMPARE(r.cellText(3, 5), QString::fromStdString(maps::CellText(std::uint8_t(c.start + 100))));
            r.selectCells(3, 5, 3, 5);
            const std::size_t before = r.frameCount();
            Captioned(r.grid, QString::fromLatin1(c.button))->click();
            QCOMPARE(r.controllerCell(4, 2), c.expected);
            // The neighbour in row 5 was never selected, but it shares the word with row 4. It
            // must keep its -3, so the word has to be built from both cells and not from the
            // edited one alone.
            QCOMPARE(r.controllerCell(5, 2), -3);
            QCOMPARE(r.cellText(3, 5),
                     QString::fromStdString(maps::CellText(std::uint8_t(c.expected + 100))));
            const auto &log = r.rig.ctl.frameLog;
            // One cell edit is three frames: 'F' with the row and column, '>' with the word
            // number, and '_' with the two bytes of the pair.
            QCOMPARE(r.lettersSince(before), std::string("F>_"));
            QCOMPARE(int(log[before].p1), 4);
            QCOMPARE(int(log[before].p2), 2);
            // A column takes 12 cells, so column 2, row 4 is cell 2 * 12 + 4 = 28. With two cells
            // to a word that is word 14 of the cells, which start at word 18.
            QCOMPARE(int(log[before + 1].p1), 32);
            QCOMPARE(int(log[before + 2].p2), c.expected + 100); // even row in the high byte
            QCOMPARE(int(log[before + 2].p3), 97);
            // Times are in microseconds: at least 10 ms must pass after 'F' and at least 20 ms
            // after '>'. Shortening a pause in the session code breaks these checks even when the
            // bytes are right.
            QVERIFY(log[before + 1].atUs - log[before].atUs >= 10000);
            QVERIFY(log[before + 2].atUs - log[before + 1].atUs >= 20000);
            QCOMPARE(r.rig.ctl.protocolErrors, 0);
        }
    }

    void gridBlockStepWritesEveryCellRightToLeftBottomToTop() {
        MapRig r;
        r.selectCells(2, 3, 3, 4); // columns 1..2, rows 2..3 of the map
        const std::size_t before = r.frameCount();
        Captioned(r.grid, QStringLiteral("- 5%"))->click();
        // Only the 'F' frames name a row and a column, so they are enough to recover the order in
        // which the cells were written.
        std::vector<std::pair<int, int>> order;
        for (std::size_t i = before; i < r.rig.ctl.frameLog.size(); ++i)
            if (r.rig.ctl.frameLog[i].letter == 'F')
                order.emplace_back(r.rig.ctl.frameLog[i].p2, r.rig.ctl.frameLog[i].p1);
        // Pairs of column and row: the right column comes first, and within a column the lower row
        // comes first.
        const std::vector<std::pair<int, int>> expected{{2, 3}, {2, 2}, {1, 3}, {1, 2}};
        QCOMPARE(order, expected);
        for (auto [column, row] : expected)
            QCOMPARE(r.controllerCell(row, column), 10);
        QCOMPARE(r.rig.ctl.protocolErrors, 0);
    }

    // A digit typed over the grid opens the value dialog with that digit, the cursor after it, so the
    // fitter types on; a sign does the same.
    void typedDigitStartsTheValueDialog() {
        MapRig r;
        // Table column 3, row 2 is map row 1, column 2, the cell checked below.
        r.selectCells(3, 2, 3, 2);
        QTableWidget *grid = r.grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"));
        grid->setFocus();
        QString seen;
        whenDialogOpens([&seen](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            seen = edit->text();
            QTest::keyClick(edit, Qt::Key_2); // typing goes on after the first digit
            Captioned(dialog, QStringLiteral("OK"))->click();
        });
        // Returns only when the dialog has been answered. The digit typed here and the 2 typed
        // inside the dialog join to 12.
        QTest::keyClick(grid, Qt::Key_1);
        QCOMPARE(seen, QStringLiteral("1"));
        QCOMPARE(r.controllerCell(1, 2), 12);
        whenDialogOpens([&seen](QWidget *dialog) {
            seen = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text();
            Captioned(dialog, QStringLiteral("Abort"))->click();
        });
        QTest::keyClick(grid, Qt::Key_Minus);
        QCOMPARE(seen, QStringLiteral("-"));
    }

    // Ctrl+C copies the selected block; Ctrl+V writes it from the selected cell on, each cell written
    // and read back, and Ctrl+Z takes the whole paste back in one step.
    void copiedBlockPastesElsewhereAsOneStep() {
        MapRig r;
        // Two neighbouring cells of the first map row. The step takes them from 15 to 10, which
        // makes the copied block differ from its surroundings and leaves an earlier undo step
        // behind.
        r.selectCells(1, 1, 2, 1);
        Captioned(r.grid, QStringLiteral("- 5%"))->click();
        QTableWidget *grid = r.grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"));
        grid->setFocus();
        QTest::keySequence(grid, QKeySequence::Copy);
        // The clipboard holds the texts as shown, sign included, with a tab between columns and a
        // line end after the row.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("+10\t+10\n"));
        QCoreApplication::processEvents();

        const int before = r.controllerCell(11, 5);
        // Map row 11, column 5. The block is two cells wide, so the paste fills columns 5 and 6 of
        // the last row and ends exactly in the last cell of the 12 by 7 map.
        r.selectCells(6, 12, 6, 12);
        QTest::keySequence(grid, QKeySequence::Paste);
        QCOMPARE(r.controllerCell(11, 5), 10);
        QCOMPARE(r.controllerCell(11, 6), 10);
        QCOMPARE(r.cellText(7, 12), QStringLiteral("+10"));
        QVERIFY(r.messages.isEmpty());
        QCoreApplication::processEvents();
        // One undo has to cover the whole paste. If it took back more than that, the first cell
        // would return to 15 and the check on it below would fail.
        r.window.MenuItem("Cofnij1")->trigger();
        QCOMPARE(r.controllerCell(11, 5), before);
        QCOMPARE(r.controllerCell(0, 0), 10); // the step before the paste stays

        // Text that is not a block of numbers must give exactly one message; the list was checked
        // to be empty after the good paste.
        QGuiApplication::clipboard()->setText(QStringLiteral("lorem"));
        QTest::keySequence(grid, QKeySequence::Paste);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.rig.ctl.protocolErrors, 0);
    }

    void valueDialogTakesAnIntegerAndRefusesOtherText() {
        MapRig r;
        // A block of two by two, so an accepted value must reach four cells and a refused one
        // none.
        r.selectCells(1, 1, 2, 2);
        QTableWidget *grid = r.grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"));
        grid->setFocus();

        // Not an integer: a message, nothing sent, the grid still usable.
        std::size_t before = r.frameCount();
        r.messages.clear();
        answerValueDialog(QStringLiteral("1,5"));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(r.messages.size(), 1);
        // The message has to quote the refused text.
        QVERIFY(r.messages.front().contains(QStringLiteral("1,5")));
        QCOMPARE(r.frameCount(), before);
        QVERIFY(grid->isEnabled());
        QCOMPARE(r.cellText(1, 1), QStringLiteral("+15"));

        // Abort changes nothing either.
        answerValueDialog(QStringLiteral("7"), false);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(r.frameCount(), before);

        // A value above the limit is written as +50 into all four cells.
        answerValueDialog(QStringLiteral("70"));
        // The keypad's Enter is a different key code from the Return used above, and both must
        // open the dialog.
        QTest::keyClick(grid, Qt::Key_Enter);
        // `before` still fits because the refused and the aborted entries sent nothing. Rows 0 and
        // 1 of a column share one word, yet each cell gets its own three frames, so that word is
        // written twice.
        QCOMPARE(r.lettersSince(before), std::string("F>_F>_F>_F>_"));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) {
                QCOMPARE(r.controllerCell(row, column), 50);
                QCOMPARE(r.cellText(column + 1, row + 1), QStringLiteral("+50"));
            }
        QVERIFY(grid->isEnabled());
        QCOMPARE(r.rig.ctl.protocolErrors, 0);
    }

    void chartClickSetsTheBandAtTheWorkedHeights() {
        MapRig r;
        r.chooseKind(QStringLiteral("Mapa standardowa"));
        maps::ui::ChartView *view = r.chart->findChild<maps::ui::ChartView *>(QStringLiteral("Image1"));
        // The heights and numbers below hold for this size only.
        view->setFixedSize(1280, 450);
        // The clicked height becomes (300 - y) / 5.625, cut towards zero and then limited. 18
        // gives 50.1 and so 50, 0 gives 53.3 and is limited to 50, 440 gives -24.9 and so -24, and
        // 449 gives -26.5 and is limited to -25.
        struct Case {
            int y;
            int expected;
        } cases[] = {{18, 50}, {0, 50}, {440, -24}, {449, -25}};
        const maps::TChartGeometry g = view->Geometry();
        QCOMPARE(g.Y0, 300.0f);
        QCOMPARE(g.S, 5.625f);
        const int x = int(g.M[3]);
        for (const Case &c : cases) {
            const std::size_t before = r.frameCount();
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, c.y));
            QCOMPARE(r.controllerBand(3), c.expected);
            QCOMPARE(r.chart->findChild<QTableWidget *>(QStringLiteral("StringPasek"))->item(0, 3)->text(),
                     QString::number(c.expected));
            // The chart's boxes are numbered from 13, so band 3 is Edit_16. The strip, the box and
            // the controller must all agree after a click.
            QCOMPARE(r.chart->findChild<QLineEdit *>(QStringLiteral("Edit_16"))->text(),
                     QString::number(c.expected));
            // A band edit is also three frames, but with other letters and a longer second pause
            // than a grid cell: 10 ms and then 30 ms.
            QCOMPARE(r.lettersSince(before), std::string("!47"));
            const auto &log = r.rig.ctl.frameLog;
            QVERIFY(log[before + 1].atUs - log[before].atUs >= 10000);
            QVERIFY(log[before + 2].atUs - log[before + 1].atUs >= 30000);
        }
        // A pointer exactly on a limit mark belongs to the band to its right.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(g.X[5]), 300 - 56));
        // The click is 56 pixels above the zero line: 56 / 5.625 = 9.96, cut to 9 and not rounded
        // to 10.
        QCOMPARE(r.controllerBand(5), 9);

        // A turbo engine's band reaches 90.
        r.window.Session().ApplyWordWrites(params::SetTurboEngine(r.window.Session().Image(), 1));
        QCOMPARE(r.window.Session().Maps().BandMax, 90);
        QCOMPARE(view->Geometry().S, 3.125f);
        // `g` was taken before the switch to turbo, so only its horizontal position is used here.
        // At the top edge 300 / 3.125 = 96, which the new limit cuts to 90.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(g.M[0]), 0));
        QCOMPARE(r.controllerBand(0), 90);
        QCOMPARE(r.rig.ctl.protocolErrors, 0);
    }

    void stripEditsAndStepButtons() {
        MapRig r;
        r.chooseKind(QStringLiteral("Mapa standardowa"));
        QTableWidget *strip = r.chart->findChild<QTableWidget *>(QStringLiteral("StringPasek"));
        r.selectBands(2, 4);
        strip->setFocus();
        std::size_t before = r.frameCount();
        // -40 lies below the lower limit, so -25 is what must be written, shown and kept in the
        // dialog.
        answerValueDialog(QStringLiteral("-40"));
        QTest::keyClick(strip, Qt::Key_Return);
        for (int i = 2; i <= 4; ++i) {
            QCOMPARE(r.controllerBand(i), -25);
            QCOMPARE(strip->item(0, i)->text(), QStringLiteral("-25"));
        }
        // The dialog writes the selected bands only, one group of three frames for each, unlike
        // the step buttons further down.
        QCOMPARE(r.lettersSince(before), std::string("!47!47!47"));
        QCOMPARE(r.screens->ValueDialog->Edit1->text(), QStringLiteral("-25")); // the limited value

        // Not an integer: a message and nothing written.
        before = r.frameCount();
        r.messages.clear();
        answerValueDialog(QStringLiteral("x"));
        QTest::keyClick(strip, Qt::Key_Return);
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.frameCount(), before);

        // "-1" on bands at -25 leaves them but still rewrites all twelve bands.
        Captioned(r.chart, QStringLiteral("-1"))->click();
        std::string twelve;
        for (int i = 0; i < 12; ++i)
            twelve += "!47";
        // The count taken before the refused text still serves, since that text sent nothing.
        QCOMPARE(r.lettersSince(before), twelve);
        QCOMPARE(r.controllerBand(3), -25);
        Captioned(r.chart, QStringLiteral("+5"))->click();
        QCOMPARE(r.controllerBand(2), -20);
        QCOMPARE(r.controllerBand(4), -20);
        // Band 5 was not selected. It is rewritten along with the others but must keep its 15.
        QCOMPARE(r.controllerBand(5), 15);

        // A double click edits the leftmost selected band alone.
        r.window.show();
        // The cell's rectangle is needed below for real mouse events, so the window has to be laid
        // out on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&r.window));
        r.selectBands(6, 8);
        answerValueDialog(QStringLiteral("9"));
        // The rectangle is in the viewport's coordinates, which is why the mouse events go to the
        // viewport and not to the table itself.
        const QRect cell = strip->visualItemRect(strip->item(0, 6));
        // (a press first: the test library's double click alone does not press the cell)
        QTest::mousePress(strip->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(strip->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(r.controllerBand(6), 9);
        QCOMPARE(r.controllerBand(7), 15);
        QCOMPARE(r.rig.ctl.protocolErrors, 0);
    }

    void axisPresetsWithZapiszAndAnuluj() {
        MapRig r;
        r.window.ParameterPagesUi()->SetMapKind(1);
        r.window.ShowPage(QStringLiteral("TabSheet6"));
        const QString before6 = r.cellText(6, 0);

        // "Anuluj" after a preset leaves the grid and the controller as they were.
        std::size_t before = r.frameCount();
        whenDialogOpens([](QWidget *dialog) {
            Captioned(dialog, QStringLiteral("Silnik wysokoobrotowy (20 ms, 9000 rpm)"))->click();
            Captioned(dialog, QStringLiteral("Anuluj"))->click();
        });
        Captioned(r.grid, QStringLiteral("Edytuj Punkty Charakterystyki"))->click();
        // The preset was already chosen inside the dialog, so this shows that a preset alone
        // neither writes to the controller nor touches the grid.
        QCOMPARE(r.frameCount(), before);
        QCOMPARE(r.cellText(6, 0), before6);

        // "Zapisz" shows the new axis and writes 17 points.
        whenDialogOpens([](QWidget *dialog) {
            Captioned(dialog, QStringLiteral("Silnik wysokoobrotowy (20 ms, 9000 rpm)"))->click();
            Captioned(dialog, QStringLiteral("Zapisz"))->click();
        });
        Captioned(r.grid, QStringLiteral("Edytuj Punkty Charakterystyki"))->click();
        // Six limits for seven columns: the last column is open and repeats the sixth limit with a
        // plus sign. The rows follow the same pattern with eleven limits for twelve rows.
        const QStringList rpm{"1000", "2500", "5000", "6500", "7500", "9000", "+9000"};
        for (int c = 0; c < 7; ++c)
            QCOMPARE(r.cellText(c + 1, 0), rpm[c]);
        // The decimal sign depends on the session's settings, so the expected text is put together
        // with it and not fixed as a point or a comma.
        const QChar separator = QLatin1Char(r.window.Session().Separators().UiDecimalSeparator);
        QCOMPARE(r.cellText(0, 1), QStringLiteral("1") + separator + QStringLiteral("5"));
        QCOMPARE(r.cellText(0, 11), QStringLiteral("20"));
        QCOMPARE(r.cellText(0, 12), QStringLiteral("+20"));
        QCOMPARE(r.chart->findChild<QLabel *>(QStringLiteral("Edit_12"))->text(), QStringLiteral("+20"));
        std::string expected;
        // 6 speed limits and 11 injection time limits make 17 points, written with three frames
        // each even where a point has not changed.
        for (int k = 0; k < 17; ++k)
            expected += "]>_";
        QCOMPARE(r.lettersSince(before), expected);
        QCOMPARE(r.rig.ctl.memory.mapWords[5], std::uint16_t(r.window.Session().Maps().Axis.Points[5]));
        QCOMPARE(r.rig.ctl.protocolErrors, 0);

        // Enter in Edit11 shows "+25" in Edit12 at once; a text that is no number changes nothing.
        before = r.frameCount();
        r.messages.clear();
        QString plusBox;
        whenDialogOpens([&plusBox](QWidget *dialog) {
            auto *edit11 = dialog->findChild<QLineEdit *>(QStringLiteral("Edit11"));
            edit11->setFocus();
            edit11->setText(QStringLiteral("25"));
            // Return in the box must update the open-ended box beside it without saving or closing
            // the dialog.
            QTest::keyClick(edit11, Qt::Key_Return);
            plusBox = dialog->findChild<QLineEdit *>(QStringLiteral("Edit12"))->text();
            dialog->findChild<QLineEdit *>(QStringLiteral("Edit13"))->setText(QStringLiteral("abc"));
            Captioned(dialog, QStringLiteral("Zapisz"))->click();
        });
        Captioned(r.grid, QStringLiteral("Edytuj Punkty Charakterystyki"))->click();
        QCOMPARE(plusBox, QStringLiteral("+25"));
        QCOMPARE(r.messages.size(), 1);
        // One bad box refuses the whole save: the valid 25 in Edit11 is dropped too, so the grid
        // below still shows 20.
        QCOMPARE(r.frameCount(), before);
        QCOMPARE(r.cellText(0, 11), QStringLiteral("20"));

        // From the chart page the bar's maximum becomes the eleventh limit truncated, plus 2.
        whenDialogOpens([](QWidget *dialog) {
            Captioned(dialog, QStringLiteral("Długie wtryski (30 ms, 6000 rpm)"))->click();
            Captioned(dialog, QStringLiteral("Zapisz"))->click();
        });
        r.chart->findChild<QPushButton *>(QStringLiteral("ButtonEditPP"))->click();
        // The eleventh limit is 30 after this preset, and 30 + 2 = 32. The grid's header changes
        // as well, although the dialog was opened from the chart page.
        QCOMPARE(r.chart->findChild<maps::ui::InjectionBar *>(QStringLiteral("AbBar1"))->maximum(), 32.0);
        QCOMPARE(r.cellText(0, 11), QStringLiteral("30"));
    }

    void currentPointAndBandFollowTheLiveFrames() {
        MapRig r;
        r.window.ParameterPagesUi()->SetMapKind(2);
        r.window.ShowPage(QStringLiteral("TabSheet7"));
        session::ControllerSession &s = r.window.Session();
        QSet<int> pointsSeen;
        QSet<int> bandsSeen;
        for (int tick = 0; tick < 40; ++tick) {
            r.poll(1);
            // Moves the rig's clock on between polls so that the live values have time to change.
            r.rig.clock.sleepMs(200);
            const live::LiveSettings settings = s.LiveSettings();
            // The expected column, row and band are worked out from the same live data with the
            // same search functions. The loop therefore checks that the pages follow the frames,
            // not that the searches are right.
            const int column =
                maps::FindMapColumn(s.Maps().Headers, s.Live().Rpm(settings), 1, s.Separators());
            const int row =
                maps::FindMapRow(s.Maps().Headers, s.Live().PetrolInjMs(1, settings), 1, s.Separators());
            QCOMPARE(s.Maps().CurrentPoint.PaintedColumn, column);
            QCOMPARE(s.Maps().CurrentPoint.PaintedRow, row);
            const int band = maps::FindCurrentBand(s.Maps().Axis, s.Live().Words[0], 0);
            QCOMPARE(s.Maps().CurrentBand, band);
            // Packs column and row into one number; rows are far below 100, so two different
            // points cannot give the same one.
            pointsSeen.insert(column * 100 + row);
            bandsSeen.insert(band);
            QCOMPARE(r.chart->findChild<QLineEdit *>(QStringLiteral("Edit_%1").arg(band + 13))
                         ->palette()
                         .color(QPalette::Base),
                     QColor(255, 0, 0));
            QCOMPARE(
                r.chart->findChild<maps::ui::InjectionBar *>(QStringLiteral("AbBar1"))->valueText(),
                QString::fromStdString(orventa::text::FormatFixed(live::TicksToMs(s.Live().Words[0], false),
                                                                  4, 1, s.Separators().UiDecimalSeparator)) +
                    QStringLiteral(" ms"));
            QCOMPARE(r.chart->findChild<maps::ui::InjectionBar *>(QStringLiteral("AbBar1"))->barColour(),
                     s.Live().OnGas() ? QColor(0, 0xc0, 0) : QColor(255, 0, 0));
        }

        // Without these two checks the loop would also pass on an engine standing still at a
        // single point.
        QVERIFY(pointsSeen.size() >= 2); // the engine moved through the map meanwhile
        QVERIFY(bandsSeen.size() >= 2);

        // With the injection page hidden the band and the bar are left alone.
        r.window.ShowPage(QStringLiteral("TabSheet1"));
        QCOMPARE(s.UpdateCurrentBand(0xFFFF), 11); // beyond the last axis point
        // Band 11 was set by hand just above. Polling with the page hidden must leave it there,
        // whatever the live frames say.
        r.poll(3);
        QCOMPARE(s.Maps().CurrentBand, 11);
    }

    void liveInjectionTimeAtTheFirstPointMarksBandZero() {
        MapRig r;
        session::ControllerSession &s = r.window.Session();
        // The six speed limits come first in the axis, so point 6 is the first injection time
        // limit.
        const std::uint32_t p6 = s.Maps().Axis.Points[6];
        r.chart->ShowLiveData(p6, 1.5f, true);
        QCOMPARE(s.Maps().CurrentBand, 0);
        // An injection time equal to the limit still belongs to the lower band, and one tick more
        // moves to the next. A mouse click exactly on a limit mark goes the other way, to the band
        // on the right.
        r.chart->ShowLiveData(p6 + 1, 1.5f, true);
        QCOMPARE(s.Maps().CurrentBand, 1);
    }

    void savedFileCarriesTheEditedBands() {
        MapRig r;
        r.chooseKind(QStringLiteral("Mapa standardowa"));
        r.selectBands(0, 0);
        Captioned(r.chart, QStringLiteral("+5"))->click();
        const params::TParameterFileBytes bytes = r.window.Session().FileBytes();
        // The bands start at byte 246 of the file with the usual offset: 15 + 5 + 100 = 120.
        QCOMPARE(int(bytes[246]), 120);
    }

    void fileForViewingShowsItsMapsOnBothPages() {
        MapRig r;
        params::TParameterFileBytes bytes = r.window.Session().FileBytes();
        // In the file the cells go row by row, seven to a row, starting at byte 162, whereas the
        // controller's words go column by column. Here that is byte 179. The 84 cells end just
        // before byte 246, where the bands begin.
        bytes[162 + 2 * 7 + 3] = 140; // cell row 2, column 3: +40
        bytes[246 + 5] = 80;          // band 5: -20
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("maps.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        // Closed before viewing so that the buffered bytes are on disk when the session reads the
        // file.
        file.close();
        const std::size_t before = r.frameCount();
        r.window.Session().ViewParameterFile(path.toStdString());
        QCOMPARE(r.frameCount(), before); // viewing sends nothing
        QCOMPARE(r.cellText(4, 3), QStringLiteral("+40"));
        QCOMPARE(r.chart->findChild<QTableWidget *>(QStringLiteral("StringPasek"))->item(0, 5)->text(),
                 QStringLiteral("-20"));
        // Band 5 is box 13 + 5 = 18.
        QCOMPARE(r.chart->findChild<QLineEdit *>(QStringLiteral("Edit_18"))->text(), QStringLiteral("-20"));
    }

    // Pictures of the pages and dialogs for the review, when ORVENTA_SHOTS names a folder.
    void screenshots() {
        const QString dir = qEnvironmentVariable("ORVENTA_SHOTS");
        if (dir.isEmpty())
            QSKIP("ORVENTA_SHOTS not set");
        MapRig r;
        r.window.resize(1100, 760);
        r.window.show();
        r.window.ParameterPagesUi()->SetMapKind(1);
        r.window.ShowPage(QStringLiteral("TabSheet6"));
        r.rig.ctl.memory.setCell(3, 2, 140);
        r.selectCells(4, 6, 5, 7);
        Captioned(r.grid, QStringLiteral("- 5%"))->click();
        r.selectCells(2, 2, 2, 2);
        Captioned(r.grid, QStringLiteral("+ 5%"))->click();
        r.poll(1);
        // Gives pending repaints time to run, so that the picture shows the state after the last
        // edits.
        QTest::qWait(200);
        r.window.grab().save(dir + QStringLiteral("/grid_page.png"));

        r.window.ParameterPagesUi()->SetMapKind(2);
        r.window.ShowPage(QStringLiteral("TabSheet7"));
        r.selectBands(3, 3);
        Captioned(r.chart, QStringLiteral("-5"))->click();
        Captioned(r.chart, QStringLiteral("-5"))->click();
        r.selectBands(8, 9);
        Captioned(r.chart, QStringLiteral("+5"))->click();
        Captioned(r.chart, QStringLiteral("+5"))->click();
        r.poll(1);
        QTest::qWait(200);
        r.window.grab().save(dir + QStringLiteral("/chart_page.png"));

        // The dialogs are found by object name among the window's children, so renaming one in its
        // class breaks this loop.
        for (const char *name : {"TForm7", "TForm8", "TForm9"}) {
            QDialog *d = r.window.findChild<QDialog *>(QString::fromLatin1(name));
            whenDialogOpens([dir, name](QWidget *dialog) {
                // This wait turns the event loop inside the action, which works because
                // whenDialogOpens has already stopped its timer.
                QTest::qWait(150);
                dialog->grab().save(dir + QStringLiteral("/%1.png").arg(QString::fromLatin1(name)));
                static_cast<QDialog *>(dialog)->reject();
            });
            // The three dialogs have no common opening method, so the real type decides which one
            // is called. Each call blocks until the action armed above has taken its picture and
            // rejected the dialog.
            if (auto *v = qobject_cast<maps::ui::MapValueDialog *>(d))
                v->Ask(QStringLiteral("+15"));
            else if (auto *a = qobject_cast<maps::ui::AxisDialog *>(d))
                a->Open();
            else if (auto *k = qobject_cast<maps::ui::MapKindDialog *>(d))
                k->Choose();
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file included after it must
// stay below the class, because a Q_OBJECT class defined in a .cpp file has its generated code
// compiled in here.
QTEST_MAIN(MapScreensTest)
#include "map_screens_test.moc"
