#pragma once
// The main menu's shortcuts fire whatever widget of the main window has the focus. A text field
// would otherwise claim Ctrl+A (select all) and other keys for itself, and "Przelacz na Automat"
// would do nothing while a field, even a read-only one, is focused. Dialogs keep their own keys.

#include <QObject>
#include <QSet>

class QMainWindow;

namespace orventa::shell::ui {

class MenuShortcutFilter final : public QObject {
public:
    // Watches the application's key events for `window`, whose menu bar holds the shortcuts.
    explicit MenuShortcutFilter(QMainWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *window_;
};

} // namespace orventa::shell::ui
