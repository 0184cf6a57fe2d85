/*
 * Builds the analysis window, reads datalogs into drives and shows what the builders compute from
 * them. Open starts a zero timer whose step() walks through the phases Reading, Series, Analysing
 * and back to Idle; a changed filter or channel enters at analyse(). Finished results are owned by
 * table_ and views_, and showResults hands the drawings plain pointers into them. The cell table
 * takes in all loaded drives, while markers, scatter, histogram and warnings come from the first
 * one. Captions are set in retranslate, which also refills several lists and so has to keep their
 * selections.
 */
#include "analysis/ui/analysis_window.h"

#include "analysis/ui/analysis_views.h"
#include "params/parameter_file.h"
#include "session/controller_session.h"
#include "text/product_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace orventa::analysis::ui {

namespace {

using locale::ProductMessage;

// The QString conversion reads the product text as UTF-8.
QString text(ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

// A step's budget: the window gets its events back after at most this much work.
constexpr qint64 kStepBudgetMs = 30;
// Rows handed to a builder between two looks at the clock. The budget is checked only after a
// piece is done, so a larger piece makes a step overrun by more.
constexpr std::size_t kRowsPerStep = 20000;

// Built at the first call and kept unchanged, so an index into it stays valid for the whole run.
// Combo box data, rows of the plot list and TimePlotView's channel numbers all rely on that order.
const std::vector<TChannel> &channels() {
    static const std::vector<TChannel> all = AllChannels();
    return all;
}

// Each item's data is its index into channels(), and analyse() reads that data back to find the
// channel. Fill a channel list in any other way and the same index must still be its data.
void fillChannels(QComboBox *box, std::size_t selected) {
    box->clear();
    for (std::size_t k = 0; k < channels().size(); ++k)
        box->addItem(QString::fromStdString(channels()[k].Name()), static_cast<int>(k));
    box->setCurrentIndex(static_cast<int>(selected));
}

// Both the id and the cylinder must match; callers leave the cylinder at 0 for channels that are
// not per cylinder. An unknown pair gives 0, the first channel, so the result can always be used
// as a selection as long as the list is not empty.
std::size_t channelIndex(TChannelId id, int cylinder = 0) {
    for (std::size_t k = 0; k < channels().size(); ++k)
        if (channels()[k].Id == id && channels()[k].Cylinder == cylinder)
            return k;
    return 0;
}

// The label is made without a caption, which retranslate sets later. As the field's buddy it
// passes a mnemonic key on to the field.
QLabel *buddyLabel(QWidget *field, QWidget *parent, const char *name) {
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(field);
    return label;
}

} // namespace

// The window is found again by its object name among the direct children of `parent`, so the name
// here and the one set in the constructor must stay equal. `session` is used only when the window
// is made; a later call with another session still returns the window bound to the first.
AnalysisWindow *AnalysisWindow::ShowWith(const session::ControllerSession &session, QWidget *parent,
                                         const QString &datalog) {
    // One window per main window, made at its first use.
    auto *window = parent->findChild<AnalysisWindow *>(QStringLiteral("DriveAnalysisWindow"),
                                                       Qt::FindDirectChildrenOnly);
    // As a child of `parent` the window is deleted with it. Closing merely hides a widget by
    // default, so the next call finds the same window with its drives still loaded.
    if (!window)
        window = new AnalysisWindow(session, parent);
    window->show();
    window->raise();
    window->activateWindow();
    // Without a path the window comes up with whatever it already holds.
    if (!datalog.isEmpty())
        window->Open(datalog);
    return window;
}

// `session` is captured by reference in the menu action, so it must outlive `parent`. With
// `parent` as the connection's context, the connection ends when that widget is destroyed.
void AnalysisWindow::AddTo(QMenu *menu, const session::ControllerSession &session, QWidget *parent) {
    auto *action = new QAction(text(ProductMessage::AnalysisMenu), menu);
    action->setObjectName(QStringLiteral("AnalizaJazdy1"));
    menu->addSeparator();
    menu->addAction(action);
    QObject::connect(action, &QAction::triggered, parent,
                     [&session, parent] { ShowWith(session, parent, QString()); });
    // The menu item follows the language.
    struct Retranslator : QObject {
        QAction *action;
        // Owned by the action, so it goes away together with the action it relabels, and Qt drops
        // a destroyed object from the event filters by itself.
        explicit Retranslator(QAction *a) : QObject(a), action(a) {}
        bool eventFilter(QObject *o, QEvent *e) override {
            if (e->type() == QEvent::LanguageChange)
                action->setText(text(ProductMessage::AnalysisMenu));
            // The event is passed on unhandled, so `parent` still gets its own LanguageChange.
            return QObject::eventFilter(o, e);
        }
    };
    // Qt sends LanguageChange to widgets, and an action is none, so the filter listens on the
    // parent widget in its place.
    parent->installEventFilter(new Retranslator(action));
}

// The order matters here: first all widgets, then retranslate for their texts and lists, then the
// connections. Filling the lists before the signals are connected keeps the set-up from starting
// an analysis or a redraw. Qt::Window makes this a window of its own although it has a parent.
AnalysisWindow::AnalysisWindow(const session::ControllerSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window), session_(session) {
    // ShowWith searches for this very name.
    setObjectName(QStringLiteral("DriveAnalysisWindow"));
    // The separator is shared by every caller of Number, not kept per window, and it is read from
    // the session once, when the window is made.
    SetNumberSeparator(session_.Separators().UiDecimalSeparator);
    // The three file buttons all get their path through this function object, so replacing it
    // replaces the dialog. An empty string means that nothing was chosen, and the buttons then do
    // nothing.
    ChooseFile = [this](const QString &title, const QString &filter) {
        return QFileDialog::getOpenFileName(this, title, QString(), filter);
    };
    resize(1100, 760);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    open_ = new QPushButton(this);
    open_->setObjectName(QStringLiteral("ButtonAnalysisOpen"));
    add_ = new QPushButton(this);
    add_->setObjectName(QStringLiteral("ButtonAnalysisAdd"));
    secp_ = new QPushButton(this);
    secp_->setObjectName(QStringLiteral("ButtonAnalysisSecp"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelAnalysisStatus"));
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressAnalysis"));
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(160);
    progress_->hide();
    top->addWidget(open_);
    top->addWidget(add_);
    top->addWidget(secp_);
    top->addWidget(status_, 1);
    top->addWidget(progress_);
    outer->addLayout(top);

    auto *middle = new QHBoxLayout;
    outer->addLayout(middle, 1);

    // ---- filters, in words ----
    // Each filter is a check box named by a wrapped label beside it, its value field below.
    auto *filterPanel = new QWidget;
    // The panel has no parent yet; the scroll area takes ownership of it in setWidget further
    // down.
    auto *f = new QVBoxLayout(filterPanel);
    f->setContentsMargins(4, 4, 4, 4);
    filtersTitle_ = new QLabel(filterPanel);
    filtersTitle_->setObjectName(QStringLiteral("LabelAnalysisFilters"));
    QFont bold = filtersTitle_->font();
    bold.setBold(true);
    filtersTitle_->setFont(bold);
    f->addWidget(filtersTitle_);
    // Adds an indented row for a value field under its check box. Without a label a stretch takes
    // the label's place, which keeps the field at the right edge either way.
    auto fieldRow = [&](QLabel *label, QWidget *field) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(20, 0, 0, 0);
        if (label) {
            label->setWordWrap(true);
            row->addWidget(label, 1);
        } else {
            row->addStretch(1);
        }
        row->addWidget(field);
        f->addLayout(row);
    };
    fuel_ = new QComboBox(filterPanel);
    fuel_->setObjectName(QStringLiteral("ComboBoxAnalysisFuel"));
    fuelLabel_ = buddyLabel(fuel_, filterPanel, "LabelAnalysisFuel");
    {
        auto *row = new QHBoxLayout;
        row->addWidget(fuelLabel_);
        row->addWidget(fuel_, 1);
        f->addLayout(row);
    }
    // `box` is a reference to the member pointer, which is assigned in here. Each call appends to
    // checkLabels_, and retranslate matches captions and boxes to that list by position, so a new
    // or moved call needs the same change in both arrays there. A value field has to exist before
    // the call, as its pointer is passed by value.
    auto checkRow = [&](QCheckBox *&box, const char *name, const char *labelName, QWidget *field) {
        box = new QCheckBox(filterPanel);
        box->setObjectName(QString::fromLatin1(name));
        auto *label = buddyLabel(box, filterPanel, labelName);
        label->setWordWrap(true);
        checkLabels_.push_back(label);
        auto *row = new QHBoxLayout;
        row->addWidget(box, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        f->addSpacing(4);
        f->addLayout(row);
        if (field)
            fieldRow(nullptr, field);
    };
    reducerMin_ = new QSpinBox(filterPanel);
    reducerMin_->setObjectName(QStringLiteral("SpinAnalysisReducerMin"));
    reducerMin_->setRange(-40, 120);
    reducerMin_->setValue(35);
    checkRow(reducer_, "CheckAnalysisReducer", "LabelAnalysisReducer", reducerMin_);
    steadyRpm_ = new QSpinBox(filterPanel);
    steadyRpm_->setObjectName(QStringLiteral("SpinAnalysisSteadyRpm"));
    steadyRpm_->setRange(0, 2000);
    steadyRpm_->setSingleStep(50);
    steadyRpm_->setValue(150);
    checkRow(steady_, "CheckAnalysisSteady", "LabelAnalysisSteady", steadyRpm_);
    steadyMs_ = new QDoubleSpinBox(filterPanel);
    steadyMs_->setObjectName(QStringLiteral("SpinAnalysisSteadyMs"));
    steadyMs_->setRange(0, 10);
    steadyMs_->setDecimals(2);
    steadyMs_->setSingleStep(0.1);
    steadyMs_->setValue(0.5);
    steadyMsLabel_ = buddyLabel(steadyMs_, filterPanel, "LabelAnalysisSteadyMs");
    fieldRow(steadyMsLabel_, steadyMs_);
    afterSwitchSeconds_ = new QDoubleSpinBox(filterPanel);
    afterSwitchSeconds_->setObjectName(QStringLiteral("SpinAnalysisAfterSwitch"));
    afterSwitchSeconds_->setRange(0, 600);
    afterSwitchSeconds_->setDecimals(1);
    afterSwitchSeconds_->setValue(5);
    checkRow(afterSwitch_, "CheckAnalysisAfterSwitch", "LabelAnalysisAfterSwitch", afterSwitchSeconds_);
    // No value belongs to this filter, so no field row is added below it.
    checkRow(noCut_, "CheckAnalysisNoFuelCut", "LabelAnalysisNoFuelCut", nullptr);
    checkRow(probe_, "CheckAnalysisProbe", "LabelAnalysisProbe", nullptr);
    markerFrom_ = new QComboBox(filterPanel);
    markerFrom_->setObjectName(QStringLiteral("ComboBoxAnalysisMarkerFrom"));
    checkRow(markers_, "CheckAnalysisMarkers", "LabelAnalysisMarkers", markerFrom_);
    markerTo_ = new QComboBox(filterPanel);
    markerTo_->setObjectName(QStringLiteral("ComboBoxAnalysisMarkerTo"));
    markerToLabel_ = buddyLabel(markerTo_, filterPanel, "LabelAnalysisMarkerTo");
    fieldRow(markerToLabel_, markerTo_);
    f->addStretch(1);
    auto *filterScroll = new QScrollArea(this);
    filterScroll->setObjectName(QStringLiteral("AnalysisFilterPanel"));
    // The scroll area becomes the owner of the panel. Being resizable, the panel follows the width
    // of the area, which lets the wrapped labels break their lines where a horizontal scroll bar
    // would otherwise be needed.
    filterScroll->setWidget(filterPanel);
    filterScroll->setWidgetResizable(true);
    filterScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filterScroll->setMinimumWidth(200);
    filterScroll->setMaximumWidth(280);
    middle->addWidget(filterScroll);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("AnalysisTabs"));
    middle->addWidget(tabs_, 1);

    // ---- the map ----
    auto *mapPage = new QWidget;
    auto *m = new QVBoxLayout(mapPage);
    auto *mapRow = new QGridLayout;
    channel_ = new QComboBox(mapPage);
    channel_->setObjectName(QStringLiteral("ComboBoxAnalysisChannel"));
    fillChannels(channel_, channelIndex(TChannelId::Lambda1V));
    channelLabel_ = buddyLabel(channel_, mapPage, "LabelAnalysisChannel");
    value_ = new QComboBox(mapPage);
    value_->setObjectName(QStringLiteral("ComboBoxAnalysisValue"));
    valueLabel_ = buddyLabel(value_, mapPage, "LabelAnalysisValue");
    cellFuel_ = new QComboBox(mapPage);
    cellFuel_->setObjectName(QStringLiteral("ComboBoxAnalysisCellFuel"));
    cellFuelLabel_ = buddyLabel(cellFuel_, mapPage, "LabelAnalysisCellFuel");
    minSamples_ = new QSpinBox(mapPage);
    minSamples_->setObjectName(QStringLiteral("SpinAnalysisMinSamples"));
    // At least one sample is asked for, so the limit handed to the grid is never 0.
    minSamples_->setRange(1, 1000000);
    minSamples_->setValue(20);
    minSamplesLabel_ = buddyLabel(minSamples_, mapPage, "LabelAnalysisMinSamples");
    mapRow->addWidget(channelLabel_, 0, 0);
    mapRow->addWidget(channel_, 0, 1);
    mapRow->addWidget(valueLabel_, 0, 2);
    mapRow->addWidget(value_, 0, 3);
    mapRow->addWidget(cellFuelLabel_, 1, 0);
    mapRow->addWidget(cellFuel_, 1, 1);
    mapRow->addWidget(minSamplesLabel_, 1, 2);
    mapRow->addWidget(minSamples_, 1, 3);
    mapRow->setColumnStretch(4, 1);
    m->addLayout(mapRow);
    grid_ = new CellGridView(mapPage);
    m->addWidget(grid_, 1);
    cellInfo_ = new QLabel(mapPage);
    cellInfo_->setObjectName(QStringLiteral("LabelAnalysisCell"));
    cellInfo_->setWordWrap(true);
    m->addWidget(cellInfo_);

    // ---- time plots ----
    auto *plotPage = new QWidget;
    auto *pl = new QVBoxLayout(plotPage);
    auto *plotRow = new QHBoxLayout;
    goTo_ = new QLineEdit(plotPage);
    goTo_->setObjectName(QStringLiteral("EditAnalysisGoTo"));
    goTo_->setMaximumWidth(90);
    goToLabel_ = buddyLabel(goTo_, plotPage, "LabelAnalysisGoTo");
    overlay_ = new QComboBox(plotPage);
    overlay_->setObjectName(QStringLiteral("ComboBoxAnalysisOverlay"));
    overlayLabel_ = buddyLabel(overlay_, plotPage, "LabelAnalysisOverlay");
    plotRow->addWidget(goToLabel_);
    plotRow->addWidget(goTo_);
    plotRow->addWidget(overlayLabel_);
    plotRow->addWidget(overlay_, 1);
    pl->addLayout(plotRow);
    auto *plotBody = new QHBoxLayout;
    auto *channelColumn = new QVBoxLayout;
    // The check state of each row decides whether its channel is plotted.
    plotChannels_ = new QListWidget(plotPage);
    plotChannels_->setObjectName(QStringLiteral("ListAnalysisPlotChannels"));
    plotChannels_->setMaximumWidth(150);
    plotChannelsLabel_ = buddyLabel(plotChannels_, plotPage, "LabelAnalysisPlotChannels");
    // One row for each channel in the order of channels(): updatePlotChannels takes the row number
    // itself as the channel index. Sorting this list or inserting a row would plot the wrong
    // channels.
    for (std::size_t k = 0; k < channels().size(); ++k) {
        auto *item = new QListWidgetItem(QString::fromStdString(channels()[k].Name()), plotChannels_);
        // The channels drawn at the start. PetrolMs exists per cylinder and only cylinder 1 is
        // ticked, while the other three are matched by id alone.
        const bool shown = channels()[k].Id == TChannelId::Rpm || channels()[k].Id == TChannelId::Lambda1V ||
                           (channels()[k].Id == TChannelId::PetrolMs && channels()[k].Cylinder == 1) ||
                           channels()[k].Id == TChannelId::PressureBar;
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    channelColumn->addWidget(plotChannelsLabel_);
    channelColumn->addWidget(plotChannels_, 1);
    plotBody->addLayout(channelColumn);
    plot_ = new TimePlotView(plotPage);
    plotBody->addWidget(plot_, 1);
    pl->addLayout(plotBody, 1);
    cursor_ = new QLabel(plotPage);
    cursor_->setObjectName(QStringLiteral("LabelAnalysisCursor"));
    plotHelp_ = new QLabel(plotPage);
    plotHelp_->setObjectName(QStringLiteral("LabelAnalysisPlotHelp"));
    auto *plotFoot = new QHBoxLayout;
    plotFoot->addWidget(cursor_, 1);
    plotFoot->addWidget(plotHelp_);
    pl->addLayout(plotFoot);

    // ---- scatter ----
    auto *scatterPage = new QWidget;
    auto *sc = new QVBoxLayout(scatterPage);
    auto *scRow = new QHBoxLayout;
    scatterX_ = new QComboBox(scatterPage);
    scatterX_->setObjectName(QStringLiteral("ComboBoxAnalysisScatterX"));
    fillChannels(scatterX_, channelIndex(TChannelId::Rpm));
    xLabel_ = buddyLabel(scatterX_, scatterPage, "LabelAnalysisScatterX");
    scatterY_ = new QComboBox(scatterPage);
    scatterY_->setObjectName(QStringLiteral("ComboBoxAnalysisScatterY"));
    fillChannels(scatterY_, channelIndex(TChannelId::Lambda1V));
    yLabel_ = buddyLabel(scatterY_, scatterPage, "LabelAnalysisScatterY");
    scatterColour_ = new QComboBox(scatterPage);
    scatterColour_->setObjectName(QStringLiteral("ComboBoxAnalysisScatterColour"));
    colourLabel_ = buddyLabel(scatterColour_, scatterPage, "LabelAnalysisScatterColour");
    // The first element is spelled out as std::pair so that the list's type can be deduced; the
    // others are converted to it.
    for (auto [label, box] :
         {std::pair{xLabel_, scatterX_}, {yLabel_, scatterY_}, {colourLabel_, scatterColour_}}) {
        scRow->addWidget(label);
        scRow->addWidget(box);
    }
    scRow->addStretch(1);
    sc->addLayout(scRow);
    scatter_ = new ScatterView(scatterPage);
    sc->addWidget(scatter_, 1);

    // ---- histogram ----
    auto *histPage = new QWidget;
    auto *hi = new QVBoxLayout(histPage);
    auto *hiRow = new QHBoxLayout;
    histogramChannel_ = new QComboBox(histPage);
    histogramChannel_->setObjectName(QStringLiteral("ComboBoxAnalysisHistogram"));
    fillChannels(histogramChannel_, channelIndex(TChannelId::Lambda1V));
    histogramLabel_ = buddyLabel(histogramChannel_, histPage, "LabelAnalysisHistogram");
    hiRow->addWidget(histogramLabel_);
    hiRow->addWidget(histogramChannel_);
    hiRow->addStretch(1);
    hi->addLayout(hiRow);
    histogram_ = new HistogramView(histPage);
    hi->addWidget(histogram_, 1);

    // ---- warnings ----
    warnings_ = new QListWidget;
    warnings_->setObjectName(QStringLiteral("ListAnalysisWarnings"));
    warnings_->setWordWrap(true);

    // Tabs start without titles. retranslate sets them by the numbers 0 to 4, so a change of order
    // here has to be repeated there.
    tabs_->addTab(mapPage, QString());
    tabs_->addTab(plotPage, QString());
    tabs_->addTab(scatterPage, QString());
    tabs_->addTab(histPage, QString());
    tabs_->addTab(warnings_, QString());

    // The lists may narrow to a few characters, so the window fits 800 pixels in any language.
    for (QComboBox *box : findChildren<QComboBox *>()) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(6);
    }
    // Needs every widget above to exist. It also fills the fuel, statistic, colour and overlay
    // lists, which are empty until now.
    retranslate();

    // Reading and analysis go in steps on a zero timer: the window handles its events between them.
    job_.setInterval(0);
    // With an interval of 0 the timer fires whenever the event loop has nothing else waiting. It
    // is started by Open and analyse and stopped when a step ends in Idle.
    connect(&job_, &QTimer::timeout, this, &AnalysisWindow::step);

    connect(open_, &QPushButton::clicked, this, [this] {
        // The button's caption serves as the dialog's title, without its trailing dots.
        const QString path = ChooseFile(text(ProductMessage::AnalysisOpen).remove(QStringLiteral("...")),
                                        QStringLiteral("Datalog (*.csv)"));
        if (!path.isEmpty())
            Open(path, false);
    });
    // The same dialog as for opening, but `true` keeps the loaded drives and puts the new one
    // after them.
    connect(add_, &QPushButton::clicked, this, [this] {
        const QString path = ChooseFile(text(ProductMessage::AnalysisAdd).remove(QStringLiteral("...")),
                                        QStringLiteral("Datalog (*.csv)"));
        if (!path.isEmpty())
            Open(path, true);
    });
    connect(secp_, &QPushButton::clicked, this, [this] {
        const QString path = ChooseFile(text(ProductMessage::AnalysisSecp).remove(QStringLiteral("...")),
                                        QStringLiteral("*.secp* (*.secp*)"));
        if (!path.isEmpty())
            UseParameterFile(path);
    });
    // These inputs decide which frames are counted or what is computed from them, so each one
    // starts a new analysis.
    for (QCheckBox *box : {reducer_, steady_, afterSwitch_, noCut_, probe_, markers_})
        connect(box, &QCheckBox::toggled, this, &AnalysisWindow::analyse);
    // `activated` comes only from the user's choice, not from setCurrentIndex or clear. That is
    // why retranslate and fillMarkers can refill these lists without starting an analysis;
    // currentIndexChanged would start one.
    for (QComboBox *box :
         {fuel_, markerFrom_, markerTo_, channel_, scatterX_, scatterY_, scatterColour_, histogramChannel_})
        connect(box, &QComboBox::activated, this, &AnalysisWindow::analyse);
    // editingFinished waits for Enter or the loss of focus, so typing 150 does not start analyses
    // for 1 and 15 on the way.
    connect(reducerMin_, &QSpinBox::editingFinished, this, &AnalysisWindow::analyse);
    connect(steadyRpm_, &QSpinBox::editingFinished, this, &AnalysisWindow::analyse);
    connect(steadyMs_, &QDoubleSpinBox::editingFinished, this, &AnalysisWindow::analyse);
    connect(afterSwitchSeconds_, &QDoubleSpinBox::editingFinished, this, &AnalysisWindow::analyse);
    // Statistic, cell fuel and fewest samples only choose what to show from the finished table, so
    // a redraw is enough and no frame is read again. This is also why minSamples_ can react to
    // each single change of its value.
    connect(value_, &QComboBox::activated, this, &AnalysisWindow::showResults);
    connect(cellFuel_, &QComboBox::activated, this, &AnalysisWindow::showResults);
    connect(minSamples_, &QSpinBox::valueChanged, this, &AnalysisWindow::showResults);
    connect(grid_, &CellGridView::cellChosen, this, &AnalysisWindow::showCell);
    // Connected only after the list has been filled, since setting a check state emits itemChanged
    // as well.
    connect(plotChannels_, &QListWidget::itemChanged, this, &AnalysisWindow::updatePlotChannels);
    connect(plot_, &TimePlotView::cursorMoved, this, &AnalysisWindow::showCursor);
    connect(overlay_, &QComboBox::activated, this, [this] { updatePlotChannels(); });
    connect(goTo_, &QLineEdit::returnPressed, this, [this] {
        QString t = goTo_->text().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double seconds = t.toDouble(&ok);
        if (!ok || !std::isfinite(seconds)) {
            status_->setText(text(ProductMessage::AnalysisGoToBad).arg(goTo_->text()));
            return;
        }
        plot_->GoTo(seconds);
    });
    // The cell of the engine's present moment, live or replayed, is outlined as it moves; a click
    // in the time plots outlines the cursor's.
    // (Where it stood when the window opened is no moment of the drive shown.)
    followed_ = TCell{session_.Maps().CurrentPoint.Row - 1, session_.Maps().CurrentPoint.Column - 1};
    follow_.setInterval(250);
    connect(&follow_, &QTimer::timeout, this, [this] {
        const maps::TCurrentMapPoint &p = session_.Maps().CurrentPoint;
        const TCell cell{p.Row - 1, p.Column - 1};
        // Acting only on a change leaves an outline set from the time plots in place while the
        // engine stays in its cell.
        if (followed_ && *followed_ == cell)
            return;
        // Remembered even while the window is hidden, so a move made in the meantime is not
        // outlined when the window is shown again.
        followed_ = cell;
        if (isVisible())
            grid_->SetOutlined(cell);
    });
    follow_.start();
    showResults();
}

AnalysisWindow::~AnalysisWindow() = default;

// Qt delivers LanguageChange here when a translator is installed or removed.
void AnalysisWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Sets every caption and refills the lists that contain translated items. It runs in the
// constructor, at a change of language, and after a drive has been read, when the overlay list
// needs the new file name.
void AnalysisWindow::retranslate() {
    setWindowTitle(text(ProductMessage::AnalysisTitle));
    open_->setText(text(ProductMessage::AnalysisOpen));
    add_->setText(text(ProductMessage::AnalysisAdd));
    secp_->setText(text(ProductMessage::AnalysisSecp));
    filtersTitle_->setText(text(ProductMessage::AnalysisFilters));
    fuelLabel_->setText(text(ProductMessage::AnalysisFuel));
    // Refills a list while keeping the position chosen. The items are told apart by position
    // alone, so every language must list them in the same order.
    auto items = [](QComboBox *box, std::initializer_list<ProductMessage> messages) {
        // An empty box reports -1, as at the first call; it then starts at its first item.
        const int current = std::max(0, box->currentIndex());
        box->clear();
        int i = 0;
        for (const ProductMessage m : messages)
            box->addItem(text(m), i++);
        box->setCurrentIndex(current);
    };
    // fuel() reads the positions: 0 is any, 1 petrol, 2 gas. cellFuel_ below is read the same way
    // by showResults and showCell.
    items(fuel_, {ProductMessage::AnalysisFuelAny, ProductMessage::AnalysisFuelPetrol,
                  ProductMessage::AnalysisFuelGas});
    items(cellFuel_, {ProductMessage::AnalysisFuelAny, ProductMessage::AnalysisFuelPetrol,
                      ProductMessage::AnalysisFuelGas});
    // showResults casts the position straight to TStatistic, so this order must be that of the
    // enum: position 4, for example, is Sd.
    items(value_,
          {ProductMessage::AnalysisMean, ProductMessage::AnalysisMedian, ProductMessage::AnalysisMinimum,
           ProductMessage::AnalysisMaximum, ProductMessage::AnalysisSd, ProductMessage::AnalysisSamples,
           ProductMessage::AnalysisSeconds});
    // Captions and boxes run parallel to checkLabels_, in the order of the checkRow calls in the
    // constructor.
    const ProductMessage captions[] = {ProductMessage::AnalysisReducerMin,  ProductMessage::AnalysisSteady,
                                       ProductMessage::AnalysisAfterSwitch, ProductMessage::AnalysisNoCut,
                                       ProductMessage::AnalysisProbe,       ProductMessage::AnalysisMarkers};
    QCheckBox *boxes[] = {reducer_, steady_, afterSwitch_, noCut_, probe_, markers_};
    for (std::size_t i = 0; i < checkLabels_.size(); ++i) {
        checkLabels_[i]->setText(text(captions[i]));
        boxes[i]->setAccessibleName(checkLabels_[i]->text());
    }
    steadyMsLabel_->setText(text(ProductMessage::AnalysisSteadyMs));
    markerToLabel_->setText(text(ProductMessage::AnalysisMarkersTo));
    // The fields under a check box are named by it.
    reducerMin_->setAccessibleName(checkLabels_[0]->text());
    // The indexes into checkLabels_ follow the same order: 1 is the steady filter, 2 the time
    // after a switch and 5 the markers.
    steadyRpm_->setAccessibleName(checkLabels_[1]->text());
    afterSwitchSeconds_->setAccessibleName(checkLabels_[2]->text());
    markerFrom_->setAccessibleName(checkLabels_[5]->text());
    channelLabel_->setText(text(ProductMessage::AnalysisChannel));
    valueLabel_->setText(text(ProductMessage::AnalysisValue));
    cellFuelLabel_->setText(text(ProductMessage::AnalysisFuel));
    minSamplesLabel_->setText(text(ProductMessage::AnalysisMinSamples));
    plotChannelsLabel_->setText(text(ProductMessage::AnalysisPlotChannels));
    goToLabel_->setText(text(ProductMessage::AnalysisGoTo));
    overlayLabel_->setText(text(ProductMessage::AnalysisOverlay));
    plotHelp_->setText(text(ProductMessage::AnalysisPlotHelp));
    xLabel_->setText(text(ProductMessage::AnalysisScatterX));
    yLabel_->setText(text(ProductMessage::AnalysisScatterY));
    colourLabel_->setText(text(ProductMessage::AnalysisColour));
    {
        const int current = std::max(0, scatterColour_->currentIndex());
        scatterColour_->clear();
        // The data -1 means colouring by fuel. Channel k stands one place lower, at k + 1, so code
        // must read the item's data and not its position.
        scatterColour_->addItem(text(ProductMessage::AnalysisByFuel), -1);
        for (std::size_t k = 0; k < channels().size(); ++k)
            scatterColour_->addItem(QString::fromStdString(channels()[k].Name()), static_cast<int>(k));
        scatterColour_->setCurrentIndex(current);
    }
    histogramLabel_->setText(text(ProductMessage::AnalysisChannel));
    tabs_->setTabText(0, text(ProductMessage::AnalysisTabMap));
    tabs_->setTabText(1, text(ProductMessage::AnalysisTabPlots));
    tabs_->setTabText(2, text(ProductMessage::AnalysisTabScatter));
    tabs_->setTabText(3, text(ProductMessage::AnalysisTabHistogram));
    tabs_->setTabText(4, text(ProductMessage::AnalysisTabWarnings));
    {
        const int current = std::max(0, overlay_->currentIndex());
        overlay_->clear();
        overlay_->addItem(text(ProductMessage::AnalysisNone), -1);
        // Starts at 1 because drive 0 is the main one and cannot be laid over itself.
        for (std::size_t i = 1; i < drives_.size(); ++i)
            overlay_->addItem(QFileInfo(drives_[i].Path).fileName(), static_cast<int>(i));
        // The list may have become shorter since the choice was made: with position 2 chosen and
        // only the "none" item left, the result is 0.
        overlay_->setCurrentIndex(std::min(current, overlay_->count() - 1));
    }
    // While a job runs, the status line shows its progress, and the results are shown anyway when
    // it ends.
    if (phase_ == Phase::Idle)
        showResults();
}

// Only starts the reading; the drive joins drives_ in step() once the whole file has been read.
// With `add` the loaded drives stay, without it they are dropped at once. A job still running is
// abandoned in either case.
void AnalysisWindow::Open(const QString &path, bool add) {
    // Stopped first, so that no step can run on builders and drives that are being taken apart.
    job_.stop();
    if (!add) {
        drives_.clear();
        table_.reset();
        views_.reset();
        // The plot keeps plain pointers to the log and series of the drives just cleared, so it
        // has to let go of them before the next paint.
        plot_->SetDrive({}, {});
        // The grid likewise drew from the table that was just released.
        grid_->SetTable(nullptr, TFuel::Any, TStatistic::Mean, 1);
    }
    // The builders of an unfinished job work on the previous set of drives, and their partial
    // results are of no use.
    cellBuilder_.reset();
    viewsBuilder_.reset();
    seriesBuilder_.reset();
    reader_ = std::make_unique<datalog::TDatalogFileReader>();
    readingPath_ = path;
    notes_.clear();
    if (!reader_->Open(path.toStdString())) {
        const datalog::TDatalogReadResult r = reader_->Result();
        status_->setText(text(ProductMessage::DatalogCannotReplay)
                             .arg(QFileInfo(path).fileName(), QString::fromStdString(r.Error.Text())));
        reader_.reset();
        // Must be set before analyse(), which returns at once while the phase is Reading or
        // Series. The earlier job was stopped above, so the remaining drives are analysed anew.
        phase_ = Phase::Idle;
        if (!drives_.empty())
            analyse();
        return;
    }
    phase_ = Phase::Reading;
    progress_->setValue(0);
    progress_->show();
    job_.start();
}

// A file that cannot be read leaves the map chosen before in force. If no drive is loaded yet, or
// one is still being read, the analyse() call returns at once and the new map is used by the
// analysis that follows the reading.
bool AnalysisWindow::UseParameterFile(const QString &path) {
    const auto file = params::ReadParameterFile(path.toStdString());
    if (!file) {
        status_->setText(text(ProductMessage::AnalysisSecpFailed).arg(QFileInfo(path).fileName()));
        return false;
    }
    // From here on this map takes precedence over the map of every drive, including drives opened
    // later.
    chosenMap_ = MapOfParameterFile(*file);
    chosenMapName_ = QFileInfo(path).fileName();
    analyse();
    return true;
}

// Picks the map in order of precedence: the chosen parameter file, then the drive's own, then the
// controller's. An empty result for a drive with its own map tells the caller to use the one in
// the log, which may change during the drive.
std::optional<datalog::TDatalogMap> AnalysisWindow::mapFor(const Drive &drive) const {
    if (chosenMap_)
        return chosenMap_;
    // A map in the header or a single recorded change is enough for the drive to count as having
    // its own.
    if (drive.Log->Header.Map || !drive.Log->MapChanges.empty())
        return std::nullopt;                         // the drive's own
    return MapOf(session_.Image(), session_.Maps()); // the controller's
}

// The positions are those of the items set in retranslate; anything else, an empty box included,
// counts as any fuel.
TFuel AnalysisWindow::fuel() const {
    switch (fuel_->currentIndex()) {
    case 1:
        return TFuel::Petrol;
    case 2:
        return TFuel::Gas;
    default:
        return TFuel::Any;
    }
}

// Turns the controls into one filter for both builders. Limits with a value are set only if their
// box is ticked, and otherwise keep the default of TSampleFilter.
TSampleFilter AnalysisWindow::filter() const {
    TSampleFilter f;
    f.Fuel = fuel();
    if (reducer_->isChecked())
        f.MinReducerTempC = reducerMin_->value();
    f.Steady = steady_->isChecked();
    if (afterSwitch_->isChecked())
        f.AfterSwitchSeconds = afterSwitchSeconds_->value();
    f.NoFuelCut = noCut_->isChecked();
    f.ProbePlausible = probe_->isChecked();
    if (markers_->isChecked() && !drives_.empty()) {
        // The marker lists are filled from the first drive, so their indexes are valid only for
        // its markers.
        const auto &markers = drives_.front().Log->Markers;
        const int a = markerFrom_->currentData().toInt(), b = markerTo_->currentData().toInt();
        // An empty list gives 0 as its data, since an invalid QVariant converts to 0. The
        // comparison with the size is what rejects it.
        if (a >= 0 && b >= 0 && static_cast<std::size_t>(std::max(a, b)) < markers.size()) {
            // The markers may be chosen in either order: from 80 s to 20 s still gives the span 20
            // to 80. The times are the log's own, not the ones counted from the first row that the
            // lists show.
            f.FromSeconds = std::min(markers[static_cast<std::size_t>(a)].Seconds,
                                     markers[static_cast<std::size_t>(b)].Seconds);
            f.ToSeconds = std::max(markers[static_cast<std::size_t>(a)].Seconds,
                                   markers[static_cast<std::size_t>(b)].Seconds);
        }
    }
    return f;
}

// The limits are filled in whether or not steady_ is ticked; the tick itself travels in the
// filter's Steady flag.
TSteadyRule AnalysisWindow::steadyRule() const {
    TSteadyRule rule;
    rule.MaxRpmChange = steadyRpm_->value();
    rule.MaxInjectionChange = steadyMs_->value();
    return rule;
}

// Prepares both builders from the present state of the controls and starts the timer; the work
// itself is done in step(). Called during a running analysis, it replaces the builders and begins
// again at 0. The previous table and views stay on screen until the new ones are ready.
void AnalysisWindow::analyse() {
    // During reading there is nothing complete to analyse. Changes made meanwhile are not lost,
    // because step() calls analyse() after the Series phase and the controls are read then.
    if (drives_.empty() || phase_ == Phase::Reading || phase_ == Phase::Series)
        return;
    std::vector<TCellSource> sources;
    // Each source gets its own map, as one drive may carry a map while another has to borrow the
    // controller's.
    for (const Drive &d : drives_)
        sources.push_back({d.Log.get(), mapFor(d)});
    const TChannel &channel = channels()[static_cast<std::size_t>(channel_->currentData().toInt())];
    TSampleFilter f = filter();
    cellBuilder_ = std::make_unique<TCellTableBuilder>(std::move(sources), channel, f, steadyRule());
    TDriveViewsRequest request;
    request.ScatterX = channels()[static_cast<std::size_t>(scatterX_->currentData().toInt())];
    request.ScatterY = channels()[static_cast<std::size_t>(scatterY_->currentData().toInt())];
    // -1 is the item "by fuel"; the request then keeps its default for the colour channel.
    const int colour = scatterColour_->currentData().toInt();
    if (colour >= 0)
        request.ScatterColour = channels()[static_cast<std::size_t>(colour)];
    request.Histogram = channels()[static_cast<std::size_t>(histogramChannel_->currentData().toInt())];
    request.Filter = f;
    // Scatter, histogram and warnings cover the first drive alone, unlike the cell table above.
    // The builder gets the same filter and steady rule as the table, so the tabs agree on which
    // frames count.
    viewsBuilder_ = std::make_unique<TDriveViewsBuilder>(*drives_.front().Log, request,
                                                         mapFor(drives_.front()), steadyRule());
    phase_ = Phase::Analysing;
    progress_->setValue(0);
    progress_->show();
    job_.start();
}

// One tick of the timer. It does pieces of the current phase until the budget is spent, and may
// pass from one phase to the next within a single tick. `continue` inside this do-while jumps to
// the clock check at the bottom, not straight to the next piece.
void AnalysisWindow::step() {
    QElapsedTimer clock;
    clock.start();
    do {
        if (phase_ == Phase::Reading) {
            // True means that the file has not been read to its end. A quarter of the reader's
            // usual piece keeps the time between two clock checks short.
            const bool more = reader_->Step(datalog::TDatalogFileReader::kPieceBytes / 4);
            progress_->setValue(static_cast<int>(reader_->Progress() * 100));
            status_->setText(text(ProductMessage::AnalysisReading)
                                 .arg(QFileInfo(readingPath_).fileName())
                                 .arg(static_cast<int>(reader_->Progress() * 100)));
            if (more)
                continue;
            datalog::TDatalogReadResult r = reader_->Result();
            // The result has been taken over, so the reader is released before the outcome is
            // looked at, for success and failure alike.
            reader_.reset();
            if (!r.Ok()) {
                status_->setText(
                    text(ProductMessage::DatalogCannotReplay)
                        .arg(QFileInfo(readingPath_).fileName(), QString::fromStdString(r.Error.Text())));
                // The phase goes to Idle and the timer stops before analyse(), which would refuse
                // to run in Reading and which starts the timer again for the drives still loaded.
                // The return skips the code after the loop.
                phase_ = Phase::Idle;
                job_.stop();
                progress_->hide();
                if (!drives_.empty())
                    analyse();
                return;
            }
            Drive d;
            d.Path = readingPath_;
            // The log lives on the heap, so its address stays the same when drives_ grows and
            // moves its elements. The series builder and the plot depend on that address.
            d.Log = std::make_unique<datalog::TDatalog>(std::move(*r.Log));
            drives_.push_back(std::move(d));
            seriesBuilder_ = std::make_unique<TDriveSeriesBuilder>(*drives_.back().Log);
            phase_ = Phase::Series;
        } else if (phase_ == Phase::Series) {
            const bool more = seriesBuilder_->Step(kRowsPerStep);
            progress_->setValue(static_cast<int>(seriesBuilder_->Progress() * 100));
            if (more)
                continue;
            // Until this line the newest drive has no Series, which is why other methods test the
            // pointer before using it.
            drives_.back().Series = std::make_unique<TDriveSeries>(seriesBuilder_->Result());
            seriesBuilder_.reset();
            // Leaves Series first: analyse() would otherwise return without doing anything, and
            // retranslate would not show the results.
            phase_ = Phase::Idle;
            fillMarkers();
            retranslate(); // the overlay list
            // Comes after retranslate, since it reads the selected drive from the overlay list
            // just refilled there.
            updatePlotChannels();
            analyse();
            // Once the analysis has been started, the rest of this tick's budget goes into it.
            if (phase_ != Phase::Analysing)
                break;
        } else if (phase_ == Phase::Analysing) {
            // Both calls are made before their results are tested. Written as one condition with
            // ||, the second builder would stand still until the first had finished.
            const bool cells = cellBuilder_->Step(kRowsPerStep);
            const bool views = viewsBuilder_->Step(kRowsPerStep);
            // Each progress runs from 0 to 1 and counts for half: 1.0 and 0.4 give 70 percent.
            const int percent = static_cast<int>((cellBuilder_->Progress() + viewsBuilder_->Progress()) * 50);
            progress_->setValue(percent);
            status_->setText(text(ProductMessage::AnalysisWorking).arg(percent));
            if (cells || views)
                continue;
            // The old table and views are freed here, and showResults below gives the drawings the
            // new addresses. No paint can come between, as both happen within the same event.
            table_ = std::make_unique<TCellTable>(cellBuilder_->Result());
            views_ = std::make_unique<TDriveViews>(viewsBuilder_->Result());
            cellBuilder_.reset();
            viewsBuilder_.reset();
            phase_ = Phase::Idle;
            showResults();
            break;
        } else {
            break;
        }
    } while (clock.elapsed() < kStepBudgetMs);
    // Time per tick as measured, in milliseconds. It can exceed the budget by the length of the
    // last piece.
    longestStepMs_ = std::max(longestStepMs_, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    if (phase_ == Phase::Idle) {
        job_.stop();
        progress_->hide();
    }
}

// Each item carries the marker's index as its data, which filter() reads. The times shown count
// from the drive's first row: a marker at 112.4 in a log starting at 100.0 is listed as 12.4 s. A
// log without rows takes 0 as its start.
void AnalysisWindow::fillMarkers() {
    for (QComboBox *box : {markerFrom_, markerTo_}) {
        box->clear();
        if (drives_.empty())
            continue;
        const auto &markers = drives_.front().Log->Markers;
        for (std::size_t i = 0; i < markers.size(); ++i)
            box->addItem(Number(markers[i].Seconds - (drives_.front().Log->Rows.empty()
                                                          ? 0
                                                          : drives_.front().Log->Rows.front().Seconds),
                                1) +
                             QStringLiteral(" s ") + QString::fromStdString(markers[i].Note),
                         static_cast<int>(i));
    }
    // With two markers or more the span first offered runs from the first to the second, where
    // both lists would otherwise name the same marker.
    if (markerTo_->count() > 1)
        markerTo_->setCurrentIndex(1);
    markers_->setEnabled(markerFrom_->count() > 0);
}

// Hands the plot the ticked channels and the drives to draw. The channels are set even without a
// drive, so the choice is in place when one arrives.
void AnalysisWindow::updatePlotChannels() {
    std::vector<std::size_t> shown;
    for (int i = 0; i < plotChannels_->count(); ++i)
        if (plotChannels_->item(i)->checkState() == Qt::Checked)
            shown.push_back(static_cast<std::size_t>(i));
    plot_->SetChannels(shown);
    // The first drive can be without its series while it is still being built; the plot then keeps
    // what it has.
    if (drives_.empty() || !drives_.front().Series)
        return;
    TPlotDrive main{drives_.front().Log.get(), drives_.front().Series.get()};
    TPlotDrive overlay;
    // -1 stands for no overlay and 0 would be the main drive, so only a number from 1 up is used.
    // An empty `overlay` with null pointers tells the plot to draw the main drive alone.
    const int o = overlay_->currentData().toInt();
    if (o > 0 && static_cast<std::size_t>(o) < drives_.size() && drives_[static_cast<std::size_t>(o)].Series)
        overlay = {drives_[static_cast<std::size_t>(o)].Log.get(),
                   drives_[static_cast<std::size_t>(o)].Series.get()};
    plot_->SetDrive(main, overlay);
}

// Shows the finished results and computes none, so it may be called again at any time. Before the
// first analysis ends, table_ and views_ are null: the grid is then given no table and the other
// drawings are left as they are.
void AnalysisWindow::showResults() {
    if (drives_.empty()) {
        status_->setText(text(ProductMessage::AnalysisNoLog));
        warnings_->clear();
        return;
    }
    const TFuel cellFuel = cellFuel_->currentIndex() == 1   ? TFuel::Petrol
                           : cellFuel_->currentIndex() == 2 ? TFuel::Gas
                                                            : TFuel::Any;
    grid_->SetTable(table_.get(), cellFuel, static_cast<TStatistic>(std::max(0, value_->currentIndex())),
                    static_cast<std::size_t>(minSamples_->value()));
    // The summary: the drives, their length, the frames counted, and where the map came from.
    QStringList parts;
    for (const Drive &d : drives_) {
        // The length is the time from the first to the last frame, as a log need not start at 0. A
        // drive without series or frames counts as 0 s.
        const double seconds = d.Series && d.Series->Frames() > 0
                                   ? d.Series->Seconds(d.Series->Frames() - 1) - d.Series->Seconds(0)
                                   : 0;
        parts << text(ProductMessage::AnalysisSummary)
                     .arg(QFileInfo(d.Path).fileName())
                     .arg(d.Series ? static_cast<qulonglong>(d.Series->Frames()) : 0)
                     .arg(Number(seconds, 0))
                     .arg(table_ ? static_cast<qulonglong>(table_->FramesCounted) : 0);
        // The case in which mapFor falls back on the controller's map, so the user is told that
        // the cells rest on it.
        if (!chosenMap_ && !d.Log->Header.Map && d.Log->MapChanges.empty())
            parts << text(ProductMessage::AnalysisNoMap).arg(QFileInfo(d.Path).fileName());
    }
    if (chosenMap_)
        parts << text(ProductMessage::AnalysisSecp).remove(QStringLiteral("...")) + QStringLiteral(": ") +
                     chosenMapName_;
    status_->setText(parts.join(QStringLiteral("; ")));
    // The scatter and histogram receive addresses inside *views_, so they must be given again
    // whenever views_ is replaced. The axis names are the texts of the lists at this moment.
    if (views_) {
        const int colour = scatterColour_->currentData().toInt();
        scatter_->SetPoints(&views_->Scatter, colour < 0, scatterX_->currentText(), scatterY_->currentText());
        histogram_->SetHistogram(&views_->Histogram, histogramChannel_->currentText());
        warnings_->clear();
        for (const TCellWarning &w : views_->Warnings) {
            const ProductMessage message =
                w.Kind == TWarningKind::LowPressure  ? ProductMessage::AnalysisWarnPressure
                : w.Kind == TWarningKind::LeanAtLoad ? ProductMessage::AnalysisWarnLean
                                                     : ProductMessage::AnalysisWarnCold;
            // A cold reducer is reported in whole degrees, the other two kinds with two decimals.
            // Value and threshold share the number so that they can be compared.
            const int decimals = w.Kind == TWarningKind::ColdReducer ? 0 : 2;
            warnings_->addItem(text(message)
                                   .arg(w.Cell.Row)
                                   .arg(w.Cell.Column)
                                   .arg(Number(w.FirstSeconds, 1), Number(w.Extreme, decimals),
                                        Number(w.Threshold, decimals))
                                   .arg(static_cast<qulonglong>(w.Frames)));
        }
        if (views_->Warnings.empty())
            warnings_->addItem(text(ProductMessage::AnalysisNoWarnings));
    }
    // The selected cell outlives a new analysis or another statistic, so its line of figures is
    // renewed from the present table.
    if (const auto cell = grid_->Selected())
        showCell(cell->Row, cell->Column);
}

// Called by a click in the grid and again by showResults. It uses the fuel chosen for the cells,
// not the one in the filter panel, so the figures match the grid's colours.
void AnalysisWindow::showCell(int row, int column) {
    if (!table_)
        return;
    const TFuel cellFuel = cellFuel_->currentIndex() == 1   ? TFuel::Petrol
                           : cellFuel_->currentIndex() == 2 ? TFuel::Gas
                                                            : TFuel::Any;
    const TCellStats &c = table_->At(cellFuel, row, column);
    cellInfo_->setText(text(ProductMessage::AnalysisCellInfo)
                           .arg(row)
                           .arg(column)
                           .arg(static_cast<qulonglong>(c.Samples))
                           .arg(Number(c.Seconds, 1), Number(c.Mean, 3), Number(c.Median, 3),
                                Number(c.Minimum, 3), Number(c.Maximum, 3), Number(c.Sd, 3)));
}

// `seconds` counts from the drive's first frame, whereas the series and the log use the log's own
// time. The start is therefore added for each lookup and taken off again for display.
void AnalysisWindow::showCursor(double seconds) {
    if (drives_.empty() || !drives_.front().Series || drives_.front().Series->Frames() == 0)
        return;
    const Drive &d = drives_.front();
    const double first = d.Series->Seconds(0);
    // The last frame is the upper limit for a cursor past the end. The test for 0 frames above is
    // needed for this subtraction, which would wrap around in an unsigned type.
    const std::size_t frame = std::min(d.Series->Frames() - 1, d.Series->FrameAt(first + seconds));
    const double at = d.Series->Seconds(frame);
    // An empty mapFor means the drive's own map, and MapAt picks the one in force at that moment,
    // so a map changed on the way gives the right cell before and after the change.
    const auto map = mapFor(d) ? mapFor(d) : d.Log->MapAt(at);
    if (!map)
        return;
    // The raw words are decoded with the settings stored in the log itself, not with those of the
    // connected controller.
    const live::LiveSettings settings = d.Log->Header.Words.Settings();
    live::TLiveData data;
    // A frame's number in the series is not used as a row number of the log; Row translates it.
    data.Words = d.Log->Rows[d.Series->Row(frame)].Words;
    // Speed and the petrol injection time of cylinder 1 are the two coordinates that locate the
    // cell.
    const TCell cell = TMapAxes(*map, settings).Find(data.Rpm(settings), data.PetrolInjMs(1, settings), {});
    grid_->SetOutlined(cell);
    // The time shown is that of the frame found, which may differ a little from the point clicked.
    cursor_->setText(
        text(ProductMessage::AnalysisCursor).arg(Number(at - first, 3)).arg(cell.Row).arg(cell.Column));
    // Every channel at that moment, shown or not.
    QStringList readings;
    // All channels are decoded from the same words, so the tool tip's values belong to one single
    // moment.
    for (const TChannel &c : channels())
        readings << QString::fromStdString(c.Name()) + QStringLiteral(" = ") +
                        Number(c.Value(data, settings), 3) + QStringLiteral(" ") +
                        QString::fromStdString(c.Unit());
    cursor_->setToolTip(readings.join(QLatin1Char('\n')));
}

} // namespace orventa::analysis::ui
