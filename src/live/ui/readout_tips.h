#pragma once
// Tool tips of the live readouts and gauges, by control name: what each shows and in which unit, in
// the language chosen (applied again after a language switch).

class QWidget;

namespace orventa::live::ui {

// Gives every named readout and gauge of `root` (the status panel, the readings page: each gives
// its own) its tip.
void ApplyReadoutTips(QWidget &root);

} // namespace orventa::live::ui
