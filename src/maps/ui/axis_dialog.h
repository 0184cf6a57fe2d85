#pragma once
// The axis dialog (TForm8): the eleven injection-time breakpoints Edit1 .. Edit11 (Edit12 "+" and
// the last), the six RPM breakpoints Edit13 .. Edit18 (Edit19 "+" and the last), four presets that
// only fill the boxes, "Zapisz" and "Anuluj". The boxes are free text; the caller converts them.

#include "maps/map_tables.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orventa::maps::ui {

class AxisDialog : public QDialog {
    Q_OBJECT
public:
    // `separator`: the decimal separator of the preset texts 1,5 and 4,5.
    explicit AxisDialog(char separator, QWidget *parent = nullptr);

    void SetTexts(const TAxisTexts &texts);
    // The boxes as they stand (the "+" boxes as shown).
    TAxisTexts Texts() const;
    // Modal, centred on the owner. True for "Zapisz".
    bool Open();

protected:
    // A language switch: the boxes' accessible names follow the column captions.
    void changeEvent(QEvent *event) override;

private:
    void nameBoxes();
    QLabel *Label1;
    QLabel *LabelTms;
    QLabel *LabelRPM;
    std::array<QLineEdit *, kTimePointCount + 1> TimeEdits{}; // Edit1 .. Edit12
    std::array<QLineEdit *, kRpmPointCount + 1> RpmEdits{};   // Edit13 .. Edit19
    std::array<QPushButton *, 4> PresetButtons{};             // Button1 .. Button4
    QPushButton *BitBtnMapModZapis;                           // "Zapisz"
    QPushButton *BitBtnMapMod;                                // "Anuluj"
    char separator_;
};

} // namespace orventa::maps::ui
