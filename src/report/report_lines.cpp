/*
 * Turns one report source into the configuration report, as coloured lines for the screen and as
 * plain rows for paper. Each form writes its own fixed opening part, then takes the parameter
 * lines from parameterParts(), which orders and merges the field rows for both. After that, screen
 * and paper differ only in the gap between label and value. The plain text and the HTML are made
 * from finished screen lines, so ReportLines() has to run before them. No state is kept between
 * calls.
 */
#include "report/report_lines.h"

#include "params/parameter_fields.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace orventa::report {

namespace {

// One line of the parameter part, which the screen and the paper share.
struct Part {
    LineColour Colour;
    std::string Label;
    std::string Value;
    std::optional<std::string> Unit; // written after one blank
    int Tabs = 0;                    // between label and value on the screen; 0: one blank
    int PaperBlanks = 1;             // between them on paper
    bool Alone = false;              // the value standing alone
};

// The extra correction of the factory page, which no field row describes, stands on this line.
constexpr int kExtraCorrectionLine = 46;

std::string tabText(int n) {
    return std::string(static_cast<std::size_t>(n), '\t');
}

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

LineColour colourOf(params::ReportColour colour) {
    // Every colour other than red becomes purple here.
    return colour == params::ReportColour::Red ? LineColour::Red : LineColour::Purple;
}

// The parameter lines in their order, from the field rows: a row joined to a line adds its value
// after " - "; a line that follows its label's visibility is left out while the label is hidden.
std::vector<Part> parameterParts(const TReportSource &s) {
    // These point into the table ParameterFields() gives, so that table must stay in place until
    // this function returns.
    std::vector<const params::TParameterField *> rows;
    for (const params::TParameterField &row : params::ParameterFields())
        if (row.Report.Line > 0)
            rows.push_back(&row);
    // Within a line the row that is not joined comes first, so the joined ones have a part to add
    // to; the stable sort keeps their table order. Joined B, plain A and joined C on one line
    // become "A - B - C".
    std::stable_sort(rows.begin(), rows.end(), [](const auto *a, const auto *b) {
        return a->Report.Line != b->Report.Line ? a->Report.Line < b->Report.Line
                                                : !a->Report.Joined && b->Report.Joined;
    });
    std::vector<Part> parts;
    bool extraWritten = false;
    // Carries the decision about a hidden line over to the joined rows that follow it.
    bool lineLeftOut = false;
    const auto writeExtra = [&] {
        parts.push_back({LineColour::Purple, s.ExtraCorrection.Caption, s.ExtraCorrection.Value,
                         s.ExtraCorrectionUnit, 2, 1, false});
        extraWritten = true;
    };
    for (const params::TParameterField *row : rows) {
        const params::TReportPlace &place = row->Report;
        const TReportField &field = s.Parameter(row->Id);
        if (place.Joined) {
            // Without this test the joined value of a hidden line would end up on the line before
            // it. Only the prefix and value of a joined row are used; the unit written at the end
            // is that of the line's first row.
            if (!lineLeftOut && !parts.empty())
                parts.back().Value += " - " + std::string(place.Prefix) + field.Value;
            continue;
        }
        // Tested before the visibility check, so the extra correction takes its place even when
        // the first line after 46 is hidden. If no line follows 46, it is added after the loop.
        if (!extraWritten && place.Line > kExtraCorrectionLine)
            writeExtra();
        lineLeftOut = place.WhileLabelShown && !field.Shown;
        if (lineLeftOut)
            continue;
        // A row may borrow the caption of another field; its value and visibility remain its own.
        const std::string &caption = place.CaptionOf ? s.Parameter(*place.CaptionOf).Caption : field.Caption;
        parts.push_back({colourOf(place.Colour), place.Alone ? std::string() : caption,
                         std::string(place.Prefix) + field.Value,
                         row->Unit.empty() ? std::nullopt : std::optional<std::string>(row->Unit), place.Tabs,
                         place.PaperBlanks, place.Alone});
    }
    if (!extraWritten)
        writeExtra();
    return parts;
}

std::string onScreen(const Part &p) {
    std::string text = p.Label;
    // A value standing alone has an empty label, so the gap is dropped too and the line starts
    // with the value.
    if (!p.Alone)
        text += p.Tabs > 0 ? tabText(p.Tabs) : " ";
    text += p.Value;
    if (p.Unit)
        text += " " + *p.Unit;
    return text;
}

std::string onPaper(const Part &p) {
    std::string text = p.Label;
    if (!p.Alone)
        text += blanks(p.PaperBlanks);
    text += p.Value;
    if (p.Unit)
        text += " " + *p.Unit;
    return text;
}

std::string installDate(const TReportSource &s) {
    return s.InstallYear + "/" + s.InstallMonth + "/" + s.InstallDay;
}

std::string hexColour(LineColour colour) {
    const TRgb c = ColourRgb(colour);
    // Room for "#", six digits and the closing zero, provided each component is within 0 to 255.
    // Purple gives "#800080".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
    return text;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the source characters, so the "&" of an entity just written is not escaped
    // again. Tabs pass unchanged.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

TRgb ColourRgb(LineColour colour) {
    switch (colour) {
    case LineColour::Red:
        return {255, 0, 0};
    case LineColour::Blue:
        return {0, 0, 255};
    case LineColour::Green:
        return {0, 128, 0};
    case LineColour::Purple:
        break;
    }
    // Purple leaves the switch to get here, as would a value outside the enumeration.
    return {128, 0, 128};
}

std::string TimeStamp(std::string_view text, std::string_view date, std::string_view time) {
    // Nothing is put between text and date, so the text must bring its own blank: "At ", "1.2" and
    // "3:04" give "At 1.2/3:04".
    std::string stamp(text);
    stamp += date;
    stamp += "/";
    stamp += time;
    return stamp;
}

std::vector<TReportLine> ReportLines(const TReportSource &s) {
    using C = LineColour;
    const std::string colon = " :";
    // The tab counts are set line by line to suit the captions, so a caption of another length may
    // need another count.
    std::vector<TReportLine> lines = {
        {C::Red, s.MsgReportHardware + tabText(2) + s.Stamp},
        {C::Blue, s.MsgReportVersion + tabText(3) + s.MsgProgramTitle},
        {C::Blue, s.Device.Caption + tabText(3) + s.Device.Value},
        {C::Blue, s.CylinderRange.Caption + tabText(3) + s.CylinderRange.Value},
        {C::Blue, s.Software.Caption + tabText(1) + s.Software.Value},
        {C::Blue, s.Serial.Caption + tabText(4) + s.Serial.Value},
        {C::Green, s.MsgReportCarData},
        {C::Green, s.InstallDateCaption + colon + tabText(4) + installDate(s)},
        {C::Green, s.Registration.Caption + colon + tabText(4) + s.Registration.Value},
        {C::Green, s.CylinderLayout.Caption + colon + tabText(3) + s.CylinderLayout.Value},
        {C::Green, s.CylinderCount.Caption + colon + tabText(3) + s.CylinderCount.Value},
        {C::Green, s.EngineCapacity.Caption + colon + tabText(3) + s.EngineCapacity.Value},
        {C::Green, s.NozzleDiameter.Caption + colon + tabText(2) + s.NozzleDiameter.Value},
        {C::Green, s.MsgReportExtra + tabText(3) + s.Description.Value},
        {C::Purple, s.ParametersCaption + colon + tabText(3)},
    };
    for (const Part &p : parameterParts(s))
        lines.push_back({p.Colour, onScreen(p)});
    return lines;
}

std::vector<std::string> PrintRows(const TReportSource &s) {
    // This opening part is separate from the one in ReportLines(): it has rows for make and model,
    // and a change to a shared row must be made in both. A row's index sets its height on the
    // page, so an added row moves all later ones down, and those that no longer fit are not drawn.
    std::vector<std::string> rows = {
        s.MsgReportHardware + tabText(2) + s.Stamp,
        s.MsgReportVersion + s.MsgProgramTitle,
        s.Device.Caption + s.Device.Value,
        s.CylinderRange.Caption + s.CylinderRange.Value,
        s.Software.Caption + s.Software.Value,
        s.Serial.Caption + s.Serial.Value,
        s.MsgReportCarData,
        s.InstallDateCaption + blanks(6) + installDate(s),
        s.Registration.Caption + blanks(9) + s.Registration.Value,
        s.CylinderLayout.Caption + blanks(4) + s.CylinderLayout.Value,
        s.CylinderCount.Caption + blanks(4) + s.CylinderCount.Value,
        s.EngineCapacity.Caption + blanks(4) + s.EngineCapacity.Value,
        s.NozzleDiameter.Caption + blanks(3) + s.NozzleDiameter.Value,
        s.Make.Caption + blanks(6) + s.Make.Value,
        s.Model.Caption + blanks(6) + s.Model.Value,
        s.Description.Caption + blanks(6) + s.Description.Value,
        s.ParametersCaption + " :",
    };
    for (const Part &p : parameterParts(s))
        rows.push_back(onPaper(p));
    return rows;
}

int DotsFor(int referenceDots, int deviceDpi) {
    // Widened before multiplying so that the product cannot overflow an int, then cut to a whole
    // dot. At 72 dpi, 310 of 600 dpi dots become 37 (37.2). PaintReportRows() converts whole
    // positions, not steps, so the rounding does not add up down the page.
    return static_cast<int>(static_cast<long long>(referenceDots) * deviceDpi / kPrintReferenceDpi);
}

std::string ReportPlainText(const std::vector<TReportLine> &lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes between lines only: none follows the last, and an empty list gives an
        // empty text.
        if (i > 0)
            text += '\n';
        text += lines[i].Text;
    }
    return text;
}

std::string ReportHtmlBody(const std::vector<TReportLine> &lines) {
    std::string body;
    for (const TReportLine &line : lines) {
        // white-space:pre keeps the tabs and runs of blanks that HTML would otherwise fold into
        // one. The styles are inline, so the body looks the same when used without the page around
        // it.
        body += "<p style=\"margin:0; white-space:pre\"><span style=\"color:" + hexColour(line.Colour) +
                "\">" + escaped(line.Text) + "</span></p>\n";
    }
    return body;
}

std::string ReportHtml(const std::vector<TReportLine> &lines, std::string_view title) {
    // Only the title is escaped here; the body comes with its line texts already escaped.
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
           "</title>\n</head>\n<body style=\"font-family:Arial, sans-serif; font-size:13px\">\n" +
           ReportHtmlBody(lines) + "</body>\n</html>\n";
}

} // namespace orventa::report
