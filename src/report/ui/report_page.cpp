/*
 * Shows the report in Konsola, copies it and prints it. Showing and printing each collect a fresh
 * source through currentSource, while copying reuses shown_, the lines last written to the view,
 * so a printout may hold newer values than the screen. writeLine fills the view and shown_
 * together, and the two have to be cleared together. The layout is worked out again from the
 * page's size on each resize, and on a language or font change.
 */
#include "report/ui/report_page.h"

#include "text/page_table.h"

#include "live/ui/palette_contrast.h"
#include "platform/regular_file.h"
#include "report/paper/report_paper.h"
#include "text/decimal_separator.h"
#include "text/message_table.h"
#include "text/product_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>

namespace orventa::report::ui {

namespace {

// Design size of the page the button rule is given for, and the view's design width.
constexpr float kDesignWidth = 997.0f;
constexpr float kDesignHeight = 553.0f;
constexpr int kKonsolaDesignWidth = 700;

QColor colourOf(LineColour colour) {
    const TRgb c = ColourRgb(colour);
    return {c.R, c.G, c.B};
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

std::string CurrentStamp() {
    const QLocale locale;
    // The long time format without its time zone: hours, minutes and seconds.
    QString timeFormat;
    // Text between apostrophes is literal, so a "t" there is kept; only the zone mark outside them
    // is dropped. "HH:mm:ss t" becomes "HH:mm:ss " and the trim below takes the blank that is
    // left.
    bool quoted = false;
    for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            timeFormat += c;
    }
    timeFormat = timeFormat.trimmed();
    return TimeStamp("", locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString(),
                     locale.toString(QTime::currentTime(), timeFormat).toStdString());
}

ReportPage::ReportPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(locale::PageObjectName(locale::PageId::Report)));
    PanelKonfiguracji = new QWidget(this);
    PanelKonfiguracji->setObjectName(QStringLiteral("PanelKonfiguracji"));
    Konsola = new QTextEdit(PanelKonfiguracji);
    Konsola->setObjectName(QStringLiteral("Konsola"));
    retranslate();
    Konsola->setReadOnly(true);
    Konsola->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Konsola->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Konsola->setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Given in pixels like the HTML report's 13 px, so the size does not follow the screen's dpi
    // as a point size would.
    font.setPixelSize(13);
    Konsola->setFont(font);
    Konsola->document()->setDefaultFont(font);

    ButtonKonfiguracja = button(this, "ButtonKonfiguracja", QStringLiteral("Pokaz Konfiguracje"));
    ButtonKopiujDoSchowka = button(this, "ButtonKopiujDoSchowka", QStringLiteral("Kopiuj Tekst Do schowka"));
    ButtonDrukuj = button(this, "ButtonDrukuj", QStringLiteral("DRUKUJ"));
    connect(ButtonKonfiguracja, &QPushButton::clicked, this, &ReportPage::ButtonKonfiguracjaClick);
    connect(ButtonKopiujDoSchowka, &QPushButton::clicked, this, &ReportPage::ButtonKopiujDoSchowkaClick);
    connect(ButtonDrukuj, &QPushButton::clicked, this, &ReportPage::ButtonDrukujClick);
    setTabOrder(ButtonKonfiguracja, ButtonKopiujDoSchowka);
    setTabOrder(ButtonKopiujDoSchowka, ButtonDrukuj);
    setTabOrder(ButtonDrukuj, Konsola);

    ChoosePrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dialog.exec() == QDialog::Accepted;
    };
    ShowMessage = [this](const QString &text) { QMessageBox::warning(this, QString(), text); };
    resize(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
    // A hidden widget gets its resize event only when it is about to be shown, so the first layout
    // is done by hand, after the buttons it places exist.
    layoutPage();
}

// With CollectSource unset the report is made of the defaults. The stamp is set here in either
// case and replaces one the callback may have filled.
TReportSource ReportPage::currentSource() const {
    TReportSource source = CollectSource
                               ? CollectSource()
                               : DefaultReportSource(text::ProgramMessages(),
                                                     text::ProgramDecimalSeparators().UiDecimalSeparator);
    source.Stamp = CurrentStamp();
    return source;
}

void ReportPage::writeLine(const TReportLine &line) {
    QTextCursor cursor(Konsola->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, which takes the first line; a new block before it
    // would leave a blank line on top. shown_ tells the first line from the rest, so it must be
    // empty whenever Konsola is.
    if (!shown_.empty())
        cursor.insertBlock();
    QTextCharFormat format;
    // The line's colour; on a dark background lightened until it reads.
    const QColor base = Konsola->palette().color(QPalette::Base);
    const QColor colour = colourOf(line.Colour);
    // Only the view's text is lightened; shown_ keeps the line's own colour, so the clipboard HTML
    // does not depend on a dark or light background.
    format.setForeground(live::ui::isDark(base) ? live::ui::readableOn(colour, base) : colour);
    cursor.insertText(QString::fromStdString(line.Text), format);
    Konsola->setTextColor(Konsola->palette().color(QPalette::Text));
    shown_.push_back(line);
}

void ReportPage::ButtonKonfiguracjaClick() {
    const TReportSource source = currentSource();
    const std::vector<TReportLine> lines = ReportLines(source);
    if (ReportMade)
        ReportMade(source.Stamp, ReportPlainText(lines));
    Konsola->clear();
    shown_.clear();
    for (const TReportLine &line : lines)
        writeLine(line);
    Konsola->setTextColor(Konsola->palette().color(QPalette::Text));
}

void ReportPage::ButtonKopiujDoSchowkaClick() {
    // The selection only shows the user what was copied; the clipboard's contents are built from
    // shown_.
    Konsola->selectAll();
    auto *data = new QMimeData;
    if (shown_.empty()) {
        data->setText(QString());
    } else {
        const std::string title = text::ProgramMessages().MessageText(text::MessageKey::MsgReportHardware);
        data->setHtml(QString::fromStdString(ReportHtml(shown_, title)));
        data->setText(QString::fromStdString(ReportPlainText(shown_)));
    }
    QApplication::clipboard()->setMimeData(data);
    Konsola->setFocus();
}

void ReportPage::ButtonDrukujClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, 1);
    // The print dialog proposes a file of this name: the car's registration and the day.
    const QDate today = QDate::currentDate();
    // CollectSource is asked here only for the registration, and again after the dialog for the
    // rows, so the page carries the values as they are once the dialog has closed.
    printer.setDocName(QString::fromStdString(
        ReportDocumentName(CollectSource ? CollectSource().Registration.Value : std::string(), today.year(),
                           today.month(), today.day())));
    if (!ChoosePrinter || !ChoosePrinter(printer))
        return;
    // Printing to a file replaces nothing but a regular file (never a device or a FIFO).
    const QString file = printer.outputFileName();
    // The file name is known only after the dialog and is empty for a real printer. The check has
    // to come before painter.begin, which opens the file for writing.
    if (!file.isEmpty() && !platform::SaveDestination(file.toStdString())) {
        if (ShowMessage)
            ShowMessage(QString::fromStdString(
                            locale::ProductMessageText(locale::ProductMessage::PrintNotRegularFile))
                            .arg(file));
        return;
    }
    const std::vector<std::string> rows = PrintRows(currentSource());
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (ShowMessage)
            ShowMessage(
                QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::PrintCannotStart)));
        return;
    }
    // Starting a painter resets its font, so the font is set after begin.
    paper::SetReportFont(painter);
    paper::PaintReportRows(painter, rows, printer.resolution(), printer.resolution(),
                           painter.device()->height());
    painter.end();
}

void ReportPage::retranslate() {
    Konsola->setAccessibleName(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ReportViewName)));
}

void ReportPage::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // New captions (a language switch) or a new font: the buttons' fonts are fitted again.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange)
        layoutPage();
}

void ReportPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

// At the design size of 997 by 553 both factors are 1: the view is 700 wide, the buttons are 230
// by 40 with their left edge at 700 + (997 - 700 - 230) / 3 = 722 and their tops at 16, 96 and
// 176.
void ReportPage::layoutPage() {
    // Scale factors of the page, in single precision; scaled values are truncated.
    const float fx = static_cast<float>(width()) / kDesignWidth;
    const float fy = static_cast<float>(height()) / kDesignHeight;
    const int konsolaWidth = static_cast<int>(kKonsolaDesignWidth * fx);
    PanelKonfiguracji->setGeometry(0, 0, konsolaWidth, height());
    Konsola->setGeometry(0, 0, konsolaWidth, height());
    const int buttonWidth = static_cast<int>(230 * fx);
    const int buttonHeight = static_cast<int>(40 * fy);
    const int left = konsolaWidth + (width() - konsolaWidth - buttonWidth) / 3;
    int top = static_cast<int>(16 * fy);
    QFont font = ButtonKonfiguracja->font();
    // The size is set anew from the page width each time, so earlier shrinking does not add up.
    // The lower bound of 1 is there because Qt rejects a point size of 0.
    font.setPointSize(std::max(1, static_cast<int>(14 * fx)));
    for (QPushButton *b : {ButtonKonfiguracja, ButtonKopiujDoSchowka, ButtonDrukuj}) {
        // A caption wider than its button (a long translation, a small window) gets a smaller font
        // instead of being cut off.
        QFont fitted = font;
        // Shrinking stops at 7 points even if the caption is still too wide; the 12 pixels keep a
        // margin around the text.
        while (fitted.pointSize() > 7 && QFontMetrics(fitted).horizontalAdvance(b->text()) + 12 > buttonWidth)
            fitted.setPointSize(fitted.pointSize() - 1);
        b->setFont(fitted);
        b->setGeometry(left, top, buttonWidth, buttonHeight);
        top += 2 * buttonHeight;
    }
}

} // namespace orventa::report::ui
