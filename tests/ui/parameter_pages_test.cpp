// The parameter pages driven as a fitter drives them, against the virtual controller: each kind of
// control writes its word, the combined changes move the words that go with them, the keys filter
// and move, and ShowParameters brings a saved file back onto the pages.

#include "pages_rig.h"

#include "live/conversions.h"
#include "maps/map_steps.h"
#include "params/parameter_display.h"
#include "params/parameter_file.h"
#include "params/setters.h"
#include "params/ui/factory_page.h"
#include "params/ui/parameter_file_commands.h"
#include "text/message_table.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace orventa;
using orventa::uitest::PagesRig;

namespace {

// Narrows the tick count to the unsigned 16-bit form in which word() returns a parameter, so both
// sides of a comparison have the same type. Negative times are used too, such as -4 ms in the rows
// below.
std::uint16_t ticks(float ms) {
    return static_cast<std::uint16_t>(live::MsToTicks(ms, false));
}

// Every field's text and every list's item on both pages.
QMap<QString, QString> snapshot(const PagesRig &r) {
    // The map is keyed by object name, so a name present on both pages keeps the value of the
    // Advanced page, which is walked last. The factory page is left out.
    QMap<QString, QString> s;
    for (QWidget *page : {static_cast<QWidget *>(r.pages.Basic), static_cast<QWidget *>(r.pages.Advanced)}) {
        for (QLineEdit *e : page->findChildren<QLineEdit *>())
            if (!e->objectName().isEmpty())
                s[e->objectName()] = e->text();
        // The index is stored as text beside the field texts. A list with nothing selected gives
        // "-1", which stays distinct from its first item "0".
        for (QComboBox *c : page->findChildren<QComboBox *>())
            s[c->objectName()] = QString::number(c->currentIndex());
    }
    return s;
}

} // namespace

// Each test builds its own PagesRig, so it starts with a new simulated controller and session and
// depends on no other test. Qt Test runs the private slots in the order declared; the slot ending
// in _data is not a test but supplies the rows for the slot of the same name.
class ParameterPagesTest : public QObject {
    Q_OBJECT
private slots:
    void eachKindOfControlWritesItsWord_data();
    void eachKindOfControlWritesItsWord();
    void pressurePairFollowsEachOther();
    void injectorAndReservePresets();
    void ignitionChangeReencodesSpeedsAndAxis();
    void fallingSwitchOver();
    void frostLists();
    void keyFiltersWithBothSeparators();
    void enterAndPageMovementAndDescriptions();
    void unparsableFieldWritesNothing();
    void installationDialogs();
    void savedFileViewedShowsTheSameValues();
    void fileMenuCommands();
};

// QFETCH looks the columns up by name and type, so a change here has to be matched in the test.
// The value is text for both kinds of control, and the expected word is an int that the test casts
// to 16 bits before comparing.
void ParameterPagesTest::eachKindOfControlWritesItsWord_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value"); // a field's text or a list's item
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("expected");
    QTest::newRow("digits field") << "EditMinTempPrzel"
                                  << "40" << 5 << 40;
    // The signed rows fit a word stored with an offset of 100: -5 gives 95.
    QTest::newRow("signed field") << "EditWzbogacanieMieszanki"
                                  << "-5" << 1 << 95;
    // With the same offset 150 would give 250; the expected 199 shows the text limited to +99
    // first.
    QTest::newRow("signed field beyond") << "EditWzbogacanieMieszanki"
                                         << "150" << 1 << 199;
    // The comma is the separator PagesRig uses by default. The word holds hundredths, so 2,5
    // becomes 250.
    QTest::newRow("decimal field") << "EditOdswiezanieOczka"
                                   << "2,5" << 34 << 250;
    // -5 ms is outside the range and is stored as -4 ms.
    QTest::newRow("signed time limited") << "EditPrzesuniecie"
                                         << "-5" << 3 << int(ticks(-4.0f));
    QTest::newRow("percent field") << "EditProcentowePodtrzymanie"
                                   << "35" << 6 << 524;
    QTest::newRow("return delay corrected on leaving") << "EditCzasPowrotuNaBenz"
                                                       << "0,05" << 20 << 10;
    // A plain list stores the item number itself, here 0.
    QTest::newRow("plain list") << "ComboBoxFiltrowanieCisnienia"
                                << "0" << 46 << 0;
    // The -1 is not compared: word 22 holds several settings, so the test checks its bit 15
    // instead.
    QTest::newRow("list of a flag") << "ComboBoxPodcisnienieReduktora"
                                    << "1" << 22 << -1;
    // This list stores a time and not its item number: item 2 stands for 4 ms.
    QTest::newRow("petrol injection list") << "EditCzasWtryskuPrzyObciazeniu"
                                           << "2" << 45 << int(ticks(4.0f));
    QTest::newRow("lambda list") << "ComboBoxSondaLambda2"
                                 << "3" << 56 << 3;
}

void ParameterPagesTest::eachKindOfControlWritesItsWord() {
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(int, word);
    QFETCH(int, expected);
    PagesRig r;
    // The test depends on the window being active, because a field typed into is written when the
    // keyboard focus leaves it.
    QVERIFY(r.connected && r.active);
    const QByteArray name = control.toLatin1();
    // The kind of control is found by trying the name as a line edit first and as a list second,
    // so a row needs no column for it.
    if (QLineEdit *f = r.field(name.constData())) {
        // A field on a tab that is not current cannot take the keyboard focus, so leaving it would
        // raise no event. Its leave setter is called directly, and the result must be true so that
        // a field without a setter fails the test.
        if (!f->isVisible()) {
            f->setText(value);
            QVERIFY(r.pages.RunLeaveSetter(f));
        } else {
            r.typeAndLeave(f, value);
        }
    } else {
        QComboBox *c = r.list(name.constData());
        QVERIFY(c);
        PagesRig::pick(c, value.toInt());
    }
    if (word == 22) // the vacuum flag: bit 15 of word 22, every other bit kept
        QCOMPARE(r.word(22) >> 15, 1);
    else
        QCOMPARE(r.word(word), std::uint16_t(expected));
    // The session keeps its own image of the parameters. It must agree with the controller memory
    // after the write, or later changes would start from an old word.
    QCOMPARE(r.session.Image().WireWord(word), r.word(word));
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
    QVERIFY(r.errors.isEmpty());
}

// Leaving one pressure field also moves the other, 0,05 higher: 1,45 typed gives 1,50 in
// EditCisnienieBeep. Both words must be sent, 1431 to word 18 and 1486 to word 24, since a changed
// text alone would leave the controller behind the page.
void ParameterPagesTest::pressurePairFollowsEachOther() {
    PagesRig r;
    r.typeAndLeave(r.field("EditCisnienieWylaczenia"), QStringLiteral("1,45"));
    QCOMPARE(r.word(18), 1431);
    QCOMPARE(r.field("EditCisnienieBeep")->text(), QStringLiteral("1,50"));
    QCOMPARE(r.word(24), 1486);
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
}

void ParameterPagesTest::injectorAndReservePresets() {
    PagesRig r;
    QComboBox *injector = r.list("ComboBoxRodzajWtrysku");
    // Item 0 carries a preset that fills four fields and writes their words: 1,5 to word 2, 3,1 to
    // word 7, 33,0 to word 6 and 1,0 to word 13.
    PagesRig::pick(injector, 0); // Keihin
    QCOMPARE(r.field("EditMinimalnyCzasWtrysku")->text(), QStringLiteral("1,5"));
    QCOMPARE(r.field("EditPelneOtwarcie")->text(), QStringLiteral("3,1"));
    QCOMPARE(r.field("EditProcentowePodtrzymanie")->text(), QStringLiteral("33,0"));
    QCOMPARE(r.field("EditOpoznienieWtryskiwaczy")->text(), QStringLiteral("1,0"));
    // The injector type occupies bits 4 to 7 of word 22, hence the shift and the four-bit mask.
    QCOMPARE((r.word(22) >> 4) & 0x0F, 0);
    QCOMPARE(r.word(13), ticks(1.0f));
    // The expected word comes from the setter function itself, whose first write carries the value
    // for 33 percent.
    QCOMPARE(r.word(6), std::uint16_t(params::SetHoldCurrent(33.0f).front().Value));
    QCOMPARE(r.word(7), ticks(3.1f));
    QCOMPARE(r.word(2), ticks(1.5f));
    QVERIFY(
        !r.pages.Basic->findChild<QPushButton *>(QStringLiteral("ButtonRodzajWtryskiwaczy"))->isVisible());

    // Set behind the session's back to a nonzero value, so that the 0 checked below can come only
    // from the pick and not from the starting memory.
    r.rig.ctl.memory.params[58] = 1;
    PagesRig::pick(injector, 8); // Wlasna definicja: no preset, word 58 = 0, the USTAW button
    QCOMPARE((r.word(22) >> 4) & 0x0F, 8);
    QCOMPARE(r.word(58), 0);
    // Still the 1,0 ms left by item 0, which shows that item 8 brought no preset of its own.
    QCOMPARE(r.word(13), ticks(1.0f));
    QVERIFY(r.pages.Basic->findChild<QPushButton *>(QStringLiteral("ButtonRodzajWtryskiwaczy"))->isVisible());

    QComboBox *reserve = r.list("ComboBoxSzkielkoRezerwy");
    // A reserve preset writes four levels, words 30 to 33, together with bits of word 22, and puts
    // the same values on the factory page.
    PagesRig::pick(reserve, 1); // 90R
    QCOMPARE(r.word(30), 70);
    QCOMPARE(r.word(31), 120);
    QCOMPARE(r.word(32), 230);
    QCOMPARE(r.word(33), 300);
    // Bit 10 matches the item of ComboBoxSzkloRosMal checked below. It is separate from the type,
    // which takes bits 8 and 9.
    QCOMPARE((r.word(22) >> 10) & 1, 1);
    // The factory page is not a tab of this window, so its fields are searched from the page
    // object.
    QCOMPARE(r.pages.Factory->findChild<QLineEdit *>(QStringLiteral("EditSzkloR"))->text(),
             QStringLiteral("70"));
    QCOMPARE(r.pages.Factory->findChild<QLineEdit *>(QStringLiteral("EditRez34"))->text(),
             QStringLiteral("300"));
    QCOMPARE(r.pages.Factory->findChild<QComboBox *>(QStringLiteral("ComboBoxSzkloRosMal"))->currentIndex(),
             1);
    QVERIFY(!r.pages.Basic->findChild<QPushButton *>(QStringLiteral("ButtonSzkielkoDefiniuj"))->isVisible());
    PagesRig::pick(reserve, 3); // own definition: only the type changes
    QCOMPARE((r.word(22) >> 8) & 3, 3);
    QCOMPARE(r.word(30), 70);
    QVERIFY(r.pages.Basic->findChild<QPushButton *>(QStringLiteral("ButtonSzkielkoDefiniuj"))->isVisible());
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
}

// A speed is stored as a tick count that depends on the ignition type, so the same speed needs
// another word after the type changes. The pick must therefore encode the speeds and the speed
// axis of the map again while the texts stay as they are.
void ParameterPagesTest::ignitionChangeReencodesSpeedsAndAxis() {
    PagesRig r;
    // The two texts are set without leaving the fields, so the words expected below have to come
    // from the ignition pick reading the fields.
    r.field("EditRPMprzelNaLPG")->setText(QStringLiteral("1500"));
    r.field("EditMaxRpm")->setText(QStringLiteral("6500"));
    const auto axisBefore = r.rig.ctl.memory.mapWords;
    int mapsChanged = 0;
    QObject::connect(&r.notifier, &session::ui::SessionNotifier::mapsChanged, [&] { ++mapsChanged; });

    PagesRig::pick(r.list("ComboBoxCewka"), 1); // DIS
    QCOMPARE(r.word(21), 1);
    QCOMPARE(r.word(14), std::uint16_t(live::RpmToTicks(1500, 1)));
    QCOMPARE(r.word(44), std::uint16_t(live::RpmToTicks(6500, 1)));
    QCOMPARE(r.field("EditRPMprzelNaLPG")->text(), QStringLiteral("1500"));
    QCOMPARE(r.field("EditMaxRpm")->text(), QStringLiteral("6500"));
    QCOMPARE(mapsChanged, 1);
    // Guards the comparison with the session's axis, which would also hold if neither side had
    // been encoded again.
    bool moved = false;
    // The first six map words are the axis points. Controller and session must hold the same ones.
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(r.rig.ctl.memory.mapWords[k], std::uint16_t(r.session.Maps().Axis.Points[k]));
        moved = moved || r.rig.ctl.memory.mapWords[k] != axisBefore[k];
    }
    QVERIFY(moved);
    // Words 6 to 16 are not axis points and must come through the change untouched.
    for (int k = 6; k < 17; ++k)
        QCOMPARE(r.rig.ctl.memory.mapWords[k], axisBefore[k]);
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
}

// Word 53 depends on both the switch speed and the chosen fall, and 0 in it means that the mode is
// off. The test goes through switching on, changing the fall, reading back, switching off, and a
// speed too low for the mode to hold.
void ParameterPagesTest::fallingSwitchOver() {
    PagesRig r;
    QComboBox *mode = r.list("ComboBoxDeltaObrotow");
    QComboBox *delta = r.list("ComboBoxDeltaRpm");
    // The speed has to be in its field before the mode is picked, because the pick computes word
    // 53 from it.
    r.typeAndLeave(r.field("EditRPMprzelNaLPG"), QStringLiteral("2000"));
    PagesRig::pick(mode, 1);
    QVERIFY(delta->isEnabled());
    QVERIFY(r.pages.Advanced->findChild<QLabel *>(QStringLiteral("LabelDeltaRpm"))->isEnabled());
    // Switching the mode on selects item 2, a fall of 200. The items go by hundreds here: item 5
    // is checked below as 500.
    QCOMPARE(delta->currentIndex(), 2);
    // The delta is a signed number, so the raw word is compared as a signed 16-bit value.
    QCOMPARE(std::int16_t(r.word(53)), params::FallingSwitchDelta(r.session.Image(), 2000, 200));
    // A zero on both sides would satisfy the comparison above and yet mean that the mode is off.
    QVERIFY(r.word(53) != 0);
    PagesRig::pick(delta, 5);
    QCOMPARE(std::int16_t(r.word(53)), params::FallingSwitchDelta(r.session.Image(), 2000, 500));

    // A read shows the mode and the fall again.
    r.session.ReadAllParameters();
    QCOMPARE(mode->currentIndex(), 1);
    QCOMPARE(delta->currentIndex(), 5);

    PagesRig::pick(mode, 0);
    QVERIFY(!delta->isEnabled());
    QCOMPARE(delta->currentIndex(), -1);
    QCOMPARE(r.word(53), 0);

    // With a switch speed of 400 the pick of mode 1 still leaves word 53 at 0. That is the same
    // word as for the mode switched off, so the next read puts the list back to item 0.
    r.typeAndLeave(r.field("EditRPMprzelNaLPG"), QStringLiteral("400"));
    PagesRig::pick(mode, 1);
    QCOMPARE(r.word(53), 0);
    r.session.ReadAllParameters();
    QCOMPARE(mode->currentIndex(), 0);
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
}

void ParameterPagesTest::frostLists() {
    PagesRig r;
    QComboBox *reducer = r.list("ComboBoxMrozRed");
    QComboBox *gas = r.list("ComboBoxMrozGaz");
    // Item 0 switches the setting off and 21 temperatures follow. The texts checked here fit 11
    // minus the item for the reducer, so item 1 is +10 and item 11 is 0, and 1 minus the item for
    // the gas, so item 21 is -20.
    QCOMPARE(reducer->count(), 22);
    QCOMPARE(gas->count(), 22);
    QCOMPARE(reducer->itemText(1), QStringLiteral("+10 °C"));
    QCOMPARE(reducer->itemText(11), QStringLiteral("0 °C"));
    QCOMPARE(gas->itemText(21), QStringLiteral("-20 °C"));

    // The temperature goes to word 48 for the reducer and word 49 for the gas, with an enabling
    // flag in bit 0 or bit 1 of word 47. Switching off stores -20 and clears the flag; for the
    // gas, item 21 stores -20 as well, so only the flag tells the two apart.
    const struct {
        QComboBox *list;
        int item, word, value, bit;
        bool flag;
    } cases[] = {
        {reducer, 1, 48, 10, 0, true}, {reducer, 21, 48, -10, 0, true}, {reducer, 0, 48, -20, 0, false},
        {gas, 21, 49, -20, 1, true},   {gas, 1, 49, 0, 1, true},        {gas, 0, 49, -20, 1, false},
    };
    for (const auto &c : cases) {
        PagesRig::pick(c.list, c.item);
        QCOMPARE(std::int16_t(r.word(c.word)), std::int16_t(c.value));
        QCOMPARE(bool((r.word(47) >> c.bit) & 1), c.flag);
        // Moves the list to an item that none of the cases uses, without the activated signal of a
        // user's choice. The read has to restore the item from the words, so a list that was
        // merely left alone cannot pass.
        c.list->setCurrentIndex(5);
        r.session.ReadAllParameters(); // the read shows the same item again
        QCOMPARE(c.list->currentIndex(), c.item);
    }
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
}

void ParameterPagesTest::keyFiltersWithBothSeparators() {
    // The separators are handed over when the rig is built, so each one needs a new rig.
    for (const char separator : {',', '.'}) {
        PagesRig r(separator);
        const QChar ui = QChar::fromLatin1(separator);
        // The separator not in use. Typed into a decimal field it must appear as the one in use:
        // with a comma set, "2.5-" shows 2,5, and the minus is dropped because this field takes no
        // sign.
        const QChar alt = QChar::fromLatin1(separator == ',' ? '.' : ',');
        const struct {
            const char *field;
            QString typed;
            QString shown;
        } cases[] = {
            {"EditMinTempPrzel", QStringLiteral("4a-x2"), QStringLiteral("42")},
            {"EditWzbogacanieMieszanki", QStringLiteral("-1x5"), QStringLiteral("-15")},
            {"EditPrzesuniecie", QStringLiteral("-0.5"), QStringLiteral("-0") + ui + QStringLiteral("5")},
            {"EditPrzesuniecie", QStringLiteral("+1,2"), QStringLiteral("+1") + ui + QStringLiteral("2")},
            {"EditOdswiezanieOczka", QStringLiteral("2") + alt + QStringLiteral("5-"),
             QStringLiteral("2") + ui + "5"},
            {"EditOdswiezanieOczka", QStringLiteral("3") + ui + QStringLiteral("5"),
             QStringLiteral("3") + ui + "5"},
            {"EditMaxRpm", QStringLiteral("65 00"), QStringLiteral("6500")},
        };
        for (const auto &c : cases) {
            QLineEdit *f = r.field(c.field);
            f->setFocus(Qt::TabFocusReason);
            // Two of the fields occur twice in the table, so the text of the case before has to go
            // first.
            f->clear();
            // Real key events are needed, since setText would put the text in without passing the
            // key filter.
            QTest::keyClicks(f, c.typed);
            QCOMPARE(f->text(), c.shown);
        }
    }
}

void ParameterPagesTest::enterAndPageMovementAndDescriptions() {
    PagesRig r;
    using text::MessageKey;
    auto messageText = [](MessageKey k) {
        return QString::fromStdString(text::ProgramMessages().MessageText(k));
    };
    QPlainTextEdit *memo = r.pages.Basic->findChild<QPlainTextEdit *>(QStringLiteral("MemoOpisParametru"));
    // The prompt stands in the memo until a control with a description takes the focus.
    QCOMPARE(memo->toPlainText(), QStringLiteral("Wybierz parametr aby zobaczyc jego opis."));
    QVERIFY(!r.pages.BasicDescriptionShown());

    // Enter moves on; the field is written as it is left.
    QLineEdit *temp = r.field("EditMinTempPrzel");
    temp->setFocus(Qt::TabFocusReason);
    QCOMPARE(memo->toPlainText(), messageText(MessageKey::MsgDescMinReducerTemp));
    QVERIFY(r.pages.BasicDescriptionShown());
    // The two pages keep track of their descriptions separately, so focus on the Basic page leaves
    // the Advanced one unmarked.
    QVERIFY(!r.pages.AdvancedDescriptionShown());
    temp->setText(QStringLiteral("37"));
    // The key does not write by itself: it moves the focus, and leaving the field stores 37 in
    // word 5. By then the memo already describes the list that has taken the focus.
    QTest::keyClick(temp, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), r.list("ComboBoxDeltaObrotow"));
    QCOMPARE(r.word(5), 37);
    QCOMPARE(memo->toPlainText(), messageText(MessageKey::MsgDescSwitchMode));

    // Page Down and Page Up step through the fields.
    QLineEdit *rpm = r.field("EditRPMprzelNaLPG");
    rpm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rpm, Qt::Key_PageDown);
    QCOMPARE(QApplication::focusWidget(), r.field("EditWspolneCykle"));
    // Sent to whichever control has the focus, so the way back starts from where Page Down really
    // arrived.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    QCOMPARE(QApplication::focusWidget(), rpm);

    // The last control of each page leads to the first of the other.
    QComboBox *lambda2 = r.list("ComboBoxSondaLambda2");
    // Enter here has to do two things: switch the tab, which goes through the ShowPage hook of the
    // rig, and then focus the first control of the new page.
    lambda2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lambda2, Qt::Key_Return);
    QCOMPARE(r.tabs->currentWidget(), r.pages.Advanced);
    QCOMPARE(QApplication::focusWidget(), r.list("ComboBoxPodcisnienieReduktora"));
    QCOMPARE(r.pages.Advanced->findChild<QPlainTextEdit *>(QStringLiteral("MemoOpisZaawansowanych"))
                 ->toPlainText(),
             messageText(MessageKey::MsgDescVacuum));
    // Can take the focus because the step before left the Advanced tab current. The order of these
    // two steps matters.
    QLineEdit *inj = r.field("EditSignalInj");
    inj->setFocus(Qt::TabFocusReason);
    QTest::keyClick(inj, Qt::Key_Return);
    QCOMPARE(r.tabs->currentWidget(), r.pages.Basic);
    QCOMPARE(QApplication::focusWidget(), r.list("ComboBoxRodzajWtrysku"));

    // The descriptions come from the message table; the MaxRpm text has two blanks before its unit.
    r.field("EditMaxRpm")->setFocus(Qt::TabFocusReason);
    QCOMPARE(memo->toPlainText(), messageText(MessageKey::MsgDescMaxRpmThreshold));
    QVERIFY(memo->toPlainText().contains(QStringLiteral("  [obr/min]")));
    // The page already shows a description, so the prompt must not replace it.
    r.pages.ResetDescriptions(QStringLiteral("prompt"));
    QCOMPARE(memo->toPlainText(), messageText(MessageKey::MsgDescMaxRpmThreshold));

    // Every labelled control can be found by the text a fitter reads.
    for (QLabel *label : r.window.findChildren<QLabel *>())
        if (label->isVisible() && label->buddy() == nullptr &&
            label->objectName().startsWith(QStringLiteral("Label")))
            QFAIL(qPrintable(label->objectName() + QStringLiteral(" has no buddy")));
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
}

void ParameterPagesTest::unparsableFieldWritesNothing() {
    PagesRig r;
    const std::uint16_t before = r.word(5);
    // An empty text cannot be converted. It gives one error, the word keeps its value, and the
    // field stays empty instead of getting the old text back.
    r.typeAndLeave(r.field("EditMinTempPrzel"), QString());
    QCOMPARE(r.errors.size(), 1);
    QCOMPARE(r.word(5), before);
    QCOMPARE(r.field("EditMinTempPrzel")->text(), QString());
    // The falling switch-over reads the switch speed as an integer.
    r.field("EditRPMprzelNaLPG")->setText(QStringLiteral("15,5"));
    // 15,5 would pass as a decimal number but not as an integer. The field was not left, so the
    // second error comes from this pick.
    PagesRig::pick(r.list("ComboBoxDeltaObrotow"), 1);
    QCOMPARE(r.errors.size(), 2);
    QVERIFY(r.errors.last().contains(QStringLiteral("not a valid integer")));
}

// The dialogs are driven one after another on a single rig, so later counts of errors and later
// words include what the earlier steps did. Several dialog fields and buttons share their names
// with controls of the pages and are therefore searched from the dialog itself.
void ParameterPagesTest::installationDialogs() {
    PagesRig r;
    params::ui::ParameterPages &p = r.pages;

    // Custom injector: a field left in the dialog reaches the page even when the dialog is cancelled.
    PagesRig::pick(r.list("ComboBoxRodzajWtrysku"), 8);
    const std::uint16_t word8 = r.word(8);
    // The click that opens a dialog does not return until the dialog closes. The steps inside it
    // are queued first with a zero timer, which then fires in the dialog's own event loop; queued
    // after the click they would come too late. The lambda must end by closing the dialog, or the
    // test hangs.
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(
            p.CustomInjector); // the offscreen platform does not activate it by itself
        QLineEdit *maxInj = p.CustomInjector->findChild<QLineEdit *>(QStringLiteral("EditParametryMaxInj"));
        maxInj->setFocus(Qt::TabFocusReason);
        maxInj->setText(QStringLiteral("5"));
        // Moving the focus away makes the edited field one that was left, and this is what carries
        // its text to the page before the cancel.
        p.CustomInjector->findChild<QLineEdit *>(QStringLiteral("EditPelneOtwarcie"))
            ->setFocus(Qt::TabFocusReason);
        p.CustomInjector->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    });
    p.Basic->findChild<QPushButton *>(QStringLiteral("ButtonRodzajWtryskiwaczy"))->click();
    // The cancel keeps the word as it was, although the page field already shows 5.
    QCOMPARE(r.word(8), word8);
    QCOMPARE(r.field("EditParametryMaxInj")->text(), QStringLiteral("5"));
    QString shownAgain;
    QTimer::singleShot(0, [&] {
        shownAgain = p.CustomInjector->findChild<QLineEdit *>(QStringLiteral("EditParametryMaxInj"))->text();
        // This text is accepted straight from the field, without the focus leaving it first.
        p.CustomInjector->findChild<QLineEdit *>(QStringLiteral("EditOpoznienieWtryskiwaczy"))
            ->setText(QStringLiteral("1,5"));
        p.CustomInjector->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    p.Basic->findChild<QPushButton *>(QStringLiteral("ButtonRodzajWtryskiwaczy"))->click();
    QCOMPARE(shownAgain, QStringLiteral("5"));
    // The 5 ms were typed in the cancelled opening and are stored only now, when the dialog is
    // accepted.
    QCOMPARE(r.word(8), ticks(5.0f));
    QCOMPARE(r.word(13), ticks(1.5f));

    // Turbo: the far right end of the bar stores 165.
    PagesRig::pick(r.list("ComboBoxTURBO"), 1);
    QVERIFY(p.Basic->findChild<QPushButton *>(QStringLiteral("ButtonTURBO"))->isVisible());
    QCOMPARE(r.session.Maps().BandMax, 90);
    QTimer::singleShot(0, [&] {
        // The stored word is the bar position plus 100, so position 65 stands for 165.
        p.TurboBoost->findChild<QScrollBar *>(QStringLiteral("ScrollBarTurbo"))->setValue(65);
        p.TurboBoost->findChild<QPushButton *>(QStringLiteral("ButAnuluj"))->click();
    });
    p.Basic->findChild<QPushButton *>(QStringLiteral("ButtonTURBO"))->click();
    QVERIFY(r.word(12) != 165);
    int keptPosition = -1;
    QTimer::singleShot(0, [&] {
        keptPosition = p.TurboBoost->findChild<QScrollBar *>(QStringLiteral("ScrollBarTurbo"))->value();
        // The dialog's own button, which has the same name as the page button that opened it. The
        // bar is not moved here, so the stored 165 must come from the kept position.
        p.TurboBoost->findChild<QPushButton *>(QStringLiteral("ButtonTURBO"))->click();
    });
    p.Basic->findChild<QPushButton *>(QStringLiteral("ButtonTURBO"))->click();
    QCOMPARE(keptPosition, 65); // kept from the cancelled opening
    QCOMPARE(r.word(12), 165);

    // Reserve levels: saved to the controller and kept by the factory page.
    PagesRig::pick(r.list("ComboBoxSzkielkoRezerwy"), 3);
    // These levels fall from 3750 to 2200 while the reserve presets tested earlier rise. Both come
    // with item 1 of ComboBoxSzkloRosMal, so bit 10 follows the list and not the order of the
    // levels.
    QTimer::singleShot(0, [&] {
        p.ReserveLevels->findChild<QLineEdit *>(QStringLiteral("EditSzkloR"))
            ->setText(QStringLiteral("3750"));
        p.ReserveLevels->findChild<QLineEdit *>(QStringLiteral("EditRez14"))->setText(QStringLiteral("3400"));
        p.ReserveLevels->findChild<QLineEdit *>(QStringLiteral("EditRez12"))->setText(QStringLiteral("3100"));
        p.ReserveLevels->findChild<QLineEdit *>(QStringLiteral("EditRez34"))->setText(QStringLiteral("2200"));
        p.ReserveLevels->findChild<QComboBox *>(QStringLiteral("ComboBoxSzkloRosMal"))->setCurrentIndex(1);
        p.ReserveLevels->findChild<QPushButton *>(QStringLiteral("Button10"))->click();
    });
    p.Basic->findChild<QPushButton *>(QStringLiteral("ButtonSzkielkoDefiniuj"))->click();
    QCOMPARE(r.word(30), 3750);
    QCOMPARE(r.word(31), 3400);
    QCOMPARE(r.word(32), 3100);
    QCOMPARE(r.word(33), 2200);
    QCOMPARE((r.word(22) >> 10) & 1, 1);
    // Saving the levels also writes into word 22 and must leave the type in bits 8 and 9 at 3.
    QCOMPARE((r.word(22) >> 8) & 3, 3);
    QCOMPARE(p.Factory->findChild<QLineEdit *>(QStringLiteral("EditRez14"))->text(), QStringLiteral("3400"));
    // A level that is no number changes nothing at all, and the dialog stays open.
    bool stayedOpen = false;
    // The bad text stands in a later field than the valid 100. All the levels must be converted
    // before the first one is written, or word 30 would already have become 100.
    QTimer::singleShot(0, [&] {
        p.ReserveLevels->findChild<QLineEdit *>(QStringLiteral("EditRez12"))->setText(QStringLiteral("x"));
        p.ReserveLevels->findChild<QLineEdit *>(QStringLiteral("EditSzkloR"))->setText(QStringLiteral("100"));
        p.ReserveLevels->findChild<QPushButton *>(QStringLiteral("Button10"))->click();
        // Read between the failed save and the closing click, the one moment at which it tells
        // whether the save closed the dialog.
        stayedOpen = p.ReserveLevels->isVisible();
        // Closes this dialog without storing, whereas the button of the same name in the custom
        // injector dialog stores the values.
        p.ReserveLevels->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    p.Basic->findChild<QPushButton *>(QStringLiteral("ButtonSzkielkoDefiniuj"))->click();
    QVERIFY(stayedOpen);
    QCOMPARE(r.word(30), 3750);
    // The session image must be unchanged as well, not just the controller memory.
    QCOMPARE(r.session.Image()[30], 3750);
    QCOMPARE(r.errors.size(), 1);

    // Extra idle correction on injectors 1 and 5; 7 ms is limited to 4 ms.
    const std::size_t framesBefore = r.rig.ctl.frameLog.size();
    QTimer::singleShot(0, [&] {
        p.ExtraIdleCorrection->findChild<QLineEdit *>(QStringLiteral("EditPrzesuniecie2"))
            ->setText(QStringLiteral("0,5"));
        p.ExtraIdleCorrection->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        p.ExtraIdleCorrection->findChild<QCheckBox *>(QStringLiteral("CheckBox5"))->setChecked(true);
        p.ExtraIdleCorrection->findChild<QPushButton *>(QStringLiteral("ButtonPrzesuniecie2"))->click();
    });
    p.Advanced->findChild<QPushButton *>(QStringLiteral("PoprawkiButton"))->click();
    // Each check box is one bit of the word: box 1 is bit 0 and box 5 is bit 4, together 0x11.
    QCOMPARE(r.word(51), 0x11);
    QCOMPARE(r.word(52), ticks(0.5f));
    // Collects the parameter numbers of the 'K' frames in the order sent. The correction in word
    // 52 must go out before the injector choice in word 51, so the injectors are not selected
    // while the old correction still stands.
    std::vector<int> order;
    for (std::size_t i = framesBefore; i < r.rig.ctl.frameLog.size(); ++i)
        if (r.rig.ctl.frameLog[i].letter == 'K')
            order.push_back(r.rig.ctl.frameLog[i].p1);
    QCOMPARE(order, (std::vector<int>{52, 51}));
    QVERIFY(p.Factory->findChild<QCheckBox *>(QStringLiteral("CheckBox5"))->isChecked());
    // The factory page has the same field and button and must apply the same limit, here on the
    // negative side.
    p.Factory->findChild<QLineEdit *>(QStringLiteral("EditPrzesuniecie2"))->setText(QStringLiteral("-7"));
    p.Factory->findChild<QPushButton *>(QStringLiteral("ButtonPrzesuniecie2"))->click();
    QCOMPARE(r.word(52), ticks(-4.0f));

    // Recommended nozzles.
    p.Basic->findChild<QPushButton *>(QStringLiteral("ButtonDyszki"))->click();
    // The rig records the first argument of the information hook, so the list of nozzles is
    // expected there.
    QCOMPARE(r.information.size(), 1);
    QVERIFY(r.information.first().startsWith(QStringLiteral("Zalecane dysze wtryskiwaczy :\nValtek:")));
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
}

void ParameterPagesTest::savedFileViewedShowsTheSameValues() {
    sim::ControllerOptions o;
    PagesRig r(',', o);
    PagesRig::pick(r.list("ComboBoxRodzajWtrysku"), 1);
    PagesRig::pick(r.list("ComboBoxMrozGaz"), 7);
    r.typeAndLeave(r.field("EditWzbogacanieMieszanki"), QStringLiteral("-7"));
    // Refreshes the pages from the controller, so the snapshot holds texts as the display writes
    // them and not as they were typed.
    r.session.ReadAllParameters();
    const QMap<QString, QString> read = snapshot(r);

    QTemporaryDir dir;
    std::filesystem::path written;
    // The path really written is returned through the last argument and is used below in place of
    // the requested one.
    QCOMPARE(r.session.SaveParameterFile(std::filesystem::path(dir.path().toStdString()) / "auto1.secp",
                                         "2005-03-07", &written),
             params::FileStatus::Ok);

    // Different values on the pages, then the file for viewing brings the read ones back.
    PagesRig::pick(r.list("ComboBoxRodzajWtrysku"), 0);
    PagesRig::pick(r.list("ComboBoxMrozGaz"), 0);
    PagesRig::pick(r.list("ComboBoxSzkielkoRezerwy"), 0);
    r.typeAndLeave(r.field("EditWzbogacanieMieszanki"), QStringLiteral("+20"));
    // Makes sure that the pages differ from the snapshot, as otherwise the viewing could do
    // nothing and still pass.
    QVERIFY(snapshot(r) != read);
    // Counted after the picks above, which send frames of their own.
    const int framesBefore = static_cast<int>(r.rig.ctl.frameLog.size());
    QCOMPARE(r.session.ViewParameterFile(written), params::FileStatus::Ok);
    QCOMPARE(static_cast<int>(r.rig.ctl.frameLog.size()), framesBefore); // nothing sent
    const QMap<QString, QString> viewed = snapshot(r);
    // Walks the keys of the first snapshot. A control missing from the second yields an empty
    // string and fails wherever the first had a value.
    for (auto it = read.begin(); it != read.end(); ++it)
        QCOMPARE(viewed.value(it.key()), it.value());
    QCOMPARE(r.field("EditWzbogacanieMieszanki")->text(), QStringLiteral("-7"));
}

void ParameterPagesTest::fileMenuCommands() {
    PagesRig r;
    QTemporaryDir work;
    // The file choosers, the error message and the clock are replaced below, so the commands run
    // without a dialog and with a fixed date.
    params::ui::ParameterFileCommands files(r.session, &r.window, work.path());
    int fileErrors = 0;
    QString startedIn;
    QString answer;
    files.ShowFileError = [&] { ++fileErrors; };
    // Records the folder offered and returns the prepared answer. An empty answer stands for
    // Cancel.
    files.ChooseSaveFile = [&](const QString &folder) {
        startedIn = folder;
        return answer;
    };
    // Opening and saving share one chooser, so the variable answer decides the file for both.
    files.ChooseOpenFile = files.ChooseSaveFile;
    // At noon UTC the local date is still the 7th in zones from twelve hours behind to eleven
    // hours ahead.
    const std::time_t day = 1110196800; // 7 March 2005, noon UTC
    files.Now = [day] { return day; };

    // Cancel writes nothing; the folder is there all the same.
    answer.clear();
    files.ZapiszParametryCTRLS1Click();
    QCOMPARE(startedIn, QDir(work.path()).filePath(QStringLiteral("parametry")));
    QVERIFY(QDir(startedIn).exists());
    QVERIFY(QDir(startedIn).entryList(QDir::Files).isEmpty());

    // A name without extension gets ".secp" and the date.
    PagesRig::pick(r.list("ComboBoxRodzajWtrysku"), 2);
    answer = QDir(startedIn).filePath(QStringLiteral("auto1"));
    files.ZapiszParametryCTRLS1Click();
    // The date follows the extension instead of standing before it. It is built with the program's
    // own functions, because the short date depends on the locale.
    const QString saved = answer + QStringLiteral(".secp") +
                          QString::fromStdString(params::FileSafeDate(params::LocaleShortDate(day)));
    QVERIFY2(QFileInfo::exists(saved), qPrintable(saved));
    QCOMPARE(QFileInfo(saved).size(), qint64(258));
    QCOMPARE(fileErrors, 0);

    // Viewing sends nothing; loading programs the controller with the file.
    PagesRig::pick(r.list("ComboBoxRodzajWtrysku"), 0);
    answer = saved;
    const std::size_t frames = r.rig.ctl.frameLog.size();
    files.Odczytajparametrybezwlstero1Click();
    QCOMPARE(r.rig.ctl.frameLog.size(), frames);
    QCOMPARE(r.list("ComboBoxRodzajWtrysku")->currentIndex(), 2);
    // After viewing, the page shows type 2 while the controller still has type 0.
    QCOMPARE((r.word(22) >> 4) & 0x0F, 0);
    files.OdczytajParametryCTRLO1Click();
    QCOMPARE((r.word(22) >> 4) & 0x0F, 2);
    QCOMPARE(r.list("ComboBoxRodzajWtrysku")->currentIndex(), 2);
    QCOMPARE(r.rig.ctl.protocolErrors, 0);
    QCOMPARE(fileErrors, 0);

    // A missing or short file is reported and changes nothing.
    QFile shortFile(QDir(startedIn).filePath(QStringLiteral("short.secp")));
    QVERIFY(shortFile.open(QIODevice::WriteOnly));
    // 100 bytes, against the 258 of the file saved above.
    shortFile.write(QByteArray(100, '\x01'));
    shortFile.close();
    const auto image = r.session.Image().words();
    // Two bad files, each tried with both commands, give the four errors counted below.
    for (const QString &bad : {shortFile.fileName(), QDir(startedIn).filePath(QStringLiteral("none.secp"))}) {
        answer = bad;
        files.Odczytajparametrybezwlstero1Click();
        files.OdczytajParametryCTRLO1Click();
    }
    QCOMPARE(fileErrors, 4);
    QVERIFY(r.session.Image().words() == image);

    // A name that cannot be created is reported too.
    answer = QDir(work.path()).filePath(QStringLiteral("no/such/folder/auto2.secp"));
    files.ZapiszParametryCTRLS1Click();
    QCOMPARE(fileErrors, 5);
}

// Supplies main() with the QApplication that widgets need. The class with Q_OBJECT is declared in
// a source file, so the generated .moc file has to be included after it.
QTEST_MAIN(ParameterPagesTest)
#include "parameter_pages_test.moc"
