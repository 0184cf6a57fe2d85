// The car data in every shipped language, as a foreign fitter meets it: the language is loaded
// before the full read, the read shows the record, the language is switched again, and "&Zapisz" of
// the engine data writes back exactly what the controller held. The drop-downs keep their entry by
// index; only their texts follow the language, in the dialog and in the report.

#include "locale/language_file.h"
#include "locale/ui/language_switcher.h"
#include "report/ui/report_page.h"
#include "service/ui/car_data_dialog.h"
#include "window_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using orventa::uitest::WindowRig;
namespace loc = orventa::locale;

namespace {

// Layout "V" (entry 1), 6 cylinders (entry 5), nozzle 2,50 mm (entry 30); capacity 2,05 L (entry
// 34), saved by this system.
constexpr std::uint16_t kEngineWord = 0x151E;
constexpr std::uint16_t kCapacityWord = 0x2200;

struct CarLanguageRig {
    CarLanguageRig() {
        r.rig.ctl.memory.records[62] = kEngineWord;
        r.rig.ctl.memory.records[63] = kCapacityWord;
        r.window.Languages()->StartDirectory = dir.path().toStdString(); // jezyk.txt goes here
        dialog = r.window.CarDataDialog();
    }
    // Opens the dialog in a mode and, once it is up, presses `button`.
    bool openAndPress(bool (orventa::service::ui::CarDataDialog::*open)(), QPushButton *button) {
        QTimer::singleShot(0, [this, button] {
            QApplication::setActiveWindow(dialog);
            button->click();
        });
        return (dialog->*open)();
    }
    std::uint16_t record(int i) const { return r.rig.ctl.memory.records[static_cast<std::size_t>(i)]; }
    QStringList reportLines() {
        auto *page = r.named<orventa::report::ui::ReportPage>(QStringLiteral("TabSheet9"));
        page->ButtonKonfiguracjaClick();
        QStringList lines;
        for (QTextBlock b = page->findChild<QTextEdit *>(QStringLiteral("Konsola"))->document()->begin();
             b.isValid(); b = b.next())
            lines << b.text();
        return lines;
    }

    QTemporaryDir dir;
    WindowRig r;
    orventa::service::ui::CarDataDialog *dialog = nullptr;
};

} // namespace

class CarDataLanguagesTest : public QObject {
    Q_OBJECT
private slots:
    void engineWordsSurviveReadShowAndSaveInEveryLanguage();
    void typedTextAndChoicesAcrossASwitch();
};

void CarDataLanguagesTest::engineWordsSurviveReadShowAndSaveInEveryLanguage() {
    const auto &languages = loc::MenuLanguages();
    QCOMPARE(languages.size(), std::size_t(8));
    for (std::size_t k = 0; k < languages.size(); ++k) {
        const loc::TLanguage &language = languages[k];
        const loc::TLanguage &next = languages[(k + 1) % languages.size()];
        const QString name =
            QString::fromUtf8(language.file.data(), static_cast<qsizetype>(language.file.size()));
        CarLanguageRig c;
        c.r.window.Languages()->SwitchLanguage(language.number);
        c.r.connectCom1();
        QVERIFY2(c.r.questions.isEmpty(), qPrintable(name));

        // The read shows entry 1 of the layout in this language, and the report's line 10 says so.
        QComboBox *layout = c.dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"));
        QCOMPARE(c.dialog->Fields().ComboBox2, std::optional<int>(1));
        QCOMPARE(layout->currentText(), layout->itemText(1));
        const QString entry = layout->itemText(1);
        if (language.number != 1)
            QVERIFY2(!entry.contains(QStringLiteral("Widlasty")), qPrintable(name + ": " + entry));
        const QStringList lines = c.reportLines();
        QVERIFY2(lines.size() > 10 && lines[9].endsWith(QStringLiteral("\t\t\t") + entry),
                 qPrintable(name + ": " + lines.value(9)));

        // Shown, switched to the next language, shown in it, saved: the words are as they were.
        QVERIFY(!c.openAndPress(&orventa::service::ui::CarDataDialog::OdczytajDaneSamochodu,
                                c.dialog->findChild<QPushButton *>(QStringLiteral("ButWyjdz"))));
        c.r.window.Languages()->SwitchLanguage(next.number);
        QCOMPARE(layout->currentText(), layout->itemText(1));
        QVERIFY2(c.openAndPress(&orventa::service::ui::CarDataDialog::ZapiszDaneAuta,
                                c.dialog->findChild<QPushButton *>(QStringLiteral("ButOK"))),
                 qPrintable(name));
        QCOMPARE(c.record(62), kEngineWord);
        QCOMPARE(c.record(63), kCapacityWord);
        QCOMPARE(layout->currentText(), layout->itemText(1));
    }
}

void CarDataLanguagesTest::typedTextAndChoicesAcrossASwitch() {
    CarLanguageRig c;
    c.r.connectCom1();
    auto *dialog = c.dialog;
    // A pick from the list in Polish, then English: the pick is kept as its entry.
    dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->setCurrentIndex(2);
    // Typed text that is no entry: no choice, and it stays as typed across the switch.
    QTest::keyClicks(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox3"))->lineEdit(),
                     QStringLiteral("12"));
    c.r.window.Languages()->SwitchLanguage(2); // English
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->currentText(),
             QStringLiteral("B - Boxer"));
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox3"))->currentText(),
             QStringLiteral("612"));
    QCOMPARE(dialog->Fields().ComboBox2, std::optional<int>(2));
    QCOMPARE(dialog->Fields().ComboBox3, std::nullopt);
    // An index beyond the entries shows the no-data text of the language on screen.
    auto fields = dialog->Fields();
    fields.ComboBox2 = 9;
    dialog->SetFields(fields);
    const QString noData = QString::fromStdString(
        c.r.window.Session().Messages().MessageText(orventa::text::MessageKey::MsgNoData));
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->currentText(), noData);
    QCOMPARE(dialog->Fields().ComboBox2, std::nullopt);
    // English typed text of an entry names that entry; the old language's text does not.
    dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->lineEdit()->clear();
    QTest::keyClicks(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->lineEdit(),
                     QStringLiteral("R - In-line"));
    QCOMPARE(dialog->Fields().ComboBox2, std::optional<int>(0));
    dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->lineEdit()->clear();
    QTest::keyClicks(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->lineEdit(),
                     QStringLiteral("V - Widlasty"));
    QCOMPARE(dialog->Fields().ComboBox2, std::nullopt);
}

QTEST_MAIN(CarDataLanguagesTest)
#include "car_data_languages_test.moc"
