#pragma once
// TabSheet9, "Odczyt konfiguracji (F10)": the report view Konsola in the left panel and the three
// buttons beside it. "Pokaz Konfiguracje" writes the report of what the screens show now, "Kopiuj
// Tekst Do schowka" puts the whole view on the clipboard as HTML (colours kept) and as plain text,
// "DRUKUJ" prints the report on one page (a printer or a PDF file chosen in the print dialog).

#include "report/report_lines.h"
#include "session/ui/page.h"

#include <QWidget>
#include <functional>
#include <vector>

class QPrinter;
class QPushButton;
class QTextEdit;

namespace orventa::report::ui {

class ReportPage : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    locale::PageId pageId() const override { return locale::PageId::Report; }
    // The report view's accessible name in the language chosen.
    void retranslate() override;
    explicit ReportPage(QWidget *parent = nullptr);

    // What the report is built from at the moment of a button press. Unset: read off the screens of
    // the window this page sits in, with the program's message table and decimal separator.
    std::function<TReportSource()> CollectSource;
    // The print dialog: true when the user chose to print, with `printer` set up. Defaults to the
    // standard print dialog limited to page 1.
    std::function<bool(QPrinter &printer)> ChoosePrinter;
    // A message for a print job that could not be started; a message box unless replaced.
    std::function<void(const QString &text)> ShowMessage;
    // A report was made (its stamp and plain text): the workshop library keeps it.
    std::function<void(const std::string &stamp, const std::string &text)> ReportMade;

    // The lines the view shows now (empty before the first report).
    const std::vector<TReportLine> &ShownLines() const { return shown_; }

public slots:
    void ButtonKonfiguracjaClick();
    void ButtonKopiujDoSchowkaClick();
    void ButtonDrukujClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TReportSource currentSource() const;
    // Appends one line in its colour; the typing colour then returns to black.
    void writeLine(const TReportLine &line);
    void layoutPage();

    std::vector<TReportLine> shown_;

    QWidget *PanelKonfiguracji;
    QTextEdit *Konsola;
    QPushButton *ButtonKonfiguracja;    // "Pokaz Konfiguracje"
    QPushButton *ButtonKopiujDoSchowka; // "Kopiuj Tekst Do schowka"
    QPushButton *ButtonDrukuj;          // "DRUKUJ"
};

// The time stamp's date and time now, in the user's short date and long time formats.
std::string CurrentStamp();

} // namespace orventa::report::ui
