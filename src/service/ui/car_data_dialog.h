#pragma once
// TForm5, "dane samochodu": the car record of the controller in seven text fields and four
// drop-downs. One dialog serves the three ways it opens: view only, engine data only, and the full
// entry after the not-saved question. The fields keep the last shown record between openings.

#include "service/car_data.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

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
    // Danych Samochodu!!! ..."; Yes opens the full entry. Declining runs `closeProgram` (the main
    // window's normal closing); leaving the full entry with "Wyjdź" only closes the dialog.
    void CarDataNotSavedPrompt(const std::function<bool(const QString &text, const QString &title)> &ask,
                               const std::function<void()> &closeProgram);

    // What the dialog holds now, and the way back. A drop-down's choice is held as its entry index;
    // its text is only what the entry shows in the language on screen.
    TCarDataFields Fields() const;
    void SetFields(const TCarDataFields &fields);
    // After a language switch: each drop-down shows its chosen entry (or "Brak Danej", "—", the
    // typed text) in the new language; no choice changes.
    void RetranslateChoices();

    // The date messages ("Wpisz Rok (4 cyfry)", ...); a message box unless replaced.
    std::function<void(const QString &text)> ShowMessage;
    // After "&Zapisz" wrote the record: the held record before and after, and whether the text
    // area went out too (the full entry) or only words 62 and 63.
    std::function<void(const TCarData &before, const TCarData &after, bool texts)> Saved;

    // For the report: the caption of a control's label (none where it has no label) and the text the
    // control shows now.
    std::optional<QString> Caption(CarDialogControl control) const;
    QString ShownText(CarDialogControl control) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Why a drop-down has no chosen entry: the record's index is beyond the entries ("Brak Danej"),
    // the record word was not confirmed by the last read ("—"), or the fitter typed other text.
    enum class Without { NoData, Unconfirmed, Typed };
    struct Choice {
        QComboBox *box = nullptr;
        std::optional<int> entry;
        Without without = Without::NoData;
        QString typed;
        bool typedSinceShown = false;
    };

    QWidget *controlOf(CarDialogControl control) const;
    void setTexts(const TCarDataFields &fields);
    void setChoices(const TCarDataFields &fields);
    void showChoice(Choice &choice);
    void watchChoice(std::size_t k);
    void showUnconfirmed();
    void setMode(CarDataDialogMode mode);
    void checkDate(QLineEdit *field, CarDateField which);

    session::ControllerSession &session_;
    CarDataDialogMode mode_ = CarDataDialogMode::ViewOnly;
    // ComboBox2, ComboBox3, ComboBox1, ComboBox4.
    std::array<Choice, 4> choices_;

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
};

} // namespace orventa::service::ui
