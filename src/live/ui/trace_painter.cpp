#include "live/ui/trace_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <cstdlib>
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
    pen.setCosmetic(line.width <= 1);
    p.setPen(pen);
    p.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
}

QString textOf(const TraceText &text) {
    return QString::fromUtf8(text.text.data(), static_cast<int>(text.text.size()));
}

QFont labelFont(int pointSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    return font;
}

// One line at the top-left corner of `box`: drawn on its baseline, without the text layout a
// drawText into a rectangle runs for every call.
void drawText(QPainter &p, const TraceText &text, const QRect &box) {
    if (text.text.empty())
        return;
    p.setFont(labelFont(text.fontSize));
    p.setPen(Qt::black);
    p.drawText(QPoint(box.left(), box.top() + p.fontMetrics().ascent()), textOf(text));
}

// A one-pixel cosmetic pen: the raster engine draws it with its line rasteriser instead of
// stroking a path, which for the 758-point trace is the difference between most of a frame's
// cost and a small part of it.
QPen thinPen(const QColor &colour) {
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    return pen;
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

QString axisNumber(double value, int decimals, char separator) {
    QString text = QString::number(value, 'f', decimals);
    if (separator != '.')
        text.replace(QLatin1Char('.'), QLatin1Char(separator));
    return text;
}

QFont axisFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(7);
    return font;
}

// The values of the range's minimum, quarters and maximum at their heights along the right edge of
// the samples (the maximum with the unit), each with its box.
std::vector<std::pair<QString, QRect>> valueAxisLabels(const TracePicture &picture, const TraceAxes &axes,
                                                       const QFontMetrics &metrics) {
    std::vector<std::pair<QString, QRect>> labels;
    const int w = std::min(picture.Width, kTraceAreaWidth);
    const int h = picture.Height;
    const double range = static_cast<double>(picture.Maximum) - static_cast<double>(picture.Minimum);
    if (w <= 0 || h <= 0 || range <= 0.0)
        return labels;
    const double step = range / 4.0;
    const int decimals = step >= 100.0 ? 0 : step >= 1.0 ? 1 : 2;
    const double pixelsPerUnit = h / range;
    for (int q = 0; q <= 4; ++q) {
        QString text = axisNumber(picture.Minimum + q * step, decimals, picture.Separator);
        if (q == 4 && !axes.unit.isEmpty())
            text += QLatin1Char(' ') + axes.unit;
        const int y = static_cast<int>(h - q * step * pixelsPerUnit - 1.0);
        QRect box(0, 0, metrics.horizontalAdvance(text), metrics.height());
        box.moveTopRight(QPoint(w - 4, 0));
        // Below its line, but the lowest one above it.
        box.moveTop(q == 0 ? y - box.height() : y + 1);
        if (box.bottom() >= h - 1)
            box.moveBottom(h - 2);
        if (box.top() < 1)
            box.moveTop(1);
        labels.emplace_back(text, box);
    }
    return labels;
}

// The axes in small gray type: the values along the right edge, and every 2 s back from the newest
// sample (x = 0) the time along the bottom, where it leaves the value labels clear.
void drawAxes(QPainter &p, const TracePicture &picture, const TraceAxes &axes) {
    const int w = std::min(picture.Width, kTraceAreaWidth);
    const int h = picture.Height;
    p.setFont(axisFont());
    p.setPen(QColor(96, 96, 96));
    p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics = p.fontMetrics();
    std::vector<QRect> taken;
    for (const auto &[text, box] : valueAxisLabels(picture, axes, metrics)) {
        p.drawText(QPoint(box.left(), box.top() + metrics.ascent()), text);
        taken.push_back(box);
    }
    if (taken.empty()) {
        preparePainter(p);
        return;
    }
    const int samplesPerLabel = 2000 / kTraceSamplePeriodMs;
    for (int x = samplesPerLabel; x < w; x += samplesPerLabel) {
        const QString text = QStringLiteral("-%1 s").arg(x * kTraceSamplePeriodMs / 1000);
        QRect box(x + 2, 0, metrics.horizontalAdvance(text), metrics.height());
        box.moveBottom(h - 2);
        if (std::any_of(taken.begin(), taken.end(), [&](const QRect &r) { return r.intersects(box); }) ||
            box.right() >= w - 1 || box.top() < 1)
            continue;
        p.drawText(QPoint(box.left(), box.top() + metrics.ascent()), text);
    }
    preparePainter(p);
}

void drawBackground(QPainter &p, const TracePicture &picture, const TraceAxes &axes) {
    preparePainter(p);
    for (const TraceLine &line : picture.Grid)
        drawLine(p, line);
    drawAxes(p, picture, axes);
}

// The white ground with the grid and the axes of one picture size and range. They stay the same
// from frame to frame while the size and the channel do, and the grid's dotted strokes are the
// dearest part of a picture, so the background is drawn once and copied under each new picture. A
// few are kept (one per trace area at most).
const QImage &cachedBackground(const TracePicture &picture, const QImage &target, const TraceAxes &axes) {
    struct Entry {
        std::vector<TraceLine> grid;
        float minimum = 0.0f;
        float maximum = 0.0f;
        char separator = '.';
        TraceAxes axes;
        QImage image;
    };
    static std::array<Entry, 4> cache;
    static std::size_t next = 0;
    for (const Entry &entry : cache)
        if (entry.image.width() == picture.Width && entry.image.height() == picture.Height &&
            entry.image.format() == target.format() && entry.minimum == picture.Minimum &&
            entry.maximum == picture.Maximum && entry.separator == picture.Separator && entry.axes == axes &&
            sameLines(entry.grid, picture.Grid))
            return entry.image;
    Entry &entry = cache[next];
    next = (next + 1) % cache.size();
    entry.grid = picture.Grid;
    entry.minimum = picture.Minimum;
    entry.maximum = picture.Maximum;
    entry.separator = picture.Separator;
    entry.axes = axes;
    entry.image = QImage(picture.Width, picture.Height, target.format());
    entry.image.setDotsPerMeterX(target.dotsPerMeterX());
    entry.image.setDotsPerMeterY(target.dotsPerMeterY());
    entry.image.fill(Qt::white);
    QPainter p(&entry.image);
    drawBackground(p, picture, axes);
    return entry.image;
}

// The trace line written straight into a 32-bit image: a one-pixel aliased line through the
// points, every pixel of every segment, clipped to the image. Qt's raster engine strokes a
// polyline of 758 points at many times this cost, and the trace is redrawn three times a frame.
bool plotPolyline(QImage &image, const std::array<TracePoint, kTraceSamples> &points, int count,
                  QRgb colour) {
    const auto format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int w = image.width();
    const int h = image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    QRgb *bits = reinterpret_cast<QRgb *>(image.bits());
    const QRgb pixel = colour | 0xff000000u;
    auto plot = [&](int x, int y) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            bits[static_cast<qsizetype>(y) * stride + x] = pixel;
    };
    for (int i = 0; i + 1 < count; ++i) {
        int x0 = points[static_cast<std::size_t>(i)].x;
        int y0 = points[static_cast<std::size_t>(i)].y;
        const int x1 = points[static_cast<std::size_t>(i + 1)].x;
        const int y1 = points[static_cast<std::size_t>(i + 1)].y;
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            plot(x0, y0);
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    if (count == 1)
        plot(points[0].x, points[0].y);
    return true;
}

} // namespace

void PaintTracePicture(const TracePicture &picture, QImage &target, const TraceAxes &axes) {
    const bool cached = target.width() == picture.Width && target.height() == picture.Height;
    if (!cached)
        target.fill(Qt::white);
    QPainter p(&target);
    if (cached)
        p.drawImage(0, 0, cachedBackground(picture, target, axes));
    else
        drawBackground(p, picture, axes);
    preparePainter(p);
    for (const TraceLine &line : picture.SmallestMarker)
        drawLine(p, line);
    for (const TraceLine &line : picture.LargestMarker)
        drawLine(p, line);

    const std::array<QRect, 4> boxes = TraceLabelBoxes(picture, target, axes);
    drawText(p, picture.LargestLabel, boxes[0]);
    drawText(p, picture.SmallestLabel, boxes[1]);
    drawLine(p, picture.ReferenceLine);
    drawText(p, picture.ReferenceLabel, boxes[2]);

    p.end();
    if (!plotPolyline(target, picture.Points, kTraceDrawnPoints, colourOf(picture.Colour).rgb())) {
        p.begin(&target);
        QPolygon trace(kTraceDrawnPoints);
        for (int i = 0; i < kTraceDrawnPoints; ++i)
            trace.setPoint(i, picture.Points[static_cast<std::size_t>(i)].x,
                           picture.Points[static_cast<std::size_t>(i)].y);
        p.setPen(thinPen(colourOf(picture.Colour)));
        p.drawPolyline(trace);
        p.end();
    }
    p.begin(&target);
    preparePainter(p);

    drawText(p, picture.NewestLabel, boxes[3]);

    QPolygon frame(static_cast<int>(picture.Frame.size()));
    for (std::size_t i = 0; i < picture.Frame.size(); ++i)
        frame.setPoint(static_cast<int>(i), picture.Frame[i].x, picture.Frame[i].y);
    p.setPen(thinPen(Qt::black));
    p.drawPolyline(frame);
}

int TraceTimeAxisHeight(const QImage &target) {
    return QFontMetrics(axisFont(), &target).height() + 2;
}

std::array<QRect, 4> TraceLabelBoxes(const TracePicture &picture, const QImage &target,
                                     const TraceAxes &axes) {
    std::array<QRect, 4> boxes{};
    const int h = picture.Height;
    const int bandTop = h - TraceTimeAxisHeight(target);
    std::vector<QRect> taken;
    for (const auto &label : valueAxisLabels(picture, axes, QFontMetrics(axisFont(), &target)))
        taken.push_back(label.second);
    const TraceText *labels[] = {&picture.LargestLabel, &picture.SmallestLabel, &picture.ReferenceLabel,
                                 &picture.NewestLabel};
    // The newest value matters most, then the reference, then the extremes: each is placed clear of
    // those before it.
    for (const int i : {3, 2, 0, 1}) {
        const TraceText &text = *labels[i];
        if (text.text.empty())
            continue;
        const QFontMetrics metrics(labelFont(text.fontSize), &target);
        QRect box(text.at.x, text.at.y, metrics.horizontalAdvance(textOf(text)), metrics.height());
        const int lowest = std::max(1, bandTop - box.height());
        const auto clear = [&](const QRect &b) {
            return std::none_of(taken.begin(), taken.end(), [&](const QRect &t) { return t.intersects(b); });
        };
        box.moveTop(std::clamp(box.top(), 1, lowest));
        if (!clear(box)) {
            const int at = box.top();
            for (int d = 1; d <= h; ++d) {
                if (at - d >= 1 && clear(box.translated(0, -d))) {
                    box.moveTop(at - d);
                    break;
                }
                if (at + d <= lowest && clear(box.translated(0, d))) {
                    box.moveTop(at + d);
                    break;
                }
            }
        }
        boxes[static_cast<std::size_t>(i)] = box;
        taken.push_back(box);
    }
    return boxes;
}

} // namespace orventa::live::ui
