// Nothing the fitter did not choose reaches the controller: every field and list of the two
// parameter pages, and the installation dialogs, opened with the mouse and with Alt+Down, entered,
// tabbed through and left, before any read and after a read whose check the controller left silent,
// send no frame. Choosing a value still writes it, and the fields start from the values they show.

#include "pages_rig.h"

#include "params/parameter_fields.h"
#include "session/unconfirmed_items.h"
#include "text/product_texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QtTest>

using namespace orventa;
using orventa::uitest::PagesRig;
using orventa::uitest::RigStart;

namespace {

// A full read whose own commands get clean replies, while the controller falls silent for the check
// that follows them: every item the check asks again stays unconfirmed.
class SilentCheck final : public session::SessionDisplay {
public:
    explicit SilentCheck(sim::SimRig &rig) : rig_(rig) {}
    void ShowStatus(std::string_view text) override {
        if (text == locale::ProductMessageText(locale::ProductMessage::ReadCheckStatus))
            rig_.sim.setFaults(&mute_);
    }

private:
    sim::SimRig &rig_;
    sim::FaultInjector mute_{sim::FaultOptions{.drop = 1.0}};
};

void readWithSilentCheck(PagesRig &r) {
    SilentCheck silent(r.rig);
    r.display.Next = &silent;
    r.session.SetConfirmFullReads(true);
    r.session.SetCountFirstReplies(true);
    r.session.ReadAllParameters();
    r.rig.sim.setFaults(nullptr);
    r.display.Next = nullptr;
}

// The controls a fitter reaches on a page with Tab, in the page's tab order.
QList<QWidget *> reachable(QWidget *page) {
    QList<QWidget *> controls;
    for (QWidget *w : page->findChildren<QWidget *>())
        if ((qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())) ||
            qobject_cast<QComboBox *>(w))
            if (w->isVisibleTo(page) && w->isEnabled())
                controls << w;
    return controls;
}

void closePopup(QComboBox *list) {
    QWidget *popup = list->view()->window();
    if (popup->isVisible())
        QTest::keyClick(list->view(), Qt::Key_Escape);
    if (popup->isVisible())
        list->hidePopup();
}

// Everything a fitter does to a control without choosing a value: a click (a list's drop-down
// opens and is closed again), Alt+Down on a list, Enter, and Tab on to the next control.
void handle(QWidget *control) {
    control->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(control, Qt::LeftButton);
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        closePopup(list);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        closePopup(list);
    }
    if (control->isVisible() && control->hasFocus()) {
        QTest::keyClick(control, Qt::Key_Return);
    }
    if (QWidget *now = QApplication::focusWidget())
        QTest::keyClick(now, Qt::Key_Tab);
}

} // namespace

class UnchosenWritesTest : public QObject {
    Q_OBJECT
private slots:
    void lookingAtControlsSendsNothing_data();
    void lookingAtControlsSendsNothing();
    void choosingStillWrites();
    void listWithoutAnEntryForItsWordWritesNothing();
    void fieldsStartFromTheirShownValues();
};

void UnchosenWritesTest::lookingAtControlsSendsNothing_data() {
    QTest::addColumn<bool>("read");
    QTest::newRow("before any read") << false;
    QTest::newRow("after a read the controller left unconfirmed") << true;
}

void UnchosenWritesTest::lookingAtControlsSendsNothing() {
    QFETCH(bool, read);
    PagesRig r(',', {}, RigStart::ConnectOnly);
    QVERIFY(r.connected);
    if (!r.active)
        QSKIP("no active window: focus cannot be tested here");
    if (read) {
        readWithSilentCheck(r);
        QVERIFY(!r.session.Unconfirmed().Words.empty());
        QCOMPARE(r.list("ComboBoxCewka")->currentIndex(), -1);
    }
    const std::size_t before = r.rig.ctl.frameLog.size();

    for (QWidget *page : {static_cast<QWidget *>(r.pages.Basic), static_cast<QWidget *>(r.pages.Advanced)}) {
        r.tabs->setCurrentWidget(page);
        const QList<QWidget *> controls = reachable(page);
        QVERIFY(controls.size() > 8);
        for (QWidget *control : controls) {
            r.tabs->setCurrentWidget(page);
            handle(control);
            QVERIFY2(r.rig.ctl.frameLog.size() == before,
                     qPrintable(QStringLiteral("%1 sent %2 frame(s)")
                                    .arg(control->objectName())
                                    .arg(r.rig.ctl.frameLog.size() - before)));
        }
    }

    // The dialogs, opened and left without a change: the custom injector dialog closed with OK, the
    // others cancelled (their buttons save what they show on purpose).
    QTimer::singleShot(0, [&r] {
        QWidget *dialog = r.pages.CustomInjector;
        for (QLineEdit *f : dialog->findChildren<QLineEdit *>())
            handle(f);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QMetaObject::invokeMethod(
        r.pages.Basic->findChild<QPushButton *>(QStringLiteral("ButtonRodzajWtryskiwaczy")), "click");
    for (QDialog *dialog : std::initializer_list<QDialog *>{r.pages.TurboBoost, r.pages.ReserveLevels,
                                                            r.pages.ExtraIdleCorrection}) {
        QTimer::singleShot(0, [dialog] {
            for (QLineEdit *f : dialog->findChildren<QLineEdit *>())
                handle(f);
            dialog->reject();
        });
        dialog->exec();
    }
    QCOMPARE(r.rig.ctl.frameLog.size(), before);
    QVERIFY(r.errors.isEmpty());
}

void UnchosenWritesTest::choosingStillWrites() {
    // After the same unconfirmed read, a list the fitter picks in and a field the fitter types into
    // write their words, and the rest of the page still sends nothing.
    PagesRig r(',', {}, RigStart::ConnectOnly);
    readWithSilentCheck(r);

    QComboBox *filter = r.list("ComboBoxFiltrowanieCisnienia");
    QCOMPARE(filter->currentIndex(), -1);
    PagesRig::pick(filter, 3);
    QCOMPARE(r.word(46), 3);

    QLineEdit *temp = r.field("EditMinTempPrzel");
    QCOMPARE(temp->text(), QString::fromUtf8(session::kUnconfirmedText));
    r.typeAndLeave(temp, QStringLiteral("41"));
    QCOMPARE(r.word(5), 41);
    // What the fitter sent is no longer in doubt: the pages show it again as a number.
    QVERIFY(!r.session.Unconfirmed().Words.contains(5));
    r.display.ShowParametersFirst(r.session.Image());
    QCOMPARE(temp->text(), QStringLiteral("41"));
}

void UnchosenWritesTest::listWithoutAnEntryForItsWordWritesNothing() {
    // A clean read of the factory word 45 = 1613 (7 ms), for which the petrol-kind list has no
    // entry: the list keeps showing its first entry, and leaving it does not replace the word.
    PagesRig r;
    QVERIFY(r.connected);
    if (!r.active)
        QSKIP("no active window: focus cannot be tested here");
    QCOMPARE(r.word(45), 1613);
    QComboBox *kind = r.list("EditCzasWtryskuPrzyObciazeniu");
    kind->setFocus(Qt::TabFocusReason);
    r.leave();
    QCOMPARE(r.word(45), 1613);
    // Opening a list's drop-down, with the mouse or with Alt+Down, is not leaving the list.
    QComboBox *filter = r.list("ComboBoxFiltrowanieCisnienia");
    const std::size_t before = r.rig.ctl.frameLog.size();
    filter->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(filter, Qt::LeftButton);
    QVERIFY(filter->view()->window()->isVisible());
    QCOMPARE(r.rig.ctl.frameLog.size(), before);
    closePopup(filter);
    QTest::keyClick(filter, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(filter->view()->window()->isVisible());
    QCOMPARE(r.rig.ctl.frameLog.size(), before);
    closePopup(filter);
    // A list that shows its word as read writes it again on leaving, as it always did.
    r.leave();
    QVERIFY(r.rig.ctl.frameLog.size() > before);
    QCOMPARE(r.word(46), 2);
}

void UnchosenWritesTest::fieldsStartFromTheirShownValues() {
    // Before any read the fields show the texts the program starts with; typing the shown return
    // pressure stores what it reads as (1,40 bar is 1376).
    PagesRig r(',', {}, RigStart::ConnectOnly);
    QLineEdit *off = r.field("EditCisnienieWylaczenia");
    QCOMPARE(off->text(), QStringLiteral("1,40"));
    r.typeAndLeave(off, off->text());
    QCOMPARE(r.word(18), 1376);
}

QTEST_MAIN(UnchosenWritesTest)
#include "unchosen_writes_test.moc"
