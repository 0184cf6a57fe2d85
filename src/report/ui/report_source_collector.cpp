#include "report/ui/report_source_collector.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace orventa::report::ui {

namespace {

std::string text(const QString &s) {
    return s.toStdString();
}

class Screens {
public:
    explicit Screens(const QWidget &window) : window_(window) {}

    // A page or dialog by its name (the window itself when it has that name).
    const QObject *scope(const char *name) const {
        const QString n = QString::fromLatin1(name);
        if (window_.objectName() == n)
            return &window_;
        return window_.findChild<QWidget *>(n);
    }

    // The text a value control shows: a field's text, a list's chosen entry (or its typed text).
    void value(const char *scopeName, const char *control, std::string &out) const {
        const QObject *page = scope(scopeName);
        const QObject *w = page ? page->findChild<QWidget *>(QString::fromLatin1(control)) : nullptr;
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            out = text(edit->text());
        else if (const auto *list = qobject_cast<const QComboBox *>(w))
            out = text(list->currentText());
    }

    // The label's caption: by name in its page, else the label whose buddy is `control`, else `out`
    // keeps the default.
    const QLabel *caption(const char *scopeName, const char *label, const char *control,
                          std::string &out) const {
        const QObject *page = scope(scopeName);
        if (!page)
            return nullptr;
        const QLabel *found = page->findChild<QLabel *>(QString::fromLatin1(label));
        if (!found && control) {
            const QWidget *buddy = page->findChild<QWidget *>(QString::fromLatin1(control));
            if (buddy) {
                for (const QLabel *l : page->findChildren<QLabel *>())
                    if (l->buddy() == buddy) {
                        found = l;
                        break;
                    }
            }
        }
        if (found)
            out = text(found->text());
        return found;
    }

    void labelled(const char *scopeName, const char *label, const char *control, TLabelled &out) const {
        caption(scopeName, label, control, out.Caption);
        value(scopeName, control, out.Value);
    }

private:
    const QWidget &window_;
};

} // namespace

TReportSource CollectReportSource(const QWidget &window, const text::TMessageTable &messages,
                                  char separator) {
    TReportSource s = DefaultReportSource(messages, separator);
    const Screens screens(window);

    // Factory page: the controller's identity.
    const char *factory = "TabSheet8";
    screens.labelled(factory, "Label5", "EditUrzadzenie", s.Device);
    screens.labelled(factory, "Label7", "EditLiczbaCyl", s.CylinderRange);
    screens.labelled(factory, "Label6", "EditOprogramowanie", s.Software);
    screens.labelled(factory, "Label8", "EditSerialNumber", s.Serial);

    // Car data dialog.
    const char *car = "TForm5";
    screens.caption(car, "Label3", "DataRokEdit", s.InstallDateCaption);
    screens.value(car, "DataRokEdit", s.InstallYear);
    screens.value(car, "DataMiesEdit", s.InstallMonth);
    screens.value(car, "DataDzienEdit", s.InstallDay);
    screens.labelled(car, "Label1", "NrRejEdit", s.Registration);
    screens.labelled(car, "Label10", "ComboBox2", s.CylinderLayout);
    screens.labelled(car, "Label11", "ComboBox3", s.CylinderCount);
    screens.labelled(car, "Label6", "ComboBox1", s.EngineCapacity);
    screens.labelled(car, "Label18", "ComboBox4", s.NozzleDiameter);
    screens.labelled(car, "Label7", "MarkaEdit", s.Make);
    screens.labelled(car, "Label9", "ModelEdit", s.Model);
    screens.labelled(car, "Label2", "OpisEdit", s.Description);

    // Parameter pages.
    if (const QAction *item = window.findChild<QAction *>(QStringLiteral("ParametryF41")))
        s.ParametersCaption = text(item->text());
    const char *basic = "TabSheet3";
    const char *advanced = "TabSheet4";
    screens.labelled(basic, "LabelRodzajWtrysku", "ComboBoxRodzajWtrysku", s.InjectorType);
    screens.labelled(basic, "LabelCewka", "ComboBoxCewka", s.Ignition);
    screens.labelled(advanced, "LabelMaxInjTime", "EditParametryMaxInj", s.MaxGasInjection);
    screens.labelled(advanced, "LabelMinimalnyCzasWtrysku", "EditMinimalnyCzasWtrysku", s.MinInjectorOpening);
    screens.labelled(basic, "LabelMinTempPrzel", "EditMinTempPrzel", s.SwitchTemperature);
    screens.labelled(basic, "LabelRPMprzelNaLPG", "EditRPMprzelNaLPG", s.SwitchRpm);
    screens.labelled(basic, "LabelWspolneCykle", "EditWspolneCykle", s.CommonCycles);
    screens.labelled(basic, "LabelWzbogacanie", "EditWzbogacanieMieszanki", s.Enrichment);
    screens.value(basic, "ComboBoxMapa", s.MapKind);
    screens.labelled(basic, "LabelPrzesuniecieChar", "EditPrzesuniecie", s.IdleCorrection);
    screens.labelled(basic, "LabelMaxRPM", "EditMaxRpm", s.MaxRpm);
    screens.value(basic, "ComboBoxMaxRpm", s.MaxRpmEnabled);
    screens.labelled(basic, "LabelSzkielkoRezerwy", "ComboBoxSzkielkoRezerwy", s.ReserveSensor);
    screens.labelled(basic, "LabelOdswiezanieOczka", "EditOdswiezanieOczka", s.LevelRefresh);
    screens.labelled(basic, "LabelSondaLambda1", "ComboBoxSondaLambda1", s.Lambda1);
    screens.labelled(basic, "LabelSondaLambda2", "ComboBoxSondaLambda2", s.Lambda2);
    // The temperature-sensor line follows its label's own visibility, not the page's.
    if (const QLabel *sensor =
            screens.caption(basic, "LambaRodzajCzTemp", "ComboBoxRodzajCzTemp", s.TemperatureSensor.Caption))
        s.TemperatureSensorShown = !sensor->isHidden();
    screens.value(basic, "ComboBoxRodzajCzTemp", s.TemperatureSensor.Value);
    screens.labelled(advanced, "LabelPodcisnienieReduktora", "ComboBoxPodcisnienieReduktora",
                     s.ReducerVacuum);
    screens.labelled(basic, "LabelCzasWtryskuPrzyObciazeniu", "EditCzasWtryskuPrzyObciazeniu",
                     s.PetrolInjection);
    screens.labelled(advanced, "LabelCisnienieWylaczenia", "EditCisnienieWylaczenia", s.PressureOff);
    screens.labelled(advanced, "LabelCzasPowrotuNaBenz", "EditCzasPowrotuNaBenz", s.PetrolReturnDelay);
    screens.labelled(advanced, "LabelCisnienieBeep", "EditCisnienieBeep", s.PressureBeep);
    screens.labelled(advanced, "LabelRozgrzewanieWtryskiwacza", "ComboBoxRozgrzewanieWtryskiwacza",
                     s.InjectorHeating);
    screens.value(advanced, "ComboBoxSilaRozgrzewaniaWtrysku", s.HeatingStrength);
    screens.caption(advanced, "LabelWylOdTemp", "ComboBoxMrozGaz", s.FrostCaption);
    screens.value(advanced, "ComboBoxMrozGaz", s.GasFrost);
    screens.value(advanced, "ComboBoxMrozRed", s.ReducerFrost);
    screens.labelled(advanced, "LabelOnTimeToInjTime", "EditOnTimeToInjTime", s.GasOnDelay);
    screens.labelled(advanced, "LabelPelneOtwarcie", "EditPelneOtwarcie", s.FullOpening);
    screens.labelled(advanced, "LabelProcentowePodtrzymanie", "EditProcentowePodtrzymanie", s.HoldCurrent);
    screens.labelled(advanced, "LabelOpoznienieWtryskiwaczy", "EditOpoznienieWtryskiwaczy", s.InjectorDelay);
    screens.labelled(advanced, "LabelFiltrowanieCisnienia", "ComboBoxFiltrowanieCisnienia", s.PressureFilter);
    screens.value(advanced, "ComboBoxBuzzer", s.Buzzer);
    // The extra idle correction lives on the factory page between openings of its dialog.
    screens.caption(factory, "LabelDodPrzesuniecie", "EditPrzesuniecie2", s.ExtraCorrection.Caption);
    screens.value(factory, "EditPrzesuniecie2", s.ExtraCorrection.Value);
    screens.caption(factory, "LabelPrzesuniecie2", nullptr, s.ExtraCorrectionUnit);
    screens.labelled(advanced, "LabelDeltaRpm", "ComboBoxDeltaRpm", s.RpmDelta);
    return s;
}

} // namespace orventa::report::ui
