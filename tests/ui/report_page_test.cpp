// The configuration report page after a full read from the virtual controller: the report view
// with its coloured lines, what it takes from the screens (typed values, captions, the optional
// temperature-sensor line), the clipboard in both forms, the printed page as a PDF, and the button
// layout at the page's design size.

#include "report/ui/report_page.h"
#include "text/decimal_separator.h"
#include "window_rig.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

using namespace orventa;

namespace {

// Finds a button by its exact caption, as the user does, and gives the first match or null, which
// the caller has to check.
QPushButton *buttonCaptioned(QWidget *root, const QString &caption) {
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// One entry per text block, counted from 0; an empty paragraph counts too, so the list size is the
// report's line count.
QStringList viewLines(QTextEdit *view) {
    QStringList lines;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

QColor blockColour(QTextEdit *view, int line) {
    const QTextBlock block = view->document()->findBlockByNumber(line - 1);
    return block.begin().fragment().charFormat().foreground().color();
}

// Waits up to 30 seconds for the program. If it cannot start, takes too long or exits with an
// error, the result is a marker text naming the program, so the caller's search fails and shows no
// match.
QString run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Pressing ButtonKonfiguracja fills the view from what the screens show at that moment; copying
// takes the view's text, while printing has rows of its own. Four tests drive a WindowRig
// connected on COM1, the layout test a bare page. The printer chooser and the message box are
// hooks, which have to be replaced before the click that uses them.
class ReportPageTest : public QObject {
    Q_OBJECT
private slots:
    void reportOfWhatTheScreensShow();
    void typedValuesCaptionsAndTheSensorLine();
    void clipboardHoldsHtmlAndPlainText();
    void printsOnePageToPdf();
    void buttonsAtTheDesignSize();
};

void ReportPageTest::reportOfWhatTheScreensShow() {
    uitest::WindowRig r;
    r.connectCom1();
    r.window.MenuItem("Odczytkonfiguracji1")->trigger();
    QCOMPARE(r.window.MainPage()->currentWidget()->objectName(), QStringLiteral("TabSheet9"));
    auto *view = r.named<QTextEdit>(QStringLiteral("Konsola"));
    QVERIFY(view);
    QVERIFY2(view->toPlainText().isEmpty(), "showing the page built the report");

    QPushButton *show =
        buttonCaptioned(r.named(QStringLiteral("TabSheet9")), QStringLiteral("Pokaz Konfiguracje"));
    QVERIFY(show);
    QTest::mouseClick(show, Qt::LeftButton);
    QStringList lines = viewLines(view);
    // The simulated controller (hardware 0x43) has no temperature-sensor line.
    QCOMPARE(lines.size(), 46);
    QVERIFY(lines[0].startsWith(QStringLiteral("Konfiguracja sprzętowa:\t\t")));
    QVERIFY(lines[0].contains(QLatin1Char('/')));
    QCOMPARE(lines[1], QStringLiteral("Wersja programu PC:\t\t\tORVENTA ® - V 0.92 "));
    // A connection chosen on the port menu records the versions the controller gave (0x43, 12).
    QCOMPARE(lines[2], QStringLiteral("Wersja Urzadzenia:\t\t\td.4"));
    QCOMPARE(lines[3], QStringLiteral("Liczba Cylindrów:\t\t\t3-4cyl."));
    QCOMPARE(lines[4], QStringLiteral("Wersja Oprogramowania:\tS.12"));
    QCOMPARE(lines[6], QStringLiteral("Dane samochodu:"));
    QCOMPARE(lines[7], QStringLiteral("Data Montażu: :\t\t\t\t2024/05/14"));
    QCOMPARE(lines[8], QStringLiteral("Nr rejestracyjny: :\t\t\t\tWX 4711K    "));
    QCOMPARE(lines[9], QStringLiteral("Układ Cylindrów: :\t\t\tR - Rzędowy"));
    QCOMPARE(lines[13], QStringLiteral("Opis Dodatkowy:\t\t\tSerwis Demo                   "));
    QCOMPARE(lines[14], QStringLiteral("Parametry :\t\t\t"));
    QCOMPARE(lines[16], QStringLiteral("Rodzaj ukladu zaplonowego\t\t4 Cyl."));
    QCOMPARE(lines[22], QStringLiteral("Wzbogacanie mieszanki gaz\t\t+15 [%]"));
    QCOMPARE(lines[30], QStringLiteral("Podcisnienie reduktora\t\t\tOdlaczone"));
    QCOMPARE(lines[31], QStringLiteral("Rodzaj wtrysku benzyny\t\tSekwencyjny"));
    QCOMPARE(lines[37], QStringLiteral("Wyl. od niskiej temp. gazu\treduktora Brak"));
    // This value is written with the program's own decimal separator, so the expected text is put
    // together from it, as +0,00 or +0.00.
    const QChar separator = QLatin1Char(text::ProgramDecimalSeparators().UiDecimalSeparator);
    QCOMPARE(lines[44],
             QStringLiteral("Przesuniecie Dodatkowe:\t\t+0") + separator + QStringLiteral("00 [ms]"));

    // Here line counts from 1, unlike the lines list: 23 is lines[22], the +15 [%] row in red, and
    // 46 is the last row.
    const struct {
        int line;
        QColor colour;
    } colours[] = {{1, QColor(255, 0, 0)},   {2, QColor(0, 0, 255)},  {6, QColor(0, 0, 255)},
                   {7, QColor(0, 128, 0)},   {14, QColor(0, 128, 0)}, {15, QColor(128, 0, 128)},
                   {23, QColor(255, 0, 0)},  {25, QColor(255, 0, 0)}, {26, QColor(128, 0, 128)},
                   {46, QColor(128, 0, 128)}};
    for (const auto &c : colours)
        QVERIFY2(blockColour(view, c.line) == c.colour, qPrintable(QStringLiteral("line %1").arg(c.line)));
    // textColor is the colour at the cursor, for text still to come: after the last coloured line
    // it has to be black again, or what follows would take that line's colour.
    QCOMPARE(view->textColor(), QColor(Qt::black));
}

void ReportPageTest::typedValuesCaptionsAndTheSensorLine() {
    uitest::WindowRig r;
    r.connectCom1();
    auto *page = r.named<report::ui::ReportPage>(QStringLiteral("TabSheet9"));
    QVERIFY(page);
    // Typed but never left, so never written: the report shows it as typed.
    auto *field = qobject_cast<QLineEdit *>(r.fieldLabelled(QStringLiteral("Temperatura przejscia na gaz")));
    QVERIFY(field);
    field->setText(QStringLiteral("77"));
    page->ButtonKonfiguracjaClick();
    QCOMPARE(viewLines(page->findChild<QTextEdit *>(QStringLiteral("Konsola")))[19],
             QStringLiteral("Temperatura przejscia na gaz\t\t77 [°C]"));

    // Another language's captions come into the lines; the unit texts and "gazu" stay.
    for (QLabel *label : r.window.findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("Temperatura przejscia na gaz"))
            label->setText(QStringLiteral("Switch-over temperature"));
        if (label->objectName() == QStringLiteral("LabelWylOdTemp"))
            label->setText(QStringLiteral("Low temperature cut-off"));
    }
    // The temperature-sensor line appears with its label; pressing twice gives one report.
    r.named<QLabel>(QStringLiteral("LambaRodzajCzTemp"))->show();
    page->ButtonKonfiguracjaClick();
    page->ButtonKonfiguracjaClick();
    const QStringList lines = viewLines(page->findChild<QTextEdit *>(QStringLiteral("Konsola")));
    // The 46 lines of the first test plus the sensor line. A second press that appended instead of
    // replacing would give about twice as many.
    QCOMPARE(lines.size(), 47);
    QCOMPARE(lines[19], QStringLiteral("Switch-over temperature\t\t77 [°C]"));
    // The sensor line takes index 30 and pushes the later ones down by one: the row at 30 in the
    // first test stands at 31, the one at 37 at 38.
    QCOMPARE(lines[30], QStringLiteral("Czujnik temp. reduktora\t\t\tS"));
    QCOMPARE(lines[31], QStringLiteral("Podcisnienie reduktora\t\t\tOdlaczone"));
    QCOMPARE(lines[37], QStringLiteral("Low temperature cut-off\tgazu Brak"));
    QCOMPARE(lines[38], QStringLiteral("Low temperature cut-off\treduktora Brak"));
}

void ReportPageTest::clipboardHoldsHtmlAndPlainText() {
    uitest::WindowRig r;
    r.connectCom1();
    auto *page = r.named<report::ui::ReportPage>(QStringLiteral("TabSheet9"));
    QClipboard *clipboard = QApplication::clipboard();

    // An empty view copies an empty text over whatever the clipboard held.
    clipboard->setText(QStringLiteral("earlier"));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonKopiujDoSchowka")),
                      Qt::LeftButton);
    // Tells an empty text from a clipboard with no text at all: with the next check it shows that
    // the copy ran and replaced the earlier text.
    QVERIFY(clipboard->mimeData()->hasText());
    QCOMPARE(clipboard->text(), QString());

    page->ButtonKonfiguracjaClick();
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonKopiujDoSchowka")),
                      Qt::LeftButton);
    const QMimeData *data = clipboard->mimeData();
    QVERIFY(data->hasHtml());
    QVERIFY(data->hasText());
    QCOMPARE(data->text(), page->findChild<QTextEdit *>(QStringLiteral("Konsola"))->toPlainText());
    // 46 lines give 45 breaks, so there is none after the last line.
    QCOMPARE(data->text().count(QLatin1Char('\n')), 45);
    const QString html = data->html();
    QVERIFY(
        html.contains(QStringLiteral("<span style=\"color:#ff0000\">Wzbogacanie mieszanki gaz\t\t+15 [%]")));
    QVERIFY(html.contains(QStringLiteral("<span style=\"color:#008000\">Dane samochodu:</span>")));
    QVERIFY(
        html.contains(QStringLiteral("<span style=\"color:#0000ff\">Wersja Urzadzenia:\t\t\td.4</span>")));
    QVERIFY(page->findChild<QTextEdit *>(QStringLiteral("Konsola"))->textCursor().hasSelection());
}

// Three choosers in turn: cancelled, a PDF file, a FIFO. The button that fills the view is never
// pressed here, so printing has to work without it.
void ReportPageTest::printsOnePageToPdf() {
    uitest::WindowRig r;
    r.connectCom1();
    auto *page = r.named<report::ui::ReportPage>(QStringLiteral("TabSheet9"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));

    // A cancelled dialog prints nothing.
    page->ChoosePrinter = [](QPrinter &) { return false; };
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonDrukuj")), Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));

    // "Print to file" with no printer installed: the page range is page 1 alone.
    int fromPage = -1;
    int toPage = -1;
    page->ChoosePrinter = [&](QPrinter &printer) {
        // Read before the lambda changes anything, so these are the values the page set for the
        // dialog; a fresh QPrinter has 0 for both, meaning no range.
        fromPage = printer.fromPage();
        toPage = printer.toPage();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonDrukuj")), Qt::LeftButton);
    QCOMPARE(fromPage, 1);
    QCOMPARE(toPage, 1);
    QVERIFY(QFile::exists(pdf));
    // Checked first so that a machine without the tool fails with this message and not as a
    // missing row further down.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext (poppler-utils) is missing: run scripts/install-deps.sh");
    // The line break in the pattern matters: without it a count of 10 to 19 would match too.
    QVERIFY(
        run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Typed text reads back as typed: no ligature glyph stands for "fi" ("Konfiguracja" is found).
    QVERIFY2(!text.contains(QChar(0xFB01)) && !text.contains(QChar(0xFB02)), qPrintable(text.left(200)));
    // The rows in order, make and model included (the screen report has neither).
    const QStringList rows = {QStringLiteral("Konfiguracja sprzętowa:"),
                              QStringLiteral("Wersja programu PC:ORVENTA ® - V 0.92"),
                              QStringLiteral("Wersja Urzadzenia:d.4"),
                              QStringLiteral("Numer Seryjny:"),
                              QStringLiteral("Dane samochodu:"),
                              QStringLiteral("Data Montażu:"),
                              QStringLiteral("2024/05/14"),
                              QStringLiteral("Marka:"),
                              QStringLiteral("Skoda"),
                              QStringLiteral("Model:"),
                              QStringLiteral("Octavia"),
                              QStringLiteral("Montował:"),
                              QStringLiteral("Parametry :"),
                              QStringLiteral("Rodzaj wtryskiwacza"),
                              QStringLiteral("Wzbogacanie mieszanki gaz +15 [%]"),
                              QStringLiteral("Sonda Lambda 2"),
                              QStringLiteral("Podcisnienie reduktora Odlaczone"),
                              QStringLiteral("Wlaczony"),
                              QStringLiteral("Delta obr./min")};
    qsizetype at = 0;
    for (const QString &row : rows) {
        // The search starts where the previous row ended, so a text that appears too early is not
        // found and the test fails with its name. For the same reason the order of rows has to
        // follow the printed page.
        const qsizetype found = text.indexOf(row, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("missing or out of order: ") + row));
        at = found + row.size();
    }

    // Printing to a FIFO (or a device) is refused with a message; the FIFO stays, nothing blocks.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList messages;
    page->ShowMessage = [&](const QString &text) { messages << text; };
    page->ChoosePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fifo);
        return true;
    };
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so the page
    // has to see what the path is before it opens it; otherwise this click might not return. The
    // path is set in the chooser, so the check has to come after that.
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("ButtonDrukuj")), Qt::LeftButton);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.front().contains(fifo), qPrintable(messages.front()));
    QCOMPARE(QFileInfo(fifo).isFile(), false);
    QVERIFY(QFileInfo::exists(fifo));
}

void ReportPageTest::buttonsAtTheDesignSize() {
    report::ui::ReportPage page;
    page.show();
    // The page is resized once shown, because Qt holds back the resize event of a hidden widget
    // until it is shown.
    page.resize(997, 553);
    for (auto [button, top] :
         {std::pair{page.findChild<QPushButton *>(QStringLiteral("ButtonKonfiguracja")), 16},
          std::pair{page.findChild<QPushButton *>(QStringLiteral("ButtonKopiujDoSchowka")), 96},
          std::pair{page.findChild<QPushButton *>(QStringLiteral("ButtonDrukuj")), 176}}) {
        QCOMPARE(button->geometry().top(), top);
        QCOMPARE(button->width(), 230);
        QCOMPARE(button->height(), 40);
        // x is the view's width plus a third of what the view and the button leave free. With a
        // view 617 wide, 997 - 617 - 230 = 150 would be free and the button would start at 617 +
        // 50 = 667.
        QCOMPARE(button->x(),
                 page.findChild<QTextEdit *>(QStringLiteral("Konsola"))->width() +
                     (997 - page.findChild<QTextEdit *>(QStringLiteral("Konsola"))->width() - 230) / 3);
    }
    // Scaled by 1280/1024, multiplying before dividing so that the integer division drops just a
    // fraction: 997 becomes 1246 and 553 becomes 691. The button has to grow with the page, yet
    // together with the view stay narrower than it.
    page.resize(1280 * 997 / 1024, 553 * 1280 / 1024);
    QVERIFY(page.findChild<QPushButton *>(QStringLiteral("ButtonKonfiguracja"))->width() > 230);
    QVERIFY(page.findChild<QTextEdit *>(QStringLiteral("Konsola"))->width() +
                page.findChild<QPushButton *>(QStringLiteral("ButtonKonfiguracja"))->width() <
            page.width());
}

QTEST_MAIN(ReportPageTest)
#include "report_page_test.moc"
