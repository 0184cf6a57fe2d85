/*
 * A modeless, read-only window for the help text. ShowHelp looks up the file for a language, loads
 * it or puts a message in its place, and brings the window forward. Title and button follow a
 * language change by themselves, while the text stays as it was until the next ShowHelp.
 */
#include "shell/ui/help_window.h"

#include "shell/ui/help_file.h"
#include "text/product_texts.h"

#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orventa::shell::ui {

namespace {

QString product(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormPomoc"));
    setModal(false);
    MemoPomoc = new QPlainTextEdit(this);
    MemoPomoc->setObjectName(QStringLiteral("MemoPomoc"));
    MemoPomoc->setReadOnly(true);
    MemoPomoc->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The help lines up its keys in columns.
    MemoPomoc->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ButtonZamknij = new QPushButton(this);
    ButtonZamknij->setObjectName(QStringLiteral("ButtonZamknijPomoc"));
    // Buttons in a QDialog are auto-default, so Enter could otherwise press this one and close the
    // help.
    ButtonZamknij->setAutoDefault(false);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonZamknij);
    auto *column = new QVBoxLayout(this);
    column->addWidget(MemoPomoc, 1);
    column->addLayout(buttons);
    const QFontMetrics fm(MemoPomoc->font());
    resize(fm.horizontalAdvance(QLatin1Char('m')) * 92, fm.lineSpacing() * 36);
    setWindowTitle(product(locale::ProductMessage::HelpTitle));
    ButtonZamknij->setText(product(locale::ProductMessage::HelpClose));
}

void HelpWindow::ShowHelp(int number) {
    shownFile_ = FindHelpFile(number);
    QFile file(shownFile_);
    if (!shownFile_.isEmpty() && file.open(QIODevice::ReadOnly)) {
        // Reads at most 1 << 20 bytes (1,048,576); anything beyond that is not shown.
        MemoPomoc->setPlainText(QString::fromUtf8(file.read(1 << 20)));
    } else {
        // Keeps shownFile_ empty unless the box really holds that file's text, also when the file
        // was found but did not open.
        shownFile_.clear();
        MemoPomoc->setPlainText(product(locale::ProductMessage::HelpMissing));
    }
    // Centres over the parent only when coming from hidden, so a window already open stays where
    // the user moved it.
    if (parentWidget() && !isVisible()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // show() does nothing for a window already visible, so these two calls bring it to the front.
    raise();
    activateWindow();
}

QString HelpWindow::Text() const {
    return MemoPomoc->toPlainText();
}

void HelpWindow::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(product(locale::ProductMessage::HelpTitle));
        ButtonZamknij->setText(product(locale::ProductMessage::HelpClose));
    }
}

} // namespace orventa::shell::ui
