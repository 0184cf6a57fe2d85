#pragma once
// The status panel (Panel1) along the bottom of the main window, visible on every page: the lambda
// bars, the main readings with their labels, the link status, the error LED, the transfer progress
// and the three fuel-mode buttons.

#include <QFrame>
#include <array>
#include <string>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace orventa::live {
struct DashboardView;
struct FuelButtonFaces;
} // namespace orventa::live

namespace orventa::live::ui {

class BarGauge;
class ColourButton;
class LedIndicator;

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget *parent = nullptr);

    static constexpr int kHeight = 90;
    // Below this width (a small screen, or a large scale factor) the panel packs its parts tighter so
    // that every caption keeps its room.
    static constexpr int kCompactWidth = 780;
    bool Compact() const { return compact_; }

    // Shows one live frame's readings, fuel state and error LED.
    void show(const DashboardView &view);
    using QFrame::show;
    void showFuelFaces(const FuelButtonFaces &faces);
    // The link status text (EditStatus).
    void showStatus(const std::string &text);
    // The progress bar of long transfers (ProgressBar1).
    void setProgressMaximum(int maximum);
    void setProgressPosition(int position);
    void stepProgress();
    // The range of lambda bar 1 or 2 (`probe`), from its probe type.
    void setLambdaRange(int probe, float min, float max);
    // Shows or hides lambda bar 1 or 2 with its label (the probe's type was picked).
    void showProbe(int probe, bool visible);

    // The transfer progress bar, for a page that shows its own steps on it.
    QProgressBar *TransferProgress() const { return ProgressBar1; }
    // The three fuel-mode buttons: petrol, automatic, gas.
    std::array<QWidget *, 3> FuelButtons() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A larger font: the fuel buttons and the panel grow with it.
    void changeEvent(QEvent *event) override;

signals:
    // The fuel-mode buttons and the error LED were pressed.
    void petrolClicked();
    void automaticClicked();
    void gasClicked();
    void errorLedClicked();

private:
    void setCompact(bool compact);
    void fitToFont();

    bool compact_ = false;
    QWidget *lambdaBox_ = nullptr;
    QHBoxLayout *row_ = nullptr;
    QGridLayout *fields_ = nullptr;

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
