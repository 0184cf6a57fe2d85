#pragma once
// The analysis window's drawings, painted with the program's own QPainter code: the map's grid with
// a chosen statistic per cell in heat colours (cells under the fewest samples greyed, the cursor's
// cell outlined), the time plots of any channels stacked on one time axis (wheel to zoom, drag to
// pan, click for the cursor; markers as lines; a second drive overlaid), the X-Y scatter and the
// histogram.

#include "analysis/drive_views.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace orventa::analysis::ui {

enum class TStatistic { Mean, Median, Minimum, Maximum, Sd, Samples, Seconds };

class CellGridView : public QWidget {
    Q_OBJECT
public:
    explicit CellGridView(QWidget *parent = nullptr);
    void SetTable(const TCellTable *table, TFuel fuel, TStatistic statistic, std::size_t minSamples);
    void SetOutlined(std::optional<TCell> cell);
    std::optional<TCell> Selected() const { return selected_; }
    QSize sizeHint() const override { return {640, 420}; }
    QSize minimumSizeHint() const override { return {360, 260}; }

signals:
    void cellChosen(int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect cellRect(int row, int column) const;
    const TCellTable *table_ = nullptr;
    TFuel fuel_ = TFuel::Any;
    TStatistic statistic_ = TStatistic::Mean;
    std::size_t minSamples_ = 1;
    std::optional<TCell> outlined_;
    std::optional<TCell> selected_;
};

struct TPlotDrive {
    const datalog::TDatalog *Log = nullptr;
    const TDriveSeries *Series = nullptr;
};

class TimePlotView : public QWidget {
    Q_OBJECT
public:
    explicit TimePlotView(QWidget *parent = nullptr);
    void SetDrive(TPlotDrive drive, TPlotDrive overlay);
    void SetChannels(std::vector<std::size_t> channels); // indexes into AllChannels()
    // Centres the view on `seconds` (from the drive's first frame) and puts the cursor there.
    void GoTo(double seconds);
    std::optional<double> Cursor() const { return cursor_; }
    QSize sizeHint() const override { return {700, 420}; }
    QSize minimumSizeHint() const override { return {300, 200}; }

signals:
    void cursorMoved(double seconds);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double xToSeconds(double x) const;
    double secondsToX(double s) const;
    void clampView();
    double duration() const;

    TPlotDrive drive_, overlay_;
    std::vector<std::size_t> channels_;
    double from_ = 0, to_ = 60; // seconds from the first frame
    std::optional<double> cursor_;
    std::optional<QPoint> dragFrom_;
    double dragStart_ = 0;
    bool dragged_ = false;
};

class ScatterView : public QWidget {
    Q_OBJECT
public:
    explicit ScatterView(QWidget *parent = nullptr);
    void SetPoints(const std::vector<TScatterPoint> *points, bool byFuel, QString xName, QString yName);
    QSize sizeHint() const override { return {600, 400}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const std::vector<TScatterPoint> *points_ = nullptr;
    bool byFuel_ = true;
    QString x_, y_;
};

class HistogramView : public QWidget {
    Q_OBJECT
public:
    explicit HistogramView(QWidget *parent = nullptr);
    void SetHistogram(const THistogram *histogram, QString name);
    QSize sizeHint() const override { return {600, 400}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const THistogram *histogram_ = nullptr;
    QString name_;
};

// "12,35": `decimals` places with the separator the window set (the user's).
QString Number(double value, int decimals);
void SetNumberSeparator(char separator);

} // namespace orventa::analysis::ui
