// Commands of the main window as a fitter gives them: the factory reset from the "Dodatki" menu and
// the menu shortcuts while a text field has the focus.
#include "window_rig.h"

#include "params/ui/parameter_file_commands.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace orventa;

class MainWindowCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void factoryResetFromTheMenu();
    void factoryResetQuestionDefaultsToNo();
    void menuShortcutsFireWhileAFieldHasFocus();
    void readoutsTakeNoFocus();
};

void MainWindowCommandsTest::factoryResetFromTheMenu() {
    uitest::WindowRig w;
    w.connectCom1();
    w.rig.ctl.memory.params[1] = 130; // gas enrichment away from its factory value
    w.rig.ctl.memory.params[53] = 7;
    const std::size_t before = w.frameCount();

    w.answer = false;
    w.window.MenuItem("ResetSystemu2")->trigger();
    QVERIFY(w.questions.last().startsWith(QStringLiteral("Czy dokonać resetu ustawień?")));
    QVERIFY(w.questions.last().contains(
        QStringLiteral("parametry i mapy sterownika wrócą do wartości fabrycznych")));
    QCOMPARE(w.frameCount(), before); // No: nothing sent

    w.answer = true;
    w.window.MenuItem("ResetSystemu2")->trigger();
    const std::string letters = w.lettersSince(before);
    QVERIFY(letters.find('K') != std::string::npos);  // the whole table written
    QVERIFY(letters.rfind('d') > letters.rfind('D')); // and read back afterwards
    QCOMPARE(int(w.rig.ctl.memory.params[0]), 43690);
    QCOMPARE(int(w.rig.ctl.memory.params[53]), 0);
    QVERIFY(w.rig.ctl.memory.params[1] != 130);
    QCOMPARE(w.window.Session().Connection().PortOpen, true);
}

// The question as the fitter sees it: Enter or Escape answers No; a third button saves a file first,
// and a save that writes nothing resets nothing.
void MainWindowCommandsTest::factoryResetQuestionDefaultsToNo() {
    uitest::WindowRig w;
    std::unique_ptr<QMessageBox> box(shell::ui::FactoryResetQuestionBox(
        &w.window, shell::ui::FactoryResetQuestionText(QStringLiteral("?")), QStringLiteral("Reset")));
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
    QCOMPARE(box->escapeButton(), static_cast<QAbstractButton *>(box->button(QMessageBox::No)));
    QVERIFY(box->findChild<QPushButton *>(QStringLiteral("SaveFirstButton")));

    w.connectCom1();
    const std::size_t before = w.frameCount();
    w.answer = true;
    w.resetAnswer = shell::ui::MainWindow::ResetAnswer::SaveFirst;
    w.window.ParameterFiles()->ChooseSaveFile = [](const QString &) { return QString(); }; // cancelled
    w.window.MenuItem("ResetSystemu2")->trigger();
    QCOMPARE(w.frameCount(), before);
}

void MainWindowCommandsTest::menuShortcutsFireWhileAFieldHasFocus() {
    uitest::WindowRig w;
    w.connectCom1();
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.window.MenuItem("ParametryF41")->trigger();
    // Any editable text field of the page will do: it would take Ctrl+A as "select all".
    QLineEdit *field = nullptr;
    for (QLineEdit *e : w.window.findChildren<QLineEdit *>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->focusPolicy() != Qt::NoFocus) {
            field = e;
            break;
        }
    QVERIFY(field);
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));
    const struct {
        Qt::Key key;
        char letter;
    } keys[] = {{Qt::Key_A, 'A'}, {Qt::Key_P, 'B'}, {Qt::Key_L, 'G'}, {Qt::Key_E, 'X'}};
    for (const auto &k : keys) {
        const std::size_t before = w.frameCount();
        QTest::keyClick(field, k.key, Qt::ControlModifier);
        QVERIFY2(w.lettersSince(before).find(k.letter) != std::string::npos, &k.letter);
    }
}

void MainWindowCommandsTest::readoutsTakeNoFocus() {
    uitest::WindowRig w;
    auto *rpm = w.named<QLineEdit>(QStringLiteral("EditRPM"));
    QVERIFY(rpm);
    QCOMPARE(rpm->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
