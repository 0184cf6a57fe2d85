#pragma once
// TabSheet3, "Parametry [F4]": the basic installation settings in GroupBoxPar1 and GroupBoxPar2,
// with the description box MemoOpisParametru. The page only holds the named controls;
// ParameterPages wires their setters, keys and descriptions.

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
    locale::PageId pageId() const override { return locale::PageId::Parameters; }
    explicit ParameterPageBasic(const text::TDecimalSeparators &separators, QWidget *parent = nullptr);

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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *groups_ = nullptr;
};

} // namespace orventa::params::ui
