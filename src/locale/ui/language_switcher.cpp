/*
 * Puts the texts of a language file onto the running program. SwitchLanguage drives it: each key
 * read from the file is turned into targets, and a target is either an entry of the message tables
 * or objects looked up by name in the windows that exist at that moment. The drop-down choices are
 * noted before any text is replaced and put back afterwards. The windows are told to recompose
 * their own texts only once the tables hold the new ones. The choice is stored last, so a file
 * that breaks off at a bad line does not become the language of the next start.
 */
#include "locale/ui/language_switcher.h"

#include "live/ui/dial_gauge.h"
#include "params/parameter_fields.h"
#include "session/ui/session_notifier.h"
#include "text/language_texts.h"
#include "text/message_table.h"
#include "text/product_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QTranslator>
#include <algorithm>

namespace orventa::locale::ui {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString toQ(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Tells a separate window from a mere container: a widget named TForm... that is embedded in a
// page is searched like any other. The widget test must come before the cast.
bool isOtherForm(const QObject *object, const QObject *root) {
    return object != root && object->objectName().startsWith(QLatin1String("TForm")) &&
           object->isWidgetType() && static_cast<const QWidget *>(object)->isWindow();
}

// An object can answer to a second name through the property, so several objects may share one
// language target. `name` must not be empty: an object without the property yields an empty string
// and would match.
bool isNamed(const QObject *object, const QString &name) {
    return object->objectName() == name || object->property(kLanguageNameProperty).toString() == name;
}

// Depth-first search below `root` that does not enter another window (TFormN): a dialog's
// controls may share names with the main window's.
void findBelow(QObject *root, const QString &name, const QObject *formRoot, QList<QObject *> &found) {
    for (QObject *child : root->children()) {
        if (isOtherForm(child, formRoot))
            continue;
        // A match does not end the descent. A group and a gauge inside it that bear the same name
        // are both found, the outer one first.
        if (isNamed(child, name))
            found.append(child);
        findBelow(child, name, formRoot, found);
    }
}

// Gives the tab widget only when `page` is itself one of its pages. A page's direct parent is Qt's
// internal stack, hence the climb. For a control lying somewhere inside a page indexOf gives -1,
// so the nearest tab widget yields null and the control keeps its own caption.
QTabWidget *tabWidgetOf(QWidget *page) {
    for (QWidget *w = page->parentWidget(); w; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            return tabs->indexOf(page) >= 0 ? tabs : nullptr;
    return nullptr;
}

// The order of the tests matters: a QMenu is also a widget, so it is asked first, and a tab page
// shows its text on the tab, whatever kind of widget it is.
QString captionOf(QObject *object) {
    // A menu's caption without the mnemonic mark the main window gives it.
    const auto unmarked = [](QString text) {
        // A doubled mark stands for a real ampersand and is parked while the single ones go: "&Cut
        // && Paste" becomes "Cut & Paste".
        text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return text;
    };
    if (auto *action = qobject_cast<QAction *>(object))
        return unmarked(action->text());
    if (auto *menu = qobject_cast<QMenu *>(object))
        return unmarked(menu->title());
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return {};
    if (QTabWidget *tabs = tabWidgetOf(widget))
        return tabs->tabText(tabs->indexOf(widget));
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        return box->title();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (widget->isWindow() || qobject_cast<QToolBar *>(widget))
        return widget->windowTitle();
    return {};
}

// Tests the types in the same order as captionOf, so a text is read from the place it was written
// to. False means that the object has no caption to set.
bool setCaption(QObject *object, const QString &text) {
    if (auto *action = qobject_cast<QAction *>(object)) {
        action->setText(text);
        return true;
    }
    if (auto *menu = qobject_cast<QMenu *>(object)) {
        menu->setTitle(text);
        return true;
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return false;
    if (QTabWidget *tabs = tabWidgetOf(widget)) {
        tabs->setTabText(tabs->indexOf(widget), text);
        return true;
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(text);
        return true;
    }
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        box->setTitle(text);
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(text);
        return true;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setText(text);
        return true;
    }
    // Only an editable box takes a free text. The entries of a fixed list are replaced one by one
    // through TargetKind::Entry.
    if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->isEditable()) {
        combo->setEditText(text);
        return true;
    }
    if (widget->isWindow() || qobject_cast<QToolBar *>(widget)) {
        widget->setWindowTitle(text);
        return true;
    }
    return false;
}

} // namespace

// The main window is the QObject parent and so deletes the switcher. The start directory is taken
// once, here: a later change of the working directory moves neither the search for language files
// nor the stored choice.
LanguageSwitcher::LanguageSwitcher(QWidget *mainWindow, text::TMessageTable &messages,
                                   session::ui::SessionNotifier &notifier)
    : QObject(mainWindow), main_(mainWindow), messages_(messages), notifier_(notifier) {
    setObjectName(QStringLiteral("LanguageSwitcher"));
    StartDirectory = QDir::currentPath().toStdString();
    DataDirectories = DefaultLanguageFolders();
    // Takes the text first and the title second, the reverse of QMessageBox. It may be replaced or
    // left empty; callers test it before use.
    ShowInformation = [this](const QString &text, const QString &title) {
        QMessageBox::information(main_, title, text, QMessageBox::Ok);
    };
}

// A program in /usr/bin looks in /usr/bin/../share/orventa/lang, that is /usr/share/orventa/lang.
// An empty program path is passed over, since it would turn this into a path relative to the
// working directory.
std::vector<std::filesystem::path> DefaultLanguageFolders() {
    std::vector<std::filesystem::path> folders;
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    if (!program.empty())
        folders.push_back(program / ".." / "share" / "orventa" / "lang");
    // The source tree, for a program run from its build folder.
    folders.push_back(SourceTreeLanguageFolder());
    return folders;
}

// The drop-downs whose selected index SwitchLanguage carries over a switch. Built once, at the
// first call. Only form and name serve to find the box; the key and entry of 0 are fillers.
// Parameter lists without a single keyed entry are left out, as no language file changes them.
const std::vector<LanguageTarget> &LanguageSwitcher::KeptChoices() {
    static const std::vector<LanguageTarget> kept = [] {
        std::vector<LanguageTarget> k;
        for (const char *name : {"ComboBoxOscyloskopWtryskBenzynowy", "ComboBoxOscyloskopWtryskGazowy",
                                 "ComboBoxOscyloskopParametry"})
            k.push_back({0, TargetKind::Entry, kMainForm, name, 0});
        // Every parameter list whose entries the language files replace.
        for (const params::TParameterField &field : params::ParameterFields())
            if (std::any_of(field.Entries.begin(), field.Entries.end(),
                            [](const params::TFieldEntry &e) { return e.LanguageKey != 0; }))
                k.push_back({0, TargetKind::Entry, kMainForm, field.SystemName, 0});
        k.push_back({0, TargetKind::Entry, "TForm5", "ComboBox2", 0});
        k.push_back({0, TargetKind::Entry, "TForm12", "ComboBoxSzkloRosMal", 0});
        return k;
    }();
    return kept;
}

// Looks at the main window, then at its descendants, then at the top-level widgets that are not
// its children. A descendant counts only if it is a window; otherwise the search goes on. Null
// when the window does not exist at the moment.
QWidget *LanguageSwitcher::findForm(std::string_view form) const {
    const QString name = toQ(form);
    if (main_->objectName() == name)
        return main_;
    if (auto *w = main_->findChild<QWidget *>(name); w && w->isWindow())
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// Messages and product texts live in tables and have no object, so the list is empty for them, as
// it is for a window not created. A form caption's target is the window itself, not something
// below it.
QList<QObject *> LanguageSwitcher::FindTargets(const LanguageTarget &target) const {
    QList<QObject *> found;
    if (target.kind == TargetKind::Message || target.kind == TargetKind::Product)
        return found;
    QWidget *form = findForm(target.form);
    if (form && target.kind == TargetKind::FormCaption)
        found.append(form);
    else if (form)
        findBelow(form, toQ(target.name), form, found);
    return found;
}

QObject *LanguageSwitcher::FindTarget(const LanguageTarget &target) const {
    const QList<QObject *> found = FindTargets(target);
    return found.isEmpty() ? nullptr : found.first();
}

// The reading counterpart of ApplyTarget. Where several objects share a name the first suitable
// one speaks for all; an unknown name or an absent object gives an empty string.
QString LanguageSwitcher::TargetText(const LanguageTarget &target) const {
    if (target.kind == TargetKind::Message) {
        const auto key = text::MessageKeyFromName(target.name);
        return key ? QString::fromStdString(messages_.MessageText(*key)) : QString();
    }
    if (target.kind == TargetKind::Product) {
        const auto message = ProductMessageFromName(target.name);
        return message ? QString::fromStdString(ProductMessageText(*message)) : QString();
    }
    QObject *object = nullptr;
    for (QObject *candidate : FindTargets(target)) {
        // A gauge's text is read from the gauge itself, not from the group that repeats its title.
        if (target.kind == TargetKind::GaugeTitle || target.kind == TargetKind::GaugeUnit) {
            if (!qobject_cast<live::ui::DialGauge *>(candidate))
                continue;
        }
        object = candidate;
        break;
    }
    if (!object)
        return {};
    switch (target.kind) {
    case TargetKind::Entry:
        // An entry number past the end of the list gives an empty text: with 3 entries, 0 to 2 are
        // valid.
        if (auto *combo = qobject_cast<QComboBox *>(object); combo && target.entry < combo->count())
            return combo->itemText(target.entry);
        return {};
    case TargetKind::GaugeTitle:
        if (auto *gauge = qobject_cast<live::ui::DialGauge *>(object))
            return gauge->signalName();
        return {};
    case TargetKind::GaugeUnit:
        if (auto *gauge = qobject_cast<live::ui::DialGauge *>(object))
            return gauge->unitText();
        return {};
    case TargetKind::FormCaption:
        // The cast holds because FindTargets returns only the QWidget from findForm for this kind.
        return static_cast<QWidget *>(object)->windowTitle();
    case TargetKind::Caption:
    case TargetKind::ButtonText:
    case TargetKind::Message:
    case TargetKind::Product:
        break;
    }
    return captionOf(object);
}

// Returns whether the text found a place: a known name for the two table kinds, at least one
// object that accepted it for the others.
bool LanguageSwitcher::ApplyTarget(const LanguageTarget &target, const QString &text) {
    if (target.kind == TargetKind::Message) {
        const auto key = text::MessageKeyFromName(target.name);
        if (!key)
            return false;
        messages_.ReplaceMessage(*key, text.toStdString());
        return true;
    }
    if (target.kind == TargetKind::Product) {
        const auto message = ProductMessageFromName(target.name);
        if (message)
            ReplaceProductMessage(*message, text.toStdString());
        return message.has_value();
    }
    bool applied = false;
    // applyTo stands left of `||` so that it runs for every object. The other way round, the first
    // success would keep the text from the remaining ones.
    for (QObject *object : FindTargets(target))
        applied = applyTo(object, target, text) || applied;
    return applied;
}

// Writes one text to one object. False when the object is of the wrong type for the target or the
// list is too short for the entry.
bool LanguageSwitcher::applyTo(QObject *object, const LanguageTarget &target, const QString &text) {
    switch (target.kind) {
    case TargetKind::Entry:
        if (auto *combo = qobject_cast<QComboBox *>(object); combo && target.entry < combo->count()) {
            combo->setItemText(target.entry, text);
            return true;
        }
        return false;
    case TargetKind::GaugeTitle:
    case TargetKind::GaugeUnit:
        if (auto *gauge = qobject_cast<live::ui::DialGauge *>(object)) {
            if (target.kind == TargetKind::GaugeTitle)
                gauge->setSignalName(text);
            else
                gauge->setUnitText(text);
            return true;
        }
        // A gauge's title may also stand on the group that frames it.
        return target.kind == TargetKind::GaugeTitle && setCaption(object, text);
    case TargetKind::FormCaption:
        static_cast<QWidget *>(object)->setWindowTitle(text);
        return true;
    case TargetKind::Caption:
    case TargetKind::ButtonText:
    case TargetKind::Message:
    case TargetKind::Product:
        break;
    }
    return setCaption(object, text);
}

// One key may fill several targets. The result of ApplyTarget is dropped on purpose of the loop: a
// target whose window does not exist must not keep the others from their text.
void LanguageSwitcher::ApplyLanguageKey(int key, const QString &text) {
    // Kept for the messages of the core that name a control as the pages do.
    SetLanguageText(key, text.toStdString());
    for (const LanguageTarget &target : TargetsOfKey(key))
        ApplyTarget(target, text);
}

// The result says whether the switch may go on, not whether a file was read. A missing file is
// reported and still gives true, so the remaining steps run with the texts as they stand. A bad
// line gives false, after the lines already parsed have been applied.
bool LanguageSwitcher::ReadLanguageFile(const std::filesystem::path &path, CharacterSet charset) {
    const std::optional<std::string> bytes = path.empty() ? std::nullopt : ReadWholeFile(path);
    if (!bytes) {
        if (ShowInformation)
            ShowInformation(QString::fromStdString(messages_.MessageText(text::MessageKey::MsgErrorShort)),
                            QString());
        return true;
    }
    const TLanguageFileContent content = ParseLanguageFile(*bytes, charset);
    for (const TLanguageLine &line : content.lines)
        ApplyLanguageKey(line.key, QString::fromStdString(line.text));
    if (content.badLine) {
        if (ShowInformation)
            ShowInformation(QStringLiteral("'%1' is not a valid integer value")
                                .arg(QString::fromStdString(*content.badLine)),
                            QString());
        return false;
    }
    return true;
}

void LanguageSwitcher::SwitchLanguage(int number) {
    const TLanguage *language = LanguageByNumber(number);
    if (!language)
        return;
    // Set before the file is read, like the check mark below, so both show the new language even
    // when a bad line ends the switch early.
    current_ = number;
    // 1. Replacing a drop-down's entries loses nothing here, but the choice is kept explicitly so
    //    that no control's handler runs because of a switch.
    std::vector<std::pair<QComboBox *, int>> chosen;
    // The index is kept, not the text, since the text is about to change: entry 2 stays entry 2 in
    // the new language.
    for (const LanguageTarget &t : KeptChoices())
        if (auto *combo = qobject_cast<QComboBox *>(FindTarget(t)))
            chosen.emplace_back(combo, combo->currentIndex());
    // 2. The check mark.
    for (const TLanguage &l : MenuLanguages())
        if (auto *item = qobject_cast<QAction *>(FindTarget({0, TargetKind::Caption, kMainForm, l.item, 0})))
            item->setChecked(l.number == number);
    // 3.-5. The file, found in `lang` of the start directory or the program's data folders.
    SetLanguageCharset(language->charset);
    // A file found nowhere is passed on as an empty path, which ReadLanguageFile reports like an
    // unreadable one.
    const auto path = FindLanguageFile(language->file, StartDirectory, DataDirectories);
    if (!ReadLanguageFile(path.value_or(std::filesystem::path{}), language->charset))
        return;
    // 6.-7. Qt's own texts follow, then every window retranslates what it composes itself.
    LoadQtTranslation(number);
    RefreshLanguageDependents();
    for (const auto &[combo, index] : chosen) {
        // Blocks the box's signals for this one round of the loop, so its handlers do not take the
        // restored index for a user's choice. The single choiceTextsChanged after the loop tells
        // the pages instead.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
    emit notifier_.choiceTextsChanged();
    // 8.-9. A failed write is not reported: the next start then uses the language stored before.
    emit notifier_.pagesRelayoutWanted();
    WriteLanguageChoice(StartDirectory, number);
}

// Maps language numbers 1 to 8 to Qt's file names: 3 gives "qtbase_ru", 7 and 8 both "qtbase_hr".
// Number 5 and any number outside the range give an empty name. The range is tested first, as it
// guards the array index.
QString QtTranslationName(int number) {
    // Debian ships no Lithuanian or Serbian Qt texts: Serbian reads the Croatian ones, Lithuanian the
    // English defaults.
    static const char *const kCodes[] = {"pl", "en", "ru", "de", "", "it", "hr", "hr"};
    if (number < 1 || number > 8 || !*kCodes[number - 1])
        return {};
    return QStringLiteral("qtbase_") + QLatin1String(kCodes[number - 1]);
}

// One translator serves all switches. It is taken out before loading and put back only on success,
// so without a matching file Qt shows its built-in English texts rather than the previous
// language.
void LanguageSwitcher::LoadQtTranslation(int number) {
    if (!qtTranslator_) {
        qtTranslator_ = new QTranslator(this);
    } else {
        QCoreApplication::removeTranslator(qtTranslator_);
    }
    const QString name = QtTranslationName(number);
    if (!name.isEmpty() && qtTranslator_->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator_);
}

// Expects the message table and the captions to hold the new language already: it reads texts from
// the one and measures the other.
void LanguageSwitcher::RefreshLanguageDependents() {
    using text::MessageKey;
    auto msg = [this](MessageKey key) { return QString::fromStdString(messages_.MessageText(key)); };
    auto widget = [this](const char *name) {
        return qobject_cast<QWidget *>(FindTarget({0, TargetKind::Caption, kMainForm, name, 0}));
    };
    // 1. The description boxes that show no description.
    emit notifier_.descriptionsReset(msg(MessageKey::MsgDescHint));
    // 2. Widths after the new texts.
    auto *postep = qobject_cast<QLabel *>(widget("LabelPostepAd"));
    QWidget *progress = widget("ProgressAd");
    // Moves the bar to follow the label only where no layout manages the parent, since a layout
    // would set the position again. With a 10 point font and a label 120 wide, x becomes 130.
    if (postep && progress && progress->parentWidget() && !progress->parentWidget()->layout())
        progress->move(postep->font().pointSize() + postep->width(), progress->y());
    // Paired with `fields` by index: label i stands beside field i. Both lists must keep the same
    // order and the length of 8 that the loop counts to.
    const char *labels[] = {"Label1AD", "Label2AD", "Label3AD", "Label4AD",
                            "Label5AD", "Label6AD", "Label7AD", "Label8AD"};
    const char *fields[] = {"EditObciazBenz",    "EditObciazLPG", "EditPsysMax",   "EditAutoadapKorekta",
                            "EditSredniBenzyna", "EditPsysMin",   "EditSredniLPG", "EditRoznicaWolne"};
    // The result labels stand beside their fields in a grid that sizes the columns after the page
    // is laid out: a label takes at least its field's width once that is known, wraps a long text
    // and is never held to a width its text does not fit.
    for (int i = 0; i < 8; ++i) {
        auto *label = qobject_cast<QLabel *>(widget(labels[i]));
        QWidget *field = widget(fields[i]);
        if (!label || !field)
            continue;
        label->setWordWrap(true);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        // The smaller of the two widths is the minimum: a field of 120 and a text needing 90 give
        // 90, a text needing 200 gives 120 and may wrap. A field not yet visible has no dependable
        // width, so the minimum is 0.
        label->setMinimumWidth(field->isVisible() ? std::min(field->width(), label->sizeHint().width()) : 0);
    }
    if (auto *shift = qobject_cast<QWidget *>(
            FindTarget({0, TargetKind::Caption, "TForm11", "LabelDodPrzesuniecie", 0}))) {
        // Wrapping is turned on because the width is fixed next: a text longer than 230 pixels
        // then runs on to further lines.
        if (auto *label = qobject_cast<QLabel *>(shift))
            label->setWordWrap(true);
        shift->setFixedWidth(230);
    }
    // 3. The texts the windows compose themselves (status lines, tool tips, texts that follow a
    //    page's state) follow the new table now.
    QEvent change(QEvent::LanguageChange);
    for (QWidget *window : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(window, &change);
}

// To be called once, after the menu items exist: a second call would connect each item again and
// switch twice per click.
void LanguageSwitcher::ConnectMenu() {
    for (const TLanguage &l : MenuLanguages()) {
        auto *item = qobject_cast<QAction *>(FindTarget({0, TargetKind::Caption, kMainForm, l.item, 0}));
        if (!item)
            continue;
        // Captured by value, as the slot runs long after this loop has ended.
        const int number = l.number;
        connect(item, &QAction::triggered, this, [this, number] { SwitchLanguage(number); });
    }
}

// Takes the same path as a click in the menu, so the windows to be translated must exist by now.
// Without a stored choice nothing is switched and the texts stay as they were built.
void LanguageSwitcher::StartUpLanguage() {
    if (const std::optional<int> number = ReadLanguageChoice(StartDirectory))
        SwitchLanguage(*number);
}

} // namespace orventa::locale::ui
