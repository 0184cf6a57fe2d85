/*
 * Ties page ids to tabs through the object name that add() writes on each page. Every lookup
 * searches the tabs for that name, so nothing goes stale when tabs move, and a page must be added
 * before the other methods can find it.
 */
#include "shell/ui/page_registry.h"

#include <QTabWidget>

namespace orventa::shell::ui {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QWidget *PageRegistry::add(QWidget *page, locale::PageId id) {
    const locale::PageRow &row = locale::Page(id);
    // pageIndex() and idAt() recognise the page by this name; renaming the widget later would lose
    // it.
    page->setObjectName(qs(row.name));
    const int index = tabs_.addTab(page, qs(row.tabText));
    if (!row.visibleAtStart)
        tabs_.setTabVisible(index, false);
    return page;
}

int PageRegistry::pageIndex(locale::PageId id) const {
    const QString name = qs(locale::PageName(id));
    for (int i = 0; i < tabs_.count(); ++i)
        if (tabs_.widget(i)->objectName() == name)
            return i;
    return -1;
}

QWidget *PageRegistry::page(locale::PageId id) const {
    const int index = pageIndex(id);
    return index >= 0 ? tabs_.widget(index) : nullptr;
}

std::optional<locale::PageId> PageRegistry::idAt(int index) const {
    // QTabWidget returns null for an index out of range, which becomes an empty result.
    const QWidget *w = tabs_.widget(index);
    return w ? locale::PageByName(w->objectName().toStdString()) : std::nullopt;
}

void PageRegistry::setPageVisible(locale::PageId id, bool visible) {
    const int index = pageIndex(id);
    if (index >= 0)
        tabs_.setTabVisible(index, visible);
}

void PageRegistry::show(locale::PageId id) {
    const int index = pageIndex(id);
    // A hidden tab is left alone, so a page must be made visible before it can be shown.
    if (index >= 0 && tabs_.isTabVisible(index))
        tabs_.setCurrentIndex(index);
}

void PageRegistry::show(const QString &name) {
    if (const auto id = locale::PageByName(name.toStdString()))
        show(*id);
}

bool PageRegistry::isCurrent(const QWidget *page) const {
    return tabs_.currentWidget() == page;
}

bool PageRegistry::isCurrent(locale::PageId id) const {
    const QWidget *current = tabs_.currentWidget();
    // Without the null test, an empty tab control and a page never added would compare as equal.
    return current && current == page(id);
}

} // namespace orventa::shell::ui
