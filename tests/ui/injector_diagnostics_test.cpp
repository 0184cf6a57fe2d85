// The injector diagnostics page: each press sends the whole mask and flips its button, other mask
// bits pass through, and leaving with injectors off asks first.

#include "service/ui/injector_diagnostics_page.h"
#include "window_rig.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using orventa::uitest::WindowRig;

// Each slot builds its own WindowRig, so the controller's mask, the frame log and the button
// captions start fresh and no test depends on the one before it.
class InjectorDiagnosticsTest : public QObject {
    Q_OBJECT
private slots:
    void togglesSendTheMaskAndFlipTheButton();
    void otherMaskBitsPassThrough();
    void leavingWithInjectorsOffAsks();
};

namespace {

// k counts from 1 and button k stands for mask bit k - 1: button 1 gives 0x0001, button 3 gives
// 0x0004.
QPushButton *button(WindowRig &r, int k) {
    return r.named<QPushButton>(QStringLiteral("ButtonW%1").arg(k));
}

// Joins the high byte p2 and the low byte p3, so p2 = 0x01 and p3 = 0x01 give 0x0101. It reads the
// newest frame, so something must have been sent before the call.
std::uint16_t lastMaskSent(const WindowRig &r) {
    const auto &f = r.rig.ctl.frameLog.back();
    return static_cast<std::uint16_t>(f.p2 << 8 | f.p3);
}

} // namespace

void InjectorDiagnosticsTest::togglesSendTheMaskAndFlipTheButton() {
    WindowRig r;
    r.window.MenuItem("DiagnosytkaWtryskiwaczy1")->trigger();
    QCOMPARE(r.window.MainPage()->currentWidget()->objectName(), QStringLiteral("TabSheet10"));
    // Before the first press the caption has no Polish letters. A press writes its own spelling,
    // so two presses end at "Włączony", not at this text.
    QCOMPARE(button(r, 3)->text(), QStringLiteral("Wlaczony"));
    r.connectCom1();

    QTest::mouseClick(button(r, 3), Qt::LeftButton);
    QCOMPARE(r.rig.ctl.frameLog.back().letter, 'O');
    // A set bit means the injector is off.
    QCOMPARE(lastMaskSent(r), std::uint16_t(0x0004));
    QCOMPARE(button(r, 3)->text(), QStringLiteral("Wyłączony"));
    QCOMPARE(button(r, 3)->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(r.rig.ctl.memory.injectorMask, std::uint16_t(0x0004));

    QTest::mouseClick(button(r, 3), Qt::LeftButton);
    QCOMPARE(lastMaskSent(r), std::uint16_t(0x0000));
    QCOMPARE(button(r, 3)->text(), QStringLiteral("Włączony"));
    QCOMPARE(button(r, 3)->palette().color(QPalette::ButtonText), QColor(Qt::red));
}

void InjectorDiagnosticsTest::otherMaskBitsPassThrough() {
    WindowRig r;
    r.connectCom1();
    r.rig.ctl.memory.injectorMask = 0x0100;
    // The foreign bit is put straight into the controller, so a poll has to come before the press
    // for the window to pick it up. The press then adds bit 0: 0x0100 | 0x0001 = 0x0101.
    r.poll(1);
    QTest::mouseClick(button(r, 1), Qt::LeftButton);
    QCOMPARE(lastMaskSent(r), std::uint16_t(0x0101));
}

void InjectorDiagnosticsTest::leavingWithInjectorsOffAsks() {
    WindowRig r;
    QTabWidget *pages = r.window.MainPage();
    auto *exit = r.named<QPushButton>(QStringLiteral("ButtonExitDiag"));
    QCOMPARE(exit->text(), QStringLiteral("Wyjscie"));
    auto *page = r.window.InjectorDiagnostics();
    QStringList asked;
    bool answer = false;
    // Stands in for the modal question, which would block the test. Both locals are captured by
    // reference, so setting `answer` later changes the reply.
    page->AskYesNo = [&](const QString &text) {
        asked << text;
        return answer;
    };

    // All on: no question, on to the advanced page.
    r.window.MenuItem("DiagnosytkaWtryskiwaczy1")->trigger();
    QTest::mouseClick(exit, Qt::LeftButton);
    QVERIFY(asked.isEmpty());
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet4"));

    r.window.MenuItem("DiagnosytkaWtryskiwaczy1")->trigger();
    QTest::mouseClick(button(r, 1), Qt::LeftButton);
    QTest::mouseClick(button(r, 8), Qt::LeftButton);
    // Counted after the two presses, so only frames sent by leaving could change it.
    const std::size_t mark = r.frameCount();
    QTest::mouseClick(exit, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.front(), QStringLiteral("Uwaga wtryskiwacz(e) 1 8  zostały wyłączone, kontynuować"));
    // The answer was no, so the page stays.
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet10"));

    answer = true;
    QTest::mouseClick(exit, Qt::LeftButton);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet4"));
    QCOMPARE(r.frameCount(), mark); // leaving sends nothing: the injectors stay off
    QCOMPARE(button(r, 1)->text(), QStringLiteral("Wyłączony"));
}

QTEST_MAIN(InjectorDiagnosticsTest)

#include "injector_diagnostics_test.moc"
