#include "locale/ui/window_layouts.h"

#include "text/page_table.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>

namespace orventa::locale::ui {

namespace {

// Whether a page scales from the readings page's size; anything else (the status panel too)
// scales from the oscilloscope page's.
bool usesR1(const QWidget *page) {
    const std::optional<PageId> id = PageByName(page->objectName().toStdString());
    return id && Page(*id).scaling == PageScaling::ReadingsSize;
}

} // namespace

WindowLayouts::WindowLayouts(QMainWindow *window, QTabWidget *mainPage)
    : QObject(window), window_(window), mainPage_(mainPage) {
    setObjectName(QStringLiteral("WindowLayouts"));
    ScreenWidth = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().width() : 1024;
    };
    AvailableGeometry = [this]() -> QRect {
        // The offscreen platform (headless rendering, the widget tests) paints into memory: its
        // nominal 800 x 600 screen limits nothing.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return {};
        const QScreen *screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    };
    const QSize area = availableArea();
    const TClampedSize least = MinimumWithin(area.width(), area.height());
    window_->setMinimumSize(least.width, least.height);
    window_->installEventFilter(this);
    mainPage_->installEventFilter(this);
}

QAction *WindowLayouts::item(std::string_view name) const {
    if (!sizes_)
        return nullptr;
    const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    for (QAction *a : sizes_->actions())
        if (a->objectName() == wanted)
            return a;
    return nullptr;
}

void WindowLayouts::ConnectMenu(QMenu &sizes, QWidget *panel) {
    sizes_ = &sizes;
    QMenu *menu = sizes_;
    if (!item("N640x4801")) {
        auto *hidden = new QAction(QStringLiteral("640x480"), window_);
        hidden->setObjectName(QStringLiteral("N640x4801"));
        hidden->setCheckable(true);
        hidden->setChecked(true);
        hidden->setVisible(false);
        menu->insertAction(menu->actions().value(0), hidden);
    }
    for (const TWindowSize &size : WindowSizes()) {
        if (QAction *a = item(size.item)) {
            a->setCheckable(true);
            const int code = size.code;
            connect(a, &QAction::triggered, this, [this, code] { ChooseSize(code); });
        }
    }
    EnableSizeItems();
    // The design fonts of the pages, recorded once.
    for (int i = 0; i < mainPage_->count(); ++i)
        if (QWidget *page = mainPage_->widget(i))
            designFonts_[page] = page->font().pointSizeF();
    if (panel)
        designFonts_[panel] = panel->font().pointSizeF();
}

void WindowLayouts::EnableSizeItems() {
    const int screenWidth = ScreenWidth();
    for (const TWindowSize &size : WindowSizes())
        if (QAction *a = item(size.item))
            a->setEnabled(WindowSizeEnabled(size, screenWidth));
}

void WindowLayouts::StartUpSize() {
    const int screenWidth = ScreenWidth();
    const auto &sizes = WindowSizes();
    const TWindowSize *start =
        StartWindowSize(ReadLayoutChoice(StartDirectory), WindowSizeEnabled(sizes[1], screenWidth),
                        WindowSizeEnabled(sizes[2], screenWidth));
    if (start)
        resizeWithin(start->width, start->height);
    else
        resizeWithin(window_->width(), window_->height());
    centre();
    // On a screen of the layout's own width the window fills the screen, frame and status bar within.
    if (screenWidth == kMinimumWindowWidth || (start && screenWidth == start->width))
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
}

void WindowLayouts::ChooseSize(int code) {
    const TWindowSize *size = WindowSizeByCode(code);
    if (!size)
        return;
    window_->setWindowState(window_->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    resizeWithin(size->width, size->height);
    for (const char *name : {"N640x4801", "N800x6001", "N1024x7681", "N1280x10241"})
        if (QAction *a = item(name))
            a->setChecked(QLatin1String(name) == QLatin1String(size->item.data(), size->item.size()));
    centre();
    if (ScreenWidth() == size->width)
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    WriteLayoutChoice(StartDirectory, code);
}

QSize WindowLayouts::FrameAllowance() const {
    // The window manager tells the frame once the window is mapped; before that (or without a
    // window manager's answer yet) a usual title bar and borders are allowed for, so that the status
    // bar is never placed below the screen's edge.
    const QSize frame = (window_->frameGeometry().size() - window_->size()).expandedTo(QSize(0, 0));
    if (window_->isVisible() && frameKnown_)
        return frame;
    return frame.expandedTo(QSize(kFrameAllowance.width, kFrameAllowance.height));
}

QSize WindowLayouts::availableArea() const {
    const QRect available = AvailableGeometry ? AvailableGeometry() : QRect();
    if (available.isEmpty())
        return {};
    return (available.size() - FrameAllowance()).expandedTo(QSize(1, 1));
}

void WindowLayouts::fitNow() {
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return; // the window manager fits these
    const QSize area = availableArea();
    const TClampedSize least = MinimumWithin(area.width(), area.height());
    window_->setMinimumSize(least.width, least.height);
    const TClampedSize c =
        FitIntoArea(std::max(window_->width(), least.width), std::max(window_->height(), least.height),
                    area.width(), area.height());
    if (c.width != window_->width() || c.height != window_->height()) {
        window_->resize(c.width, c.height);
        centre();
    }
}

void WindowLayouts::resizeWithin(int width, int height) {
    const QSize area = availableArea();
    const TClampedSize least = MinimumWithin(area.width(), area.height());
    window_->setMinimumSize(least.width, least.height);
    const TClampedSize fit = FitIntoArea(width, height, area.width(), area.height());
    window_->resize(fit.width, fit.height);
}

void WindowLayouts::centre() {
    QRect desk = AvailableGeometry ? AvailableGeometry() : QRect();
    if (desk.isEmpty()) {
        const QScreen *screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        desk = screen->availableGeometry();
    }
    // Centred, but never with the title bar above or left of the available area.
    const QSize outer = window_->size() + FrameAllowance();
    window_->move(std::max(desk.x(), desk.x() + (desk.width() - outer.width()) / 2),
                  std::max(desk.y(), desk.y() + (desk.height() - outer.height()) / 2));
}

TScale WindowLayouts::PageScale(const QWidget *page) const {
    // Every page fills the page control less its tabs and frame, which take the same room at any
    // size (1009 x 587 around a 997 x 553 page): the page size follows from the page control's
    // own, which is final when its resize arrives, before the pages themselves are laid out.
    const int width = mainPage_->width() - (kDesignPageControlWidth - kReferenceR1.width);
    const int height = mainPage_->height() - (kDesignPageControlHeight - kReferenceR1.height);
    return ScaleOf(width, height, usesR1(page) ? kReferenceR1 : r2_);
}

void WindowLayouts::LayOutPages() {
    if (layingOut_)
        return;
    layingOut_ = true;
    for (const auto &[page, design] : designFonts_) {
        if (design <= 0)
            continue;
        const TScale scale = PageScale(page);
        // Never below 7 points: the smallest window must stay readable.
        const int points = std::max(7, Scaled(design, std::min(scale.fx, scale.fy * 1.25f)));
        if (page->font().pointSize() != points) {
            QFont f = page->font();
            f.setPointSize(points);
            page->setFont(f);
        }
    }
    layingOut_ = false;
}

bool WindowLayouts::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::Resize) {
        fitNow();
    } else if (watched == window_ && event->type() == QEvent::Move && window_->isVisible()) {
        // The window manager has put its frame around the window: from now on the real frame counts.
        if (!frameKnown_ && window_->frameGeometry().size() != window_->size()) {
            frameKnown_ = true;
            fitNow();
        }
    } else if (watched == mainPage_ && event->type() == QEvent::Resize) {
        LayOutPages();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orventa::locale::ui
