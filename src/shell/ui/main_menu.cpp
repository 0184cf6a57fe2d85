/*
 * Turns a table of plain values into the window's menu bar, so captions, shortcuts, states and
 * handlers can be changed without touching the code that makes Qt objects. MainMenuTable assembles
 * the table, taking the page items from locale::kPageRows and the COM items from the port map, and
 * BuildMainMenu then makes a QAction or a submenu for each row. The row names become Qt object
 * names, and RefreshPortItems and RetranslateMenuTips find their actions by them, so the menu has
 * to be built before either can have an effect. Handlers hold the main window by reference and
 * must not run after it is gone.
 */
#include "shell/ui/main_menu.h"

#include "live/fuel_mode.h"
#include "maps/ui/map_screens.h"
#include "params/ui/parameter_file_commands.h"
#include "platform/port_map.h"
#include "service/ui/car_data_dialog.h"
#include "shell/ui/edit_history.h"
#include "shell/ui/main_window.h"
#include "text/page_table.h"
#include "text/product_texts.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace orventa::shell::ui {

namespace {

QKeySequence ctrl(Qt::Key key) {
    return QKeySequence(Qt::CTRL | key);
}

// "COM1" .. "COM8" with Ctrl+F1 .. Ctrl+F8; each shows its device path.
QString portTip(int i, const platform::PortMap *portMap) {
    // A missing map and an empty path end in the same "no device" text. `i` counts from 0 while
    // the text counts from 1: i = 2 with /dev/ttyUSB0 gives "COM3: /dev/ttyUSB0". The device is
    // filled in last, so a percent sign in a path is not taken for a placeholder.
    const QString device = portMap ? QString::fromStdString(portMap->path(i)) : QString();
    return device.isEmpty()
               ? QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::MenuPortNoDevice))
                     .arg(i + 1)
               : QStringLiteral("COM%1: %2").arg(i + 1).arg(device);
}

// "COM3 — FTDI FT232R USB UART, A1B2C3D4 (/dev/ttyUSB0)": the item of a USB adapter says which one
// it is; a built-in port or a path given by hand keeps its plain name (the tip gives its device).
QString portCaption(int i, const platform::PortMap *portMap) {
    // Empty both without a port map and when the map has no adapter details for this port, so one
    // test below covers both cases.
    const auto info = portMap ? portMap->deviceInfo(i) : std::nullopt;
    if (!info || info->Description().empty())
        return QStringLiteral("COM%1").arg(i + 1);
    // Qt reads a single & in menu text as the mark of a mnemonic. Doubling it shows the character
    // itself: "A&B" has to be passed as "A&&B".
    return QString::fromStdString(portMap->label(i)).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Looked up on each call instead of being stored, because RetranslateMenuTips needs the text again
// after a language switch.
QString revertTip() {
    return QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::MenuRevertTip));
}

// Indexed by the port number counted from 0. The digits after CTRL are the port number times ten
// plus one, so index 2 is COM3CTRL31. MainWindow::buildMenu computes the same names by that rule
// to fill its own port array, so a changed name or order has to be changed there too.
constexpr const char *kPortItems[] = {"COM1CTRL11", "COM2CTRL21", "COM3CTRL31", "COM4CTRL41",
                                      "COM5CTRL51", "COM6CTRL61", "COM7CTRL71", "COM8CTRL81"};

std::vector<MainMenuItem> portItems(MainWindow &w, const platform::PortMap *portMap) {
    std::vector<MainMenuItem> items;
    items.push_back({.name = "AutodetekcjaCTRLD1",
                     .caption = QStringLiteral("Autodetekcja"),
                     .shortcut = ctrl(Qt::Key_D),
                     .handler = [&w] { w.StartAutodetection(); }});
    // Qt numbers its function keys in sequence, so i = 7 gives Ctrl+F8. The handler copies `i`,
    // since the loop variable is gone by the time of a click. Qt flips the mark of a checkable
    // action before it emits triggered, so ChoosePort runs with the item's mark already changed.
    for (int i = 0; i < 8; ++i) {
        items.push_back({.name = kPortItems[i],
                         .caption = portCaption(i, portMap),
                         .shortcut = ctrl(static_cast<Qt::Key>(Qt::Key_F1 + i)),
                         .checkable = true,
                         .tip = portTip(i, portMap),
                         .handler = [&w, i] { w.ChoosePort(i); }});
    }
    return items;
}

// One item per page in tab order, with the page's function key. The map items follow the map
// kind (enabled with it), and each opens the map of its kind; the factory page's item is hidden.
std::vector<MainMenuItem> pageItems(MainWindow &w) {
    std::vector<MainMenuItem> items;
    for (const locale::PageRow &row : locale::kPageRows) {
        // Only the pointer of the name is kept, and BuildMainMenu reads it up to a null character,
        // so the page table's names must be null-terminated and outlive the menu table. The
        // caption is copied with its length and has no such need.
        MainMenuItem item{.name = row.menuItem.data(),
                          .caption = QString::fromUtf8(row.menuCaption.data(),
                                                       static_cast<qsizetype>(row.menuCaption.size()))};
        // functionKey counts from 1, hence the minus one: 4 gives Qt::Key_F1 + 3, which is F4.
        // These are plain function keys; the COM items use the same keys with Ctrl.
        const QKeySequence key(static_cast<Qt::Key>(Qt::Key_F1 + row.functionKey - 1));
        const locale::PageId id = row.id;
        switch (row.menuAction) {
        case locale::PageMenuAction::ShowPage:
            item.shortcut = key;
            item.handler = [&w, id] { w.ShowPage(id); };
            break;
        case locale::PageMenuAction::ShowMap:
            item.shortcut = key;
            // The shortcut of a disabled action does not fire, so the function key does nothing
            // either until the item is enabled.
            item.enabled = false;
            item.handler = [&w, id] {
                // The screens are fetched from the window at the click, not while the table is
                // built. RpmLoadMap asks for kind 1, and any other page with this action for kind
                // 2.
                w.MapScreensUi()->ShowMapOfKind(id == locale::PageId::RpmLoadMap ? 1 : 2);
            };
            break;
        // The row gets neither shortcut nor handler, so its function key stays unused. The action
        // is still created and can be found by name.
        case locale::PageMenuAction::HiddenItem:
            item.visible = false;
            break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// The handler stays empty, so BuildMainMenu connects nothing to a language item.
MainMenuItem languageItem(const char *name, const char *caption, bool visible, bool checked = false) {
    return {.name = name,
            .caption = QString::fromUtf8(caption),
            .visible = visible,
            .checkable = true,
            .checked = checked};
}

} // namespace

// Rows are written with designated initializers, so their fields must follow the declaration order
// of MainMenuItem and MainMenu. Port captions, tips and enabled states are a snapshot taken at
// this call. Undo and redo start disabled, and MainWindow::buildEditHistory ties them to the undo
// stack. A screenWidth of 1152 enables 1024x768 but not 1280x1024; 0 leaves only 800x600 enabled.
std::vector<MainMenu> MainMenuTable(MainWindow &w, const platform::PortMap *portMap, int screenWidth) {
    return {
        {.name = "Plik1",
         .caption = QStringLiteral("Plik"),
         .items = {{.name = "OdczytajParametryCTRLO1",
                    .caption = QStringLiteral("Odczytaj Parametry"),
                    .shortcut = ctrl(Qt::Key_O),
                    .handler = [&w] { w.ParameterFiles()->OdczytajParametryCTRLO1Click(); }},
                   {.name = "Odczytajparametrybezwlstero1",
                    .caption = QStringLiteral("Odczytaj parametry bez sterownika"),
                    .handler = [&w] { w.ParameterFiles()->Odczytajparametrybezwlstero1Click(); }},
                   {.name = "ZapiszParametryCTRLS1",
                    .caption = QStringLiteral("Zapisz Parametry"),
                    .shortcut = ctrl(Qt::Key_S),
                    .handler = [&w] { w.ParameterFiles()->ZapiszParametryCTRLS1Click(); }},
                   // Filled with the recently used parameter files and datalogs when it opens.
                   {.name = "OstatniePliki1", .caption = QStringLiteral("Ostatnie pliki"), .submenu = true}}},
        // Changes made to the controller from the pages, dialogs and map screens.
        {.name = "Edycja1",
         .caption = QStringLiteral("Edycja"),
         .items = {{.name = "Cofnij1",
                    .caption = QStringLiteral("Cofnij"),
                    .shortcut = ctrl(Qt::Key_Z),
                    .enabled = false,
                    .handler = [&w] { w.History()->Undo(); }},
                   {.name = "Ponow1",
                    .caption = QStringLiteral("Ponów"),
                    .shortcut = ctrl(Qt::Key_Y),
                    .enabled = false,
                    .handler = [&w] { w.History()->Redo(); }},
                   {.name = "PrzywrocOdczyt1",
                    .caption = QStringLiteral("Przywróć ostatni odczyt"),
                    .tip = revertTip(),
                    .handler = [&w] { w.History()->RevertToLastRead(); }}}},
        {.name = "Port1", .caption = QStringLiteral("Port"), .items = portItems(w, portMap)},
        {.name = "Opcje1", .caption = QStringLiteral("Opcje"), .items = pageItems(w)},
        {.name = "Komenda1",
         .caption = QStringLiteral("Komenda"),
         .items = {{.name = "PrzecznaBenzyn1",
                    .caption = QStringLiteral("Przelacz na Benzyne"),
                    .shortcut = ctrl(Qt::Key_P),
                    .handler = [&w] { w.SwitchFuel(live::FuelMode::Petrol, live::FuelTrigger::Menu); }},
                   {.name = "PrzecznaAutomat1",
                    .caption = QStringLiteral("Przelacz na Automat"),
                    .shortcut = ctrl(Qt::Key_A),
                    .handler = [&w] { w.SwitchFuel(live::FuelMode::Automatic, live::FuelTrigger::Menu); }},
                   {.name = "PrzecznaLPG1",
                    .caption = QStringLiteral("Przelacz na LPG"),
                    .shortcut = ctrl(Qt::Key_L),
                    .handler = [&w] { w.SwitchFuel(live::FuelMode::Gas, live::FuelTrigger::Menu); }},
                   {.name = "OdczytajKodyBdw1",
                    .caption = QStringLiteral("Odczytaj Kody Bledów"),
                    .shortcut = ctrl(Qt::Key_B),
                    .handler = [&w] { w.ShowErrorReport(); }},
                   {.name = "KasujKodyBdw1",
                    .caption = QStringLiteral("Kasuj Kody Bledów"),
                    .shortcut = ctrl(Qt::Key_E),
                    .handler = [&w] { w.ClearErrorCodes(); }}}},
        {.name = "Dodatki1",
         .caption = QStringLiteral("Dodatki"),
         .items = {{.name = "OdczytajCzasPracy1",
                    .caption = QStringLiteral("Odczytaj Czas Pracy Sterownika"),
                    .shortcut = ctrl(Qt::Key_T),
                    .handler = [&w] { w.ShowWorkingTime(); }},
                   {.name = "OdczytajDaneSamochodu1",
                    .caption = QStringLiteral("Odczytaj Dane Samochodu Ze Sterownika"),
                    .handler = [&w] { w.CarDataDialog()->OdczytajDaneSamochodu(); }},
                   {.name = "ZapiszDaneAuta1",
                    .caption = QStringLiteral("Zapisz Dane Samochodu do Sterownika"),
                    .handler = [&w] { w.CarDataDialog()->ZapiszDaneAuta(); }},
                   {.name = "Warsztat1",
                    .caption = QStringLiteral("Warsztat..."),
                    .handler = [&w] { w.ShowWorkshop(); }},
                   {.name = "PropozycjaMapy1",
                    .caption = QStringLiteral("Propozycja mapy z jazd..."),
                    .handler = [&w] { w.ShowMapProposal(); }},
                   {.name = "ResetSystemu2",
                    .caption = QStringLiteral("Przywróc Ustawienia Fabryczne Sterownika"),
                    .handler = [&w] { w.ResetToFactorySettings(); }},
                   {.name = "Pomoc2",
                    .caption = QStringLiteral("Pomoc..."),
                    .handler = [&w] { w.OpenHelp(); }},
                   {.name = "OProgramie1",
                    .caption = QStringLiteral("O Programie"),
                    .handler = [&w] { w.ShowAbout(); }}}},
        {.name = "Rozdzielczo1",
         .caption = QStringLiteral("Rozdzielczosc"),
         .items = {{.name = "N800x6001", .caption = QStringLiteral("800x600")},
                   {.name = "N1024x7681",
                    .caption = QStringLiteral("1024x768"),
                    .enabled = screenWidth >= 1024},
                   {.name = "N1280x10241",
                    .caption = QStringLiteral("1280x1024"),
                    .enabled = screenWidth >= 1280}}},
        {.name = "Jzyk1",
         .caption = QStringLiteral("Jezyk"),
         .items = {languageItem("Angielski1", "Angielski", true),
                   languageItem("Niemiecki1", "Niemiecki", false),
                   languageItem("Polski1", "Polski", true, true), languageItem("Rosyjski1", "Rosyjski", true),
                   languageItem("Litewski1", "litewski (lt)", false),
                   languageItem("Wloski1", "wloski", false), languageItem("Serbski1", "serbski", true),
                   languageItem("Chorwacki1", "chorwacki", true)}},
        {.name = "Pomoc1",
         .caption = QStringLiteral("Pomoc"),
         .items = {{.name = "Help1",
                    .caption = QStringLiteral("Help"),
                    .shortcut = ctrl(Qt::Key_H),
                    .handler = [&w] { w.OpenHelp(); }}},
         .visible = false},
    };
}

int PrimaryScreenWidth() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Qt gives this in device-independent pixels: a screen 1920 pixels wide at a scale of 2 counts
    // as 960.
    return screen ? screen->geometry().width() : 0;
}

// Meant to run once per bar: a second call would add the menus again, under the same object names.
void BuildMainMenu(QMenuBar &bar, QWidget &owner, const std::vector<MainMenu> &menus) {
    for (const MainMenu &m : menus) {
        QMenu *menu = bar.addMenu(m.caption);
        menu->setObjectName(QString::fromLatin1(m.name));
        for (const MainMenuItem &i : m.items) {
            if (i.submenu) {
                QMenu *sub = menu->addMenu(i.caption);
                sub->setObjectName(QString::fromLatin1(i.name));
                // The submenu and the action that opens it are separate objects, so the action
                // gets its own name: "OstatniePliki1" is the menu, "OstatniePliki1Item" its
                // action.
                sub->menuAction()->setObjectName(QString::fromLatin1(i.name) + QStringLiteral("Item"));
                sub->menuAction()->setVisible(i.visible);
                // Only name, caption and visibility count for a submenu row; its shortcut, tip,
                // enabled and checked values are not applied.
                continue;
            }
            // The owner is the parent because QMenu::addAction does not take ownership of an
            // existing action.
            auto *action = new QAction(i.caption, &owner);
            action->setObjectName(QString::fromLatin1(i.name));
            if (!i.shortcut.isEmpty())
                action->setShortcut(i.shortcut);
            action->setCheckable(i.checkable);
            // setChecked emits toggled, not triggered, so a row that starts checked does not act
            // like a click.
            action->setChecked(i.checked);
            action->setEnabled(i.enabled);
            action->setVisible(i.visible);
            if (!i.tip.isEmpty()) {
                action->setStatusTip(i.tip);
                action->setToolTip(i.tip);
                // A QMenu shows no tool tips by default. One item with a tip switches them on for
                // the whole menu, and later tip updates change only the texts and rely on this.
                menu->setToolTipsVisible(true);
            }
            // Calling an empty std::function throws, so rows without a handler stay unconnected.
            // With the owner as context, Qt drops the connection when the owner is destroyed.
            if (i.handler)
                QObject::connect(action, &QAction::triggered, &owner, i.handler);
            menu->addAction(action);
            // A shortcut works only through a widget that is in view, which a hidden menu is not.
            // Adding the action to the owner as well keeps Ctrl+H working while the "Pomoc" menu
            // is hidden.
            if (!m.visible)
                owner.addAction(action);
        }
        menu->menuAction()->setVisible(m.visible);
    }
}

void RetranslateMenuTips(QWidget &owner, const platform::PortMap *portMap) {
    auto tip = [&owner](const char *name, const QString &text) {
        // A name that is not found is skipped, so a call before the menu exists changes nothing.
        if (auto *action = owner.findChild<QAction *>(QString::fromLatin1(name))) {
            action->setStatusTip(text);
            action->setToolTip(text);
        }
    };
    // The COM tips contain translated text too, so they are rebuilt with their captions from the
    // current map.
    RefreshPortItems(owner, portMap);
    tip("PrzywrocOdczyt1", revertTip());
}

void RefreshPortItems(QWidget &owner, const platform::PortMap *portMap) {
    for (int i = 0; i < 8; ++i)
        if (auto *action = owner.findChild<QAction *>(QString::fromLatin1(kPortItems[i]))) {
            // Replaces the whole caption, including any mnemonic mark in it; on a language switch
            // MainWindow::event assigns mnemonics again afterwards. The check mark, shortcut and
            // handler stay as they were, so the chosen port keeps its mark.
            action->setText(portCaption(i, portMap));
            action->setStatusTip(portTip(i, portMap));
            action->setToolTip(portTip(i, portMap));
        }
}

} // namespace orventa::shell::ui
