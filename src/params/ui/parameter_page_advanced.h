#pragma once
// TabSheet4, "Zaawansowane[F5]": the advanced settings in GroupBoxZPar1 and GroupBoxZPar2, the
// hidden fields that the injector presets, the installation dialogs and the auto-adaptation edit,
// and the description box MemoOpisZaawansowanych. The page owns its named controls; ParameterPages
// binds the fields by name and sets the rest through the functions below.

#include "session/ui/page.h"

#include <QWidget>
#include <array>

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

class ParameterPageAdvanced : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    explicit ParameterPageAdvanced(const text::TDecimalSeparators &separators, QWidget *parent = nullptr);
    locale::PageId pageId() const override { return locale::PageId::AdvancedParameters; }
    // The units beside the fields in the language chosen.
    void retranslate() override;

    // What the page shows of the controller's state (the rules are the parameter pages').
    void showRpmDelta(bool enabled, int item);
    void setHeatingStrengthEnabled(bool enabled);
    // The description box under the groups.
    void showDescription(const QString &text);
    // The hidden fields of the custom injector (maximum, minimum, full opening, holding, delay).
    std::array<QLineEdit *, 5> customInjectorFields() const;

signals:
    void mapKindClicked();
    void idleCorrectionClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QGroupBox *GroupBoxZPar1;
    QLineEdit *EditCisnienieBeep; // never visible
    QComboBox *ComboBoxRozgrzewanieWtryskiwacza;
    QLabel *LabelRozgrzewanieWtryskiwacza;
    QComboBox *ComboBoxSilaRozgrzewaniaWtrysku;
    QLabel *LabelSilaRozgrzewaniaWtrysku;
    QComboBox *ComboBoxMrozGaz;
    QLabel *LabelWylOdTemp;
    QComboBox *ComboBoxMrozRed;
    QLabel *LabelWylOdTemp2;
    QLineEdit *EditParametryMaxInj;      // never visible
    QLineEdit *EditMinimalnyCzasWtrysku; // never visible
    QComboBox *ComboBoxFiltrowanieCisnienia;
    QLabel *LabelFiltrowanieCisnienia;

    QGroupBox *GroupBoxZPar2;
    QComboBox *ComboBoxDeltaRpm;
    QLabel *LabelDeltaRpm;
    QLineEdit *EditMultiRpmPower;
    QLineEdit *EditSignalInj;
    QComboBox *ComboBoxMocnoZaawansowane;  // never visible
    QLineEdit *EditPelneOtwarcie;          // never visible
    QLineEdit *EditProcentowePodtrzymanie; // never visible
    QLineEdit *EditOpoznienieWtryskiwaczy; // never visible
    QComboBox *ComboBoxAlgorytm;           // never visible
    QPushButton *MapyButton;
    QPushButton *PoprawkiButton;

    QPlainTextEdit *MemoOpisZaawansowanych;
    QBoxLayout *groups_ = nullptr;
};

} // namespace orventa::params::ui
