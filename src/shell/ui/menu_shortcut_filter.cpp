/*
 * Catches ShortcutOverride events for the whole application before the focused widget sees them,
 * and swallows those whose key belongs to an enabled action in the menu bar. The menus are
 * searched afresh at each such event, so later changes to shortcuts or enabled states count at
 * once.
 */
#include "shell/ui/menu_shortcut_filter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace orventa::shell::ui {

MenuShortcutFilter::MenuShortcutFilter(QMainWindow *window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
}

namespace {

bool menuHasShortcut(const QList<QAction *> &actions, const QKeySequence &pressed) {
    for (const QAction *action : actions) {
        if (action->menu() && menuHasShortcut(action->menu()->actions(), pressed))
            return true;
        // The whole sequence must match, and `pressed` holds a single combination, so a shortcut
        // of several strokes is not matched.
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    }
    return false;
}

} // namespace

bool MenuShortcutFilter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sits on the application, so widgets of other windows turn up here as well.
    if (!widget || widget->window() != window_)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(key->keyCombination());
    if (!menuHasShortcut(window_->menuBar()->actions(), pressed))
        return false;
    // Not accepted: the focused widget does not take the key, and the menu's shortcut fires.
    event->ignore();
    return true;
}

} // namespace orventa::shell::ui
