#include "live/ui/trace_painter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <vector>

namespace orventa::live::ui {

namespace {

QColor colourOf(TraceColour colour) {
    switch (colour) {
    case TraceColour::Gray:
        return {128, 128, 128};
    case TraceColour::Black:
        return {0, 0, 0};
    case TraceColour::Red:
        return {255, 0, 0};
    case TraceColour::Green:
        return {0, 128, 0};
    case TraceColour::Blue:
        return {0, 0, 255};
    case TraceColour::Purple:
        return {128, 0, 128};
    }
    return {0, 0, 0};
}

void drawLine(QPainter &p, const TraceLine &line) {
    QPen pen(colourOf(line.colour), line.width, line.dotted ? Qt::DotLine : Qt::SolidLine,
             line.width > 1 ? Qt::SquareCap : Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
}

void drawText(QPainter &p, const TraceText &text, QFont &font) {
    if (text.text.empty())
        return;
    font.setPointSize(text.fontSize);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString s = QString::fromUtf8(text.text.data(), static_cast<int>(text.text.size()));
    // One line, left and top aligned at `at`: drawn on its baseline, without the text layout a
    // drawText into a rectangle runs for every call.
    p.drawText(QPoint(text.at.x, text.at.y + p.fontMetrics().ascent()), s);
}

void preparePainter(QPainter &p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
}

bool sameLines(const std::vector<TraceLine> &a, const std::vector<TraceLine> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TraceLine &x, const TraceLine &y) {
        return x.from == y.from && x.to == y.to && x.colour == y.colour && x.width == y.width &&
               x.dotted == y.dotted;
    });
}

// The white ground with the grid of one picture size. The grid stays the same from frame to frame
// while the size does, and its dotted strokes are the dearest part of a picture, so it is drawn
// once and copied under each new picture. A few sizes are kept (one per trace area at most).
const QImage &gridBackground(const TracePicture &picture, const QImage &target) {
    struct Entry {
        std::vector<TraceLine> grid;
        QImage image;
    };
    static std::array<Entry, 4> cache;
    static std::size_t next = 0;
    for (const Entry &entry : cache)
        if (entry.image.width() == picture.Width && entry.image.height() == picture.Height &&
            entry.image.format() == target.format() && sameLines(entry.grid, picture.Grid))
            return entry.image;
    Entry &entry = cache[next];
    next = (next + 1) % cache.size();
    entry.grid = picture.Grid;
    entry.image = QImage(picture.Width, picture.Height, target.format());
    entry.image.setDotsPerMeterX(target.dotsPerMeterX());
    entry.image.setDotsPerMeterY(target.dotsPerMeterY());
    entry.image.fill(Qt::white);
    QPainter p(&entry.image);
    preparePainter(p);
    for (const TraceLine &line : picture.Grid)
        drawLine(p, line);
    return entry.image;
}

} // namespace

void PaintTracePicture(const TracePicture &picture, QImage &target) {
    const bool cached = target.width() == picture.Width && target.height() == picture.Height;
    if (!cached)
        target.fill(Qt::white);
    QPainter p(&target);
    if (cached)
        p.drawImage(0, 0, gridBackground(picture, target));
    preparePainter(p);
    if (!cached)
        for (const TraceLine &line : picture.Grid)
            drawLine(p, line);
    for (const TraceLine &line : picture.SmallestMarker)
        drawLine(p, line);
    for (const TraceLine &line : picture.LargestMarker)
        drawLine(p, line);

    QFont font(QStringLiteral("DejaVu Sans"));
    drawText(p, picture.LargestLabel, font);
    drawText(p, picture.SmallestLabel, font);
    drawLine(p, picture.ReferenceLine);
    drawText(p, picture.ReferenceLabel, font);

    QPolygon trace(kTraceDrawnPoints);
    for (int i = 0; i < kTraceDrawnPoints; ++i)
        trace.setPoint(i, picture.Points[static_cast<std::size_t>(i)].x,
                       picture.Points[static_cast<std::size_t>(i)].y);
    p.setPen(QPen(colourOf(picture.Colour), 1));
    p.drawPolyline(trace);

    drawText(p, picture.NewestLabel, font);

    QPolygon frame(static_cast<int>(picture.Frame.size()));
    for (std::size_t i = 0; i < picture.Frame.size(); ++i)
        frame.setPoint(static_cast<int>(i), picture.Frame[i].x, picture.Frame[i].y);
    p.setPen(QPen(Qt::black, 1));
    p.drawPolyline(frame);
}

} // namespace orventa::live::ui
