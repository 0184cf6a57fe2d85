/*
 * Size arithmetic for the windows, plus a one-byte file that remembers the chosen size. The byte
 * read back goes through StartWindowSize, which lowers it to a size the screen allows before the
 * table is indexed. The fitting functions resize nothing: they return the new size with a flag for
 * the caller. Scaling takes two steps, since ScaleOf makes the factors that the geometry functions
 * then apply to design numbers.
 */
#include "locale/screen_layout.h"

#include "locale/language_file.h"

namespace orventa::locale {

const std::vector<TWindowSize> &WindowSizes() {
    // WindowSizeByCode uses the code as the index, so an entry's position must equal its code.
    // Static storage keeps the pointers handed out valid.
    static const std::vector<TWindowSize> sizes = {
        {0, "N800x6001", "800x600", 800, 600},
        {1, "N1024x7681", "1024x768", 1024, 768},
        {2, "N1280x10241", "1280x1024", 1280, 1024},
    };
    return sizes;
}

const TWindowSize *WindowSizeByCode(int code) {
    const auto &sizes = WindowSizes();
    if (code < 0 || code >= static_cast<int>(sizes.size()))
        return nullptr;
    return &sizes[static_cast<std::size_t>(code)];
}

int ReadLayoutChoice(const std::filesystem::path &startDirectory) {
    const std::optional<std::string> data = ReadWholeFile(startDirectory / kLayoutChoiceFile);
    if (!data || data->empty())
        return 0;
    // The cast keeps high bytes positive: 0xFF gives 255, not -1. The byte is binary, so a typed
    // digit '1' reads as 49 and StartWindowSize returns null.
    return static_cast<unsigned char>((*data)[0]);
}

bool WriteLayoutChoice(const std::filesystem::path &startDirectory, int code) {
    const char byte = static_cast<char>(code);
    return WriteFileAtomically(startDirectory / kLayoutChoiceFile, std::string_view(&byte, 1));
}

const TWindowSize *StartWindowSize(int storedCode, bool enabled1024, bool enabled1280) {
    switch (storedCode) {
    case 0:
        return WindowSizeByCode(0);
    case 1:
        return WindowSizeByCode(enabled1024 ? 1 : 0);
    case 2:
        return WindowSizeByCode(enabled1280 ? 2 : enabled1024 ? 1 : 0);
    default:
        return nullptr;
    }
}

bool WindowSizeEnabled(const TWindowSize &size, int screenWidth) {
    return size.code == 0 || screenWidth >= size.width;
}

TClampedSize FitIntoArea(int width, int height, int areaWidth, int areaHeight) {
    TClampedSize c{width, height, false};
    // An area side of zero or less sets no limit on that side.
    if (areaWidth > 0 && c.width > areaWidth) {
        c.width = areaWidth;
        c.changed = true;
    }
    if (areaHeight > 0 && c.height > areaHeight) {
        c.height = areaHeight;
        c.changed = true;
    }
    return c;
}

TClampedSize MinimumWithin(int areaWidth, int areaHeight) {
    return FitIntoArea(kMinimumWindowWidth, kMinimumWindowHeight, areaWidth, areaHeight);
}

TClampedSize ClampToMinimum(int width, int height) {
    TClampedSize c{width, height, false};
    if (c.width < kMinimumWindowWidth) {
        c.width = kMinimumWindowWidth;
        c.changed = true;
    }
    if (c.height < kMinimumWindowHeight) {
        c.height = kMinimumWindowHeight;
        c.changed = true;
    }
    return c;
}

TScale ScaleOf(int pageWidth, int pageHeight, TReferenceSize reference) {
    return {static_cast<float>(static_cast<double>(pageWidth) / reference.width),
            static_cast<float>(static_cast<double>(pageHeight) / reference.height)};
}

int Scaled(double designNumber, float factor) {
    return static_cast<int>(designNumber * static_cast<double>(factor));
}

TScaledGeometry ScaleGeometry(const TDesignGeometry &design, TScale scale) {
    // The font follows the horizontal factor alone, so a change of height leaves it as it is.
    return {{Scaled(design.rect.left, scale.fx), Scaled(design.rect.top, scale.fy),
             Scaled(design.rect.width, scale.fx), Scaled(design.rect.height, scale.fy)},
            Scaled(design.fontPoints, scale.fx)};
}

TReportButtons ReportButtonsLayout(int pageWidth, TScale scale, int konsolaWidth) {
    TReportButtons r;
    const int width = Scaled(230, scale.fx);
    const int height = Scaled(40, scale.fy);
    r.fontPoints = Scaled(14, scale.fx);
    // A third of the free width goes left of the buttons: page 997, view 600 and factor 1 give 600
    // + 167 / 3 = 655.
    const int left = konsolaWidth + (pageWidth - konsolaWidth - width) / 3;
    int top = Scaled(16, scale.fy);
    for (int i = 0; i < 3; ++i) {
        r.buttons.push_back({left, top, width, height});
        // The gap equals one button height: at factor 1 the tops are 16, 96 and 176.
        top += 2 * height;
    }
    return r;
}

} // namespace orventa::locale
