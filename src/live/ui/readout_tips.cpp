#include "live/ui/readout_tips.h"

#include <QString>
#include <QWidget>

namespace orventa::live::ui {

namespace {

struct ReadoutTip {
    const char *name;
    const char *tip;
};

constexpr ReadoutTip kTips[] = {
    {"EditRPM", "Prędkość obrotowa silnika [obr/min]"},
    {"Ab270MeterRPM", "Prędkość obrotowa silnika [obr/min]"},
    {"EditAb270MeterRPM", "Prędkość obrotowa silnika [obr/min]"},
    {"EditCisnienie", "Ciśnienie gazu w układzie [bar]"},
    {"ManometrPsys", "Ciśnienie gazu w układzie [bar]"},
    {"EditManometrPsys", "Ciśnienie gazu w układzie [bar]"},
    {"EditTG", "Temperatura gazu [°C]"},
    {"AbThermometerLPG", "Temperatura gazu [°C]"},
    {"EditOdczytyTempLPG", "Temperatura gazu [°C]"},
    {"EditTR", "Temperatura reduktora [°C]"},
    {"AbThermometerRed", "Temperatura reduktora [°C]"},
    {"EditOdczytyTempR", "Temperatura reduktora [°C]"},
    {"EditInjBenz", "Czas wtrysku benzyny, cylinder 1 [ms]"},
    {"EditInjLpg", "Czas wtrysku gazu, cylinder 1 [ms]"},
    {"EditKorekta", "Różnica czasu wtrysku gazu względem benzyny, cylinder 1 [%]"},
    {"EditStatus", "Stan sterownika: paliwo, na którym pracuje silnik, albo etap trwającej operacji"},
    {"AbVBarPanelSonda1", "Napięcie sondy lambda 1 [V]"},
    {"LambdaBar1", "Napięcie sondy lambda 1 [V]"},
    {"EditSonda1", "Napięcie sondy lambda 1 [V]"},
    {"AbVBarPanelSonda2", "Napięcie sondy lambda 2 [V]"},
    {"LambdaBar2", "Napięcie sondy lambda 2 [V]"},
    {"EditSonda2", "Napięcie sondy lambda 2 [V]"},
    {"TankZbiornik", "Poziom gazu w zbiorniku według czujnika rezerwy"},
    {"EditPoziomLPG", "Poziom gazu w zbiorniku według czujnika rezerwy"},
    {"AbLEDError", "Kody błędów: zapalona, gdy sterownik zgłasza błąd; kliknij, aby zobaczyć raport"},
    {"ProgressBar1", "Postęp bieżącego odczytu lub zapisu"},
    {"GroupBoxInjBenz", "Czasy wtrysku benzyny w cylindrach [ms]"},
    {"GroupBoxOdczytyLPGInj", "Czasy wtrysku gazu w cylindrach [ms]"},
};

} // namespace

void ApplyReadoutTips(QWidget &root) {
    for (const ReadoutTip &t : kTips) {
        const QString name = QString::fromLatin1(t.name);
        QWidget *w = root.objectName() == name ? &root : root.findChild<QWidget *>(name);
        if (w)
            w->setToolTip(QString::fromUtf8(t.tip));
    }
}

} // namespace orventa::live::ui
