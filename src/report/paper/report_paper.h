#pragma once
// The printed configuration report on any Qt paint device: a printer chosen in the print dialog or a
// PDF file. Only Qt GUI is used here (no widgets), so the terminal tool can write the same page.

#include <QString>
#include <string>
#include <vector>

class QPainter;

namespace orventa::report::paper {

// Draws the rows on the painter's page: every row at x 200, the first at y 200 and each next 110
// lower, in dots of a 600 dpi page mapped onto the device's resolution (`dpiX`, `dpiY`). A row that
// would cross `pageHeight` (device units) and every row below it are left out. The painter's font
// is used as it is set; tabs are drawn as the font draws them.
void PaintReportRows(QPainter &painter, const std::vector<std::string> &rows, int dpiX, int dpiY,
                     int pageHeight);

// The font of the printed page: a plain sans-serif face, 10 points.
void SetReportFont(QPainter &painter);

// Writes the rows as a one-page A4 PDF to `path` (created or replaced only once the whole page is
// written). False with a message in `error` when the file cannot be written. Needs a
// QGuiApplication.
bool WriteReportPdf(const std::vector<std::string> &rows, const QString &path, const QString &title,
                    QString &error);

} // namespace orventa::report::paper
