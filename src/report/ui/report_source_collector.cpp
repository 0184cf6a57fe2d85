/*
 * Copies what the car data dialog shows into the report's source structure. It starts from a
 * complete set of defaults and overwrites them step by step, so a caption that cannot be had
 * leaves its default standing. The dialog is only read.
 */
#include "report/ui/report_source_collector.h"

#include "service/ui/car_data_dialog.h"

#include <optional>

namespace orventa::report::ui {

namespace {

using service::CarDialogControl;

// The caption of the control's label; `out` keeps its default where there is none.
void caption(const service::ui::CarDataDialog &dialog, CarDialogControl control, std::string &out) {
    if (const std::optional<QString> text = dialog.Caption(control))
        out = text->toStdString();
}

std::string value(const service::ui::CarDataDialog &dialog, CarDialogControl control) {
    return dialog.ShownText(control).toStdString();
}

// A missing label leaves the default caption, while the value is replaced in any case, even by an
// empty text.
void labelled(const service::ui::CarDataDialog &dialog, CarDialogControl control, TLabelled &out) {
    caption(dialog, control, out.Caption);
    out.Value = value(dialog, control);
}

} // namespace

TReportSource CollectReportSource(const service::ui::CarDataDialog *carData, const QString &parametersCaption,
                                  const text::TMessageTable &messages, char separator) {
    TReportSource s = DefaultReportSource(messages, separator);
    if (!parametersCaption.isEmpty())
        s.ParametersCaption = parametersCaption.toStdString();
    // Tested after the heading is applied, so that a call without a dialog still gets it.
    if (!carData)
        return s;
    const service::ui::CarDataDialog &d = *carData;
    // Year, month and day share one caption, taken from the year field's label.
    caption(d, CarDialogControl::DataRokEdit, s.InstallDateCaption);
    s.InstallYear = value(d, CarDialogControl::DataRokEdit);
    s.InstallMonth = value(d, CarDialogControl::DataMiesEdit);
    s.InstallDay = value(d, CarDialogControl::DataDzienEdit);
    labelled(d, CarDialogControl::NrRejEdit, s.Registration);
    // The drop-down numbers do not follow the report's order: 2 is layout, 3 cylinders, 1
    // capacity, 4 nozzle.
    labelled(d, CarDialogControl::ComboBox2, s.CylinderLayout);
    labelled(d, CarDialogControl::ComboBox3, s.CylinderCount);
    labelled(d, CarDialogControl::ComboBox1, s.EngineCapacity);
    labelled(d, CarDialogControl::ComboBox4, s.NozzleDiameter);
    labelled(d, CarDialogControl::MarkaEdit, s.Make);
    labelled(d, CarDialogControl::ModelEdit, s.Model);
    labelled(d, CarDialogControl::OpisEdit, s.Description);
    return s;
}

} // namespace orventa::report::ui
