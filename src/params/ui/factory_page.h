#pragma once
// TabSheet8, "Fabr.[F12]": the service page whose tab is never shown. Its fields hold the
// controller's identity texts, the reserve levels of the reserve dialog and the extra idle
// correction of the extra correction dialog between openings.

#include "service/identity.h"
#include "session/ui/page.h"

#include <QWidget>
#include <array>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orventa::report {
struct TReportSource;
}

namespace orventa::params::ui {

class FactoryPage : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    locale::PageId pageId() const override { return locale::PageId::Factory; }
    explicit FactoryPage(QWidget *parent = nullptr);

    // The texts of a full read's controller data step (EditMultiRpmPower lives on the advanced page).
    void ShowControllerData(const service::TControllerDataTexts &texts);
    // The reserve group from words 30..33 and ReserveRising.
    void ShowReserve(const QString &szkloR, const QString &rez14, const QString &rez12, const QString &rez34,
                     int rising);
    // The report lines of the page: the identity and the extra correction, captions as the labels
    // read and values as the fields hold them now.
    void FillReport(report::TReportSource &source) const;

    // The reserve group as its fields hold it: the four level texts and the rising/falling choice.
    struct TReserveTexts {
        QString SzkloR, Rez14, Rez12, Rez34;
        int Rising = 0;
    };
    TReserveTexts Reserve() const;
    // The extra idle correction as its fields hold it: the shift text and the chosen injectors.
    struct TExtraCorrectionTexts {
        QString Shift;
        std::array<bool, 8> Injectors{};
    };
    TExtraCorrectionTexts ExtraCorrection() const;
    void ShowExtraCorrection(const QString &shift, const std::array<bool, 8> &injectors);

signals:
    void reserveSaveClicked();         // "Zapisz Zmiany !"
    void extraCorrectionSaveClicked(); // "Wprowadz"

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *groups_ = nullptr;
    // The labels of EditUrzadzenie, EditLiczbaCyl, EditOprogramowanie, EditSerialNumber.
    std::array<QLabel *, 4> identityLabels_{};
    QLabel *extraLabel_ = nullptr; // of EditPrzesuniecie2
    QLabel *extraUnit_ = nullptr;  // its unit

    QGroupBox *GroupBoxDaneSterownika;
    QLineEdit *EditUrzadzenie;
    QLineEdit *EditOprogramowanie;
    QLineEdit *EditLiczbaCyl;
    QLineEdit *EditSerialNumber;
    QLineEdit *EditMulti;     // hidden copy of the serial number
    QPushButton *ButtonMulti; // hidden "Odczytaj"

    QGroupBox *GroupBoxSzkielko;
    QLineEdit *EditRez34;
    QLineEdit *EditRez12;
    QLineEdit *EditRez14;
    QLineEdit *EditSzkloR;
    QComboBox *ComboBoxSzkloRosMal;
    QPushButton *ButtonSzkielko;

    QGroupBox *GroupBoxPoprawka;
    QLineEdit *EditPrzesuniecie2;
    std::array<QCheckBox *, 8> CheckBoxes{};
    QPushButton *ButtonPrzesuniecie2;
};

} // namespace orventa::params::ui
