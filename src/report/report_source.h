#pragma once
// What the configuration report is built from: the captions of the labels and the texts of the value
// controls of the factory page, the car data dialog and the two parameter pages, as they stand at the
// moment the report is made (values typed but not yet written included). The desktop program fills
// this from its controls, so the labels follow the language loaded; the terminal tool fills it from
// a parameter image and a car record with the Polish defaults the pages start with.

#include "params/parameter_fields.h"
#include "params/parameter_image.h"
#include "service/car_data.h"
#include "service/identity.h"
#include "text/message_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orventa::report {

// A label's caption and the text of the control it names.
struct TLabelled {
    std::string Caption;
    std::string Value;

    bool operator==(const TLabelled &) const = default;
};

// A parameter field as the report takes it: its label's caption, the text of its control, and
// whether its label is visible (a row whose line follows its label writes it only then).
struct TReportField {
    std::string Caption;
    std::string Value;
    bool Shown = true;

    bool operator==(const TReportField &) const = default;
};

struct TReportSource {
    // Message table.
    std::string MsgReportHardware;
    std::string MsgReportVersion;
    std::string MsgReportCarData;
    std::string MsgReportExtra;
    std::string MsgProgramTitle;
    // The moment the report is made: date "/" time (TimeStamp without its leading text).
    std::string Stamp;

    // Factory page (TabSheet8): Label5/EditUrzadzenie, Label7/EditLiczbaCyl, Label6/EditOprogramowanie,
    // Label8/EditSerialNumber.
    TLabelled Device;
    TLabelled CylinderRange;
    TLabelled Software;
    TLabelled Serial;

    // Car data dialog (TForm5).
    std::string InstallDateCaption; // Label3
    std::string InstallYear;        // DataRokEdit
    std::string InstallMonth;       // DataMiesEdit
    std::string InstallDay;         // DataDzienEdit
    TLabelled Registration;         // Label1, NrRejEdit
    TLabelled CylinderLayout;       // Label10, ComboBox2
    TLabelled CylinderCount;        // Label11, ComboBox3
    TLabelled EngineCapacity;       // Label6, ComboBox1
    TLabelled NozzleDiameter;       // Label18, ComboBox4
    TLabelled Make;                 // Label7, MarkaEdit
    TLabelled Model;                // Label9, ModelEdit
    TLabelled Description;          // Label2, OpisEdit

    // Parameter pages (TabSheet3, TabSheet4): the caption and the text of every field the report
    // shows, by its field id (the field rows say where each goes), and the extra correction.
    std::string ParametersCaption; // caption of the menu item ParametryF41
    std::array<TReportField, params::kParameterFieldCount> Parameters{};
    TLabelled ExtraCorrection;       // LabelDodPrzesuniecie, EditPrzesuniecie2
    std::string ExtraCorrectionUnit; // caption of LabelPrzesuniecie2

    TReportField &Parameter(params::FieldId id) { return Parameters[static_cast<std::size_t>(id)]; }
    const TReportField &Parameter(params::FieldId id) const {
        return Parameters[static_cast<std::size_t>(id)];
    }

    bool operator==(const TReportSource &) const = default;
};

// The captions in Polish and the texts every control shows before any read (the identity fields'
// design texts "0x03", "3-4 cyl.", "d12", "0x010A", the car data dialog's defaults, the pages'
// initial items), with the message-table texts of `messages`. `separator` is the decimal separator
// of the pages' numbers. The stamp is left empty.
TReportSource DefaultReportSource(const text::TMessageTable &messages, char separator);

// The identity fields as a full read fills them.
void FillReportIdentity(TReportSource &source, const service::TControllerDataTexts &texts);
// The car data dialog's fields ("Brak Danej" for a drop-down with no entry chosen).
void FillReportCarData(TReportSource &source, const service::TCarDataFields &fields,
                       const text::TMessageTable &messages);
// The parameter pages as ShowParameters shows `image` (a line that follows its label's visibility
// with the temperature-sensor list's rule for the versions). A list whose word has no entry keeps what it
// showed before, as the pages do for the petrol injection type, or shows nothing, as a list with no
// selection.
void FillReportParameters(TReportSource &source, const params::TParameterImage &image,
                          std::uint8_t hardwareVersion, std::uint8_t softwareVersion, char separator);

// The name a printed report proposes for its file: "ORVENTA_" + the registration number + "_" + the
// date (yyyy-mm-dd), the registration's blanks and any character a file name should not hold
// replaced by "_" ("ORVENTA_WX_4711K_2027-01-03"); without a registration "ORVENTA_" + the date.
std::string ReportDocumentName(std::string_view registration, int year, int month, int day);

} // namespace orventa::report
