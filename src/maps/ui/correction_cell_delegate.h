#pragma once
// Owner drawing of a correction cell, shared by the RPM+load grid and the band strip: a cell not
// selected is filled with the colour of its value, a selected one keeps the selection highlight, a
// zero stays on the white background, the cell the engine is in is filled red; the text goes one
// pixel right of and below the cell's corner. Fixed cells (headers) get the caption gradient.

#include <QStyledItemDelegate>
#include <functional>

namespace orventa::maps::ui {

class CorrectionCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using CellTest = std::function<bool(int row, int column)>;
    // `isFixed` says which cells are headers, `isCurrent` which one the engine is in.
    CorrectionCellDelegate(CellTest isFixed, CellTest isCurrent, QObject *parent = nullptr);

    // Width of the grid lines drawn between cells.
    void setLineWidth(int width) { lineWidth_ = width; }
    // Heat-map colours instead of the correction colours.
    void setHeatMap(bool on) { heatMap_ = on; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    CellTest isFixed_;
    CellTest isCurrent_;
    int lineWidth_ = 1;
    bool heatMap_ = false;
};

// The value a cell text stands for ("+15", "0", "-5"); 0 when it is no integer.
int CellValue(const QString &text);

} // namespace orventa::maps::ui
