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
    {PageId::Readings, "TabSheet1", "Odczyty[F2]", 10100, 2, "OdczytyF21", "Odczyty",
     PageMenuAction::ShowPage, true, true, false, PageScaling::ReadingsSize},
    {PageId::Oscilloscope, "TabSheet2", "Oscyloskopy[F3]", 10200, 3, "OscyloskopyF31", "Oscyloskopy",
     PageMenuAction::ShowPage, true, false, false, PageScaling::OscilloscopeSize},
    {PageId::Parameters, "TabSheet3", "Parametry [F4]", 10300, 4, "ParametryF41", "Parametry",
     PageMenuAction::ShowPage, true, false, true, PageScaling::ReadingsSize},
    {PageId::AdvancedParameters, "TabSheet4", "Zaawansowane[F5]", 10480, 5, "ZaawansowaneF51", "Zaawansowane",
     PageMenuAction::ShowPage, true, false, true, PageScaling::ReadingsSize},
    {PageId::Adaptation, "TabSheet5", "Adaptacja[F6]", 10500, 6, "AutoadaptacjaF61", "Autoadaptacja",
     PageMenuAction::ShowPage, true, true, true, PageScaling::OscilloscopeSize},
    {PageId::RpmLoadMap, "TabSheet6", "Map1 [F7]", 14820, 7, "Mapa1", "Mapa1", PageMenuAction::ShowMap, false,
     false, true, PageScaling::OscilloscopeSize},
    {PageId::InjectionMap, "TabSheet7", "Mapa Inj [F8]", 14231, 8, "MapaInj1", "Mapa Inj",
     PageMenuAction::ShowMap, false, false, true, PageScaling::OscilloscopeSize},
    {PageId::Factory, "TabSheet8", "Fabr.[F12]", 14219, 12, "Fabr1", "Fabr", PageMenuAction::HiddenItem,
     false, false, true, PageScaling::ReadingsSize},
    {PageId::InjectorDiagnostics, "TabSheet10", "Diagnostyka wtryskiwaczy (F9)", 10600, 9,
     "DiagnosytkaWtryskiwaczy1", "Diagnosytka Wtryskiwaczy", PageMenuAction::ShowPage, true, true, true,
     PageScaling::OscilloscopeSize},
    {PageId::Report, "TabSheet9", "Odczyt konfiguracji (F10)", 10700, 10, "Odczytkonfiguracji1",
     "Odczyt konfiguracji", PageMenuAction::ShowPage, true, false, false, PageScaling::ReadingsSize},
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
