/*
 * Turns a filled TReportSource into the report's text in two layouts: coloured lines for the view
 * and plain rows for the page. The head of each layout is written out by hand, while the settings
 * below it come from one shared list, settingParts, which onScreen or onPaper then spells out. The
 * lines from ReportLines are the input of the plain-text and HTML functions, which do not go back
 * to the source. Nothing is kept between calls, so equal input gives equal output.
 */
#include "report/report_lines.h"

#include <cstdio>
#include <optional>

namespace orventa::report {

namespace {

// How a label is followed by its value: tabs on the screen; on paper one blank in their place.
struct Gap {
    int Tabs = 0;      // 0: one blank on both
    bool None = false; // a value standing alone
};

// One line of the parameter part, which the screen and the paper share.
struct Part {
    // The braced rows in settingParts fill these members by position, so the order here must match
    // theirs.
    LineColour Colour;
    std::string Label;
    Gap Separator;
    std::string Value;
    // A unit that is present but empty still adds its blank, so a line without a unit needs
    // std::nullopt and not an empty string.
    std::optional<std::string> Unit; // written after one blank
};

Gap tabs(int n) {
    return Gap{n, false};
}
const Gap kBlank{0, false};
const Gap kAlone{0, true};

// The count must not be negative: cast to size_t, a negative n becomes a huge length and the
// string constructor throws. The same holds for blanks.
std::string tabText(int n) {
    return std::string(static_cast<std::size_t>(n), '\t');
}

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Report lines 18 to 47: the settings below the injector and ignition lines.
std::vector<Part> settingParts(const TReportSource &s) {
    using C = LineColour;
    // The list is in two pieces because the temperature-sensor line can drop out of its middle.
    // Where a line shows two values, they are joined here with " - ", so onScreen and onPaper see
    // a single value.
    std::vector<Part> parts = {
        {C::Purple, s.MaxGasInjection.Caption, tabs(1), s.MaxGasInjection.Value, "[ms]"},
        {C::Purple, s.MinInjectorOpening.Caption, tabs(1), s.MinInjectorOpening.Value, "[ms]"},
        {C::Purple, s.SwitchTemperature.Caption, tabs(2), s.SwitchTemperature.Value, "[°C]"},
        {C::Purple, s.SwitchRpm.Caption, tabs(2), s.SwitchRpm.Value, "[obr./min]"},
        {C::Purple, s.CommonCycles.Caption, kBlank, s.CommonCycles.Value, "[cykle]"},
        {C::Red, s.Enrichment.Caption, tabs(2), s.Enrichment.Value, "[%]"},
        {C::Red, std::string(), kAlone, s.MapKind, std::nullopt},
        {C::Red, s.IdleCorrection.Caption, tabs(4), s.IdleCorrection.Value, "[ms]"},
        {C::Purple, s.MaxRpm.Caption, tabs(2), s.MaxRpm.Value + " - " + s.MaxRpmEnabled, "[obr./min]"},
        {C::Purple, s.ReserveSensor.Caption, tabs(2), s.ReserveSensor.Value, std::nullopt},
        {C::Purple, s.LevelRefresh.Caption, tabs(3), s.LevelRefresh.Value, "[sek]"},
        {C::Purple, s.Lambda1.Caption, tabs(3), s.Lambda1.Value, std::nullopt},
        {C::Purple, s.Lambda2.Caption, tabs(3), s.Lambda2.Value, std::nullopt},
    };
    // Appended at this point, the line lands right after Lambda2 and before ReducerVacuum. It is
    // the one part that can be absent: 13 + 1 + 16 make 30 parts, or 29 when the flag is false.
    if (s.TemperatureSensorShown)
        parts.push_back(
            {C::Purple, s.TemperatureSensor.Caption, tabs(3), s.TemperatureSensor.Value, std::nullopt});
    // The two frost rows repeat one caption, so the word put before each value is what tells gas
    // from reducer.
    const std::vector<Part> rest = {
        {C::Purple, s.ReducerVacuum.Caption, tabs(3), s.ReducerVacuum.Value, std::nullopt},
        {C::Purple, s.PetrolInjection.Caption, tabs(2), s.PetrolInjection.Value, std::nullopt},
        {C::Purple, s.PressureOff.Caption, tabs(2), s.PressureOff.Value, "[Bar]"},
        {C::Purple, s.PetrolReturnDelay.Caption, tabs(1), s.PetrolReturnDelay.Value, "[sek]"},
        {C::Purple, s.PressureBeep.Caption, tabs(1), s.PressureBeep.Value, "[Bar]"},
        {C::Purple, s.InjectorHeating.Caption, tabs(2), s.InjectorHeating.Value + " - " + s.HeatingStrength,
         std::nullopt},
        {C::Purple, s.FrostCaption, tabs(1), "gazu " + s.GasFrost, std::nullopt},
        {C::Purple, s.FrostCaption, tabs(1), "reduktora " + s.ReducerFrost, std::nullopt},
        {C::Purple, s.GasOnDelay.Caption, tabs(1), s.GasOnDelay.Value, "[sek]"},
        {C::Purple, s.FullOpening.Caption, tabs(3), s.FullOpening.Value, "[ms]"},
        {C::Purple, s.HoldCurrent.Caption, tabs(2), s.HoldCurrent.Value, "[%]"},
        {C::Purple, s.InjectorDelay.Caption, tabs(1), s.InjectorDelay.Value, "[ms]"},
        {C::Purple, s.PressureFilter.Caption, tabs(3), s.PressureFilter.Value, std::nullopt},
        {C::Purple, std::string(), kAlone, s.Buzzer, std::nullopt},
        {C::Purple, s.ExtraCorrection.Caption, tabs(2), s.ExtraCorrection.Value, s.ExtraCorrectionUnit},
        {C::Purple, s.RpmDelta.Caption, tabs(4), s.RpmDelta.Value, std::nullopt},
    };
    parts.insert(parts.end(), rest.begin(), rest.end());
    return parts;
}

// With the default texts the extra correction becomes its label, two tab characters and "0 [ms]";
// onPaper makes "Przesuniecie Dodatkowe: 0 [ms]" of the same part.
std::string onScreen(const Part &p) {
    std::string text = p.Label;
    // None has to be asked first: kAlone also has Tabs at 0 and would otherwise get the single
    // blank.
    if (!p.Separator.None)
        text += p.Separator.Tabs > 0 ? tabText(p.Separator.Tabs) : " ";
    text += p.Value;
    if (p.Unit)
        text += " " + *p.Unit;
    return text;
}

// The number of tabs is ignored, so changing it in settingParts moves a value on the screen and
// leaves the printed row as it was.
std::string onPaper(const Part &p) {
    std::string text = p.Label;
    if (!p.Separator.None)
        text += " ";
    text += p.Value;
    if (p.Unit)
        text += " " + *p.Unit;
    return text;
}

// The parts are joined as they stand, with no padding or check; three empty ones give "//".
std::string installDate(const TReportSource &s) {
    return s.InstallYear + "/" + s.InstallMonth + "/" + s.InstallDay;
}

// Purple 128, 0, 128 becomes "#800080". The two-digit format keeps leading zeros, without which
// blue would shrink to "#00ff".
std::string hexColour(LineColour colour) {
    const TRgb c = ColourRgb(colour);
    // Room for '#', six hex digits and the closing zero; a channel is 8 bits wide, so two digits
    // hold it.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
    return text;
}

// Each byte is looked at once, so the ampersand of a replacement is not replaced again: "a<b"
// gives "a&lt;b". The bytes of a UTF-8 letter outside ASCII never equal one of the four marks and
// pass through unchanged.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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
    // Purple ends here, and so would a value outside the enumeration, so every path returns a
    // colour.
    return {128, 0, 128};
}

// Nothing is put between text and date, so a caller that wants a gap must end its text with one.
std::string TimeStamp(std::string_view text, std::string_view date, std::string_view time) {
    std::string stamp(text);
    stamp += date;
    stamp += "/";
    stamp += time;
    return stamp;
}

// Seventeen lines are fixed and settingParts adds the rest. The make and the model have no line
// here, and the description stands beside MsgReportExtra instead of its own caption.
std::vector<TReportLine> ReportLines(const TReportSource &s) {
    using C = LineColour;
    const std::string colon = " :";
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
        {C::Purple, s.InjectorType.Caption + tabText(3) + s.InjectorType.Value},
        {C::Purple, s.Ignition.Caption + tabText(2) + s.Ignition.Value},
    };
    for (const Part &p : settingParts(s))
        lines.push_back({p.Colour, onScreen(p)});
    return lines;
}

// The head is a second list beside the one in ReportLines, so a head row added to one does not
// appear in the other. A setting added to settingParts appears in both.
std::vector<std::string> PrintRows(const TReportSource &s) {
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
        s.InjectorType.Caption + blanks(2) + s.InjectorType.Value,
        s.Ignition.Caption + blanks(2) + s.Ignition.Value,
    };
    for (const Part &p : settingParts(s))
        rows.push_back(onPaper(p));
    return rows;
}

int DotsFor(int referenceDots, int deviceDpi) {
    // The product is formed in long long, where two ints cannot overflow it, and divided last, so
    // the fraction is cut once: 200 dots at 203 dpi give 40600 / 600 = 67, and 110 dots at 300 dpi
    // give 55.
    return static_cast<int>(static_cast<long long>(referenceDots) * deviceDpi / kPrintReferenceDpi);
}

std::string ReportPlainText(const std::vector<TReportLine> &lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes before each line but the first, so the text does not end in one.
        if (i > 0)
            text += '\n';
        text += lines[i].Text;
    }
    return text;
}

std::string ReportHtmlBody(const std::vector<TReportLine> &lines) {
    std::string body;
    for (const TReportLine &line : lines) {
        // The colour sits in the paragraph itself because these paragraphs are also used without
        // the page around them. hexColour yields only '#' and hex digits, so it needs no escaping.
        body += "<p style=\"margin:0; white-space:pre\"><span style=\"color:" + hexColour(line.Colour) +
                "\">" + escaped(line.Text) + "</span></p>\n";
    }
    return body;
}

std::string ReportHtml(const std::vector<TReportLine> &lines, std::string_view title) {
    // The page declares UTF-8, so the title and the lines must arrive in that encoding. The font
    // is set on the body tag and is therefore not part of what ReportHtmlBody returns.
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
           "</title>\n</head>\n<body style=\"font-family:Arial, sans-serif; font-size:13px\">\n" +
           ReportHtmlBody(lines) + "</body>\n</html>\n";
}

} // namespace orventa::report
