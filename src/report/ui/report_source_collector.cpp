#include "report/ui/report_source_collector.h"

#include "service/ui/car_data_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace orventa::report::ui {

namespace {

// The caption of the label whose buddy is `field`; `out` keeps its default where there is none.
void caption(const QWidget &dialog, const QWidget *field, std::string &out) {
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->buddy() == field) {
            out = label->text().toStdString();
            return;
        }
}

std::string value(const QLineEdit *field) {
    return field->text().toStdString();
}

std::string value(const QComboBox *list) {
    return list->currentText().toStdString();
}

template <typename Field> void labelled(const QWidget &dialog, const Field *field, TLabelled &out) {
    caption(dialog, field, out.Caption);
    out.Value = value(field);
}

} // namespace

TReportSource CollectReportSource(const service::ui::CarDataDialog *carData, const QString &parametersCaption,
                                  const text::TMessageTable &messages, char separator) {
    TReportSource s = DefaultReportSource(messages, separator);
    if (!parametersCaption.isEmpty())
        s.ParametersCaption = parametersCaption.toStdString();
    if (!carData)
        return s;
    const service::ui::CarDataDialog &d = *carData;
    caption(d, d.DataRokEdit, s.InstallDateCaption);
    s.InstallYear = value(d.DataRokEdit);
    s.InstallMonth = value(d.DataMiesEdit);
    s.InstallDay = value(d.DataDzienEdit);
    labelled(d, d.NrRejEdit, s.Registration);
    labelled(d, d.ComboBox2, s.CylinderLayout);
    labelled(d, d.ComboBox3, s.CylinderCount);
    labelled(d, d.ComboBox1, s.EngineCapacity);
    labelled(d, d.ComboBox4, s.NozzleDiameter);
    labelled(d, d.MarkaEdit, s.Make);
    labelled(d, d.ModelEdit, s.Model);
    labelled(d, d.OpisEdit, s.Description);
    return s;
}

} // namespace orventa::report::ui
