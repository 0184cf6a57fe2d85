#pragma once
// The readings page (TabSheet1, "Odczyty[F2]"): the tachometer and the manometer with their
// panels, per-cylinder petrol and gas injection times, the reducer and gas thermometers, the two
// lambda bars and the tank. The controls carry their system names; the live display sets them.

#include "session/ui/page.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLineEdit;

namespace orventa::live {
struct DashboardView;
}

namespace orventa::live::ui {

class DialGauge;
class ThermometerGauge;
class BarGauge;
class TankGauge;

class ReadingsPage : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    explicit ReadingsPage(QWidget *parent = nullptr);

    locale::PageId pageId() const override { return locale::PageId::Readings; }
    // Shows one live frame's readings.
    void showLiveFrame(const DashboardView &view) override;
    // The readouts' tool tips in the language chosen.
    void retranslate() override;
    // The range of lambda bar 1 or 2 (`probe`), from its probe type.
    void setLambdaRange(int probe, float min, float max);
    // A probe's type was set: "Odlaczona" (item 0) shows `noneText` in its field and, when the fitter
    // picked it (`setVisibility`), hides its gauge group; a probe picked shows its group.
    void showProbeType(int probe, int item, bool setVisibility, const QString &noneText);

private:
    DialGauge *Ab270MeterRPM = nullptr;
    QLineEdit *EditAb270MeterRPM = nullptr;
    DialGauge *ManometrPsys = nullptr;
    QLineEdit *EditManometrPsys = nullptr;
    QGroupBox *GroupBoxInjBenz = nullptr;
    QGroupBox *GroupBoxOdczytyLPGInj = nullptr;
    std::array<QLineEdit *, 8> EditB{};
    std::array<QLineEdit *, 8> EditG{};
    QGroupBox *GroupReduktor = nullptr;
    ThermometerGauge *AbThermometerRed = nullptr;
    QLineEdit *EditOdczytyTempR = nullptr;
    QGroupBox *GroupGaz = nullptr;
    ThermometerGauge *AbThermometerLPG = nullptr;
    QLineEdit *EditOdczytyTempLPG = nullptr;
    QGroupBox *GroupLambda1 = nullptr;
    QGroupBox *GroupLambda2 = nullptr;
    BarGauge *LambdaBar1 = nullptr;
    BarGauge *LambdaBar2 = nullptr;
    QLineEdit *EditSonda1 = nullptr;
    QLineEdit *EditSonda2 = nullptr;
    TankGauge *TankZbiornik = nullptr;
    QLineEdit *EditPoziomLPG = nullptr;
};

// Eight labelled fields "1" .. "8" named `prefix` + n + `suffix`, in two rows of four.
QGroupBox *makeCylinderGroup(const QString &groupName, const QString &caption, const QString &prefix,
                             const QString &suffix, std::array<QLineEdit *, 8> &fields, QWidget *parent);

} // namespace orventa::live::ui
