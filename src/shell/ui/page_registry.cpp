#include "shell/ui/page_registry.h"

#include <QTabWidget>

namespace orventa::shell::ui {

QWidget *PageRegistry::add(QWidget *page, const char *name, const QString &caption, bool visible) {
    page->setObjectName(QString::fromLatin1(name));
    const int index = tabs_.addTab(page, caption);
    if (!visible)
        tabs_.setTabVisible(index, false);
    return page;
}

int PageRegistry::pageIndex(const QString &name) const {
    for (int i = 0; i < tabs_.count(); ++i)
        if (tabs_.widget(i)->objectName() == name)
            return i;
    return -1;
}

QWidget *PageRegistry::page(const QString &name) const {
    const int index = pageIndex(name);
    return index >= 0 ? tabs_.widget(index) : nullptr;
}

QString PageRegistry::nameAt(int index) const {
    const QWidget *w = tabs_.widget(index);
    return w ? w->objectName() : QString();
}

void PageRegistry::setPageVisible(const QString &name, bool visible) {
    const int index = pageIndex(name);
    if (index >= 0)
        tabs_.setTabVisible(index, visible);
}

void PageRegistry::show(const QString &name) {
    const int index = pageIndex(name);
    if (index >= 0 && tabs_.isTabVisible(index))
        tabs_.setCurrentIndex(index);
}

bool PageRegistry::isCurrent(const QWidget *page) const {
    return tabs_.currentWidget() == page;
}

} // namespace orventa::shell::ui
