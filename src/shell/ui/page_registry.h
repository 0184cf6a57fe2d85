#pragma once
// The pages of the main window's page control (MainPage), by their ids (text/page_table.h): the
// one place that turns a page into a tab, so no code holds a tab index or spells a page's name.

#include "text/page_table.h"

#include <QString>
#include <optional>

class QTabWidget;
class QWidget;

namespace orventa::shell::ui {

class PageRegistry {
public:
    explicit PageRegistry(QTabWidget &tabs) : tabs_(tabs) {}

    // Appends `page` as the tab of its row: its object name, tab text and visibility at start.
    QWidget *add(QWidget *page, locale::PageId id);

    // The tab of the page; -1 when it was not added.
    int pageIndex(locale::PageId id) const;
    QWidget *page(locale::PageId id) const;
    // The page at tab `index`; none when there is no such tab.
    std::optional<locale::PageId> idAt(int index) const;

    void setPageVisible(locale::PageId id, bool visible);
    // Makes the page current when its tab is shown.
    void show(locale::PageId id);
    // The same by object name (TabSheet2, as the command line gives it); other names do nothing.
    void show(const QString &name);
    bool isCurrent(const QWidget *page) const;
    bool isCurrent(locale::PageId id) const;

private:
    QTabWidget &tabs_;
};

} // namespace orventa::shell::ui
