#pragma once
// The key table of the language files: which text of which window each five-digit key sets. A key
// may set more than one target (10114 sets a label and a message entry); a key that names no
// target is ignored by the loader.

#include <span>
#include <string_view>
#include <vector>

namespace orventa::locale {

inline constexpr int kFirstLanguageKey = 10000;
inline constexpr int kLastLanguageKey = 13013;
// The program's own texts take the keys 14000 to 14999 (product_texts.h).

enum class TargetKind {
    Caption,     // a control's caption or text, a menu's or menu item's caption, a page's tab text
    Entry,       // entry `entry` (from 0) of a drop-down's list, replaced in place
    GaugeTitle,  // the signal name written on a gauge's face
    GaugeUnit,   // the unit written on a gauge's face
    ButtonText,  // the caption of a colour button
    FormCaption, // the title of a window (`form`)
    Message,     // an entry of the message table, named by `name`
    Product,     // one of the program's own messages (product_texts.h), named by `name`
};

struct LanguageTarget {
    int key;
    TargetKind kind;
    std::string_view form; // the window that holds the control: "TForm1" for the main window
    std::string_view name; // the control's, the window's or the message entry's name
    int entry;             // the drop-down entry for TargetKind::Entry, else 0
};

inline constexpr std::string_view kMainForm = "TForm1";

// Every target of the table, ordered by key.
std::span<const LanguageTarget> LanguageTargets();

// The targets of one key; empty when the key names none.
std::vector<LanguageTarget> TargetsOfKey(int key);

// Every key that names at least one target, ascending.
const std::vector<int> &LanguageKeys();

} // namespace orventa::locale
