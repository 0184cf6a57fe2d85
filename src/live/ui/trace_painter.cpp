#include "live/ui/trace_painter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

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
    p.drawText(QRect(text.at.x, text.at.y, 400, 100), Qt::AlignLeft | Qt::AlignTop, s);
}

} // namespace

void PaintTracePicture(const TracePicture &picture, QImage &target) {
    target.fill(Qt::white);
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);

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
