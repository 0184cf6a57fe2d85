#pragma once
// The main menu (MainMenu1) as one table: each menu with its items, each item with its name,
// caption, shortcut, visibility and handler. The window builds its menu bar from the table.

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

class QMenuBar;
class QWidget;

namespace orventa::platform {
class PortMap;
}

namespace orventa::shell::ui {

class MainWindow;

struct MainMenuItem {
    const char *name; // the item's object name ("OdczytajParametryCTRLO1")
    QString caption;
    QKeySequence shortcut = {};
    bool visible = true;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QString tip = {}; // status and tool tip
    // The item opens a submenu (named as the item) that its owner fills; handler is not used.
    bool submenu = false;
    std::function<void()> handler = {};
};

struct MainMenu {
    const char *name; // the menu's object name ("Plik1")
    QString caption;
    std::vector<MainMenuItem> items;
    // A hidden menu's items stay reachable by their shortcuts.
    bool visible = true;
};

// The menus of the main window in menu-bar order, their items wired to `window`'s handlers.
// `portMap` (may be null) gives each COM item its device path as its tip; `screenWidth` enables the
// window layouts that fit the screen.
std::vector<MainMenu> MainMenuTable(MainWindow &window, const platform::PortMap *portMap, int screenWidth);

// The tips of the items built in the language chosen, set again after a language switch.
void RetranslateMenuTips(QWidget &owner, const platform::PortMap *portMap);
// The COM items' captions and tips from the port map as it stands (adapters came or went).
void RefreshPortItems(QWidget &owner, const platform::PortMap *portMap);

// The width of the primary screen in pixels; 0 without a screen.
int PrimaryScreenWidth();

// Fills `bar` from `menus`; the actions are children of `owner`, so owner->findChild finds them.
void BuildMainMenu(QMenuBar &bar, QWidget &owner, const std::vector<MainMenu> &menus);

} // namespace orventa::shell::ui
