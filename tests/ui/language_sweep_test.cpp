// The program as a fitter meets it in English and in Russian: every page, every menu and every dialog
// at each of the three window sizes, with no text left in Polish (beyond the few that stay Polish in
// every language, listed below with the reason), no text cut by its widget and no two neighbouring
// controls on top of each other.

#include "library/ui/workshop_window.h"
#include "link/ui/connect_window.h"
#include "locale/language_file.h"
#include "locale/ui/language_switcher.h"
#include "maps/ui/axis_dialog.h"
#include "maps/ui/map_kind_dialog.h"
#include "maps/ui/map_screens.h"
#include "maps/ui/map_value_dialog.h"
#include "params/ui/installation_dialogs.h"
#include "params/ui/parameter_pages.h"
#include "screen_checks.h"
#include "service/ui/car_data_dialog.h"
#include "shell/ui/menu_mnemonics.h"
#include "text/message_table.h"
#include "text/product_texts.h"
#include "window_rig.h"

#include <QAbstractItemView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <set>

using orventa::uitest::faults;
using orventa::uitest::settle;
using orventa::uitest::WindowRig;
namespace loc = orventa::locale;

namespace {

// Words that stay as they are in every language, each with its reason: the units the readouts,
// the controller's identity and the turbo scale are written with, as the controller's own display
// formats give them ("800rpm", "1,20Bar", "3-4 cyl.", "0,5 [Bar]").
const std::set<QString> kFixedWords = {
    QStringLiteral("rpm"),
    QStringLiteral("bar"),
    QStringLiteral("cyl"),
};

QStringList wordsOf(const QString &text) {
    return text.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
}

// The words of a shipped language file's texts.
std::set<QString> fileWords(int number) {
    const loc::TLanguage *language = loc::LanguageByNumber(number);
    const auto bytes = loc::ReadWholeFile(loc::SourceTreeLanguageFolder() / language->file);
    std::set<QString> words;
    if (!bytes)
        return words;
    for (const loc::TLanguageLine &line : loc::ParseLanguageFile(*bytes, language->charset).lines)
        for (const QString &w : wordsOf(QString::fromStdString(line.text)))
            words.insert(w.toLower());
    return words;
}

// Tells Polish from the texts of another language: a letter only Polish uses, or a word of the Polish
// texts that the language's own file does not use.
class PolishFinder {
public:
    explicit PolishFinder(int number) {
        const std::set<QString> own = fileWords(number);
        for (const QString &w : fileWords(1))
            if (w.size() >= 3 && !own.contains(w) && !kFixedWords.contains(w))
                polishWords_.insert(w);
    }
    // The Polish part of `text`; empty when there is none.
    QString polishIn(const QString &text) const {
        static const QRegularExpression letters(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
        if (text.contains(letters))
            return text;
        QStringList found;
        for (const QString &w : wordsOf(text))
            if (polishWords_.contains(w.toLower()))
                found << w;
        return found.join(QLatin1Char(' '));
    }

private:
    std::set<QString> polishWords_;
};

// Tells English left on a screen of another language: a word of the English texts that the
// language's own file does not use.
class EnglishFinder {
public:
    explicit EnglishFinder(int number) {
        const std::set<QString> own = fileWords(number);
        for (const QString &w : fileWords(2))
            if (w.size() >= 3 && !own.contains(w) && !kFixedWords.contains(w))
                englishWords_.insert(w);
    }
    QString englishIn(const QString &text) const {
        QStringList found;
        for (const QString &w : wordsOf(text))
            if (englishWords_.contains(w.toLower()))
                found << w;
        return found.join(QLatin1Char(' '));
    }

private:
    std::set<QString> englishWords_;
};

QString plain(const QString &text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Every text a widget shows or tells (captions, entries, titles, tool tips), with where it stands.
void textsOf(QWidget *w, QList<std::pair<QString, QString>> &out) {
    const QString name = orventa::uitest::nameOf(w);
    auto add = [&](const QString &text) {
        if (!text.trimmed().isEmpty())
            out.append({name, plain(text)});
    };
    add(w->toolTip());
    add(w->accessibleName());
    if (w->isWindow())
        add(w->windowTitle());
    if (auto *label = qobject_cast<QLabel *>(w))
        add(label->text());
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        add(button->text());
    else if (auto *box = qobject_cast<QGroupBox *>(w))
        add(box->title());
    else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        add(edit->text());
        add(edit->placeholderText());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            add(combo->itemText(i));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                add(tabs->tabText(i));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        add(memo->toPlainText());
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        add(rich->toPlainText());
    else if (auto *bar = qobject_cast<QToolBar *>(w)) {
        add(bar->windowTitle());
        for (QAction *a : bar->actions()) {
            add(a->text());
            add(a->toolTip());
        }
    }
}

void menuTexts(QMenu *menu, QList<std::pair<QString, QString>> &out) {
    emit menu->aboutToShow(); // a menu filled as it opens (the recent files) shows its items
    out.append({menu->objectName(), orventa::shell::ui::WithoutMnemonic(menu->title())});
    for (QAction *a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        if (a->menu())
            menuTexts(a->menu(), out);
        else {
            out.append({a->objectName(), orventa::shell::ui::WithoutMnemonic(a->text())});
            out.append({a->objectName(), a->statusTip()});
        }
    }
}

class Sweep {
public:
    explicit Sweep(int number) : finder_(number), english_(number), number_(number) {}

    // The Polish texts and the layout faults of a window as it stands, under `where`.
    void look(QWidget *window, const QString &where) {
        QList<std::pair<QString, QString>> texts;
        QList<QWidget *> widgets{window};
        widgets += window->findChildren<QWidget *>();
        // Qt's own parts (named "qt_...", and the tab bars' scroll buttons) speak in Qt's translations,
        // which the program loads and this test does not; a server address is no language.
        const auto qtOwn = [](const QWidget *w) {
            return w->objectName().startsWith(QLatin1String("qt_")) ||
                   w->objectName() == QLatin1String("ScrollLeftButton") ||
                   w->objectName() == QLatin1String("ScrollRightButton");
        };
        for (QWidget *w : widgets)
            if (w == window || (w->isVisibleTo(window) && !qtOwn(w)))
                textsOf(w, texts);
        polish(texts, where);
        for (const QString &f : faults(window))
            found << where + QStringLiteral(": ") + f;
    }
    void polish(const QList<std::pair<QString, QString>> &texts, const QString &where) {
        for (const auto &[name, text] : texts)
            for (QString line : text.split(QLatin1Char('\n'))) {
                // The library server's example address is a URI in every language.
                if (name == QLatin1String("EditWorkshopServer"))
                    continue;
                // The report's unit texts and its words "gazu" and "reduktora" are the report's own
                // constants in every language.
                if (name == QLatin1String("Konsola"))
                    for (const char *fixed : {"[obr./min]", "[cykle]", "[sek]", "\tgazu ", "\treduktora "})
                        line.replace(QLatin1String(fixed), QStringLiteral("\t"));
                if (const QString p = number_ == 1 ? QString() : finder_.polishIn(line); !p.isEmpty())
                    found << QStringLiteral("%1: Polish in %2 '%3': %4").arg(where, name, line.left(80), p);
                // The map page's tab is "Map1 [F7]" in the Polish texts too.
                if (number_ == 1)
                    line.replace(QLatin1String("Map1 [F7]"), QString());
                if (number_ != 2)
                    if (const QString e = english_.englishIn(line); !e.isEmpty())
                        found << QStringLiteral("%1: English in %2 '%3': %4")
                                     .arg(where, name, line.left(80), e);
            }
    }
    // A modal box that `open` runs: looked at as soon as it shows, then closed.
    void lookAtModal(const std::function<void()> &open, const QString &where) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                settle(box);
                look(box, where);
                seen = true;
                box->close();
            }
        });
        open();
        if (!seen)
            found << where + QStringLiteral(": did not show");
    }

    QStringList found;

private:
    PolishFinder finder_;
    EnglishFinder english_;
    int number_;
};

} // namespace

class LanguageSweepTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        orventa::text::ProgramMessages().RestoreDefaults();
        loc::RestoreProductMessages();
    }
    void everyScreenInTheChosenLanguage_data();
    void everyScreenInTheChosenLanguage();
};

void LanguageSweepTest::everyScreenInTheChosenLanguage_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("angielski") << 2;
    QTest::newRow("rosyjski") << 3;
    QTest::newRow("polski") << 1;
}

void LanguageSweepTest::everyScreenInTheChosenLanguage() {
    QFETCH(int, number);
    QTemporaryDir dir;
    WindowRig rig;
    rig.answer = true; // leaving the calibration page asks first
    auto *switcher = rig.window.Languages();
    switcher->StartDirectory = dir.path().toStdString();
    switcher->SwitchLanguage(number);
    QVERIFY2(rig.messages.isEmpty(), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    rig.window.MenuItem("COM2CTRL21")->trigger(); // no device there: the reason is told
    QCOMPARE(rig.messages.size(), 1);
    rig.connectCom1();
    rig.poll(3);
    Sweep sweep(number);
    // What the program says in message boxes and the status bar while connecting and reading.
    for (const QString &m : rig.messages + rig.questions + rig.questionTitles)
        sweep.polish({{QStringLiteral("message"), m}}, QStringLiteral("messages"));

    QTabWidget *pages = rig.window.MainPage();
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabVisible(i, true);
    rig.window.setWindowState(Qt::WindowNoState);
    rig.window.show();

    QList<std::pair<QString, QString>> menus;
    for (QAction *a : rig.window.menuBar()->actions())
        if (a->menu() && a->isVisible())
            menuTexts(a->menu(), menus);
    sweep.polish(menus, QStringLiteral("menu"));

    auto *parameters = rig.window.ParameterPagesUi();
    auto *maps = rig.window.MapScreensUi();
    const QList<QWidget *> dialogs = {
        rig.window.CarDataDialog(), rig.window.ConnectWindow(), maps->ValueDialog,
        maps->AxisEditDialog,       maps->KindDialog,           parameters->CustomInjector,
        parameters->TurboBoost,     parameters->ReserveLevels,  parameters->ExtraIdleCorrection,
    };
    // The Workshop window and the replay bar a datalog brings.
    rig.window.ShowWorkshop();
    QWidget *workshop = rig.window.WorkshopWindow();
    QVERIFY(workshop);
    settle(workshop);
    sweep.look(workshop, QStringLiteral("workshop window"));
    workshop->hide();
    auto *replayBar = rig.window.findChild<QToolBar *>(QStringLiteral("ReplayBar"));
    QVERIFY(replayBar);
    replayBar->setVisible(true);
    settle(&rig.window);
    sweep.look(replayBar, QStringLiteral("replay bar"));
    replayBar->setVisible(false);
    // The report, built in the language chosen.
    QVERIFY(QMetaObject::invokeMethod(rig.named<QWidget>(QStringLiteral("TabSheet9")),
                                      "ButtonKonfiguracjaClick"));
    const QSize sizes[] = {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024)};
    for (const QSize size : sizes) {
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        rig.window.resize(size);
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            settle(&rig.window);
            if (pages->currentIndex() == i)
                sweep.look(&rig.window, at + QLatin1Char(' ') + pages->widget(i)->objectName());
        }
        for (QWidget *dialog : dialogs) {
            QVERIFY(dialog);
            dialog->adjustSize();
            dialog->show();
            settle(dialog);
            sweep.look(dialog, at + QLatin1Char(' ') + dialog->objectName());
            dialog->hide();
        }
        sweep.lookAtModal([&] { rig.window.ShowAbout(); }, at + QStringLiteral(" about box"));
        sweep.lookAtModal(
            [&] {
                std::unique_ptr<QMessageBox> box(orventa::shell::ui::FactoryResetQuestionBox(
                    &rig.window,
                    QString::fromStdString(orventa::text::ProgramMessages().MessageText(
                        orventa::text::MessageKey::MsgResetQuestion)),
                    QString()));
                box->exec();
            },
            at + QStringLiteral(" factory reset question"));
    }
    sweep.found.removeDuplicates();
    for (const QString &f : sweep.found)
        qInfo("%s", qPrintable(f));
    QVERIFY2(sweep.found.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, listed above").arg(sweep.found.size())));
}

QTEST_MAIN(LanguageSweepTest)
#include "language_sweep_test.moc"
