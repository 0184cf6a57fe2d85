#pragma once
// The status panel (Panel1) along the bottom of the main window, visible on every page: the lambda
// bars, the main readings with their labels, the link status, the error LED, the transfer progress
// and the three fuel-mode buttons.

#include <QFrame>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace orventa::live::ui {

class BarGauge;
class ColourButton;
class LedIndicator;

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget *parent = nullptr);

    static constexpr int kHeight = 90;

    BarGauge *AbVBarPanelSonda1 = nullptr;
    BarGauge *AbVBarPanelSonda2 = nullptr;
    QLabel *LabelL1 = nullptr;
    QLabel *LabelL2 = nullptr;
    QLineEdit *EditRPM = nullptr;
    QLineEdit *EditCisnienie = nullptr;
    QLineEdit *EditTG = nullptr;
    QLineEdit *EditTR = nullptr;
    QLineEdit *EditInjBenz = nullptr;
    QLineEdit *EditInjLpg = nullptr;
    QLineEdit *EditKorekta = nullptr;
    QLineEdit *EditStatus = nullptr;
    LedIndicator *AbLEDError = nullptr;
    ColourButton *ButtonBenzyna = nullptr;
    ColourButton *ButtonAutomat = nullptr;
    ColourButton *ButtonLPG = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};

} // namespace orventa::live::ui
