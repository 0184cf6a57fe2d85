/*
 * Keeps one process-wide map from number to text; a later text for the same key replaces the
 * earlier one, lookups return copies, and LanguageTextOr gives the fallback for key 0 without
 * searching.
 */
#include "text/language_texts.h"

#include <map>

namespace orventa::locale {

namespace {
std::map<int, std::string> &texts() {
    static std::map<int, std::string> byKey;
    return byKey;
}
} // namespace

void SetLanguageText(int key, std::string_view text) {
    texts()[key] = std::string(text);
}

std::optional<std::string> LanguageText(int key) {
    const auto it = texts().find(key);
    return it == texts().end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::string LanguageTextOr(int key, std::string_view fallback) {
    auto text = key ? LanguageText(key) : std::nullopt;
    return text ? *text : std::string(fallback);
}

void ClearLanguageTexts() {
    texts().clear();
}

} // namespace orventa::locale
