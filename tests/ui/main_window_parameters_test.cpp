// The parameter pages, the "Plik" and "Dodatki" commands and the car-data question inside the main
// window, against the virtual controller.

#include "window_rig.h"

#include "params/ui/parameter_file_commands.h"
#include "params/ui/parameter_page_basic.h"
#include "params/ui/parameter_pages.h"
#include "service/ui/car_data_dialog.h"
#include "text/message_table.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace orventa;
using orventa::uitest::WindowRig;

namespace {
// Takes the expected wording from the program's own message table, so a reworded text does not
// break these tests; what they check is which message appears.
QString message(text::MessageKey key) {
    return QString::fromStdString(text::ProgramMessages().MessageText(key));
}
} // namespace

// Each slot builds its own WindowRig, so nothing a test writes to the controller's memory or
// answers to a question reaches the next one. Results are checked from both ends: in the widgets,
// and in the memory of the virtual controller behind them.
class MainWindowParametersTest : public QObject {
    Q_OBJECT
private slots:
    void pagesAreInTheirTabsAndFollowTheRead() {
        WindowRig r;
        QTabWidget *tabs = r.window.MainPage();
        QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("TabSheet3"));
        QCOMPARE(tabs->widget(3)->objectName(), QStringLiteral("TabSheet4"));
        QCOMPARE(tabs->widget(7)->objectName(), QStringLiteral("TabSheet8"));
        QVERIFY(!tabs->isTabVisible(7));
        QVERIFY(tabs->widget(2)->findChild<QComboBox *>(QStringLiteral("ComboBoxRodzajWtrysku")));
        // Set before connecting, because the read made on connecting brings the word to the page.
        // The page is expected to show it relative to 100: 93 - 100 = -7.
        r.rig.ctl.memory.params[1] = 93;
        r.connectCom1();
        QCOMPARE(r.textLabelled(QStringLiteral("Wzbogacanie mieszanki gaz")), QStringLiteral("-7"));
        QCOMPARE(r.textLabelled(QStringLiteral("Numer Seryjny:")), QStringLiteral("266"));

        // A map kind shows its tab and enables its menu item.
        r.window.ParameterPagesUi()->SetMapKind(1);
        QVERIFY(tabs->isTabVisible(5));
        QVERIFY(!tabs->isTabVisible(6));
        QVERIFY(r.window.MenuItem("Mapa1")->isEnabled());
        QVERIFY(!r.window.ParameterPagesUi()
                     ->Basic->findChild<QLineEdit *>(QStringLiteral("EditWzbogacanieMieszanki"))
                     ->isEnabled());
        // The kind must have reached the controller as well as the page. It sits in bits 2 and 3
        // of word 47, so kind 1 adds 1 << 2 = 4 there, and the shift and mask give 1 back.
        QCOMPARE((r.rig.ctl.memory.params[47] >> 2) & 3, 1);
        r.window.ParameterPagesUi()->SetMapKind(0);
        QVERIFY(!tabs->isTabVisible(5));
        QVERIFY(!r.window.MenuItem("Mapa1")->isEnabled());
        QCOMPARE(r.rig.ctl.protocolErrors, 0);
    }

    void workingTimeOnCtrlT() {
        WindowRig r;
        r.connectCom1();
        QCOMPARE(r.window.MenuItem("OdczytajCzasPracy1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        // Drops whatever connecting may have reported, so the count below covers the menu command
        // alone.
        r.messages.clear();
        r.window.MenuItem("OdczytajCzasPracy1")->trigger();
        QCOMPARE(r.messages.size(), 1);
        QVERIFY(r.messages.front().startsWith(message(text::MessageKey::MsgWorkPetrolTime) +
                                              QStringLiteral("\n")));
    }

    void unsavedCarRecordDeclinedClosesTheWindowThroughItsClosingSteps() {
        sim::ControllerOptions o;
        o.memory.carUnsaved = true;
        WindowRig r(o);
        r.window.AutodetectAnswer = false; // no start-up question in between
        // The window must really be shown, otherwise the wait for it to become invisible would
        // pass at once.
        r.window.show();
        // The one answer serves both questions: first No to saving the car record, then No to
        // saving the parameters while closing.
        r.answer = false;
        r.connectCom1();
        QCOMPARE(r.questions.size(), 1);
        QCOMPARE(r.questions.front(), message(text::MessageKey::MsgCarDataNotSavedQuestion));
        QCOMPARE(r.questionTitles.front(), message(text::MessageKey::MsgSaveCarDataCaption));
        // The window need not be gone when connecting returns, so this runs the event loop until
        // it is. The parameter question comes with the closing, which is why the count was still 1
        // above and is 2 below.
        QTRY_VERIFY(!r.window.isVisible());
        QCOMPARE(r.questions.size(), 2);
        QCOMPARE(r.questions.back(), message(text::MessageKey::MsgSaveParamsQuestion));
        QVERIFY(!r.window.Session().Connection().PortOpen);
    }

    void closingWithYesSavesTheParameters() {
        WindowRig r;
        r.connectCom1();
        QTemporaryDir dir;
        const QString chosen = QDir(dir.path()).filePath(QStringLiteral("auto1.secp"));
        // Replaces the file chooser. The hook refers to the local path, so the window has to close
        // within this test.
        r.window.ParameterFiles()->ChooseSaveFile = [&](const QString &) { return chosen; };
        r.answer = true;
        r.window.close();
        // The pattern allows a suffix after the chosen name, so the size is taken from the file
        // actually found.
        const QStringList files =
            QDir(dir.path()).entryList(QStringList{QStringLiteral("auto1.secp*")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(QFileInfo(QDir(dir.path()).filePath(files.front())).size(), qint64(258));
    }

    void carDataMenusOpenTheDialog() {
        WindowRig r;
        r.connectCom1();
        service::ui::CarDataDialog *dialog = r.window.CarDataDialog();
        bool shownReadOnly = false;
        // Queued before the trigger because the menu command returns only once the dialog is
        // closed. The check runs inside the dialog's event loop, and without reject() the test
        // would hang there.
        QTimer::singleShot(0, [&] {
            shownReadOnly = dialog->isVisible() &&
                            !dialog->findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->isEnabled() &&
                            !dialog->findChild<QPushButton *>(QStringLiteral("ButOK"))->isVisible();
            dialog->reject();
        });
        r.window.MenuItem("OdczytajDaneSamochodu1")->trigger();
        QVERIFY(shownReadOnly);
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->text().trimmed(),
                 QStringLiteral("WX 4711K"));
        QTimer::singleShot(0, [&] {
            dialog->findChild<QComboBox *>(QStringLiteral("ComboBox3"))->setCurrentIndex(5);
            dialog->findChild<QPushButton *>(QStringLiteral("ButOK"))->click();
        });
        r.window.MenuItem("ZapiszDaneAuta1")->trigger();
        // The chosen index lands in the high byte: 5 << 8 = 0x0500. The low byte, 0x0A, is not set
        // by this test.
        QCOMPARE(r.rig.ctl.memory.records[62], std::uint16_t(0x050A));
    }
};

QTEST_MAIN(MainWindowParametersTest)

#include "main_window_parameters_test.moc"
