#pragma once
// The part of the configuration report that the car data dialog holds: each caption as its label
// reads (the label whose buddy is the field, in the language on screen) and each value as the field
// holds it now, typed but not yet saved included; a drop-down's value is its chosen entry as it reads
// on screen. The parameter pages and the factory page fill their own lines.

#include "report/report_source.h"

#include <QString>

namespace orventa::service::ui {
class CarDataDialog;
}

namespace orventa::report::ui {

// The report's defaults with `parametersCaption` heading the parameter lines (left as it is when
// empty) and, when `carData` is given, the car data dialog's lines.
TReportSource CollectReportSource(const service::ui::CarDataDialog *carData, const QString &parametersCaption,
                                  const text::TMessageTable &messages, char separator);

} // namespace orventa::report::ui
