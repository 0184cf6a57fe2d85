#pragma once
// The Workshop window's row for the shared library: the server's address (a PostgreSQL URI, never
// kept with a password) with its button, and the status of this PC's events.

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orventa::library::ui {

class SharingDriver;

class SharingPanel : public QWidget {
    Q_OBJECT
public:
    SharingPanel(SharingDriver &driver, QWidget *parent = nullptr);

    // A refusal or a result (the owner shows it).
    std::function<void(const QString &text)> ShowMessage;

    void Retranslate();
    // The address field from the setting, and the status.
    void Refresh();

public slots:
    // Keeps the address of the field as the setting (a password in it is refused and removed from
    // the field).
    void SetServer();

private:
    SharingDriver &driver_;
    QLabel *ServerLabel = nullptr;
    QLineEdit *ServerEdit = nullptr;
    QPushButton *ServerButton = nullptr;
    QLabel *StatusLabel = nullptr;
};

} // namespace orventa::library::ui
