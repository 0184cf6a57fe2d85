#pragma once
// TabSheet3, "Parametry [F4]": the basic installation settings in GroupBoxPar1 and GroupBoxPar2,
// with the description box MemoOpisParametru. The page owns its named controls; ParameterPages binds
// the fields by name (setters, keys, descriptions) and sets the rest through the functions below.

#include "session/ui/page.h"

#include <QWidget>

class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orventa::text {
struct TDecimalSeparators;
}

namespace orventa::params::ui {

class ParameterPageBasic : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    explicit ParameterPageBasic(const text::TDecimalSeparators &separators, QWidget *parent = nullptr);
    locale::PageId pageId() const override { return locale::PageId::Parameters; }
    // The units beside the fields in the language chosen.
    void retranslate() override;

    // What the page shows of the controller's state (the rules are the parameter pages').
    void showCustomInjectorButton(bool visible);
    void showReserveDefineButton(bool visible);
    void showTurboButton(bool visible);
    void showSensorType(bool visible); // the temperature sensor's list and its label
    void setEnrichmentEnabled(bool enabled);
    void showSwitchMode(int item);
    // The description box under the groups.
    void showDescription(const QString &text);

signals:
    void customInjectorClicked();
    void nozzlesClicked();
    void turboClicked();
    void reserveDefineClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QGroupBox *GroupBoxPar1;
    QComboBox *ComboBoxRodzajWtrysku;
    QPushButton *ButtonRodzajWtryskiwaczy;
    QPushButton *ButtonDyszki;
    QComboBox *ComboBoxCewka;
    QComboBox *EditCzasWtryskuPrzyObciazeniu;
    QComboBox *ComboBoxDeltaObrotow;
    QLineEdit *EditRPMprzelNaLPG;
    QLineEdit *EditWzbogacanieMieszanki;
    QLineEdit *EditPrzesuniecie;
    QComboBox *ComboBoxMaxRpm;
    QComboBox *ComboBoxTURBO;
    QPushButton *ButtonTURBO;

    QGroupBox *GroupBoxPar2;
    QComboBox *ComboBoxMapa;
    QLineEdit *EditMaxRpm;
    QComboBox *ComboBoxSzkielkoRezerwy;
    QPushButton *ButtonSzkielkoDefiniuj;
    QComboBox *ComboBoxSondaLambda1;
    QComboBox *ComboBoxSondaLambda2;
    QComboBox *ComboBoxRodzajCzTemp;
    QLabel *LambaRodzajCzTemp;
    QComboBox *ComboBoxCNGLPG;

    QPlainTextEdit *MemoOpisParametru;
    QBoxLayout *groups_ = nullptr;
};

} // namespace orventa::params::ui
