#pragma once
// The drive-analysis window ("Analiza jazdy...", Datalog menu): one or more datalogs opened side by
// side, read and analysed in steps between the window's events (no step holds the window for more
// than a few tens of milliseconds), then shown as stacked time plots, the map's own grid with a
// statistic of a channel per cell on petrol, on gas or on either, an X-Y scatter, a histogram and
// the warnings the data gives per cell. The filters are set in words; every change analyses again
// in steps. A version 1 datalog, which carries no map, takes the controller's (the session's) map,
// or one chosen from a parameter file.

#include "analysis/cell_stats.h"
#include "analysis/drive_views.h"
#include "datalog/datalog_reader.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace orventa::session {
class ControllerSession;
}

namespace orventa::analysis::ui {

class CellGridView;
class TimePlotView;
class ScatterView;
class HistogramView;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    AnalysisWindow(const session::ControllerSession &session, QWidget *parent = nullptr);
    ~AnalysisWindow() override;

    // Adds "Analiza jazdy..." to `menu`; the window is made on first use, a child of `parent`.
    static void AddTo(QMenu *menu, const session::ControllerSession &session, QWidget *parent);
    // The window of `parent` (made when there is none yet), shown with `datalog` open.
    static AnalysisWindow *ShowWith(const session::ControllerSession &session, QWidget *parent,
                                    const QString &datalog);

    // Starts reading `path` in steps (replacing the drives shown unless `add`).
    void Open(const QString &path, bool add = false);
    // The map of a parameter file for every drive; false when it cannot be read.
    bool UseParameterFile(const QString &path);
    // The file dialogs; empty is Cancel.
    std::function<QString(const QString &title, const QString &filter)> ChooseFile;
    // Whether reading or analysis is still going on.
    bool Busy() const { return job_.isActive(); }
    const TCellTable *Table() const { return table_ ? table_.get() : nullptr; }
    // The longest single step so far, in milliseconds (for measurements).
    double LongestStepMs() const { return longestStepMs_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Drive {
        QString Path;
        std::unique_ptr<datalog::TDatalog> Log;
        std::unique_ptr<TDriveSeries> Series;
    };
    void retranslate();
    void step();
    void analyse(); // the filters or the channels changed
    void showResults();
    void showCell(int row, int column);
    void showCursor(double seconds);
    void fillMarkers();
    void updatePlotChannels();
    std::optional<datalog::TDatalogMap> mapFor(const Drive &drive) const;
    TSampleFilter filter() const;
    TSteadyRule steadyRule() const;
    TFuel fuel() const;

    const session::ControllerSession &session_;
    std::vector<Drive> drives_;
    std::optional<datalog::TDatalogMap> chosenMap_;
    QString chosenMapName_;

    // The work in steps.
    enum class Phase { Idle, Reading, Series, Analysing };
    Phase phase_ = Phase::Idle;
    QTimer job_;
    std::unique_ptr<datalog::TDatalogFileReader> reader_;
    QString readingPath_;
    std::unique_ptr<TDriveSeriesBuilder> seriesBuilder_;
    std::unique_ptr<TCellTableBuilder> cellBuilder_;
    std::unique_ptr<TDriveViewsBuilder> viewsBuilder_;
    std::unique_ptr<TCellTable> table_;
    std::unique_ptr<TDriveViews> views_;
    double longestStepMs_ = 0;
    QTimer follow_;
    std::optional<TCell> followed_;
    QStringList notes_;

    // Controls.
    QPushButton *open_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *secp_ = nullptr;
    QLabel *status_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    // Filters.
    QLabel *filtersTitle_ = nullptr;
    QLabel *fuelLabel_ = nullptr;
    QComboBox *fuel_ = nullptr;
    QCheckBox *reducer_ = nullptr;
    QSpinBox *reducerMin_ = nullptr;
    QCheckBox *steady_ = nullptr;
    QSpinBox *steadyRpm_ = nullptr;
    QLabel *steadyMsLabel_ = nullptr;
    QDoubleSpinBox *steadyMs_ = nullptr;
    QCheckBox *afterSwitch_ = nullptr;
    QDoubleSpinBox *afterSwitchSeconds_ = nullptr;
    QCheckBox *noCut_ = nullptr;
    QCheckBox *probe_ = nullptr;
    QCheckBox *markers_ = nullptr;
    std::vector<QLabel *> checkLabels_; // the check boxes' captions, in the order above
    QComboBox *markerFrom_ = nullptr;
    QLabel *markerToLabel_ = nullptr;
    QComboBox *markerTo_ = nullptr;
    // Map tab.
    QLabel *channelLabel_ = nullptr;
    QComboBox *channel_ = nullptr;
    QLabel *valueLabel_ = nullptr;
    QComboBox *value_ = nullptr;
    QLabel *cellFuelLabel_ = nullptr;
    QComboBox *cellFuel_ = nullptr;
    QLabel *minSamplesLabel_ = nullptr;
    QSpinBox *minSamples_ = nullptr;
    CellGridView *grid_ = nullptr;
    QLabel *cellInfo_ = nullptr;
    // Time plots tab.
    QLabel *plotChannelsLabel_ = nullptr;
    QListWidget *plotChannels_ = nullptr;
    QLabel *goToLabel_ = nullptr;
    QLineEdit *goTo_ = nullptr;
    QLabel *overlayLabel_ = nullptr;
    QComboBox *overlay_ = nullptr;
    TimePlotView *plot_ = nullptr;
    QLabel *cursor_ = nullptr;
    QLabel *plotHelp_ = nullptr;
    // Scatter tab.
    QLabel *xLabel_ = nullptr, *yLabel_ = nullptr, *colourLabel_ = nullptr;
    QComboBox *scatterX_ = nullptr, *scatterY_ = nullptr, *scatterColour_ = nullptr;
    ScatterView *scatter_ = nullptr;
    // Histogram tab.
    QLabel *histogramLabel_ = nullptr;
    QComboBox *histogramChannel_ = nullptr;
    HistogramView *histogram_ = nullptr;
    // Warnings tab.
    QListWidget *warnings_ = nullptr;
};

} // namespace orventa::analysis::ui
