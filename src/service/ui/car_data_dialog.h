#pragma once
// TForm5, "dane samochodu": the car record of the controller in seven text fields and four
// drop-downs. One dialog serves the three ways it opens: view only, engine data only, and the full
// entry after the not-saved question. The fields keep the last shown record between openings.

#include "service/car_data.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orventa::session {
class ControllerSession;
}

namespace orventa::service::ui {

class CarDataDialog : public QDialog {
    Q_OBJECT
public:
    CarDataDialog(session::ControllerSession &session, QWidget *parent);

    // A record read from the controller: the drop-downs and the text fields.
    void ShowCarData(const TCarData &data);

    // Opens the dialog modally in a mode; true when it ended with "&Zapisz" (and the record was
    // written as the mode allows).
    bool Open(CarDataDialogMode mode);
    bool OdczytajDaneSamochodu() { return Open(CarDataDialogMode::ViewOnly); }
    bool ZapiszDaneAuta() { return Open(CarDataDialogMode::EngineOnly); }
    bool ButtonDaneFull() { return Open(CarDataDialogMode::Full); }

    // The last step of a full read while the record was never saved: the question "Nie Zapisano
    // Danych Samochodu!!! ..."; Yes opens the full entry. Declining, or leaving the full entry
    // without "&Zapisz", runs `closeProgram` (the main window's normal closing).
    void CarDataNotSavedPrompt(const std::function<bool(const QString &text, const QString &title)> &ask,
                               const std::function<void()> &closeProgram);

    // What the dialog holds now, and the way back.
    TCarDataFields Fields() const;
    void SetFields(const TCarDataFields &fields);

    // The date messages ("Wpisz Rok (4 cyfry)", ...); a message box unless replaced.
    std::function<void(const QString &text)> ShowMessage;

    QLineEdit *NrRejEdit;
    QLineEdit *MarkaEdit;
    QLineEdit *ModelEdit;
    QLineEdit *OpisEdit;
    QLineEdit *DataRokEdit;
    QLineEdit *DataMiesEdit;
    QLineEdit *DataDzienEdit;
    QComboBox *ComboBox2;  // layout
    QComboBox *ComboBox3;  // cylinders
    QComboBox *ComboBox1;  // capacity
    QComboBox *ComboBox4;  // nozzle
    QPushButton *ButOK;    // "&Zapisz"
    QPushButton *ButWyjdz; // "Wyjdź"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *controlOf(CarDialogControl control) const;
    void setMode(CarDataDialogMode mode);
    void checkDate(QLineEdit *field, CarDateField which);

    session::ControllerSession &session_;
    CarDataDialogMode mode_ = CarDataDialogMode::ViewOnly;
};

} // namespace orventa::service::ui
