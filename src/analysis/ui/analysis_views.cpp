/*
 * Paints four Qt widgets from analysis results held elsewhere: a coloured map grid, stacked time
 * traces, a scatter and a histogram. The setters store pointers and ask for a repaint, and the
 * paint handlers read through them later, so the data must outlive its use here or be replaced
 * first. The time plot keeps its visible window and cursor in seconds since the drive's first
 * frame; wheel, drag and keys change these and report cursor moves by signal. Numbers are
 * formatted with one separator shared by the views.
 */
#include "analysis/ui/analysis_views.h"

#include "text/format_fixed.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace orventa::analysis::ui {

namespace {

// Shared by all calls of Number and not guarded by a lock, so it belongs to the thread that
// paints.
char gSeparator = ',';

// Built once on first use. The channel numbers given to the time plot index this list, whose order
// must match the one the drive series was built with.
const std::vector<TChannel> &channels() {
    static const std::vector<TChannel> all = AllChannels();
    return all;
}

// Blue (low) through green to red (high).
QColor heat(double f) {
    f = std::clamp(f, 0.0, 1.0);
    const double h = (1.0 - f) * 240.0;
    return QColor::fromHsvF(static_cast<float>(h / 360.0), 0.55f, 1.0f);
}

// Every listed statistic returns from the switch; the 0 at the end is reached only by a value
// outside the enumeration.
double statisticOf(const TCellStats &c, TStatistic s) {
    switch (s) {
    case TStatistic::Mean:
        return c.Mean;
    case TStatistic::Median:
        return c.Median;
    case TStatistic::Minimum:
        return c.Minimum;
    case TStatistic::Maximum:
        return c.Maximum;
    case TStatistic::Sd:
        return c.Sd;
    case TStatistic::Samples:
        return static_cast<double>(c.Samples);
    case TStatistic::Seconds:
        return c.Seconds;
    }
    return 0;
}

// Picks decimals so that neighbouring values stay distinguishable: a span of 250 gives 0, 25 gives
// 1, 2.5 gives 2 and 0.25 gives 3.
int decimalsFor(double span) {
    return span >= 100 ? 0 : span >= 10 ? 1 : span >= 1 ? 2 : 3;
}

const QColor kTraceColours[] = {QColor(200, 30, 30),  QColor(20, 90, 200), QColor(20, 140, 60),
                                QColor(140, 40, 160), QColor(200, 120, 0), QColor(0, 130, 140)};

} // namespace

// Requests no repaint itself; widgets already drawn show the new separator when they are next
// painted.
void SetNumberSeparator(char separator) {
    gSeparator = separator;
}

QString Number(double value, int decimals) {
    // Infinities and NaN have no digits to format and show as a dash.
    if (!std::isfinite(value))
        return QStringLiteral("-");
    return QString::fromStdString(text::FormatFixed(value, 18, decimals, gSeparator));
}

// ---- the map's grid ----

CellGridView::CellGridView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AnalysisCellGrid"));
    // Lets the grid take the keyboard focus by click as well as by Tab.
    setFocusPolicy(Qt::StrongFocus);
}

// Keeps the pointer without copying the table, so the caller must keep the table alive until
// another one or null is set.
void CellGridView::SetTable(const TCellTable *table, TFuel fuel, TStatistic statistic,
                            std::size_t minSamples) {
    table_ = table;
    fuel_ = fuel;
    statistic_ = statistic;
    // At least 1, so that a cell without samples never enters the colour range, even when the
    // caller passes 0.
    minSamples_ = std::max<std::size_t>(minSamples, 1);
    update();
}

void CellGridView::SetOutlined(std::optional<TCell> cell) {
    // An unchanged cell costs no repaint, which matters when this is called often with the same
    // position.
    if (cell == outlined_)
        return;
    outlined_ = cell;
    update();
}

// Sizes are whole pixels: a width of 801 gives columns of 100, and column 2 starts at 300, after
// the header and two columns. Any remainder stays empty at the right and bottom. mousePressEvent
// divides by the same sizes, so change both together.
QRect CellGridView::cellRect(int row, int column) const {
    // One header row and column; row -1 / column -1 are the headers.
    // The last pixel row and column hold the closing grid lines.
    const int w = (width() - 1) / (kColumns + 1);
    const int h = (height() - 1) / (kRows + 1);
    return {(column + 1) * w, (row + 1) * h, w, h};
}

void CellGridView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    QFont font = p.font();
    // Half a row's height, held between 8 and 14 pixels so the text stays readable in a small
    // window and modest in a large one.
    font.setPixelSize(std::clamp(height() / (kRows + 1) / 2, 8, 14));
    p.setFont(font);
    const QColor grid = palette().mid().color();
    // Headers: the controller's limits; the last band is open above.
    auto header = [&](const QRect &r, const QString &text) {
        p.fillRect(r, palette().button());
        p.setPen(palette().buttonText().color());
        p.drawText(r, Qt::AlignCenter, text);
    };
    header(cellRect(-1, -1), QStringLiteral("ms \\ rpm"));
    if (table_) {
        const auto &rpm = table_->Axes.RpmLimits();
        for (int c = 0; c < kColumns; ++c) {
            // There are six limits for seven columns: column 6 reuses limit 5 and marks it with a
            // plus, as the band above it.
            const auto &limit = rpm[static_cast<std::size_t>(std::min(c, 5))];
            const QString t = limit ? Number(*limit, 0) : QStringLiteral("?");
            header(cellRect(-1, c), c == 6 ? QStringLiteral("+") + t : t);
        }
        const auto &ms = table_->Axes.TimeLimits();
        for (int r = 0; r < kRows; ++r) {
            // Likewise eleven limits serve twelve rows, and row 11 shows limit 10 with a plus.
            const auto &limit = ms[static_cast<std::size_t>(std::min(r, 10))];
            const QString t = limit ? Number(*limit, 1) : QStringLiteral("?");
            header(cellRect(r, -1), r == 11 ? QStringLiteral("+") + t : t);
        }
    }
    // The range of the shown cells sets the colours.
    double lo = INFINITY, hi = -INFINITY;
    // If no cell has enough samples, lo and hi stay infinite. That does no harm, as the drawing
    // below then reaches no cell that uses them.
    if (table_)
        for (const TCellStats &c : table_->Of(fuel_))
            if (c.Samples >= minSamples_) {
                lo = std::min(lo, statisticOf(c, statistic_));
                hi = std::max(hi, statisticOf(c, statistic_));
            }
    // When the shown cells are all equal the span is 0 and the size of the value decides instead:
    // a single cell of 2.5 gets two decimals. Sample counts are whole numbers and get none.
    const int decimals =
        statistic_ == TStatistic::Samples ? 0 : decimalsFor(hi - lo > 0 ? hi - lo : std::fabs(hi));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const QRect box = cellRect(r, c);
            const TCellStats *s = table_ ? &table_->At(fuel_, r, c) : nullptr;
            // Without a table each cell takes this branch, so the empty grid is still drawn.
            if (!s || s->Samples == 0) {
                p.fillRect(box, palette().base());
            } else if (s->Samples < minSamples_) {
                // Too few samples to trust: greyed, the count shown.
                p.fillRect(box, QColor(215, 215, 215));
                p.setPen(QColor(120, 120, 120));
                p.drawText(box, Qt::AlignCenter, QStringLiteral("(%1)").arg(s->Samples));
            } else {
                const double v = statisticOf(*s, statistic_);
                // With one distinct value there is no range to divide by, so the middle colour is
                // used.
                p.fillRect(box, heat(hi > lo ? (v - lo) / (hi - lo) : 0.5));
                p.setPen(Qt::black);
                p.drawText(box, Qt::AlignCenter, Number(v, decimals));
            }
        }
    }
    p.setPen(grid);
    // One line more than there are rows including the header: the last pass asks for the top of
    // row 12, just past the grid, which gives the closing line.
    for (int r = 0; r <= kRows + 1; ++r)
        p.drawLine(0, cellRect(r - 1, 0).top(), cellRect(0, kColumns - 1).right(), cellRect(r - 1, 0).top());
    for (int c = 0; c <= kColumns + 1; ++c)
        p.drawLine(cellRect(0, c - 1).left(), 0, cellRect(0, c - 1).left(), cellRect(kRows - 1, 0).bottom());
    // Drawn after the cells and grid lines so neither covers the frames. The selection is inset by
    // 2 pixels and the outline by 1, so both can be told apart on the same cell.
    if (selected_) {
        p.setPen(QPen(palette().highlight().color(), 2, Qt::DashLine));
        p.drawRect(cellRect(selected_->Row, selected_->Column).adjusted(2, 2, -2, -2));
    }
    if (outlined_) {
        p.setPen(QPen(Qt::black, 3));
        p.drawRect(cellRect(outlined_->Row, outlined_->Column).adjusted(1, 1, -1, -1));
    }
}

void CellGridView::mousePressEvent(QMouseEvent *event) {
    const int w = (width() - 1) / (kColumns + 1), h = (height() - 1) / (kRows + 1);
    // A widget smaller than the grid has cells of size 0, which would divide by zero below.
    if (w <= 0 || h <= 0)
        return;
    // The 1 taken off is the header: with cells 100 wide, x = 350 gives 3 - 1 = column 2. A click
    // on a header gives -1 and is dropped by the next test.
    const int c = static_cast<int>(event->position().x()) / w - 1;
    const int r = static_cast<int>(event->position().y()) / h - 1;
    if (r < 0 || r >= kRows || c < 0 || c >= kColumns)
        return;
    selected_ = TCell{r, c};
    update();
    emit cellChosen(r, c);
}

// ---- time plots ----

TimePlotView::TimePlotView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AnalysisTimePlot"));
    // Without focus the arrow keys would not reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Move events then come only while a button is held, which is what dragging needs.
    setMouseTracking(false);
}

// Measured from the first frame to the last, so a drive with a single frame has duration 0;
// callers that need a span raise it to at least 1 s.
double TimePlotView::duration() const {
    if (!drive_.Series || drive_.Series->Frames() == 0)
        return 0;
    return drive_.Series->Seconds(drive_.Series->Frames() - 1) - drive_.Series->Seconds(0);
}

void TimePlotView::SetDrive(TPlotDrive drive, TPlotDrive overlay) {
    // Drives are compared by the address of their series. The same series with another overlay
    // keeps zoom and cursor; a different one starts again with the whole drive in view.
    const bool same = drive.Series == drive_.Series;
    drive_ = drive;
    overlay_ = overlay;
    if (!same) {
        from_ = 0;
        // At least one second, so the window has a width and secondsToX can divide by it.
        to_ = std::max(1.0, duration());
        cursor_.reset();
    }
    update();
}

// The entries are indices into channels() and are not range-checked when painting.
void TimePlotView::SetChannels(std::vector<std::size_t> channels) {
    channels_ = std::move(channels);
    update();
}

// Brings the window back inside the drive without changing its width where that fits. In a 100 s
// drive, 90 to 110 becomes 80 to 100. The width stays between 0.5 s and the drive's length, which
// also keeps to_ above from_; code that moves the window must finish with this call.
void TimePlotView::clampView() {
    const double d = std::max(1.0, duration());
    const double span = std::clamp(to_ - from_, 0.5, d);
    from_ = std::clamp(from_, 0.0, std::max(0.0, d - span));
    to_ = from_ + span;
}

// Centres the window on the time and keeps the zoom. Near either end clampView shifts the window,
// so the cursor then stands off centre.
void TimePlotView::GoTo(double seconds) {
    const double span = to_ - from_;
    from_ = seconds - span / 2;
    to_ = from_ + span;
    clampView();
    cursor_ = std::clamp(seconds, 0.0, duration());
    update();
    emit cursorMoved(*cursor_);
}

// The inverse of secondsToX. The width is raised to 1 because a widget can be asked before it has
// a size.
double TimePlotView::xToSeconds(double x) const {
    return from_ + (to_ - from_) * x / std::max(1, width());
}

double TimePlotView::secondsToX(double s) const {
    return (s - from_) / (to_ - from_) * width();
}

void TimePlotView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    // Also guards the division by the number of strips and the access to the first frame below.
    if (!drive_.Series || drive_.Series->Frames() == 0 || channels_.empty())
        return;
    const int axisHeight = fontMetrics().height() + 6;
    const int strips = static_cast<int>(channels_.size());
    const int stripHeight = (height() - axisHeight) / strips;
    const double first = drive_.Series->Seconds(0);
    // Time axis: about one label every 100 pixels, at round steps.
    const double span = to_ - from_;
    // The time one label has to cover. A 60 s window on 800 pixels gives 7.5; the magnitude is 1,
    // the factors 1, 2 and 5 are too small, and the step becomes 10.
    const double raw = span / std::max(1.0, width() / 100.0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (magnitude * m >= raw) {
            step = magnitude * m;
            break;
        }
    p.setPen(palette().text().color());
    const int axisY = strips * stripHeight;
    // Starts at the first multiple of the step inside the window: from 12.3 s with step 5 the
    // first label is 15.
    for (double t = std::ceil(from_ / step) * step; t <= to_; t += step) {
        const int x = static_cast<int>(secondsToX(t));
        p.setPen(QColor(220, 220, 220));
        p.drawLine(x, 0, x, axisY);
        p.setPen(palette().text().color());
        p.drawText(x + 2, axisY + fontMetrics().ascent() + 3,
                   Number(t, step < 1 ? 1 : 0) + QStringLiteral(" s"));
    }
    // Draws one drive's trace of a channel into a strip. Times count from that drive's own first
    // frame, so the drive and the overlay line up at their starts even if their logs begin at
    // different times.
    auto drawDrive = [&](const TPlotDrive &d, std::size_t channel, const QRect &strip, double lo, double hi,
                         const QColor &colour) {
        if (!d.Series || d.Series->Frames() == 0)
            return;
        const double base = d.Series->Seconds(0);
        // Leaves 2 pixels free at the bottom and maps larger values higher: in a strip of 100
        // pixels starting at 0, lo lands on 97 and hi on 1. hi must be above lo, which the caller
        // ensures by widening flat ranges.
        auto yOf = [&](double v) { return strip.bottom() - 2 - (v - lo) / (hi - lo) * (strip.height() - 4); };
        p.setPen(QPen(colour, 1));
        const std::size_t a = d.Series->FrameAt(base + from_);
        // The end is exclusive, so adding 1 includes the first frame at or past the right edge and
        // the trace reaches the edge. The minimum caps it at the end of the drive.
        const std::size_t b = std::min(d.Series->Frames(), d.Series->FrameAt(base + to_) + 1);
        if (b <= a)
            return;
        // 10000 frames on 800 pixels are 12.5 a pixel and draw as an envelope; 1000 frames are
        // 1.25 and draw as a line through each frame.
        const double perPixel = static_cast<double>(b - a) / std::max(1, width());
        if (perPixel > 2) {
            // Many frames a pixel: each column draws its frames' envelope.
            for (int x = 0; x < width(); ++x) {
                const std::size_t fa = d.Series->FrameAt(base + xToSeconds(x));
                // The added frame is the one the next column starts with, so neighbouring columns
                // share a value and the trace shows no gaps between them.
                const std::size_t fb =
                    std::min(d.Series->Frames(), d.Series->FrameAt(base + xToSeconds(x + 1)) + 1);
                // Happens for columns past the end of a drive shorter than the window.
                if (fb <= fa)
                    continue;
                const auto [mn, mx] = d.Series->Range(*d.Log, channel, fa, fb);
                p.drawLine(QPointF(x, yOf(mn)), QPointF(x, yOf(mx)));
            }
            return;
        }
        QPainterPath path;
        const live::LiveSettings settings = d.Log->Header.Words.Settings();
        live::TLiveData data;
        for (std::size_t f = a; f < b; ++f) {
            // A frame's number is not its row number in the log, so the row is looked up through
            // the series.
            data.Words = d.Log->Rows[d.Series->Row(f)].Words;
            double v = channels()[channel].Value(data, settings);
            // Drawn as 0, because a coordinate that is not finite cannot be placed in the path.
            if (!std::isfinite(v))
                v = 0;
            const QPointF pt(secondsToX(d.Series->Seconds(f) - base), yOf(v));
            if (f == a)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.drawPath(path);
    };
    for (int i = 0; i < strips; ++i) {
        const std::size_t channel = channels_[static_cast<std::size_t>(i)];
        const QRect strip(0, i * stripHeight, width(), stripHeight);
        const std::size_t a = drive_.Series->FrameAt(first + from_);
        const std::size_t b = std::min(drive_.Series->Frames(), drive_.Series->FrameAt(first + to_) + 1);
        // Asks for at least one frame, even when the window's end falls on its start.
        auto [lo, hi] = drive_.Series->Range(*drive_.Log, channel, a, std::max(b, a + 1));
        // The strip's scale covers both drives, so their traces can be compared directly and
        // neither leaves the strip.
        if (overlay_.Series && overlay_.Series->Frames() > 0) {
            const double ob = overlay_.Series->Seconds(0);
            const auto [olo, ohi] = overlay_.Series->Range(
                *overlay_.Log, channel, overlay_.Series->FrameAt(ob + from_),
                std::min(overlay_.Series->Frames(), overlay_.Series->FrameAt(ob + to_) + 1));
            // An overlay without a finite value in this window leaves the scale to the main drive.
            if (std::isfinite(olo)) {
                lo = std::min(lo, olo);
                hi = std::max(hi, ohi);
            }
        }
        if (!std::isfinite(lo) || !std::isfinite(hi)) {
            lo = 0;
            hi = 1;
        }
        // A constant channel has no height to scale by. A steady 14 gets the range 13.5 to 14.5
        // and runs through the middle.
        if (hi - lo < 1e-9) {
            lo -= 0.5;
            hi += 0.5;
        }
        p.setPen(palette().mid().color());
        p.drawLine(strip.bottomLeft(), strip.bottomRight());
        // Grey and drawn first, so the main trace lies on top where the two meet.
        if (overlay_.Series)
            drawDrive(overlay_, channel, strip, lo, hi, QColor(150, 150, 150));
        // The colours go by strip, not by channel, and repeat from the seventh strip on.
        drawDrive(drive_, channel, strip, lo, hi,
                  kTraceColours[static_cast<std::size_t>(i) % std::size(kTraceColours)]);
        // The channel's name, its range and the value at the cursor.
        const TChannel &c = channels()[channel];
        QString label = QString::fromStdString(c.Name()) + QStringLiteral("  ") +
                        Number(lo, decimalsFor(hi - lo)) + QStringLiteral(" .. ") +
                        Number(hi, decimalsFor(hi - lo));
        if (cursor_) {
            // FrameAt can answer one past the last frame when the cursor stands at the end, hence
            // the cap.
            const std::size_t f =
                std::min(drive_.Series->Frames() - 1, drive_.Series->FrameAt(first + *cursor_));
            live::TLiveData data;
            data.Words = drive_.Log->Rows[drive_.Series->Row(f)].Words;
            label += QStringLiteral("  [") +
                     Number(c.Value(data, drive_.Log->Header.Words.Settings()), decimalsFor(hi - lo) + 1) +
                     QStringLiteral(" ") + QString::fromStdString(c.Unit()) + QStringLiteral("]");
        }
        // On a light backing, so the trace under it does not hide it.
        const QRect textBox =
            fontMetrics().boundingRect(strip.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, label);
        QColor backing = palette().base().color();
        backing.setAlpha(210);
        p.fillRect(textBox.adjusted(-2, 0, 2, 0), backing);
        p.setPen(palette().text().color());
        p.drawText(strip.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, label);
    }
    // Markers: a dashed line with the note.
    p.setPen(QPen(QColor(0, 120, 0), 1, Qt::DashLine));
    // Marker times are on the log's clock, while the plot counts from the first frame. Only the
    // main drive's markers are drawn, not the overlay's.
    for (const datalog::TDatalogMarker &m : drive_.Log->Markers) {
        const double x = secondsToX(m.Seconds - first);
        if (x < 0 || x > width())
            continue;
        p.drawLine(QPointF(x, 0), QPointF(x, axisY));
        p.drawText(QPointF(x + 3, axisY - 4), QString::fromStdString(m.Note.empty() ? "|" : m.Note));
    }
    if (cursor_) {
        p.setPen(QPen(Qt::black, 1));
        const double x = secondsToX(*cursor_);
        p.drawLine(QPointF(x, 0), QPointF(x, axisY));
    }
}

void TimePlotView::wheelEvent(QWheelEvent *event) {
    // The time under the pointer stays in place while zooming: a window of 0 to 100 s with the
    // pointer at 25 becomes 5 to 85, and 25 is still a quarter of the way across. The factors 0.8
    // and 1.25 are inverses, so a step out undoes a step in unless clampView intervenes.
    const double at = xToSeconds(event->position().x());
    const double factor = event->angleDelta().y() > 0 ? 0.8 : 1.25;
    from_ = at - (at - from_) * factor;
    to_ = at + (to_ - at) * factor;
    clampView();
    update();
}

// Only notes the starting state; whether this is a click or a drag is settled by the moves that
// follow and acted on at release.
void TimePlotView::mousePressEvent(QMouseEvent *event) {
    dragFrom_ = event->position().toPoint();
    dragStart_ = from_;
    dragged_ = false;
}

void TimePlotView::mouseMoveEvent(QMouseEvent *event) {
    if (!dragFrom_)
        return;
    const int dx = event->position().toPoint().x() - dragFrom_->x();
    // Up to 3 pixels of movement still count as a click. Once passed, the flag stays set until the
    // next press, so returning to the start does not turn a drag into a click.
    if (std::abs(dx) > 3)
        dragged_ = true;
    if (!dragged_)
        return;
    const double span = to_ - from_;
    // Worked out from the window at the press, not from the last move, so rounding and clamping do
    // not add up. Dragging 100 pixels right in an 800 pixel window of 40 s shows times 5 s
    // earlier.
    from_ = dragStart_ - dx * span / std::max(1, width());
    to_ = from_ + span;
    clampView();
    update();
}

void TimePlotView::mouseReleaseEvent(QMouseEvent *event) {
    // A press without a drag sets the cursor, limited to the drive's length.
    if (dragFrom_ && !dragged_) {
        cursor_ = std::clamp(xToSeconds(event->position().x()), 0.0, duration());
        update();
        emit cursorMoved(*cursor_);
    }
    dragFrom_.reset();
}

void TimePlotView::keyPressEvent(QKeyEvent *event) {
    // Left and right move the cursor by one frame; with Shift by a second.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && drive_.Series &&
        drive_.Series->Frames() > 0) {
        const double first = drive_.Series->Seconds(0);
        // Without a cursor the keys start from the left edge of the window.
        double t = cursor_.value_or(from_);
        if (event->modifiers() & Qt::ShiftModifier) {
            t += event->key() == Qt::Key_Right ? 1.0 : -1.0;
        } else {
            std::size_t f = drive_.Series->FrameAt(first + t + 1e-9);
            if (event->key() == Qt::Key_Right)
                f = std::min(f + 1, drive_.Series->Frames() - 1);
            else
                f = f > 0 ? f - 1 : 0;
            t = drive_.Series->Seconds(f) - first;
        }
        t = std::clamp(t, 0.0, duration());
        cursor_ = t;
        // A cursor that leaves the window brings the window along, centred on it where the drive
        // allows.
        if (t < from_ || t > to_)
            GoTo(t);
        update();
        emit cursorMoved(t);
        return;
    }
    // Other keys go on to the base class, so they are not swallowed here.
    QWidget::keyPressEvent(event);
}

// ---- scatter ----

ScatterView::ScatterView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AnalysisScatter"));
}

// The points are not copied and must stay valid until replaced. byFuel says how to read their
// Colour: as a fuel flag or as a channel value to be spread over the colour scale.
void ScatterView::SetPoints(const std::vector<TScatterPoint> *points, bool byFuel, QString xName,
                            QString yName) {
    points_ = points;
    byFuel_ = byFuel;
    x_ = std::move(xName);
    y_ = std::move(yName);
    update();
}

namespace {

// Maps data values to pixels for the scatter and the histogram. Both spans must be above zero, as
// at() divides by them. Larger y values go up: (x0, y0) is the bottom left corner, and with an
// area 400 wide starting at 70, x = 2000 in a range of 1000 to 5000 lands at 170.
struct Frame {
    QRect area;
    double x0, x1, y0, y1;
    QPointF at(double x, double y) const {
        return {area.left() + (x - x0) / (x1 - x0) * area.width(),
                area.bottom() - (y - y0) / (y1 - y0) * area.height()};
    }
};

void drawAxes(QPainter &p, const Frame &f, const QString &xName, const QString &yName,
              const QPalette &palette) {
    p.setPen(palette.text().color());
    p.drawRect(f.area);
    const int d = decimalsFor(f.x1 - f.x0);
    const int e = decimalsFor(f.y1 - f.y0);
    // Five labels on each axis, at the quarters of its range: 1000 to 5000 is labelled 1000, 2000,
    // 3000, 4000 and 5000.
    for (int i = 0; i <= 4; ++i) {
        const double x = f.x0 + (f.x1 - f.x0) * i / 4;
        const double y = f.y0 + (f.y1 - f.y0) * i / 4;
        const QPointF px = f.at(x, f.y0), py = f.at(f.x0, y);
        p.drawText(QRectF(px.x() - 40, px.y() + 2, 80, 16), Qt::AlignHCenter | Qt::AlignTop, Number(x, d));
        p.drawText(QRectF(0, py.y() - 8, f.area.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   Number(y, e));
    }
    p.drawText(QRectF(f.area.left(), f.area.bottom() + 18, f.area.width(), 16), Qt::AlignHCenter, xName);
    // The y name is written turned by a quarter. Without the restore, the points or bars the
    // caller draws next would be moved and turned as well.
    p.save();
    p.translate(12, f.area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-f.area.height() / 2.0, -12, f.area.height(), 16), Qt::AlignHCenter, yName);
    p.restore();
}

} // namespace

void ScatterView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    if (!points_ || points_->empty())
        return;
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY, c0 = INFINITY, c1 = -INFINITY;
    for (const TScatterPoint &pt : *points_) {
        x0 = std::min<double>(x0, pt.X);
        x1 = std::max<double>(x1, pt.X);
        y0 = std::min<double>(y0, pt.Y);
        y1 = std::max<double>(y1, pt.Y);
        c0 = std::min<double>(c0, pt.Colour);
        c1 = std::max<double>(c1, pt.Colour);
    }
    // Points that share one x value would leave no span to divide by.
    if (x1 - x0 < 1e-9)
        x1 = x0 + 1;
    if (y1 - y0 < 1e-9)
        y1 = y0 + 1;
    // The margins hold the axis texts: 70 pixels on the left for the y labels and name, 40 below
    // for the x labels and name.
    const Frame f{rect().adjusted(70, 10, -10, -40), x0, x1, y0, y1};
    drawAxes(p, f, x_, y_, palette());
    for (const TScatterPoint &pt : *points_) {
        // By fuel, 1 is gas and drawn blue, 0 is petrol and drawn red, and 0.5 separates them.
        // Otherwise the value is placed between the smallest and largest, or at the middle colour
        // when they are equal.
        const QColor colour = byFuel_ ? (pt.Colour > 0.5 ? QColor(20, 90, 200) : QColor(200, 40, 30))
                                      : heat(c1 > c0 ? (pt.Colour - c0) / (c1 - c0) : 0.5);
        p.setPen(colour);
        p.drawPoint(f.at(pt.X, pt.Y));
    }
}

// ---- histogram ----

HistogramView::HistogramView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AnalysisHistogram"));
}

// Keeps only the pointer, so a histogram that is refilled in place needs another call to be
// redrawn.
void HistogramView::SetHistogram(const THistogram *histogram, QString name) {
    histogram_ = histogram;
    name_ = std::move(name);
    update();
}

void HistogramView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    if (!histogram_ || histogram_->Total == 0)
        return;
    const std::size_t most = *std::max_element(histogram_->Counts.begin(), histogram_->Counts.end());
    // A channel that held one value has equal ends; the range is widened by 1 so the axis has a
    // span.
    const double hi =
        histogram_->Maximum > histogram_->Minimum ? histogram_->Maximum : histogram_->Minimum + 1;
    // The count axis starts at 0, so bar heights compare directly, and the fullest bin reaches the
    // top.
    const Frame f{rect().adjusted(70, 10, -10, -40), histogram_->Minimum, hi, 0,
                  static_cast<double>(std::max<std::size_t>(most, 1))};
    drawAxes(p, f, name_, QString(), palette());
    for (int b = 0; b < kHistogramBins; ++b) {
        // The bins split the range evenly: from 0 to 1 V, bin 10 of 40 runs from 0.25 to 0.275 V.
        const double a = f.x0 + (f.x1 - f.x0) * b / kHistogramBins;
        const double z = f.x0 + (f.x1 - f.x0) * (b + 1) / kHistogramBins;
        const QPointF top = f.at(a, static_cast<double>(histogram_->Counts[static_cast<std::size_t>(b)]));
        const QPointF bottom = f.at(z, 0);
        // One pixel is taken off each side, so neighbouring bars stay visibly apart.
        p.fillRect(QRectF(top, bottom).adjusted(1, 0, -1, 0), QColor(70, 130, 200));
    }
}

} // namespace orventa::analysis::ui
