#pragma once
// The pages of the main window's page control (MainPage), found by their names (TabSheet1 ..): the
// one place that turns a page name into a tab, so no code holds a tab index.

#include <QString>

class QTabWidget;
class QWidget;

namespace orventa::shell::ui {

class PageRegistry {
public:
    explicit PageRegistry(QTabWidget &tabs) : tabs_(tabs) {}

    // Appends `page` as the tab `caption`; `name` becomes its object name.
    QWidget *add(QWidget *page, const char *name, const QString &caption, bool visible = true);

    // The tab of the named page; -1 when there is none.
    int pageIndex(const QString &name) const;
    QWidget *page(const QString &name) const;
    // The name of the page at tab `index` (empty when there is none).
    QString nameAt(int index) const;

    void setPageVisible(const QString &name, bool visible);
    // Makes the named page current when its tab is shown.
    void show(const QString &name);
    bool isCurrent(const QWidget *page) const;

private:
    QTabWidget &tabs_;
};

} // namespace orventa::shell::ui
