/*
 * Shows and edits the library server's address and shows the state of sharing. Refresh fills the
 * field from the setting; the button or Return runs SetServer, which checks the text, saves it and
 * then has the driver reconfigure itself. Between those calls the driver's statusChanged signal
 * keeps the status label current.
 */
#include "library/ui/sharing_panel.h"

#include "library/server_uri.h"
#include "library/ui/sharing_driver.h"
#include "text/product_texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orventa::library::ui {

namespace {

QString msg(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

} // namespace

SharingPanel::SharingPanel(SharingDriver &driver, QWidget *parent) : QWidget(parent), driver_(driver) {
    setObjectName(QStringLiteral("PanelWorkshopSharing"));
    ServerEdit = new QLineEdit(this);
    ServerEdit->setObjectName(QStringLiteral("EditWorkshopServer"));
    ServerEdit->setPlaceholderText(QStringLiteral("postgresql://bay1@server/orventa?sslmode=verify-full"));
    ServerLabel = new QLabel(this);
    ServerLabel->setObjectName(QStringLiteral("LabelWorkshopServer"));
    ServerLabel->setBuddy(ServerEdit);
    ServerButton = new QPushButton(this);
    ServerButton->setObjectName(QStringLiteral("ButtonWorkshopServer"));
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("LabelWorkshopSharing"));
    StatusLabel->setWordWrap(true);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ServerLabel, 0, 0);
    layout->addWidget(ServerEdit, 0, 1);
    layout->addWidget(ServerButton, 0, 2);
    layout->addWidget(StatusLabel, 1, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    connect(ServerButton, &QPushButton::clicked, this, &SharingPanel::SetServer);
    connect(ServerEdit, &QLineEdit::returnPressed, this, &SharingPanel::SetServer);
    connect(&driver_, &SharingDriver::statusChanged, StatusLabel, &QLabel::setText);
    // The label and the button have no text until this call, which needs all the widgets to exist.
    Retranslate();
}

// The address field is left alone, so a language change does not lose what is being typed.
void SharingPanel::Retranslate() {
    ServerLabel->setText(msg(locale::ProductMessage::WorkshopServerLabel));
    ServerButton->setText(msg(locale::ProductMessage::WorkshopServerSet));
    StatusLabel->setText(driver_.StatusText());
}

void SharingPanel::Refresh() {
    const auto uri = LibraryServerUri();
    // The address can come from the environment variable and carry a password, so that is taken
    // out before it is shown.
    ServerEdit->setText(uri ? QString::fromStdString(UriWithoutPassword(*uri)) : QString());
    StatusLabel->setText(driver_.StatusText());
}

void SharingPanel::SetServer() {
    const std::string uri = ServerEdit->text().trimmed().toStdString();
    // Checked before saving, so that the refusal has its own translated message and the field can
    // be cleaned.
    if (UriHasPassword(uri)) {
        // Not kept, and not left on the screen either.
        ServerEdit->setText(QString::fromStdString(UriWithoutPassword(uri)));
        if (ShowMessage) {
            ShowMessage(msg(locale::ProductMessage::WorkshopServerPassword));
        }
        return;
    }
    std::string error;
    if (!SaveLibraryServerUri(uri, error)) {
        if (ShowMessage) {
            ShowMessage(
                msg(locale::ProductMessage::WorkshopServerNotSaved).arg(QString::fromStdString(error)));
        }
        return;
    }
    // Comes after the save, so that the driver starts again with the new setting.
    driver_.Reconfigure();
    StatusLabel->setText(driver_.StatusText());
    if (ShowMessage) {
        // An empty address has cleared the setting, so the status is told instead; any other has
        // passed the password check above and can be shown whole.
        ShowMessage(uri.empty()
                        ? driver_.StatusText()
                        : msg(locale::ProductMessage::WorkshopServerSaved).arg(QString::fromStdString(uri)));
    }
}

} // namespace orventa::library::ui
