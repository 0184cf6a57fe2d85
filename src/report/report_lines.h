#pragma once
// The configuration report: its coloured lines for the screen and the clipboard, the rows of the
// printed page, and the report as plain text and as HTML. All of it is built from a TReportSource
// and nothing else, so the screen, the printout and the terminal tool's files say the same.

#include "report/report_source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::report {

enum class LineColour { Red, Blue, Green, Purple };

struct TRgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
};
// Red 255,0,0; blue 0,0,255; green 0,128,0; purple 128,0,128.
TRgb ColourRgb(LineColour colour);

struct TReportLine {
    LineColour Colour = LineColour::Purple;
    std::string Text;

    bool operator==(const TReportLine &) const = default;
};

// A text followed by the date, "/" and the time (each already in the user's format).
std::string TimeStamp(std::string_view text, std::string_view date, std::string_view time);

// The lines of the report view in order: 47, or 46 while the temperature-sensor line is hidden.
// Labels and values are taken as they stand; tabs separate them as the view shows them.
std::vector<TReportLine> ReportLines(const TReportSource &source);

// The rows of the printed page, top to bottom: blanks instead of tabs, no colours, and the make,
// the model and the description under its own label. 49 rows, or 48 without the temperature line.
std::vector<std::string> PrintRows(const TReportSource &source);

// Where a printed row stands: every row starts at x 200, the first at y 200 and each next 110 lower,
// in dots of a 600 dpi page; DotsFor maps those onto a device of another resolution.
inline constexpr int kPrintLeftDots = 200;
inline constexpr int kPrintTopDots = 200;
inline constexpr int kPrintRowDots = 110;
inline constexpr int kPrintReferenceDpi = 600;
int DotsFor(int referenceDots, int deviceDpi);

// The lines joined by '\n' (an empty report gives an empty text).
std::string ReportPlainText(const std::vector<TReportLine> &lines);
// One paragraph per line in its colour, text escaped, tabs and blanks kept; Arial 13 px. An empty
// report gives an empty body. `title` goes into the head.
std::string ReportHtml(const std::vector<TReportLine> &lines, std::string_view title);
// The paragraphs alone, for a clipboard fragment.
std::string ReportHtmlBody(const std::vector<TReportLine> &lines);

} // namespace orventa::report
