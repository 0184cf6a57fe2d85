// The Edit menu against the virtual controller: a map block and a parameter list changed from their
// screens, taken back and made again, with the controller's words checked each time; a read clears
// the history; a controller that stops answering leaves every value as the controller gave it or "—".

#include "shell/ui/menu_mnemonics.h"
#include "window_rig.h"

#include "locale/ui/language_switcher.h"
#include "maps/ui/map_grid_page.h"
#include "maps/ui/map_screens.h"
#include "service/ui/car_data_dialog.h"
#include "shell/ui/edit_history.h"
#include "sim/faults.h"
#include "text/language_texts.h"
#include "text/product_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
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
        QTableWidget *grid =
            window.MapScreensUi()->Grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"));
        grid->clearSelection();
        grid->setCurrentCell(top, left);
        grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
        Captioned(window.MapScreensUi()->Grid, QString::fromUtf8(button))->click();
        settle();
    }
    std::uint16_t record(int i) const { return rig.ctl.memory.records[static_cast<std::size_t>(i)]; }
    // Opens the car data dialog with `open`, runs `edit` in it and presses "&Zapisz".
    template <class Edit> void saveCarData(bool (service::ui::CarDataDialog::*open)(), Edit edit) {
        service::ui::CarDataDialog *dialog = window.CarDataDialog();
        QTimer::singleShot(0, [dialog, edit] {
            QApplication::setActiveWindow(dialog);
            edit(*dialog);
            dialog->findChild<QPushButton *>(QStringLiteral("ButOK"))->click();
        });
        QVERIFY((dialog->*open)());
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
    void unansweredUndoShowsWhatTheControllerHolds();
    void carDataSavesAreStepsOfTheHistory();
    void captionsNameTheItemsInTheLanguageShown();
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
    QVERIFY(orventa::shell::ui::WithoutMnemonic(h.item("Cofnij1")->text())
                .startsWith(QStringLiteral("Cofnij: ")));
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
    QCOMPARE(h.window.MapScreensUi()
                 ->Grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"))
                 ->item(3, 2)
                 ->text(),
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

// The controller falls silent after the 7th reading frame of the read-back of a 3 x 3 block undo:
// every cell of the grid shows the controller's value or "—", the message names the cells left
// unconfirmed, and the history keeps the undo only for the cells confirmed undone.
void EditHistoryTest::unansweredUndoShowsWhatTheControllerHolds() {
    HistoryRig h;
    h.stepCells(2, 2, 4, 4, "- 5%");
    QCOMPARE(h.window.History()->Stack().count(), 1);
    sim::FaultInjector mute({.drop = 1.0});
    bool armed = true;
    const std::size_t from = h.rig.ctl.frameLog.size();
    h.rig.clock.onAdvance([&] {
        int reads = 0;
        for (std::size_t i = from; i < h.rig.ctl.frameLog.size(); ++i)
            reads += h.rig.ctl.frameLog[i].letter == 'L';
        if (armed && reads >= 7)
            h.rig.sim.setFaults(&mute);
    });
    h.item("Cofnij1")->trigger();
    armed = false;
    h.rig.sim.setFaults(nullptr);

    QTableWidget *grid =
        h.window.MapScreensUi()->Grid->findChild<QTableWidget *>(QStringLiteral("StringGridMapa"));
    int blank = 0, shown = 0;
    for (int row = 2; row <= 4; ++row)
        for (int column = 2; column <= 4; ++column) {
            const QString text = grid->item(row, column)->text();
            if (text == QStringLiteral("—")) {
                ++blank;
                continue;
            }
            ++shown;
            QCOMPARE(text.toInt(), h.cell(row - 1, column - 1));
        }
    QVERIFY(blank > 0);
    QVERIFY(shown > 0);
    QCOMPARE(h.messages.size(), 1);
    QVERIFY(h.messages.front().contains(QStringLiteral("obr./min")));
    // The undo is done for the confirmed cells: redo offers them, nothing offers the same step again.
    QCOMPARE(h.window.History()->Stack().index(), 0);
    QVERIFY(!h.item("Cofnij1")->isEnabled());
    QVERIFY(h.item("Ponow1")->isEnabled());
    // The step now names what it holds: the first cell in the fitter's words and how many more.
    const QString caption = h.window.History()->Stack().command(0)->text();
    QVERIFY2(caption.contains(QStringLiteral("obr./min")), qPrintable(caption));
    if (shown > 1)
        QVERIFY2(caption.contains(QStringLiteral("i %1 wi\u0119cej").arg(shown - 1)), qPrintable(caption));

    // A word undone while the controller is silent from the write on: the field shows "—", and a step
    // of which nothing was confirmed leaves the history.
    HistoryRig w;
    auto *refresh = w.named<QLineEdit>(QStringLiteral("EditOdswiezanieOczka"));
    refresh->setFocus(Qt::TabFocusReason);
    refresh->setText(QStringLiteral("12,5"));
    refresh->setModified(true);
    QTest::keyClick(refresh, Qt::Key_Return);
    w.settle();
    QCOMPARE(w.word(34), 1250);
    QCOMPARE(w.window.History()->Stack().count(), 1);
    sim::FaultInjector silent({.drop = 1.0});
    w.rig.sim.setFaults(&silent);
    w.item("Cofnij1")->trigger();
    w.rig.sim.setFaults(nullptr);
    QVERIFY(w.word(34) != 1250);
    QCOMPARE(refresh->text(), QStringLiteral("—"));
    QCOMPARE(w.window.History()->Stack().count(), 0);
    QCOMPARE(w.messages.size(), 1);
}

// Each save of the car data dialog is one step: taking it back writes the previous record with the
// save's commands (words 62 and 63, and the text area after the full entry) and the dialog shows it.
void EditHistoryTest::carDataSavesAreStepsOfTheHistory() {
    HistoryRig h;
    service::ui::CarDataDialog *dialog = h.window.CarDataDialog();
    const auto original = h.rig.ctl.memory.records;
    const int cylinders = dialog->findChild<QComboBox *>(QStringLiteral("ComboBox3"))->currentIndex();
    const int otherCylinders = cylinders == 5 ? 3 : 5;

    h.saveCarData(&service::ui::CarDataDialog::ZapiszDaneAuta, [&](service::ui::CarDataDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("ComboBox3"))->setCurrentIndex(otherCylinders);
    });
    const std::uint16_t engineAfter = h.record(62);
    QVERIFY(engineAfter != original[62]);
    h.saveCarData(&service::ui::CarDataDialog::ButtonDaneFull, [](service::ui::CarDataDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->setText(QStringLiteral("KR 1234X"));
    });
    const auto saved = h.rig.ctl.memory.records;
    QVERIFY(saved[0] != original[0]);
    QCOMPARE(h.window.History()->Stack().count(), 2);
    QVERIFY(orventa::shell::ui::WithoutMnemonic(h.item("Cofnij1")->text())
                .contains(QStringLiteral("dane samochodu")));

    h.item("Cofnij1")->trigger(); // the full entry: texts and engine words as after the first save
    for (int i = 0; i < 60; ++i)
        QCOMPARE(h.record(i), original[static_cast<std::size_t>(i)]);
    QCOMPARE(h.record(62), engineAfter);
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->text().trimmed(),
             QStringLiteral("WX 4711K"));
    h.item("Cofnij1")->trigger();
    QCOMPARE(h.record(62), original[62]);
    QCOMPARE(h.record(63), original[63]);
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox3"))->currentIndex(), cylinders);
    QCOMPARE(h.window.Session().CarData().EngineWord, std::uint32_t(original[62]));

    h.item("Ponow1")->trigger();
    h.item("Ponow1")->trigger();
    QVERIFY(h.rig.ctl.memory.records == saved);
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->text().trimmed(),
             QStringLiteral("KR 1234X"));
    QVERIFY(h.messages.isEmpty());

    // A controller that does not answer: the undo is reported, the record is not shown as if the
    // controller held it, and nothing offers the same step again.
    sim::FaultInjector silent({.drop = 1.0});
    h.rig.sim.setFaults(&silent);
    h.item("Cofnij1")->trigger();
    QCOMPARE(h.messages.size(), 1);
    QVERIFY(h.messages.front().contains(QStringLiteral("dane samochodu")));
    QCOMPARE(h.window.History()->Stack().count(), 1);
    QVERIFY(!h.window.Session().Unconfirmed().Records.empty());
    QVERIFY(dialog->findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->text().trimmed() !=
            QStringLiteral("KR 1234X"));
}

// The Edit menu names a step as the pages name its items, in the language shown: a list by its
// label and entries, a map cell by its engine speed and injection time; never a word number.
void EditHistoryTest::captionsNameTheItemsInTheLanguageShown() {
    for (const int language : {1, 2}) {
        HistoryRig h;
        QTemporaryDir dir;
        locale::ui::LanguageSwitcher *switcher = h.window.Languages();
        switcher->StartDirectory = dir.path().toStdString();
        switcher->DataDirectories = locale::ui::DefaultLanguageFolders();
        switcher->SwitchLanguage(language);

        auto *list = h.window.findChild<QComboBox *>(QStringLiteral("ComboBoxFiltrowanieCisnienia"));
        const int before = list->currentIndex();
        const int after = before == 0 ? 1 : 0;
        h.pickList("ComboBoxFiltrowanieCisnienia", after);
        QString label = h.window.findChild<QLabel *>(QStringLiteral("LabelFiltrowanieCisnienia"))->text();
        label.remove(QRegularExpression(QStringLiteral("[: ]+$")));
        const QString listStep = label + QStringLiteral(": ") + list->itemText(before) +
                                 QStringLiteral(" → ") + list->itemText(after);
        QVERIFY2(h.item("Cofnij1")->text().endsWith(listStep), qPrintable(h.item("Cofnij1")->text()));

        const int cell = h.cell(2, 1);
        h.stepCells(2, 3, 2, 3, "+ 5%"); // map row 2, column 1
        const auto &maps = h.window.Session().Maps();
        const QString cellStep =
            QString::fromStdString(locale::ProductMessageWith(locale::ProductMessage::ItemMapCell,
                                                              {maps.Headers.Rpm[1], maps.Headers.Time[2]})) +
            QStringLiteral(": %1 → %2 %")
                .arg(QString::fromStdString(maps::CellText(std::uint8_t(cell + 100))),
                     QString::fromStdString(maps::CellText(std::uint8_t(cell + 105))));
        const QString undo = h.item("Cofnij1")->text();
        QVERIFY2(undo.endsWith(cellStep), qPrintable(undo + QStringLiteral(" / ") + cellStep));
        QVERIFY2(!undo.contains(QStringLiteral("słowo")) && !undo.contains(QStringLiteral("word ")),
                 qPrintable(undo));
        h.item("Cofnij1")->trigger();
        QVERIFY2(h.item("Ponow1")->text().endsWith(cellStep), qPrintable(h.item("Ponow1")->text()));
        QCOMPARE(h.window.statusBar()->currentMessage().contains(cellStep), true);
    }
    locale::RestoreProductMessages();
    locale::ClearLanguageTexts();
    text::ProgramMessages().RestoreDefaults();
}

QTEST_MAIN(EditHistoryTest)
#include "edit_history_test.moc"
