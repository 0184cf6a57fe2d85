#pragma once
// The pages of the main window, one row each in tab order: the page's object name (TabSheet1 ..,
// how files, the command line and the accessibility tree know it), its tab text and the language
// key that translates it, the function key and menu item that bring it up, whether it shows the
// live frames, whether it is disabled while a recorded datalog is replayed, and the reference
// size its font scales from. The page registry, the main menu, the replay and the window layouts
// all read this table; nothing else spells a page's name.

#include <array>
#include <optional>
#include <string_view>

namespace orventa::locale {

enum class PageId {
    Readings,            // TabSheet1
    Oscilloscope,        // TabSheet2
    Parameters,          // TabSheet3
    AdvancedParameters,  // TabSheet4
    Adaptation,          // TabSheet5
    RpmLoadMap,          // TabSheet6
    InjectionMap,        // TabSheet7
    Factory,             // TabSheet8
    InjectorDiagnostics, // TabSheet10
    Report,              // TabSheet9
};

// The reference size a page's font scales from (screen_layout.h): the readings page's (R1) or
// the oscilloscope page's as measured at start-up (R2).
enum class PageScaling { ReadingsSize, OscilloscopeSize };

// What the page's item in the "Opcje" menu does.
enum class PageMenuAction {
    ShowPage,   // brings the page up
    ShowMap,    // opens the map screen of its kind (enabled with the map kind)
    HiddenItem, // a hidden item without a shortcut
};

struct PageRow {
    PageId id;
    std::string_view name;        // the page's object name
    std::string_view tabText;     // its tab text before a language file sets it
    int captionKey;               // the language key of the tab text; 0: the tab text is not translated
    int functionKey;              // F1 .. F12 as 1 .. 12
    std::string_view menuItem;    // its item's object name in the "Opcje" menu
    std::string_view menuCaption; // that item's caption before a language file sets it
    PageMenuAction menuAction;
    bool visibleAtStart;       // the map pages appear with their map kind, the factory page never
    bool showsLiveFrames;      // gets the live view model while it is current
    bool disabledDuringReplay; // its edits or commands talk to the controller
    PageScaling scaling;
};

inline constexpr std::array<PageRow, 10> kPageRows{{
    {.id = PageId::Readings,
     .name = "TabSheet1",
     .tabText = "Odczyty[F2]",
     .captionKey = 10100,
     .functionKey = 2,
     .menuItem = "OdczytyF21",
     .menuCaption = "Odczyty",
     .menuAction = PageMenuAction::ShowPage,
     .visibleAtStart = true,
     .showsLiveFrames = true,
     .disabledDuringReplay = false,
     .scaling = PageScaling::ReadingsSize},
    {.id = PageId::Oscilloscope,
     .name = "TabSheet2",
     .tabText = "Oscyloskopy[F3]",
     .captionKey = 10200,
     .functionKey = 3,
     .menuItem = "OscyloskopyF31",
     .menuCaption = "Oscyloskopy",
     .menuAction = PageMenuAction::ShowPage,
     .visibleAtStart = true,
     .showsLiveFrames = false,
     .disabledDuringReplay = false,
     .scaling = PageScaling::OscilloscopeSize},
    {.id = PageId::Parameters,
     .name = "TabSheet3",
     .tabText = "Parametry [F4]",
     .captionKey = 10300,
     .functionKey = 4,
     .menuItem = "ParametryF41",
     .menuCaption = "Parametry",
     .menuAction = PageMenuAction::ShowPage,
     .visibleAtStart = true,
     .showsLiveFrames = false,
     .disabledDuringReplay = true,
     .scaling = PageScaling::ReadingsSize},
    {.id = PageId::AdvancedParameters,
     .name = "TabSheet4",
     .tabText = "Zaawansowane[F5]",
     .captionKey = 10480,
     .functionKey = 5,
     .menuItem = "ZaawansowaneF51",
     .menuCaption = "Zaawansowane",
     .menuAction = PageMenuAction::ShowPage,
     .visibleAtStart = true,
     .showsLiveFrames = false,
     .disabledDuringReplay = true,
     .scaling = PageScaling::ReadingsSize},
    {.id = PageId::Adaptation,
     .name = "TabSheet5",
     .tabText = "Adaptacja[F6]",
     .captionKey = 10500,
     .functionKey = 6,
     .menuItem = "AutoadaptacjaF61",
     .menuCaption = "Autoadaptacja",
     .menuAction = PageMenuAction::ShowPage,
     .visibleAtStart = true,
     .showsLiveFrames = true,
     .disabledDuringReplay = true,
     .scaling = PageScaling::OscilloscopeSize},
    {.id = PageId::RpmLoadMap,
     .name = "TabSheet6",
     .tabText = "Map1 [F7]",
     .captionKey = 14820,
     .functionKey = 7,
     .menuItem = "Mapa1",
     .menuCaption = "Mapa1",
     .menuAction = PageMenuAction::ShowMap,
     .visibleAtStart = false,
     .showsLiveFrames = false,
     .disabledDuringReplay = true,
     .scaling = PageScaling::OscilloscopeSize},
    {.id = PageId::InjectionMap,
     .name = "TabSheet7",
     .tabText = "Mapa Inj [F8]",
     .captionKey = 14231,
     .functionKey = 8,
     .menuItem = "MapaInj1",
     .menuCaption = "Mapa Inj",
     .menuAction = PageMenuAction::ShowMap,
     .visibleAtStart = false,
     .showsLiveFrames = false,
     .disabledDuringReplay = true,
     .scaling = PageScaling::OscilloscopeSize},
    {.id = PageId::Factory,
     .name = "TabSheet8",
     .tabText = "Fabr.[F12]",
     .captionKey = 14219,
     .functionKey = 12,
     .menuItem = "Fabr1",
     .menuCaption = "Fabr",
     .menuAction = PageMenuAction::HiddenItem,
     .visibleAtStart = false,
     .showsLiveFrames = false,
     .disabledDuringReplay = true,
     .scaling = PageScaling::ReadingsSize},
    {.id = PageId::InjectorDiagnostics,
     .name = "TabSheet10",
     .tabText = "Diagnostyka wtryskiwaczy (F9)",
     .captionKey = 10600,
     .functionKey = 9,
     .menuItem = "DiagnosytkaWtryskiwaczy1",
     .menuCaption = "Diagnosytka Wtryskiwaczy",
     .menuAction = PageMenuAction::ShowPage,
     .visibleAtStart = true,
     .showsLiveFrames = true,
     .disabledDuringReplay = true,
     .scaling = PageScaling::OscilloscopeSize},
    {.id = PageId::Report,
     .name = "TabSheet9",
     .tabText = "Odczyt konfiguracji (F10)",
     .captionKey = 10700,
     .functionKey = 10,
     .menuItem = "Odczytkonfiguracji1",
     .menuCaption = "Odczyt konfiguracji",
     .menuAction = PageMenuAction::ShowPage,
     .visibleAtStart = true,
     .showsLiveFrames = false,
     .disabledDuringReplay = false,
     .scaling = PageScaling::ReadingsSize},
}};

constexpr const PageRow &Page(PageId id) {
    for (const PageRow &row : kPageRows)
        if (row.id == id)
            return row;
    return kPageRows[0]; // every id has its row (checked below)
}

constexpr std::string_view PageName(PageId id) {
    return Page(id).name;
}
// The same as a C string for the toolkit (the names are literals, so they end in a zero).
constexpr const char *PageObjectName(PageId id) {
    return Page(id).name.data();
}

// The page of an object name (TabSheet2); none for any other name.
constexpr std::optional<PageId> PageByName(std::string_view name) {
    for (const PageRow &row : kPageRows)
        if (row.name == name)
            return row.id;
    return std::nullopt;
}

namespace detail {
constexpr bool EveryPageHasOneRow() {
    for (std::size_t i = 0; i < kPageRows.size(); ++i)
        for (std::size_t j = i + 1; j < kPageRows.size(); ++j)
            if (kPageRows[i].id == kPageRows[j].id || kPageRows[i].name == kPageRows[j].name)
                return false;
    return kPageRows.size() == static_cast<std::size_t>(PageId::Report) + 1;
}
} // namespace detail
static_assert(detail::EveryPageHasOneRow(), "one row per page, with its own name");

} // namespace orventa::locale
