#pragma once
// What the main window asks of each of its pages: which page it is (its row of the page table), the
// view model of each accepted live frame while it is in view, and its own composed texts again
// after a language was applied. A page answers only what concerns it; the rest does nothing.

#include "text/page_table.h"

namespace orventa::live {
struct DashboardView;
}

namespace orventa::session::ui {

class Page {
public:
    virtual ~Page() = default;

    virtual locale::PageId pageId() const = 0;
    // Called while the page is current, for pages whose row shows the live frames.
    virtual void showLiveFrame(const live::DashboardView &) {}
    // After the language texts were applied: what the page composes itself (tool tips, texts
    // that depend on its state).
    virtual void retranslate() {}
};

} // namespace orventa::session::ui
