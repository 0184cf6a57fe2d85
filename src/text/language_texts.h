#pragma once
// The texts the last language file gave its keys (the captions of labels, the entries of lists), kept
// for the core's own messages that name a control as the pages name it ("Odświeżanie oczka" rather
// than a word number). Set by the language loader for every key it applies; a key no file gave yet
// has none, and the caller falls back to the built-in text.

#include <optional>
#include <string>
#include <string_view>

namespace orventa::locale {

void SetLanguageText(int key, std::string_view text);
std::optional<std::string> LanguageText(int key);
// The text of `key`, or `fallback` when no file gave one.
std::string LanguageTextOr(int key, std::string_view fallback);
void ClearLanguageTexts();

} // namespace orventa::locale
