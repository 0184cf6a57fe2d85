#pragma once
// Window-size layouts: the three sizes of the "Rozdzielczosc" menu and their remembered choice in
// rozdz.txt, the minimum window size, and the scaling of a page's design geometry to its current
// size. Layouts are always computed from the design numbers, so repeated resizing never
// accumulates rounding.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace orventa::locale {

struct TWindowSize {
    int code;              // the byte stored in rozdz.txt
    std::string_view item; // its menu item
    std::string_view caption;
    int width;
    int height;
};

// 800 x 600 (code 0), 1024 x 768 (1), 1280 x 1024 (2).
const std::vector<TWindowSize> &WindowSizes();
const TWindowSize *WindowSizeByCode(int code);

inline constexpr std::string_view kLayoutChoiceFile = "rozdz.txt";
inline constexpr int kMinimumWindowWidth = 800;
inline constexpr int kMinimumWindowHeight = 600;

// The first byte of rozdz.txt in `startDirectory`: 0 when the file is missing or empty.
int ReadLayoutChoice(const std::filesystem::path &startDirectory);
bool WriteLayoutChoice(const std::filesystem::path &startDirectory, int code);

// The window size chosen at start-up from the stored code, given which menu items are enabled:
// 0 gives 800 x 600; 1 gives 1024 x 768 when enabled, else 800 x 600; 2 gives 1280 x 1024 when
// enabled, else 1024 x 768 when that is enabled, else 800 x 600; any other code none (the window
// keeps its design size).
const TWindowSize *StartWindowSize(int storedCode, bool enabled1024, bool enabled1280);

// Whether a size's menu item is enabled on a screen `screenWidth` pixels wide.
bool WindowSizeEnabled(const TWindowSize &size, int screenWidth);

// A window narrower or lower than the minimum grows to it; `changed` tells whether it had to.
struct TClampedSize {
    int width;
    int height;
    bool changed;
};
TClampedSize ClampToMinimum(int width, int height);

// The window's size within an area (the screen's available area less the window's frame): a side
// that fits keeps its size, a longer one takes the area's. On a screen smaller than the minimum
// (a high scale factor) the area wins over the minimum: the whole window stays reachable.
TClampedSize FitIntoArea(int width, int height, int areaWidth, int areaHeight);
// The least window size on an area: 800 x 600, or the area where it is smaller.
TClampedSize MinimumWithin(int areaWidth, int areaHeight);

// The room allowed for the window manager's frame (a usual title bar and borders) while the real
// frame is not known yet: a window sized before it is shown keeps its status bar on the screen.
struct TFrameAllowance {
    int width;
    int height;
};
inline constexpr TFrameAllowance kFrameAllowance{8, 38};

// The reference sizes of the scaling: R1 for the readings, parameter and report pages; R2 (the
// oscilloscope page's size as measured at start-up) for the others.
struct TReferenceSize {
    int width;
    int height;
};
inline constexpr TReferenceSize kReferenceR1{997, 553};
inline constexpr TReferenceSize kReferenceR2Default{1004, 553};
// The design size of the page control around the pages.
inline constexpr int kDesignPageControlWidth = 1009;
inline constexpr int kDesignPageControlHeight = 587;

struct TScale {
    float fx;
    float fy;
};
// fx = page width / reference width, fy likewise, each in single precision.
TScale ScaleOf(int pageWidth, int pageHeight, TReferenceSize reference);

// A design number times a factor, truncated toward zero.
int Scaled(double designNumber, float factor);

struct TRect {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const TRect &, const TRect &) = default;
};

// One control's recorded design geometry and font size (points).
struct TDesignGeometry {
    TRect rect;
    int fontPoints;
};
struct TScaledGeometry {
    TRect rect;
    int fontPoints;
};
TScaledGeometry ScaleGeometry(const TDesignGeometry &design, TScale scale);

// The three buttons of the report page beside the report view `konsolaWidth` pixels wide.
struct TReportButtons {
    std::vector<TRect> buttons; // ButtonKonfiguracja, ButtonKopiujDoSchowka, ButtonDrukuj
    int fontPoints;
};
TReportButtons ReportButtonsLayout(int pageWidth, TScale scale, int konsolaWidth);

} // namespace orventa::locale
