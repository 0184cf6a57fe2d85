#include "link/ui/connect_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orventa::link::ui {

ConnectWindow::ConnectWindow(std::function<bool()> controllerAnswered, std::function<void()> stopSearch,
                             QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint),
      controllerAnswered_(std::move(controllerAnswered)), stopSearch_(std::move(stopSearch)) {
    setObjectName(QStringLiteral("TForm13"));
    setWindowTitle(QStringLiteral("Łączenie"));
    setModal(false);

    label_ = new QLabel(QStringLiteral("Łączenie"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setProperty("languageName", QStringLiteral("LabLaczenie"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(21); // 16 points at 96 dpi
    bold.setBold(true);
    label_->setFont(bold);

    editStatus2_ = new QLineEdit(this);
    editStatus2_->setObjectName(QStringLiteral("EditStatus2"));
    editStatus2_->setReadOnly(true);
    editStatus2_->setMinimumWidth(130);
    editStatus2_->setAlignment(Qt::AlignCenter);
    label_->setBuddy(editStatus2_);

    zamknijBtn_ = new QPushButton(QStringLiteral("Zamknij"), this);
    zamknijBtn_->setObjectName(QStringLiteral("ZamknijBtn"));
    connect(zamknijBtn_, &QPushButton::clicked, this, &ConnectWindow::ZamknijBtnClick);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->addWidget(label_);
    row->addWidget(editStatus2_, 1);
    row->addWidget(zamknijBtn_);
    setFixedHeight(kClientHeight);
    fitWidth();

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(kTimerIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &ConnectWindow::Timer1Timer);
    timer1_.start();
}

void ConnectWindow::fitWidth() {
    setFixedWidth(std::max(kClientWidth, layout()->minimumSize().width()));
}

void ConnectWindow::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        fitWidth();
}

void ConnectWindow::setStatusText(const QString &text) {
    if (editStatus2_->text() != text)
        editStatus2_->setText(text);
}

void ConnectWindow::showCentredOn(QWidget *owner) {
    if (owner) {
        const QRect frame = owner->frameGeometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void ConnectWindow::ZamknijBtnClick() {
    if (stopSearch_)
        stopSearch_();
    close();
}

void ConnectWindow::Timer1Timer() {
    if (isVisible() && controllerAnswered_ && controllerAnswered_())
        close();
}

void ConnectWindow::done(int result) {
    whenClosed();
    QDialog::done(result);
}

void ConnectWindow::whenClosed() {
    if (!timer1_.isActive())
        timer1_.start();
    if (stopSearch_)
        stopSearch_();
}

} // namespace orventa::link::ui
