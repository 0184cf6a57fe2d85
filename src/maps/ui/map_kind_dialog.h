#pragma once
// The map kind choice (TForm9, "Mapy") opened by "Korekty zaawansowane": "Mapa standardowa"
// chooses the injection map (kind 2), "Mapa zaawansowana" the RPM+load map (kind 1).

#include <QDialog>
#include <optional>

class QPushButton;

namespace orventa::maps::ui {

class MapKindDialog : public QDialog {
    Q_OBJECT
public:
    explicit MapKindDialog(QWidget *parent = nullptr);

    QPushButton *SpeedButton1; // "Mapa standardowa": kind 2
    QPushButton *SpeedButton2; // "Mapa zaawansowana": kind 1

    // Shows the dialog centred on its owner; the chosen kind, nullopt when closed otherwise.
    std::optional<int> Choose();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    std::optional<int> chosen_;
};

} // namespace orventa::maps::ui
