#pragma once
// The window sizes of the "Rozdzielczosc" menu and the scaling of the pages: each page's font
// follows the page's size in proportion to its design size, always computed from the design
// font recorded at start-up, so that any number of resizes gives the same result for the same
// size. Positions and sizes of controls follow the pages' layouts, which is how the window also
// lays out well at any size a user drags it to and on a high-DPI screen.

#include "locale/screen_layout.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <filesystem>
#include <functional>
#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QTabWidget;
class QWidget;

namespace orventa::locale::ui {

class WindowLayouts : public QObject {
    Q_OBJECT
public:
    WindowLayouts(QMainWindow *window, QTabWidget *mainPage);

    // Where rozdz.txt lives.
    std::filesystem::path StartDirectory;
    // The width of the screen; defaults to the primary screen's.
    std::function<int()> ScreenWidth;
    // The screen's area a window may take (less the task bars); an empty rectangle limits nothing.
    // Defaults to the window's screen (nothing on the offscreen platform, which paints into memory).
    std::function<QRect()> AvailableGeometry;

    // The room the window manager's frame (title bar, borders) takes around the client: the real
    // frame once the window is shown with one, before that an allowance for a usual title bar.
    QSize FrameAllowance() const;

    // Connects the items of the size menu `sizes`, adds the hidden 640x480 item, enables the items
    // the screen can hold and records the design fonts of the pages and of `panel` (the status
    // panel under the pages; may be null).
    void ConnectMenu(QMenu &sizes, QWidget *panel);
    // Enables the items for sizes the screen can hold.
    void EnableSizeItems();
    // Step 13 of the window's creation: the size stored in rozdz.txt.
    void StartUpSize();
    // What a size item does: normal state, the size, the check mark, centred, maximised when the
    // screen is that wide, the code written to rozdz.txt.
    void ChooseSize(int code);
    // Scales every page to its current size.
    void LayOutPages();

    // The scale of a page (R2 for the oscilloscope, map, diagnostics and adaptation pages).
    TScale PageScale(const QWidget *page) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centre();
    // The screen's available area less the window's frame: the most the window's client may take.
    QSize availableArea() const;
    // Resizes to a size, kept within the available area.
    void resizeWithin(int width, int height);
    // The size menu's item of that name; null before ConnectMenu.
    QAction *item(std::string_view name) const;

    // Keeps the window within the available area now that its frame is known.
    void fitNow();

    QMainWindow *window_;
    QTabWidget *mainPage_;
    QMenu *sizes_ = nullptr;
    std::map<QWidget *, double> designFonts_; // page -> design font size in points
    TReferenceSize r2_ = kReferenceR2Default;
    bool layingOut_ = false;
    bool frameKnown_ = false; // the window manager has told the frame's size
};

} // namespace orventa::locale::ui
