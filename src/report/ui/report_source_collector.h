#pragma once
// Reads what the configuration report is built from off the screens of the main window: the captions
// of the labels and the texts of the value controls of the factory page (TabSheet8), the car data
// dialog (TForm5) and the caption of the menu item ParametryF41, at the moment it is called. The
// parameter lines keep their defaults here; the parameter pages fill them from their fields.
// Controls are found by their names under `window`; a label is found by its name within its page,
// else as the label of its value control, else its caption is the Polish default.

#include "report/report_source.h"

class QWidget;

namespace orventa::report::ui {

TReportSource CollectReportSource(const QWidget &window, const text::TMessageTable &messages, char separator);

} // namespace orventa::report::ui
