/*
 * Lays out report rows on a Qt painter and writes them as a PDF. WriteReportPdf() settles the
 * destination, opens a QSaveFile, sets the font, paints through PaintReportRows() and commits
 * last. Until that commit an existing report stays untouched, so a failure on the way does not
 * damage it.
 */
#include "report/paper/report_paper.h"

#include "platform/regular_file.h"
#include "report/report_lines.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace orventa::report::paper {

void SetReportFont(QPainter &painter) {
    QFont font(QStringLiteral("Arial"), 10);
    font.setStyleHint(QFont::SansSerif);
    // No shaping: "fi" stays two glyphs, so the PDF's text reads back (and is found) as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
}

void PaintReportRows(QPainter &painter, const std::vector<std::string> &rows, int dpiX, int dpiY,
                     int pageHeight) {
    // Measured for the painter's device, so heights are in the same units as pageHeight. The font
    // must be set before this call.
    const QFontMetrics metrics(painter.font(), painter.device());
    const int left = DotsFor(kPrintLeftDots, dpiX);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // At 600 dpi the third row (k = 2) starts at 200 + 2 * 110 = 420.
        const int top = DotsFor(kPrintTopDots + static_cast<int>(k) * kPrintRowDots, dpiY);
        if (top + metrics.height() > pageHeight)
            break;
        // drawText() takes the baseline, so the ascent is added to put the top of the text at the
        // row position.
        painter.drawText(left, top + metrics.ascent(), QString::fromStdString(rows[k]));
    }
}

bool WriteReportPdf(const std::vector<std::string> &rows, const QString &path, const QString &title,
                    QString &error) {
    // QSaveFile would write straight into a device or a FIFO; only a regular file is replaced,
    // through a symbolic link the file it points to.
    std::string refusal;
    const auto destination = platform::SaveDestination(path.toStdString(), &refusal);
    if (!destination) {
        error = QString::fromStdString(refusal);
        return false;
    }
    QSaveFile file(QString::fromStdString(destination->string()));
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPrintReferenceDpi);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("ORVENTA Service"));
        // Zero margins put the origin at the paper's corner; the row offsets alone make the
        // border.
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("cannot write %1: the PDF page could not be started").arg(path);
            // Discards the temporary file, so the destination keeps its old content.
            file.cancelWriting();
            return false;
        }
        SetReportFont(painter);
        PaintReportRows(painter, rows, writer.resolution(), writer.resolution(), writer.height());
        // The PDF is finished when the painter ends and the writer leaves this scope; both must
        // happen before commit() puts the file in place.
        painter.end();
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace orventa::report::paper
