#pragma once
// Keyboard access to the menus in every language: each menu of the menu bar and each item of a menu
// gets a mnemonic (Alt+letter on the bar, the letter in an open menu), no two alike within one menu,
// chosen from the caption as the language file gives it. Captions keep their own text otherwise.

#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;

namespace orventa::shell::ui {

// The caption without its mnemonic mark ("&&" stays a literal "&").
QString WithoutMnemonic(const QString &caption);
// The captions of one menu with a mnemonic each: a caption that has one keeps it when no earlier
// caption took its letter; the others take the first free letter that starts a word, else the first
// free letter or digit. A caption with no free letter stays as it is.
QStringList WithMnemonics(const QStringList &captions);

// Gives the menu bar's menus and the items of every menu (submenus too) their mnemonics.
void AssignMnemonics(QMenuBar &bar);
void AssignMnemonics(QMenu &menu);

} // namespace orventa::shell::ui
