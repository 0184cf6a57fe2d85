#pragma once
// The value dialog over the map grid and the band strip (TForm7, "Modyfikator Mapy"): one box
// Edit1 for the value, OK and Abort.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orventa::maps::ui {

class MapValueDialog : public QDialog {
    Q_OBJECT
public:
    explicit MapValueDialog(QWidget *parent = nullptr);

    // The value box; the map pages read and limit what was typed.
    QLineEdit *Edit1;

    // Shows the dialog modally with `text` in the box, focused and selected. True on OK.
    // `selectText` false: the cursor stands after the text, so typing goes on (a digit typed over the grid).
    bool Ask(const QString &text, bool selectText = true);

private:
    QLabel *Label1;
    QPushButton *ButtonOK;
    QPushButton *ButtonAbort;
};

} // namespace orventa::maps::ui
