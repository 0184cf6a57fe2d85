#include "report/paper/report_paper.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "report/report_lines.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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
    // Only a regular file is replaced, through a symbolic link the file it points to; a device or a
    // FIFO is refused before anything is drawn.
    std::string refusal;
    if (!platform::SaveDestination(path.toStdString(), &refusal)) {
        error = QString::fromStdString(refusal);
        return false;
    }
    // The page is made in memory and saved as a whole: the PDF writer does not report a device
    // that refuses its bytes (a full disk, a file size limit), the program's save path does.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPrintReferenceDpi);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("ORVENTA Service"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = QStringLiteral("cannot write %1: the PDF page could not be started").arg(path);
            return false;
        }
        SetReportFont(painter);
        PaintReportRows(painter, rows, writer.resolution(), writer.resolution(), writer.height());
        painter.end();
    }
    buffer.close();
    std::string why;
    if (!platform::WriteFileAtomically(path.toStdString(),
                                       {reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())},
                                       &why)) {
        error = QString::fromStdString(why);
        return false;
    }
    return true;
}

} // namespace orventa::report::paper
