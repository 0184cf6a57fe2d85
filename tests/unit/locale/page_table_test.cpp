#include "locale/language_keys.h"
#include "text/page_table.h"

#include <gtest/gtest.h>

#include <map>

namespace orventa::locale {
namespace {

// A translated tab text reaches its own page's tab: the key names that page's caption, and a page
// whose tab is not translated has no key that names it.
TEST(PageTable, TabKeysNameTheirOwnPage) {
    for (const PageRow &row : kPageRows) {
        int captionTargets = 0;
        for (const LanguageTarget &t : LanguageTargets())
            if (t.kind == TargetKind::Caption && t.form == kMainForm && t.name == row.name) {
                ++captionTargets;
                EXPECT_EQ(t.key, row.captionKey) << row.name;
            }
        EXPECT_EQ(captionTargets, row.captionKey != 0 ? 1 : 0) << row.name;
    }
}

TEST(PageTable, NamesFindTheirPagesAndNothingElse) {
    for (const PageRow &row : kPageRows) {
        ASSERT_TRUE(PageByName(row.name)) << row.name;
        EXPECT_EQ(*PageByName(row.name), row.id);
        EXPECT_EQ(PageName(row.id), row.name);
    }
    for (const char *other :
         {"", "TabSheet", "TabSheet0", "TabSheet11", "tabsheet1", "TabSheet1 ", "MainPage"})
        EXPECT_FALSE(PageByName(other)) << '"' << other << '"';
}

// Each function key that brings up a page belongs to one page only.
TEST(PageTable, FunctionKeysOfMenuItemsAreDistinct) {
    std::map<int, std::string_view> owner;
    for (const PageRow &row : kPageRows) {
        if (row.menuAction == PageMenuAction::HiddenItem)
            continue;
        EXPECT_GE(row.functionKey, 1);
        EXPECT_LE(row.functionKey, 12);
        const auto [it, added] = owner.emplace(row.functionKey, row.name);
        EXPECT_TRUE(added) << "F" << row.functionKey << ": " << it->second << " and " << row.name;
    }
}

} // namespace
} // namespace orventa::locale
