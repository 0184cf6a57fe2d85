// The car data dialog in its three modes and the not-saved question at the end of a full read,
// and the working-time box, against the virtual controller.

#include "service/car_data.h"
#include "service/ui/car_data_dialog.h"
#include "service/ui/working_time_box.h"
#include "service/working_time.h"
#include "session/controller_session.h"
#include "support/session_connect.h"
#include "support/sim_port.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace orventa;

namespace {

// Receives what the session reports: car data goes straight into the dialog, and a not-saved
// report is only counted, so a test decides itself when to ask the question.
struct CarDisplay : session::SessionDisplay {
    // Null until the CarRig constructor fills it. ShowCarData uses it unchecked, so it must be set
    // before the session reads anything.
    service::ui::CarDataDialog *dialog = nullptr;
    int notSaved = 0;
    void ShowCarData(const service::TCarData &data) override { dialog->ShowCarData(data); }
    void CarDataNotSaved() override { ++notSaved; }
};

// Joins the virtual controller, a session and the dialog for one test. Members are built in
// declaration order: the session needs the port and clock of rig, and the dialog needs session and
// window, so those must stay declared above their users.
struct CarRig {
    explicit CarRig(bool unsaved)
        : rig(options(unsaved)), session(rig.port, rig.clock), dialog(session, &window) {
        // The display must be complete before ConnectAndRead below, because that read already
        // delivers the car data and the first not-saved report.
        display.dialog = &dialog;
        session.SetDisplay(&display);
        // Messages are collected instead of shown, so no message box blocks a test and their order
        // can be compared.
        dialog.ShowMessage = [this](const QString &m) { messages << m; };
        window.show();
        connected = orventa::testing::ConnectAndRead(session).Connected;
    }
    // Static because it runs in the initializer list, before any member exists.
    static sim::ControllerOptions options(bool unsaved) {
        sim::ControllerOptions o;
        o.memory.carUnsaved = unsaved;
        o.memory.petrolSeconds = 90061; // 1 day, 1 hour, 1 minute, 1 second
        o.memory.gasSeconds = 0;
        return o;
    }
    // Runs `inside` once the modal dialog is up, then opens it with `open`.
    template <class Open> bool whileOpen(std::function<void()> inside, Open open) {
        // The zero timer is queued before open() and fires once an event loop runs, which is the
        // loop of the modal dialog. So `inside` works on the open dialog while open() is still
        // waiting, and it has to end by clicking a button that closes the dialog.
        QTimer::singleShot(0, [this, inside] {
            // Focus and key tests need an active window, as QApplication::focusWidget() follows
            // the active one.
            QApplication::setActiveWindow(&dialog);
            inside();
        });
        return open();
    }
    // One 16-bit word of the record as the controller holds it, not the session's copy. The index
    // is not checked; the tests use 0 to 63.
    std::uint16_t record(int i) const { return rig.ctl.memory.records[static_cast<std::size_t>(i)]; }

    sim::SimRig rig;
    session::ControllerSession session;
    QWidget window;
    service::ui::CarDataDialog dialog;
    CarDisplay display;
    QStringList messages;
    bool connected = false;
};

} // namespace

// Each test builds its own CarRig, so no saved record or message carries over to the next one.
class CarDataDialogTest : public QObject {
    Q_OBJECT
private slots:
    void unsavedRecordAsksAndTheFullEntrySavesEverything();
    void decliningEndsTheProgramButLeavingTheFullEntryDoesNot();
    void viewAndEngineModes();
    void dateChecksAndEnterOrder();
    void workingTimeBox();
};

void CarDataDialogTest::unsavedRecordAsksAndTheFullEntrySavesEverything() {
    CarRig r(true);
    QVERIFY(r.connected);
    // Already counted during the read in the CarRig constructor; the question itself is asked only
    // further down.
    QCOMPARE(r.display.notSaved, 1);
    for (QComboBox *c : {r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox2")),
                         r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox3")),
                         r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox1")),
                         r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox4"))})
        QCOMPARE(c->currentText(), QStringLiteral("Brak Danej"));
    QCOMPARE(r.dialog.findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->text().size(),
             12); // twelve bytes of 255, shown as characters

    // Counts calls of the prompt's second callback, the one that ends the program.
    int closed = 0;
    QString asked;
    r.whileOpen(
        [&] {
            QVERIFY(r.dialog.findChild<QPushButton *>(QStringLiteral("ButOK"))->isVisible());
            QVERIFY(r.dialog.findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->isEnabled());
            r.dialog.findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->setText(QStringLiteral("WX12345A"));
            r.dialog.findChild<QLineEdit *>(QStringLiteral("MarkaEdit"))->setText(QStringLiteral("Skoda"));
            r.dialog.findChild<QLineEdit *>(QStringLiteral("ModelEdit"))->setText(QStringLiteral("Fabia"));
            r.dialog.findChild<QLineEdit *>(QStringLiteral("OpisEdit"))
                ->setText(QStringLiteral("Jan Kowalski"));
            // An empty year and a one-digit month are entered on purpose. Both are replaced with a
            // default rather than padded: the checks below expect 2006 and 01, not 03.
            r.dialog.findChild<QLineEdit *>(QStringLiteral("DataRokEdit"))->clear();
            r.dialog.findChild<QLineEdit *>(QStringLiteral("DataMiesEdit"))->setText(QStringLiteral("3"));
            r.dialog.findChild<QLineEdit *>(QStringLiteral("DataDzienEdit"))->setText(QStringLiteral("17"));
            r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox2"))->setCurrentIndex(1);
            r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox3"))->setCurrentIndex(5);
            r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(25);
            // Selecting everything first makes the typed text replace the current entry instead of
            // adding to it.
            r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox4"))->lineEdit()->selectAll();
            QTest::keyClicks(r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox4"))->lineEdit(),
                             QStringLiteral("typed"));
            r.dialog.findChild<QPushButton *>(QStringLiteral("ButOK"))->click();
        },
        [&] {
            r.dialog.CarDataNotSavedPrompt(
                [&](const QString &text, const QString &) {
                    asked = text;
                    return true;
                },
                [&] { ++closed; });
            // The prompt's outcome is checked through `asked` and `closed`; this value only
            // satisfies the bool that whileOpen returns.
            return true;
        });
    QCOMPARE(asked, QStringLiteral("Nie Zapisano Danych Samochodu!!! Czy zrobić to teraz ??"));
    QCOMPARE(closed, 0);
    QCOMPARE(r.dialog.findChild<QLineEdit *>(QStringLiteral("DataRokEdit"))->text(), QStringLiteral("2006"));
    QCOMPARE(r.dialog.findChild<QLineEdit *>(QStringLiteral("DataMiesEdit"))->text(), QStringLiteral("01"));
    // Record words: text area, engine word with the typed nozzle as all ones, capacity with marker 0.
    QCOMPARE(r.record(0), std::uint16_t('W' << 8 | 'X'));
    QCOMPARE(r.record(5), std::uint16_t(' ' << 8 | ' ')); // "WX12345A" padded with four blanks
    QCOMPARE(r.record(36), std::uint16_t('2' << 8 | '0'));
    QCOMPARE(r.record(38), std::uint16_t('0' << 8 | '1'));
    // The list index of ComboBox2 goes to the top four bits, that of ComboBox3 to the next four,
    // and ComboBox4 to the low byte. Indexes 1 and 5 with an unlisted text give 0x15FF.
    QCOMPARE(r.record(62), std::uint16_t(1 << 12 | 5 << 8 | 0xFF));
    // Index 25 in the high byte gives 0x1900. The low byte 0 marks the record as saved; an unsaved
    // one has 0xFF there.
    QCOMPARE(r.record(63), std::uint16_t(25 << 8));
    // Asks the session's own copy, so the save has to update that as well as the controller.
    QVERIFY(!service::CarDataNotSaved(r.session.CarData()));
    QCOMPARE(r.rig.ctl.protocolErrors, 0);

    // The next read asks no more and shows what was saved.
    r.session.ReadAllParameters();
    QCOMPARE(r.display.notSaved, 1);
    // The blanks added on saving come back, since the field shows all twelve characters untrimmed.
    QCOMPARE(r.dialog.findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->text(),
             QStringLiteral("WX12345A    "));
    // The typed text was stored as 0xFF, which reads back as no data, so the text itself is lost.
    QCOMPARE(r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox4"))->currentText(),
             QStringLiteral("Brak Danej"));
    // Index 5 shows as 6 because the list starts at one cylinder.
    QCOMPARE(r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox3"))->currentText(),
             QStringLiteral("6"));
}

void CarDataDialogTest::decliningEndsTheProgramButLeavingTheFullEntryDoesNot() {
    CarRig r(true);
    int closed = 0;
    // A "no" opens no dialog, so this call returns at once and needs no whileOpen.
    r.dialog.CarDataNotSavedPrompt([](const QString &, const QString &) { return false; }, [&] { ++closed; });
    QCOMPARE(closed, 1);
    QVERIFY(!r.dialog.isVisible());
    r.whileOpen([&] { r.dialog.findChild<QPushButton *>(QStringLiteral("ButWyjdz"))->click(); },
                [&] {
                    r.dialog.CarDataNotSavedPrompt([](const QString &, const QString &) { return true; },
                                                   [&] { ++closed; });
                    return true;
                });
    QCOMPARE(closed, 1); // "Wyjdź" closes the dialog, not the program
    QVERIFY(!r.dialog.isVisible());
    QCOMPARE(r.record(63) & 0xFF, 0xFF); // still unsaved: the next full read asks again
}

void CarDataDialogTest::viewAndEngineModes() {
    CarRig r(false);
    QCOMPARE(r.display.notSaved, 0);
    QCOMPARE(r.dialog.findChild<QLineEdit *>(QStringLiteral("NrRejEdit"))->text().trimmed(),
             QStringLiteral("WX 4711K"));
    // A copy taken before any dialog opens, to prove later that the text words did not change.
    const auto before = r.rig.ctl.memory.records;

    // All start as true so that the check after the first opening fails if the lambda never ran.
    bool enabledText = true, enabledCombo = true, saveShown = true;
    r.whileOpen(
        [&] {
            enabledText = r.dialog.findChild<QLineEdit *>(QStringLiteral("MarkaEdit"))->isEnabled();
            enabledCombo = r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->isEnabled();
            saveShown = r.dialog.findChild<QPushButton *>(QStringLiteral("ButOK"))->isVisible();
            r.dialog.findChild<QPushButton *>(QStringLiteral("ButWyjdz"))->click();
        },
        [&] { return r.dialog.OdczytajDaneSamochodu(); });
    QVERIFY(!enabledText && !enabledCombo && !saveShown);

    // Remembers the log length so that frames from connecting and reading are not counted below.
    const std::size_t frames = r.rig.ctl.frameLog.size();
    const bool saved = r.whileOpen(
        [&] {
            enabledText = r.dialog.findChild<QLineEdit *>(QStringLiteral("MarkaEdit"))->isEnabled();
            enabledCombo = r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->isEnabled();
            saveShown = r.dialog.findChild<QPushButton *>(QStringLiteral("ButOK"))->isVisible();
            // setText works even on a disabled field. The changed text must still not reach the
            // controller, which the comparison of words 0 to 59 proves.
            r.dialog.findChild<QLineEdit *>(QStringLiteral("MarkaEdit"))->setText(QStringLiteral("changed"));
            r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(33); // 2,00 L
            r.dialog.findChild<QPushButton *>(QStringLiteral("ButOK"))->click();
        },
        [&] { return r.dialog.ZapiszDaneAuta(); });
    QVERIFY(saved);
    QVERIFY(!enabledText && enabledCombo && saveShown);
    int recordWrites = 0;
    // Adds one for each 'M' frame sent since the mark; saving in engine mode may send exactly two.
    for (std::size_t i = frames; i < r.rig.ctl.frameLog.size(); ++i)
        recordWrites += r.rig.ctl.frameLog[i].letter == 'M';
    QCOMPARE(recordWrites, 2);
    QCOMPARE(r.record(63), std::uint16_t(33 << 8));
    for (int i = 0; i < 60; ++i)
        QCOMPARE(r.record(i), before[static_cast<std::size_t>(i)]);
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
}

void CarDataDialogTest::dateChecksAndEnterOrder() {
    CarRig r(false);
    r.whileOpen(
        [&] {
            QLineEdit *reg = r.dialog.findChild<QLineEdit *>(QStringLiteral("NrRejEdit"));
            reg->setFocus(Qt::TabFocusReason);
            reg->clear();
            QTest::keyClick(reg, Qt::Key_Return); // empty: the focus stays
            const bool stayed = QApplication::focusWidget() == reg;
            reg->setText(QStringLiteral("AB"));
            QTest::keyClick(reg, Qt::Key_Return);
            const bool movedToLayout =
                QApplication::focusWidget() == r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox2"));
            QTest::keyClick(r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox2")), Qt::Key_Return);
            const bool movedToCylinders =
                QApplication::focusWidget() == r.dialog.findChild<QComboBox *>(QStringLiteral("ComboBox3"));
            r.dialog.findChild<QLineEdit *>(QStringLiteral("DataRokEdit"))->setFocus(Qt::TabFocusReason);
            r.dialog.findChild<QLineEdit *>(QStringLiteral("DataRokEdit"))->setText(QStringLiteral("20"));
            // Moving the focus makes the dialog check the field just left. The year "20" is
            // checked here and the month "7" on the move to the day, which gives the two messages
            // in that order.
            r.dialog.findChild<QLineEdit *>(QStringLiteral("DataMiesEdit"))->setFocus(Qt::TabFocusReason);
            r.dialog.findChild<QLineEdit *>(QStringLiteral("DataMiesEdit"))->setText(QStringLiteral("7"));
            r.dialog.findChild<QLineEdit *>(QStringLiteral("DataDzienEdit"))->setFocus(Qt::TabFocusReason);
            // Carries the result out of the lambda. If the lambda never ran, the property is unset
            // and toBool() gives false, so the test fails.
            r.dialog.setProperty("ok", stayed && movedToLayout && movedToCylinders);
            r.dialog.findChild<QPushButton *>(QStringLiteral("ButWyjdz"))->click();
        },
        [&] { return r.dialog.Open(service::CarDataDialogMode::Full); });
    QVERIFY(r.dialog.property("ok").toBool());
    QCOMPARE(r.dialog.findChild<QLineEdit *>(QStringLiteral("DataRokEdit"))->text(), QStringLiteral("2005"));
    QCOMPARE(r.dialog.findChild<QLineEdit *>(QStringLiteral("DataMiesEdit"))->text(), QStringLiteral("01"));
    QCOMPARE(r.messages,
             (QStringList{QStringLiteral("Wpisz Rok (4 cyfry)"), QStringLiteral("Wpisz Miesiąc (2 cyfry)")}));
}

void CarDataDialogTest::workingTimeBox() {
    CarRig r(false);
    // The rig's 90061 s is 1 * 65536 + 24525, so its high word is 1 too. Without this reset the
    // check of word 35 could pass on a value from the earlier read.
    r.session.ApplyWordWrites({{.Index = 35, .Value = 0}}); // the image holds another value first
    // Word 35 is the high half of the petrol seconds: 1 * 65536 + 0 = 18 * 3600 + 12 * 60 + 16,
    // the 18 h 12 min 16 s expected below.
    r.rig.ctl.memory.params[35] = 1;                        // 65536 s of petrol
    r.rig.ctl.memory.params[36] = 0;
    r.rig.ctl.memory.params[37] = 0;
    r.rig.ctl.memory.params[38] = 0;
    QString shown;
    service::ui::OdczytajCzasPracy1Click(r.session, &r.window, [&](const QString &t) { shown = t; });
    // Shows that the click read the controller again and refreshed the image before building the
    // text.
    QCOMPARE(r.session.Image()[35], 1);
    QVERIFY(shown.startsWith(
        QStringLiteral("Czas pracy na benzynie:\nDoby: 0\nGodziny: 18\nMinuty: 12\nSekundy: 16\n\n")));
    QCOMPARE(shown, QString::fromStdString(service::WorkingTimeText(
                        service::WorkingTimeFromImage(r.session.Image()), r.session.Messages(),
                        r.session.Separators().UiDecimalSeparator)));
    // With no gas time the whole running time is petrol, hence 100.00%. The separator comes from
    // the session, so the test holds whichever one is in use.
    QVERIFY(shown.endsWith(QStringLiteral("100") +
                           QChar::fromLatin1(r.session.Separators().UiDecimalSeparator) +
                           QStringLiteral("00%")));
}

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(CarDataDialogTest)
#include "car_data_dialog_test.moc"
