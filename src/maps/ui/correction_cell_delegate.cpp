#include "maps/ui/correction_cell_delegate.h"

#include "maps/map_edit.h"

#include <QLinearGradient>
#include <QPainter>

namespace orventa::maps::ui {

namespace {
QColor toQColor(const TRgb &c) {
    return QColor(c.Red, c.Green, c.Blue);
}
// Dark enough text on every correction colour, white on the red of the current cell.
QColor textOn(const QColor &fill) {
    return fill.lightness() < 110 ? QColor(Qt::white) : QColor(0x1b, 0x1f, 0x24);
}
} // namespace

int CellValue(const QString &text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

CorrectionCellDelegate::CorrectionCellDelegate(CellTest isFixed, CellTest isCurrent, QObject *parent)
    : QStyledItemDelegate(parent), isFixed_(std::move(isFixed)), isCurrent_(std::move(isCurrent)) {}

void CorrectionCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
    painter->save();
    const QRect cell = option.rect;
    // The grid lines: the cell's own area is inset by half the line width on every side.
    const int a = lineWidth_ / 2;
    const int b = lineWidth_ - a;
    const QRect area = cell.adjusted(a, a, -b, -b);
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->setFont(option.font);

    if (isFixed_ && isFixed_(index.row(), index.column())) {
        // Fixed cells: the active-caption gradient with the header text centred.
        const QColor caption = option.palette.color(QPalette::Active, QPalette::Highlight);
        QLinearGradient g(area.topLeft(), area.bottomLeft());
        g.setColorAt(0, caption.lighter(125));
        g.setColorAt(1, caption.darker(115));
        painter->fillRect(area, g);
        painter->setPen(Qt::white);
        painter->drawText(area, Qt::AlignCenter, text);
        painter->restore();
        return;
    }

    const int v = CellValue(text);
    const bool selected = option.state & QStyle::State_Selected;
    const bool current = isCurrent_ && isCurrent_(index.row(), index.column());
    // The selection and the colour as if the cell were not the current one; the red of the current
    // cell goes over either.
    const TCellStyle style =
        CellStyle(v, selected, false, heatMap_ ? TColourRule::HeatMap : TColourRule::Correction);
    QColor fill = Qt::white;
    QColor pen = textOn(fill);
    switch (style.Background) {
    case TCellBackground::Tinted:
        fill = toQColor(style.Colour);
        pen = textOn(fill);
        break;
    case TCellBackground::Selection:
        fill = option.palette.color(QPalette::Active, QPalette::Highlight);
        pen = option.palette.color(QPalette::Active, QPalette::HighlightedText);
        break;
    case TCellBackground::Default:
        // A zero keeps the grid's default drawing, which shows the selection too.
        if (selected) {
            fill = option.palette.color(QPalette::Active, QPalette::Highlight);
            pen = option.palette.color(QPalette::Active, QPalette::HighlightedText);
        }
        break;
    default:
        break;
    }
    painter->fillRect(area, fill);
    painter->setPen(pen);
    const QRect textArea = area.adjusted(1, 1, 0, 0);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop, text);
    if (current) {
        painter->fillRect(area, toQColor(kCurrentCellColour));
        painter->setPen(Qt::white);
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop, text);
    }
    if (option.state & QStyle::State_HasFocus) {
        QPen focus(option.palette.color(QPalette::Active, QPalette::Highlight).darker(130), 2);
        painter->setPen(focus);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

} // namespace orventa::maps::ui
