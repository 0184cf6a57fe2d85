// Languages and window sizes as a fitter meets them: the "Jezyk" menu loads a language file into
// every window's captions, lists and messages, keeps the drop-down choices and remembers the choice
// in jezyk.txt; the "Rozdzielczosc" menu sizes the window and remembers it in rozdz.txt.

#include "locale/language_file.h"
#include "locale/language_keys.h"
#include "locale/ui/language_switcher.h"
#include "locale/ui/window_layouts.h"
#include "service/ui/car_data_dialog.h"
#include "shell/ui/menu_mnemonics.h"
#include "text/message_table.h"
#include "text/product_texts.h"
#include "window_rig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <set>

using orventa::uitest::WindowRig;
namespace loc = orventa::locale;
using loc::ui::LanguageSwitcher;

namespace {

// Targets that no window of this program carries: the key is kept in the files, the loader passes it over.
const std::set<QString> kPending = {
    // Menu items that the main menu does not have.
    "ResetSystemu1",
    "OProgramie1",
    "SchematMontaowy1",
    // The signal-noise dialog that nothing opens.
    "TForm6.TForm6",
    "TForm6.Label1",
    // Captions the car data and reserve sensor dialogs do not have.
    "TForm5.GroupBoxDaneMont",
    "TForm12.Label17",
    "TForm12.Label12",
    "TForm12.Label16",
};

// Gives the spelling the pending set uses: the bare name for the main form, as in "ResetSystemu1",
// and form, dot, name for another form, as in "TForm5.GroupBoxDaneMont".
QString targetName(const loc::LanguageTarget &t) {
    const QString name = QString::fromUtf8(t.name.data(), static_cast<qsizetype>(t.name.size()));
    if (t.form == loc::kMainForm)
        return name;
    return QString::fromUtf8(t.form.data(), static_cast<qsizetype>(t.form.size())) + QLatin1Char('.') + name;
}

// Replaces any earlier content, so a test can store one code, read it back and then store another.
// A failed check returns from this helper alone: the failure is recorded, but the calling test
// runs on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing file reads as "<missing>", so a comparison can tell it from an empty one and the
// failure output says which it was.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Reads the table shared by the whole process, not one belonging to a window; cleanup() therefore
// has to put it back after a test.
QString msg(orventa::text::MessageKey key) {
    return QString::fromStdString(orventa::text::ProgramMessages().MessageText(key));
}

// A window whose start directory is a fresh folder with its own `lang`.
struct LanguageRig {
    // With the data folders cleared, a language file is found only if the test wrote it, which the
    // missing-file test relies on. The "lang" folder is made here because opening a file for
    // writing does not create its folder. The layouts hold a start directory of their own, so both
    // must point to the temporary folder.
    LanguageRig() {
        switcher = rig.window.Languages();
        switcher->StartDirectory = dir.path().toStdString();
        switcher->DataDirectories.clear();
        QDir(dir.path()).mkdir(QStringLiteral("lang"));
        rig.window.Layouts()->StartDirectory = dir.path().toStdString();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Must run before the switch that is to read the file.
    void language(const char *file, const QByteArray &bytes) {
        writeFile(path(QStringLiteral("lang/") + file), bytes);
    }
    QAction *item(const char *name) { return rig.window.MenuItem(name); }
    // Reads the first target of the key, so the key must have at least one. Where a key has
    // several targets, the others are not looked at.
    QString caption(int key) { return switcher->TargetText(loc::TargetsOfKey(key).front()); }

    // Declared before the window rig because members are destroyed in reverse order: the window
    // goes first, then the folder it reads and writes.
    QTemporaryDir dir;
    WindowRig rig;
    LanguageSwitcher *switcher = nullptr;
};

} // namespace

class LanguageSwitchTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row. Without it the texts loaded by
    // one test would still stand in the next, where Polish defaults such as "Błąd" are expected.
    void cleanup() {
        orventa::text::ProgramMessages().RestoreDefaults();
        loc::RestoreProductMessages();
    }

    void everyKeyReachesItsTarget();
    void switchAppliesTheFileKeepsChoicesAndRemembers();
    void commentOnlyFileStillMarksAndRemembers();
    void missingFileReportsErrorAndStillRemembers();
    void badKeyStopsTheSwitchAtThatLine();
    // Qt Test pairs this by name with the slot lacking "_data" and runs that slot once for each
    // row.
    void startUpLanguageFromJezykTxt_data();
    void startUpLanguageFromJezykTxt();
    void shippedFilesReachTheScreens_data();
    void shippedFilesReachTheScreens();
    void polishFileRepeatsTheBuiltInTexts();
    void sizeMenuSizesCentresAndRemembers();
    void startSizeFromRozdzTxt();
    void windowSnapsBackToTheMinimumAndFontsDoNotDrift();
};

// Walks the loader's target table without loading any file, and compares what the window really
// has with the pending set. A target absent from both fails the test, while a pending one that has
// turned up gives just a warning.
void LanguageSwitchTest::everyKeyReachesItsTarget() {
    WindowRig r;
    LanguageSwitcher *s = r.window.Languages();
    QStringList missing;
    QStringList stalePending;
    for (const loc::LanguageTarget &t : loc::LanguageTargets()) {
        // Message targets name entries of the message table, so there is no control to find for
        // them.
        if (t.kind == loc::TargetKind::Message || t.kind == loc::TargetKind::Product)
            continue;
        const QString name = targetName(t);
        // An Entry is judged by its text and the other kinds by their object. The test is for
        // null, not empty, so an entry that exists with a blank text still counts as found.
        const bool found =
            t.kind == loc::TargetKind::Entry ? !s->TargetText(t).isNull() : s->FindTarget(t) != nullptr;
        if (!found && !kPending.count(name))
            missing << QStringLiteral("%1 %2").arg(t.key).arg(name);
        if (found && kPending.count(name))
            stalePending << name;
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("not found: ") + missing.join(QStringLiteral(", "))));
    if (!stalePending.isEmpty())
        qWarning("found now, drop from the pending set: %s",
                 qPrintable(stalePending.join(QStringLiteral(", "))));
}

void LanguageSwitchTest::switchAppliesTheFileKeepsChoicesAndRemembers() {
    LanguageRig l;
    auto *injectors = l.rig.named<QComboBox>(QStringLiteral("ComboBoxRodzajWtrysku"));
    // The choice made next is index 3, and the file below renames that entry, so the list must be
    // long enough to hold it.
    QVERIFY(injectors && injectors->count() > 4);
    injectors->setCurrentIndex(3);
    // Counted after the choice is made, so frames caused by the choice itself are not blamed on
    // the language switch.
    const int written = static_cast<int>(l.rig.frameCount());
    const QByteArray sixty(60, 'x');
    // One file mixes the accepted forms: CRLF and LF endings, a comment line, a blank or a hyphen
    // after the key, trailing blanks, and a last line with no line end.
    l.language("angielski.txt", "# English\r\n10063 Polish\r\n10061-English   \n10308 Injector four\n"
                                "10300 Parameters [F4]\n10101 Speed\n10103 bar\n10820 car data\n"
                                "12052 " +
                                    sixty + "\n10114 State\n10117 Petrol");
    l.item("Angielski1")->trigger();

    QCOMPARE(orventa::shell::ui::WithoutMnemonic(l.item("Polski1")->text()), QStringLiteral("Polish"));
    QCOMPARE(orventa::shell::ui::WithoutMnemonic(l.item("Angielski1")->text()),
             QStringLiteral("English   ")); // blanks kept
    QVERIFY(l.item("Angielski1")->isChecked());
    QVERIFY(!l.item("Polski1")->isChecked());
    // The entry's text is replaced while the index stays at 3, so the fitter's choice survives
    // under its new name.
    QCOMPARE(injectors->currentIndex(), 3);
    QCOMPARE(injectors->currentText(), QStringLiteral("Injector four"));
    QCOMPARE(static_cast<int>(l.rig.frameCount()), written); // keeping a choice writes nothing
    // A tab's caption belongs to the tab widget, not to the page, so it is reached through the
    // page's index.
    QTabWidget *pages = l.rig.window.MainPage();
    QCOMPARE(pages->tabText(pages->indexOf(l.rig.named<QWidget>(QStringLiteral("TabSheet3")))),
             QStringLiteral("Parameters [F4]"));
    QCOMPARE(l.caption(10101), QStringLiteral("Speed"));
    QCOMPARE(l.caption(10103), QStringLiteral("bar"));
    QCOMPARE(l.rig.window.CarDataDialog()->windowTitle(), QStringLiteral("car data"));
    // The file gives 60 letters and the message keeps the first 49: an overlong text is cut, not
    // refused.
    QCOMPARE(msg(orventa::text::MessageKey::MsgComError), QString(sixty.left(49)));
    // Key 10114 has two targets: the heading of the error report and the caption beside the status
    // field. Both must follow the one line.
    QCOMPARE(msg(orventa::text::MessageKey::MsgErrorReportHeading), QStringLiteral("State"));
    QCOMPARE(l.rig.fieldLabelled(QStringLiteral("State")),
             l.rig.named<QWidget>(QStringLiteral("EditStatus")));
    QCOMPARE(l.rig.named<QAbstractButton>(QStringLiteral("ButtonBenzyna"))->text(), QStringLiteral("Petrol"));
    // The choice is stored as a single raw byte holding the language number, here 2, and not as
    // the digit "2".
    QCOMPARE(readFile(l.path(QStringLiteral("jezyk.txt"))), QByteArray(1, '\x02'));
    // The built-in texts a file does not set stay.
    QCOMPARE(orventa::shell::ui::WithoutMnemonic(l.item("Rosyjski1")->text()), QStringLiteral("Rosyjski"));
}

// A file that sets nothing is still a successful switch: the item is ticked and byte 3 is stored,
// with no message. The second line shows that a "#" directly before a key also makes a comment.
void LanguageSwitchTest::commentOnlyFileStillMarksAndRemembers() {
    LanguageRig l;
    l.language("rosyjski.txt", "# nothing here\n#10063 Polski\n");
    l.item("Rosyjski1")->trigger();
    QVERIFY(l.item("Rosyjski1")->isChecked());
    QCOMPARE(orventa::shell::ui::WithoutMnemonic(l.item("Polski1")->text()), QStringLiteral("Polski"));
    QVERIFY(l.rig.messages.isEmpty());
    QCOMPARE(readFile(l.path(QStringLiteral("jezyk.txt"))), QByteArray(1, '\x03'));
}

// No file is written and no other folder is searched, so the lookup fails. Unlike a bad key, this
// gives one message yet still ticks the item and stores byte 7.
void LanguageSwitchTest::missingFileReportsErrorAndStillRemembers() {
    LanguageRig l;
    l.item("Serbski1")->trigger();
    QCOMPARE(l.rig.messages, QStringList{QStringLiteral("Błąd")});
    QVERIFY(l.item("Serbski1")->isChecked());
    QCOMPARE(readFile(l.path(QStringLiteral("jezyk.txt"))), QByteArray(1, '\x07'));
}

void LanguageSwitchTest::badKeyStopsTheSwitchAtThatLine() {
    LanguageRig l;
    // Stored beforehand so that finding 1 at the end proves the failed switch left the file alone.
    writeFile(l.path(QStringLiteral("jezyk.txt")), QByteArray(1, '\x01'));
    // The bad line stands between two good ones: the first shows that earlier lines stay applied,
    // with no undoing, and the third that reading stops there.
    l.language("chorwacki.txt", "10063 Poljski\nabcde broken\n10061 Engleski\n");
    l.item("Chorwacki1")->trigger();
    QCOMPARE(orventa::shell::ui::WithoutMnemonic(l.item("Polski1")->text()),
             QStringLiteral("Poljski")); // applied before the bad line
    QCOMPARE(orventa::shell::ui::WithoutMnemonic(l.item("Angielski1")->text()), QStringLiteral("Angielski"));
    QCOMPARE(l.rig.messages.size(), 1);
    QVERIFY(l.rig.messages[0].contains(QStringLiteral("abcde broken")));
    QCOMPARE(readFile(l.path(QStringLiteral("jezyk.txt"))), QByteArray(1, '\x01')); // not written
}

// Languages run from 1 to 8, so bytes 0 and 9 select none. The digit "1" is byte 49 and also falls
// outside, which leaves the built-in "Polski".
void LanguageSwitchTest::startUpLanguageFromJezykTxt_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("polishCaption");
    QTest::newRow("byte 4: German, hidden item") << QByteArray(1, '\x04') << QStringLiteral("Polnisch");
    QTest::newRow("byte 3: Russian (code page 1251)") << QByteArray(1, '\x03') << QStringLiteral("Польский");
    QTest::newRow("byte 9: nothing") << QByteArray(1, '\x09') << QStringLiteral("Polski");
    QTest::newRow("digit 1: nothing") << QByteArray("1") << QStringLiteral("Polski");
    QTest::newRow("byte 0: nothing") << QByteArray(1, '\x00') << QStringLiteral("Polski");
}

void LanguageSwitchTest::startUpLanguageFromJezykTxt() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, polishCaption);
    LanguageRig l;
    l.language("niemiecki1.txt", "10063 Polnisch\n");
    // Eight bytes for the eight letters of "Польский" in code page 1251. Read in another character
    // set they would not give the expected caption.
    l.language("rosyjski.txt", "10063 \xCF\xEE\xEB\xFC\xF1\xEA\xE8\xE9\n");
    writeFile(l.path(QStringLiteral("jezyk.txt")), stored);
    // Called directly because the rig has already built its window by the time jezyk.txt is
    // written.
    l.switcher->StartUpLanguage();
    QCOMPARE(orventa::shell::ui::WithoutMnemonic(l.item("Polski1")->text()), polishCaption);
}

void LanguageSwitchTest::shippedFilesReachTheScreens_data() {
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 8; ++n)
        QTest::newRow(loc::LanguageByNumber(n)->file.data()) << n;
}

// Every line of a shipped file shows on its target afterwards, as the screen reads it back.
void LanguageSwitchTest::shippedFilesReachTheScreens() {
    QFETCH(int, number);
    const loc::TLanguage *language = loc::LanguageByNumber(number);
    LanguageRig l;
    // Puts back the search folders that LanguageRig clears, since this test wants the shipped
    // files.
    l.switcher->DataDirectories = loc::ui::DefaultLanguageFolders();
    const auto path =
        loc::FindLanguageFile(language->file, l.switcher->StartDirectory, l.switcher->DataDirectories);
    if (!path)
        QSKIP("not shipped yet");
    l.switcher->SwitchLanguage(number);
    QVERIFY2(l.rig.messages.isEmpty(), qPrintable(l.rig.messages.join(QLatin1Char('\n'))));
    const auto content = loc::ParseLanguageFile(*loc::ReadWholeFile(*path), language->charset);
    // A key may occur more than once in a file. The later line overwrites the earlier one on
    // screen, so only the last text is expected.
    std::map<int, QString> last;
    for (const auto &line : content.lines)
        last[line.key] = QString::fromStdString(line.text);
    QStringList wrong;
    for (const auto &[key, text] : last) {
        for (const loc::LanguageTarget &t : loc::TargetsOfKey(key)) {
            QString shown = l.switcher->TargetText(t);
            if (shown.isNull())
                continue; // a pending target
            QString expected = text;
            // Messages are compared after the same cut to capacity that loading applies. A
            // capacity of 0 means no limit: the ?: operator then passes npos and the text stays
            // whole.
            if (t.kind == loc::TargetKind::Message)
                expected = QString::fromStdString(std::string(orventa::text::CutToCharacters(
                    text.toStdString(),
                    orventa::text::MessageDefault(*orventa::text::MessageKeyFromName(t.name)).capacity
                        ?: std::string::npos)));
            if (shown != expected)
                wrong
                    << QStringLiteral("%1 %2: '%3' shows '%4'").arg(key).arg(targetName(t), expected, shown);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    // What the window composes itself follows as well: the connection state, the Edit menu and its
    // undo item are no longer Polish in any other language.
    if (number != 1) {
        // Built by the window from its state and not copied from one key, so the loop above does
        // not cover it. It must hold some text and neither of the two Polish fragments.
        const QString state = l.rig.window.ConnectionLabel()->text();
        QVERIFY2(!state.isEmpty() && !state.contains(QStringLiteral("sterownik")) &&
                     !state.contains(QStringLiteral("port zamknięty")),
                 qPrintable(state));
        const auto *edit = l.rig.window.findChild<QMenu *>(QStringLiteral("Edycja1"));
        QVERIFY(edit);
        QVERIFY2(edit->title() != QStringLiteral("Edycja"), qPrintable(edit->title()));
        QVERIFY2(orventa::shell::ui::WithoutMnemonic(l.item("Cofnij1")->text()) != QStringLiteral("Cofnij"),
                 qPrintable(orventa::shell::ui::WithoutMnemonic(l.item("Cofnij1")->text())));
    }
}

// Loading polski.txt over the built-in texts changes none of them: a normal start prints the
// report and shows every window exactly as built.
void LanguageSwitchTest::polishFileRepeatsTheBuiltInTexts() {
    // Nothing is switched here: the file is parsed on its own, and the switcher's answers are the
    // texts the window was built with.
    LanguageRig l;
    const loc::TLanguage *polish = loc::LanguageByNumber(1);
    const auto bytes = loc::ReadWholeFile(loc::SourceTreeLanguageFolder() / polish->file);
    QVERIFY(bytes);
    QStringList differ;
    for (const auto &line : loc::ParseLanguageFile(*bytes, polish->charset).lines) {
        // A key whose targets are built with different texts (10114: "Status:" on the panel, "Status"
        // heading the error report) can repeat only one of them.
        QStringList built;
        // Targets without a control answer null and are left out. A key left with no texts at all
        // is not judged below.
        for (const loc::LanguageTarget &t : loc::TargetsOfKey(line.key))
            if (const QString text = l.switcher->TargetText(t); !text.isNull())
                built << text;
        built.removeDuplicates();
        const QString text = QString::fromStdString(line.text);
        if (!built.isEmpty() && !built.contains(text))
            differ
                << QStringLiteral("%1: file '%2', built in '%3'").arg(line.key).arg(text, built.join(" | "));
    }
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char('\n'))));
}

void LanguageSwitchTest::sizeMenuSizesCentresAndRemembers() {
    LanguageRig l;
    loc::ui::WindowLayouts *layouts = l.rig.window.Layouts();
    // The screen width comes from a replaceable function, so the test does not depend on the real
    // screen. It must be set before the size items are enabled.
    layouts->ScreenWidth = [] { return 1920; };
    layouts->EnableSizeItems(); // the items the wider screen enables
    QVERIFY(l.item("N1280x10241")->isEnabled());
    l.item("N1024x7681")->trigger();
    QCOMPARE(l.rig.window.size(), QSize(1024, 768));
    QVERIFY(!(l.rig.window.windowState() & Qt::WindowMaximized));
    QVERIFY(l.item("N1024x7681")->isChecked());
    QVERIFY(!l.item("N640x4801")->isChecked());
    QVERIFY(!l.item("N640x4801")->isVisible());
    // The stored byte is the size's code: 0 for 800x600, 1 for 1024x768 and 2 for 1280x1024.
    QCOMPARE(readFile(l.path(QStringLiteral("rozdz.txt"))), QByteArray(1, '\x01'));
    l.item("N800x6001")->trigger();
    QCOMPARE(l.rig.window.size(), QSize(800, 600));
    QVERIFY(!l.item("N1024x7681")->isChecked());
    QCOMPARE(readFile(l.path(QStringLiteral("rozdz.txt"))), QByteArray(1, '\x00'));
    // On a screen exactly that wide the window is maximised.
    layouts->ScreenWidth = [] { return 1024; };
    // Code 1 asks for 1024 pixels, equal to the screen width just set; on the 1920-pixel screen
    // above the same size left the window unmaximised.
    layouts->ChooseSize(1);
    QVERIFY(l.rig.window.windowState() & Qt::WindowMaximized);
}

void LanguageSwitchTest::startSizeFromRozdzTxt() {
    LanguageRig l;
    loc::ui::WindowLayouts *layouts = l.rig.window.Layouts();
    layouts->ScreenWidth = [] { return 1024; };
    writeFile(l.path(QStringLiteral("rozdz.txt")), QByteArray(1, '\x02'));
    layouts->StartUpSize();
    QCOMPARE(l.rig.window.size(), QSize(1024, 768)); // 1280 is disabled on a 1024-pixel screen
    writeFile(l.path(QStringLiteral("rozdz.txt")), QByteArray(1, '\x07'));
    // A size that no stored code stands for, so if code 7 were taken for a real one the change
    // would show.
    l.rig.window.resize(900, 700);
    layouts->StartUpSize();
    QCOMPARE(l.rig.window.size(), QSize(900, 700)); // any other code keeps the size
}

void LanguageSwitchTest::windowSnapsBackToTheMinimumAndFontsDoNotDrift() {
    LanguageRig l;
    l.rig.window.show();
    l.rig.window.setWindowState(Qt::WindowNoState); // the test screen is 800 pixels wide: maximised
    l.rig.window.resize(640, 480);
    // The correction may arrive through later events, so the check is repeated until it holds or
    // times out.
    QTRY_VERIFY(l.rig.window.width() >= 800 && l.rig.window.height() >= 600);
    QWidget *page = l.rig.named<QWidget>(QStringLiteral("TabSheet1"));
    l.rig.window.resize(1024, 768);
    // Lets the resize take effect before the font is read; otherwise the reference could belong to
    // the previous size.
    QCoreApplication::processEvents();
    const int at1024 = page->font().pointSize();
    // Goes larger, smaller and to an odd size, then back to 1024x768. If each step scaled the font
    // already scaled, rounding would add up and the last size would differ from the first.
    for (const QSize s : {QSize(1280, 1024), QSize(800, 600), QSize(1111, 777), QSize(1024, 768)}) {
        l.rig.window.resize(s);
        QCoreApplication::processEvents();
    }
    QCOMPARE(page->font().pointSize(), at1024);
    l.rig.window.resize(1280, 1024);
    QCoreApplication::processEvents();
    // A larger font is demanded only if the page really became at least 1100 pixels wide; a
    // narrower page passes with its font unchanged.
    QVERIFY(page->font().pointSize() > at1024 || page->width() < 1100);
}

QTEST_MAIN(LanguageSwitchTest)
#include "language_switch_test.moc"
