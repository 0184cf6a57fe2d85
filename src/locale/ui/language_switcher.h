#pragma once
// Applies the language files to the running windows: every key of the key table reaches its
// control by object name on the window that holds it (the main window TForm1 or a dialog TFormN),
// drop-down choices survive a switch, texts that depend on state are set again, and the chosen
// language is remembered in jezyk.txt.

#include "locale/language_file.h"
#include "locale/language_keys.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include <QList>

class QTranslator;
class QWidget;

namespace orventa::text {
class TMessageTable;
}
namespace orventa::session::ui {
class SessionNotifier;
}

namespace orventa::locale::ui {

// A control whose caption carries a text of the key table under another control's name (a group
// box that shows what the system names a label) says so in this dynamic property.
inline constexpr const char *kLanguageNameProperty = "languageName";

class LanguageSwitcher : public QObject {
    Q_OBJECT
public:
    // `mainWindow` is TForm1; the dialogs are found among its children and the top-level windows.
    // A switch tells `notifier` (the description boxes' hint, the kept choices' texts, the page
    // layout) what others show in the new language.
    LanguageSwitcher(QWidget *mainWindow, text::TMessageTable &messages,
                     session::ui::SessionNotifier &notifier);

    // Where jezyk.txt lives and where `lang` is looked for first.
    std::filesystem::path StartDirectory;
    // Further folders holding the language files: the installed data folder, the source tree.
    std::vector<std::filesystem::path> DataDirectories;

    // Information boxes; defaults to a message box over the main window.
    std::function<void(const QString &text, const QString &title)> ShowInformation;

private:
    int current_ = 1;

public:
    // Connects the eight language items of the "Jezyk" menu.
    void ConnectMenu();
    // At the first activation: the language stored in jezyk.txt, if any.
    void StartUpLanguage();

    void SwitchLanguage(int number);
    // The language last switched to (1 Polish, the built-in texts, until then).
    int Current() const { return current_; }
    // Reads a file and applies its lines. False when a bad key stopped the reading (an error has
    // been shown); a file that cannot be opened shows MsgErrorShort and counts as read.
    bool ReadLanguageFile(const std::filesystem::path &path, CharacterSet charset);
    void ApplyLanguageKey(int key, const QString &text);
    // After the texts of the file: the description boxes' hint and the widths, then a LanguageChange
    // event to every window so that what a window composes itself (status lines, tool tips, the
    // pages' state-dependent texts) is made again.
    void RefreshLanguageDependents();
    // Qt's own texts (standard buttons, file and print dialogs) in the language, where installed.
    void LoadQtTranslation(int number);
    // Qt's fonts are Unicode: a character set needs no font change, the code page only matters
    // when the file is read.
    void SetLanguageCharset(CharacterSet) {}

    // The object a target names (a widget, a menu action, a menu, a window); null when the
    // window or control does not exist.
    QObject *FindTarget(const LanguageTarget &target) const;
    // Every object that carries the target's name (or says it does in kLanguageNameProperty).
    QList<QObject *> FindTargets(const LanguageTarget &target) const;
    // What a target currently shows; a null string when it is not found.
    QString TargetText(const LanguageTarget &target) const;
    // Sets one target; false when it is not found.
    bool ApplyTarget(const LanguageTarget &target, const QString &text);

    // The drop-downs whose choice a switch keeps.
    static const std::vector<LanguageTarget> &KeptChoices();

private:
    QWidget *findForm(std::string_view form) const;
    static bool applyTo(QObject *object, const LanguageTarget &target, const QString &text);

    QWidget *main_;
    text::TMessageTable &messages_;
    session::ui::SessionNotifier &notifier_;
    QTranslator *qtTranslator_ = nullptr;
};

// The name of Qt's own translation for a language number ("qtbase_ru"); empty when none fits.
QString QtTranslationName(int number);

// The folders beside the installed program and in the source tree that hold the language files.
std::vector<std::filesystem::path> DefaultLanguageFolders();

} // namespace orventa::locale::ui
