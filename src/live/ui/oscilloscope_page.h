#pragma once
// The oscilloscope page (TabSheet2, "Oscyloskopy[F3]"): three traces, each a drawing area with a
// channel list at its side. Choosing a channel puts its name into the trace's group caption.

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;

namespace orventa::live::ui {

class TraceView;

class OscilloscopePage : public QWidget {
    Q_OBJECT
public:
    explicit OscilloscopePage(QWidget *parent = nullptr);

    QGroupBox *GroupBoxOscyloskopInjBenz = nullptr;
    QGroupBox *GroupBoxOscyloskopInjLPG = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    TraceView *PaintBoxOscyloskopInjBenz = nullptr;
    TraceView *PaintBoxInjLPG = nullptr;
    TraceView *PaintBoxOscylKombo = nullptr;
    QComboBox *ComboBoxOscyloskopWtryskBenzynowy = nullptr;
    QComboBox *ComboBoxOscyloskopWtryskGazowy = nullptr;
    QComboBox *ComboBoxOscyloskopParametry = nullptr;
};

} // namespace orventa::live::ui
