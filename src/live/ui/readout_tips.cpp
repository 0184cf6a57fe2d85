/*
 * Sets tool tips from one table that pairs object names with messages. ApplyReadoutTips walks the
 * table for a given root and skips the names it does not find, so the same table serves both the
 * status panel and the readings page. The text is fetched anew on each call, which is why a
 * repeated call can change the language.
 */
#include "live/ui/readout_tips.h"

#include "text/product_texts.h"

#include <QString>
#include <QWidget>

namespace orventa::live::ui {

namespace {

using locale::ProductMessage;

struct ReadoutTip {
    const char *name;
    ProductMessage tip;
};

// The names must match the setObjectName() calls exactly: after a rename the control silently
// loses its tip. The cylinder fields have no rows; Qt passes the tip request of a child without
// one up to its group.
constexpr ReadoutTip kTips[] = {
    {"EditRPM", ProductMessage::TipEngineSpeed},
    {"Ab270MeterRPM", ProductMessage::TipEngineSpeed},
    {"EditAb270MeterRPM", ProductMessage::TipEngineSpeed},
    {"EditCisnienie", ProductMessage::TipGasPressure},
    {"ManometrPsys", ProductMessage::TipGasPressure},
    {"EditManometrPsys", ProductMessage::TipGasPressure},
    {"EditTG", ProductMessage::TipGasTemperature},
    {"AbThermometerLPG", ProductMessage::TipGasTemperature},
    {"EditOdczytyTempLPG", ProductMessage::TipGasTemperature},
    {"EditTR", ProductMessage::TipReducerTemperature},
    {"AbThermometerRed", ProductMessage::TipReducerTemperature},
    {"EditOdczytyTempR", ProductMessage::TipReducerTemperature},
    {"EditInjBenz", ProductMessage::TipPetrolInjection},
    {"EditInjLpg", ProductMessage::TipGasInjection},
    {"EditKorekta", ProductMessage::TipCorrection},
    {"EditStatus", ProductMessage::TipStatus},
    {"AbVBarPanelSonda1", ProductMessage::TipLambda1},
    {"LambdaBar1", ProductMessage::TipLambda1},
    {"EditSonda1", ProductMessage::TipLambda1},
    {"AbVBarPanelSonda2", ProductMessage::TipLambda2},
    {"LambdaBar2", ProductMessage::TipLambda2},
    {"EditSonda2", ProductMessage::TipLambda2},
    {"TankZbiornik", ProductMessage::TipTankLevel},
    {"EditPoziomLPG", ProductMessage::TipTankLevel},
    {"AbLEDError", ProductMessage::TipErrorLamp},
    {"ProgressBar1", ProductMessage::TipProgress},
    {"GroupBoxInjBenz", ProductMessage::TipPetrolTimes},
    {"GroupBoxOdczytyLPGInj", ProductMessage::TipGasTimes},
};

} // namespace

void ApplyReadoutTips(QWidget &root) {
    for (const ReadoutTip &t : kTips) {
        const QString name = QString::fromLatin1(t.name);
        // findChild() searches the descendants but not the root itself, hence the separate test.
        QWidget *w = root.objectName() == name ? &root : root.findChild<QWidget *>(name);
        if (w)
            w->setToolTip(QString::fromStdString(locale::ProductMessageText(t.tip)));
    }
}

} // namespace orventa::live::ui
