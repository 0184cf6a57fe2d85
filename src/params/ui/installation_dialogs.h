#pragma once
// The installation dialogs of the parameter pages: custom injector timing (TForm10), turbo boost
// (TForm15), reserve sensor levels (TForm12) and extra idle correction per injector (TForm11). Each
// works on the fields of its page, which keep the values between openings; the words are stored
// and written by ParameterPages.

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace orventa::params::ui {

class FactoryPage;

// "Ustawienie wtryskiwaczy". The page fields are the hidden fields of the advanced page, in the
// order of the words 8, 2, 7, 6, 13.
class CustomInjectorDialog : public QDialog {
    Q_OBJECT
public:
    CustomInjectorDialog(const std::array<QLineEdit *, 5> &pageFields, QWidget *parent);
    // Copies the page texts in and shows the dialog modally; true when it ended with "OK".
    bool Open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A language switch: the units beside the fields follow it.
    void changeEvent(QEvent *event) override;

private:
    void handOver(std::size_t i);
    std::array<QPointer<QLineEdit>, 5> pageFields_;
    std::array<QLineEdit *, 5> Fields{}; // EditParametryMaxInj .. EditOpoznienieWtryskiwaczy
    QPushButton *BitBtn1;                // "OK"
    QPushButton *BitBtn2;                // "Anuluj"
};

// The turbo boost: word 12 = scroll position + 100.
class TurboBoostDialog : public QDialog {
    Q_OBJECT
public:
    explicit TurboBoostDialog(QWidget *parent);
    bool Open();
    // The boost as the scroll bar holds it, and the way back.
    int Position() const;
    void ShowPosition(int position);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The boost the bar stands at, in bar, under the scale.
    void showValue();
    QLabel *LabelDoladowanieUstal;
    QLabel *LabelTurboWartosc = nullptr;
    QScrollBar *ScrollBarTurbo;
    QPushButton *ButtonTURBO; // "ZAPISZ ZMIANY!!"
    QPushButton *ButAnuluj;   // "ANULUJ"
};

// The reserve sensor levels; "Zapisz Zmiany !" copies the values to the factory page and runs
// `save` (the factory page's reserve save), which returns false when a field holds no number.
class ReserveLevelsDialog : public QDialog {
    Q_OBJECT
public:
    ReserveLevelsDialog(FactoryPage &factory, std::function<bool()> save, QWidget *parent);
    bool Open();

private:
    void Button10Click();
    QLineEdit *EditRez34;
    QLineEdit *EditRez12;
    QLineEdit *EditRez14;
    QLineEdit *EditSzkloR;
    QComboBox *ComboBoxSzkloRosMal;
    QPushButton *Button10; // "Zapisz Zmiany !"
    QPushButton *BitBtn1;  // "Anuluj"
    FactoryPage &factory_;
    std::function<bool()> save_;
};

// The extra idle correction of chosen injectors; "Wprowadź" copies the values to the factory page
// and runs `save` (the factory page's extra correction save).
class ExtraIdleCorrectionDialog : public QDialog {
    Q_OBJECT
public:
    ExtraIdleCorrectionDialog(FactoryPage &factory, std::function<bool()> save, QWidget *parent);
    bool Open();

private:
    void ButtonPrzesuniecie2Click();
    QLabel *LabelOpis;
    QLineEdit *EditPrzesuniecie2;
    std::array<QCheckBox *, 8> CheckBoxes{};
    QPushButton *ButtonPrzesuniecie2; // "Wprowadź"
    QPushButton *BitBtn1;             // "Anuluj"
    FactoryPage &factory_;
    std::function<bool()> save_;
};

} // namespace orventa::params::ui
