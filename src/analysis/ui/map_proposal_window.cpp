/*
 * Turns recorded drives into proposed corrections for the controller's map, writes the ones kept,
 * and runs a live test of single cells on petrol and gas. Opened datalogs become fuel samples,
 * which propose() combines with the map they ran on, the limits in the spin boxes and the locked
 * cells; the grid shows the result and WriteKept() sends its changes through the session. A new
 * proposal is made whenever files, limits or locks change, and again after a write. The cell test
 * is separate: once started it moves on only through LiveTick(), and stopping it or hiding the
 * window asks for gas if the test is still on petrol.
 */
#include "analysis/ui/map_proposal_window.h"

#include "datalog/datalog_reader.h"
#include "link/confirmed_read.h"
#include "live/fuel_mode.h"
#include "maps/map_transfer.h"
#include "session/controller_session.h"
#include "text/format_fixed.h"
#include "text/product_texts.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orventa::analysis::ui {

namespace {

using locale::ProductMessage;

QString msg(ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

QString qs(const std::string &text) {
    return QString::fromStdString(text);
}

// Polls in a row without an accepted frame after which a running test takes the link as lost.
constexpr int kLostAfterPolls = 8;

// Picks out of stored values what a proposal needs. Word 47 holds the map kind in bits 2 and 3 and
// the turbo flag in bit 14: 0x4008 shifted right by two and masked with 3 gives kind 2, and its
// bit 14 is set, so the engine counts as turbo.
TDrivesMap mapOfValues(const session::TStoredValues &v) {
    TDrivesMap m;
    const auto word47 = static_cast<std::uint32_t>(v.Words[47]);
    m.MapKind = static_cast<int>((word47 >> 2) & 3);
    m.TurboEngine = ((word47 >> 14) & 1) != 0;
    // Clamped before it is narrowed to a byte: 300 becomes 255, where a plain cast would wrap it
    // to 44, and -1 becomes 0 instead of 255.
    m.FlatCorrection = static_cast<std::uint8_t>(std::clamp<std::int32_t>(v.Words[1], 0, 255));
    m.Axis.Points = v.Axis;
    m.Map.Cells = v.Cells;
    m.Bands.Bands = v.Bands;
    return m;
}

// Locked leaves the switch and shares the return below, so the function gives a text for a value
// outside the enumeration too. With no default label, a compiler that checks enum switches can
// point out a verdict added later and not handled here.
ProductMessage verdictText(TCellVerdict verdict) {
    switch (verdict) {
    case TCellVerdict::Changed:
        return ProductMessage::ProposalVerdictChanged;
    case TCellVerdict::Limited:
        return ProductMessage::ProposalVerdictLimited;
    case TCellVerdict::Unchanged:
        return ProductMessage::ProposalVerdictUnchanged;
    case TCellVerdict::TooFewPairs:
        return ProductMessage::ProposalVerdictTooFewPairs;
    case TCellVerdict::Locked:
        break;
    }
    return ProductMessage::ProposalVerdictLocked;
}

ProductMessage reasonText(TRejectReason reason) {
    switch (reason) {
    case TRejectReason::FuelCut:
        return ProductMessage::ProposalRejectFuelCut;
    case TRejectReason::Transient:
        return ProductMessage::ProposalRejectTransient;
    case TRejectReason::ProbeDropout:
        return ProductMessage::ProposalRejectProbe;
    case TRejectReason::ColdReducer:
        return ProductMessage::ProposalRejectCold;
    case TRejectReason::SpeedMismatch:
        break;
    }
    return ProductMessage::ProposalRejectSpeed;
}

// Whatever is not named in the switch reads as "stopped", TCellTestEvent::None included, so
// callers must sort out None first, as act() does.
ProductMessage eventText(TCellTestEvent event) {
    switch (event) {
    case TCellTestEvent::Started:
        return ProductMessage::CellTestStarted;
    case TCellTestEvent::Completed:
        return ProductMessage::CellTestCompleted;
    case TCellTestEvent::SteadinessLost:
        return ProductMessage::CellTestSteadinessLost;
    default:
        break;
    }
    return ProductMessage::CellTestStopped;
}

// "+5", "0", "-3" of a stored byte.
QString correction(int byte) {
    return qs(maps::CellText(static_cast<std::uint8_t>(byte)));
}

// The kept changes go out through the session's map write, which the edit history takes as one
// step; each is then read back until confirmed. Gives what was not confirmed.
session::TReadCheck WriteProposalItems(session::ControllerSession &session,
                                       const std::vector<TCellProposal> &changes, bool bands) {
    // The map write takes one running index per item. A band's index is its row alone; a cell's is
    // row times the column count plus column, so row 2, column 3 becomes 2 * kMapColumns + 3. A
    // band proposal carries kBandColumn as its column, which must not enter the index.
    std::vector<std::pair<int, std::uint8_t>> items;
    for (const TCellProposal &c : changes)
        items.push_back({bands ? c.Row : c.Row * maps::kMapColumns + c.Column, c.Proposed});
    return session.WriteMapItems(items, bands);
}

} // namespace

// The map the drives were run on. Only the first log is asked for a map, so drives opened together
// are treated as run on the same one. The turbo flag is taken from the session's word 47 even when
// the datalog brings the map.
TDrivesMap DrivesMapOf(const session::ControllerSession &session,
                       const std::vector<datalog::TDatalog> &logs) {
    // The map the first drive carries (a datalog of version 2), as it was when the drive started.
    if (!logs.empty() && logs.front().Header.Map)
        return DrivesMapOfDatalog(*logs.front().Header.Map,
                                  ((static_cast<std::uint32_t>(session.Image()[47]) >> 14) & 1) != 0);
    // Else the values of the last read: what is held now with every change since taken back.
    session::TStoredValues read = session::StoredValuesOf(session.Image(), session.Maps());
    for (const session::TEditChange &c : session.ChangesSinceRead())
        session::SetStoredValue(read, c.Target, c.Index, c.After);
    return mapOfValues(read);
}

// The map as the session holds it now, with edits since the last read included. WriteKept()
// compares it with the map the proposal was made from.
TDrivesMap HeldMapOf(const session::ControllerSession &session) {
    return mapOfValues(session::StoredValuesOf(session.Image(), session.Maps()));
}

// Builds both tabs, then connects the signals, then fills in texts and a first proposal. The order
// matters: connecting after the spin boxes have their values keeps propose() from running during
// construction, and retranslate() and propose() use widgets from both tabs, so they come last.
MapProposalWindow::MapProposalWindow(session::ControllerSession &session, QWidget *parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("MapProposalWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    tabs_ = new QTabWidget(this);

    auto *proposalTab = new QWidget(tabs_);
    open_ = new QPushButton(proposalTab);
    open_->setObjectName(QStringLiteral("ButtonOpenDatalogs"));
    summary_ = new QLabel(proposalTab);
    summary_->setWordWrap(true);
    // Makes a spin box and hands its label back through the reference. The range must be set
    // before the value, because QSpinBox limits a value to its current range and starts with 0 to
    // 99, which would cut a larger default number of pairs.
    auto spin = [proposalTab](const char *name, int lo, int hi, int value, QLabel *&label) {
        auto *box = new QSpinBox(proposalTab);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(lo, hi);
        box->setValue(value);
        label = new QLabel(proposalTab);
        label->setBuddy(box);
        return box;
    };
    // The boxes start from the defaults of TProposalLimits itself, so the first proposal uses the
    // same limits as code that leaves them untouched.
    const TProposalLimits defaults;
    maxChange_ = spin("SpinMaxChange", 0, 75, defaults.MaxChange, maxChangeLabel_);
    maxFromFirst_ = spin("SpinMaxFromFirst", 0, 75, defaults.MaxFromFirst, maxFromFirstLabel_);
    minPairs_ = spin("SpinMinPairs", 1, 1000, defaults.MinPairs, minPairsLabel_);
    gridLabel_ = new QLabel(proposalTab);
    grid_ = new QTableWidget(proposalTab);
    grid_->setObjectName(QStringLiteral("GridProposal"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The filter sees key presses before the table does, which lets the space bar lock a cell
    // instead of acting on the selection.
    grid_->installEventFilter(this);
    gridLabel_->setBuddy(grid_);
    write_ = new QPushButton(proposalTab);
    write_->setObjectName(QStringLiteral("ButtonWriteProposal"));
    close_ = new QPushButton(proposalTab);
    close_->setObjectName(QStringLiteral("ButtonCloseProposal"));

    auto *top = new QHBoxLayout;
    top->addWidget(open_);
    top->addWidget(summary_, 1);
    // Two limits beside each other and the third below, so that the row fits 800 pixels in every
    // language.
    auto *limits = new QGridLayout;
    limits->addWidget(maxChangeLabel_, 0, 0);
    limits->addWidget(maxChange_, 0, 1);
    limits->addWidget(maxFromFirstLabel_, 0, 3);
    limits->addWidget(maxFromFirst_, 0, 4);
    limits->addWidget(minPairsLabel_, 1, 0);
    limits->addWidget(minPairs_, 1, 1);
    // Column 2 holds no widget and is only a 12 pixel gap between the two pairs; the empty column
    // 5 takes the spare width, so the boxes stay at the left.
    limits->setColumnMinimumWidth(2, 12);
    limits->setColumnStretch(5, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(write_);
    bottom->addWidget(close_);
    auto *proposalLayout = new QVBoxLayout(proposalTab);
    proposalLayout->addLayout(top);
    proposalLayout->addLayout(limits);
    proposalLayout->addWidget(gridLabel_);
    proposalLayout->addWidget(grid_, 1);
    proposalLayout->addLayout(bottom);
    // Tabs are added without a caption. retranslate() names them by index, 0 for the proposal and
    // 1 for the cell test, so the order of the addTab() calls must match it.
    tabs_->addTab(proposalTab, QString());

    auto *testTab = new QWidget(tabs_);
    start_ = new QPushButton(testTab);
    start_->setObjectName(QStringLiteral("ButtonStartCellTest"));
    stop_ = new QPushButton(testTab);
    stop_->setObjectName(QStringLiteral("ButtonStopCellTest"));
    stop_->setEnabled(false);
    testStatus_ = new QLabel(testTab);
    testStatus_->setObjectName(QStringLiteral("LabelCellTestStatus"));
    testStatus_->setWordWrap(true);
    testInfo_ = new QLabel(testTab);
    testInfo_->setWordWrap(true);
    testGridLabel_ = new QLabel(testTab);
    testGrid_ = new QTableWidget(testTab);
    testGrid_->setObjectName(QStringLiteral("GridCellTests"));
    testGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    testGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    testGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    testGridLabel_->setBuddy(testGrid_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(testStatus_, 1);
    auto *testLayout = new QVBoxLayout(testTab);
    testLayout->addLayout(buttons);
    testLayout->addWidget(testInfo_);
    testLayout->addWidget(testGridLabel_);
    testLayout->addWidget(testGrid_, 1);
    tabs_->addTab(testTab, QString());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    connect(open_, &QPushButton::clicked, this, [this] {
        const QStringList files =
            ChooseFiles ? ChooseFiles()
                        : QFileDialog::getOpenFileNames(this, msg(ProductMessage::ProposalOpenTitle),
                                                        QString(), QStringLiteral("*.csv;;*"));
        // An empty list means the choice was cancelled, and the drives already open stay as they
        // are.
        if (!files.isEmpty())
            OpenDatalogs(files);
    });
    // A changed limit works on the samples already in memory; the files are not read again.
    for (QSpinBox *box : {maxChange_, maxFromFirst_, minPairs_})
        connect(box, &QSpinBox::valueChanged, this, [this] { propose(); });
    // A band map is shown as a single column 0, but its locks and proposals are keyed by
    // kBandColumn, so the clicked column has to be translated.
    connect(grid_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { ToggleLock(row, proposal_.Bands ? kBandColumn : column); });
    connect(write_, &QPushButton::clicked, this, [this] { WriteKept(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(start_, &QPushButton::clicked, this, [this] { StartCellTest(); });
    connect(stop_, &QPushButton::clicked, this, [this] { StopCellTest(); });

    retranslate();
    propose();
    // As large as the map grid page wants, within the screen (800 x 600 included).
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    // The margins leave room for the window frame: with 800 x 600 available the size is 760 x 540,
    // and from 1000 x 740 upwards it stays 960 x 680.
    resize(std::min(960, screenArea.width() - 40), std::min(680, screenArea.height() - 60));
}

MapProposalWindow::~MapProposalWindow() = default;

// Sets the texts again for the current language. Both grids are redrawn too, because their headers
// and tips hold translated words, but the proposal is not calculated again.
void MapProposalWindow::retranslate() {
    setWindowTitle(msg(ProductMessage::ProposalTitle));
    tabs_->setTabText(0, msg(ProductMessage::ProposalTabProposal));
    tabs_->setTabText(1, msg(ProductMessage::ProposalTabCellTest));
    open_->setText(msg(ProductMessage::ProposalOpen));
    maxChangeLabel_->setText(msg(ProductMessage::ProposalMaxChange));
    maxFromFirstLabel_->setText(msg(ProductMessage::ProposalMaxFromFirst));
    minPairsLabel_->setText(msg(ProductMessage::ProposalMinPairs));
    gridLabel_->setText(msg(ProductMessage::ProposalGridLabel));
    grid_->setAccessibleName(msg(ProductMessage::ProposalGridLabel));
    write_->setText(msg(ProductMessage::ProposalWrite));
    close_->setText(msg(ProductMessage::ProposalClose));
    start_->setText(msg(ProductMessage::CellTestStart));
    stop_->setText(msg(ProductMessage::CellTestStop));
    testInfo_->setText(msg(ProductMessage::CellTestInfo));
    testGridLabel_->setText(msg(ProductMessage::CellTestGridLabel));
    testGrid_->setAccessibleName(msg(ProductMessage::CellTestGridLabel));
    // While a test runs, the status may name its last event, so it is left alone rather than set
    // to idle.
    if (!test_)
        testStatus_->setText(msg(ProductMessage::CellTestIdle));
    showProposal();
    showTestGrid();
}

void MapProposalWindow::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Closing a dialog hides it, so this is where a running test ends when the window is closed. Qt
// also sends the event when the window system minimises the window, and that ends the test as
// well.
void MapProposalWindow::hideEvent(QHideEvent *event) {
    StopCellTest();
    QDialog::hideEvent(event);
}

// Space does for the current cell what a click does. A table without a current cell reports row
// -1, which must not reach ToggleLock(). Returning true keeps the table from handling the key as
// well.
bool MapProposalWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && grid_->currentRow() >= 0) {
        ToggleLock(grid_->currentRow(), proposal_.Bands ? kBandColumn : grid_->currentColumn());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// AskYesNo, when set, answers in place of the message box. In the box No is the default button, so
// pressing Enter without reading does not agree to a write or a test.
bool MapProposalWindow::ask(const QString &text) {
    if (AskYesNo)
        return AskYesNo(text, windowTitle());
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void MapProposalWindow::tell(const QString &text) {
    if (ShowMessage)
        ShowMessage(text, windowTitle());
    else
        QMessageBox::information(this, windowTitle(), text);
}

// Opens all the files or none: everything is gathered in local lists first, so one unreadable file
// ends the call with the earlier drives, paths and locks untouched.
bool MapProposalWindow::OpenDatalogs(const QStringList &paths) {
    std::vector<datalog::TDatalog> logs;
    std::vector<std::vector<TFuelSample>> drives;
    for (const QString &path : paths) {
        auto read = datalog::ReadDatalogFile(path.toStdString());
        if (!read.Ok()) {
            tell(msg(ProductMessage::ProposalCannotRead).arg(path, qs(read.Error.Text())));
            return false;
        }
        // The samples must be taken before the log is moved into the list on the next line. Both
        // lists keep the order of the paths.
        drives.push_back(FuelSamples(*read.Log));
        logs.push_back(std::move(*read.Log));
    }
    paths_ = paths;
    logs_ = std::move(logs);
    drives_ = std::move(drives);
    // Locks were chosen against the earlier drives, so a new set starts with none.
    locked_.clear();
    propose();
    return true;
}

// Calculates the proposal again from the open drives, the limits and the locks, and shows it.
// Nothing is sent to the controller here. ran_ must be refreshed first, as the reference map and
// the proposal both build on it.
void MapProposalWindow::propose() {
    ran_ = DrivesMapOf(session_, logs_);
    // The limit from the first read counts from the map this controller had when it was first
    // proposed for in this run of the program.
    if (!first_ || firstSerial_ != session_.SerialNumber() || first_->Axis.Points != ran_.Axis.Points ||
        first_->MapKind != ran_.MapKind) {
        // The reference stays put across later proposals, so a series of small writes is still
        // measured from one starting map. Another serial number, time axis or map kind replaces
        // it, since its cells would no longer match. Only one is held: going from controller A to
        // B and back to A starts afresh with A's map of that moment.
        first_ = ran_;
        firstSerial_ = session_.SerialNumber();
    }
    TProposalLimits limits;
    limits.MaxChange = maxChange_->value();
    limits.MaxFromFirst = maxFromFirst_->value();
    limits.MinPairs = minPairs_->value();
    limits.Locked.assign(locked_.begin(), locked_.end());
    proposal_ = drives_.empty() ? TDrivesProposal{} : ProposeFromDrives(drives_, ran_, *first_, limits);
    // Set after the calculation so that it also holds for the empty proposal used when no drive is
    // open; the grid takes its shape from this flag.
    proposal_.Bands = ran_.MapKind == kMapKindBands;
    showProposal();
}

// erase() gives the number of entries removed, so 0 means the cell was not locked and it is added.
// The proposal is then made again, because locks are part of its limits.
void MapProposalWindow::ToggleLock(int row, int column) {
    const std::pair<int, int> cell{row, column};
    if (!locked_.erase(cell))
        locked_.insert(cell);
    propose();
}

// Gives a grid its shape and axis captions. Afterwards each position holds an item, which the
// callers rely on: they use the result of item() without testing it for null.
void MapProposalWindow::setGridAxes(QTableWidget *grid, bool bands) {
    const maps::TAxisTexts &headers = session_.Maps().Headers;
    const int columns = bands ? 1 : maps::kMapColumns;
    // The items are made only when the shape changes, for example on going from a band map to a
    // full one. Otherwise they are reused, and the caller overwrites their contents.
    if (grid->rowCount() != maps::kMapRows || grid->columnCount() != columns) {
        grid->clear();
        grid->setRowCount(maps::kMapRows);
        grid->setColumnCount(columns);
        for (int r = 0; r < maps::kMapRows; ++r)
            for (int c = 0; c < columns; ++c) {
                auto *item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setTextAlignment(Qt::AlignCenter);
                grid->setItem(r, c, item);
            }
    }
    QStringList rows;
    for (int r = 0; r < maps::kMapRows; ++r)
        rows << qs(headers.Time[static_cast<std::size_t>(r)]) + QStringLiteral(" ms");
    QStringList top;
    if (bands)
        top << msg(ProductMessage::ProposalBandHeader);
    else
        for (int c = 0; c < maps::kMapColumns; ++c)
            top << qs(headers.Rpm[static_cast<std::size_t>(c)]);
    // The captions are set on each call, even when the shape is unchanged, because the axis values
    // or the language may have changed.
    grid->setVerticalHeaderLabels(rows);
    grid->setHorizontalHeaderLabels(top);
}

// Draws the grid, the summary and the state of the write button from ran_, proposal_ and locked_,
// without calculating a proposal. It can therefore be called just to change the language.
void MapProposalWindow::showProposal() {
    const bool bands = proposal_.Bands;
    setGridAxes(grid_, bands);
    // A map kind with neither cells nor bands in use has one correction for everything, so a full
    // map is filled with it and the grid shows the same number in each cell. For bands the values
    // come from ran_.Bands below instead.
    const maps::TRpmLoadMap inUse = [this] {
        if (ran_.MapKind == kMapKindRpmLoad || ran_.MapKind == kMapKindBands)
            return ran_.Map;
        maps::TRpmLoadMap flat;
        flat.Cells.fill(ran_.FlatCorrection);
        return flat;
    }();
    const char separator = session_.Separators().UiDecimalSeparator;
    for (int r = 0; r < grid_->rowCount(); ++r)
        for (int c = 0; c < grid_->columnCount(); ++c) {
            const int column = bands ? kBandColumn : c;
            QTableWidgetItem *item = grid_->item(r, c);
            const int current = bands ? ran_.Bands.Bands[static_cast<std::size_t>(r)] : inUse.cell(r, c);
            const bool locked = locked_.contains({r, column});
            // A cell with no entry in the proposal is normal: it shows its current value and a tip
            // saying there is no data.
            const auto found =
                std::find_if(proposal_.Proposal.Cells.begin(), proposal_.Proposal.Cells.end(),
                             [&](const TCellProposal &p) { return p.Row == r && p.Column == column; });
            QString text = correction(current);
            QString tip;
            QColor background = palette().color(QPalette::Base);
            if (found != proposal_.Proposal.Cells.end()) {
                // The arrow appears only for a real change: +5 with +8 proposed reads "+5 → +8",
                // while +5 with +5 proposed stays "+5". The tip and the colour are set in both
                // cases.
                if (found->Proposed != found->Current)
                    text += QStringLiteral(" → ") + correction(found->Proposed);
                tip = msg(ProductMessage::ProposalTipCell)
                          .arg(found->Pairs)
                          .arg(qs(text::FormatFixed(found->SpreadPercent, 18, 1, separator)))
                          .arg(correction(found->Wanted))
                          .arg(msg(verdictText(found->Verdict)));
                const maps::TRgb rgb = ChangeColour(found->Current, found->Proposed);
                background = QColor(rgb.Red, rgb.Green, rgb.Blue);
            } else {
                tip = msg(ProductMessage::ProposalTipNoData);
            }
            // Comes after the colouring above, so the grey of a lock wins over the colour of a
            // change.
            if (locked) {
                tip += QStringLiteral("; ") + msg(ProductMessage::ProposalTipLocked);
                background = QColor(200, 200, 200);
            }
            QStringList near;
            // Several rejected samples near a cell may share a reason; each text is listed once.
            for (TRejectReason reason : RejectedNear(proposal_.Rejected, r, column))
                if (!near.contains(msg(reasonText(reason))))
                    near << msg(reasonText(reason));
            if (!near.isEmpty())
                tip += QStringLiteral("\n") +
                       msg(ProductMessage::ProposalTipRejected).arg(near.join(QStringLiteral(", ")));
            item->setText(text);
            item->setToolTip(tip);
            // Gives assistive tools the same text and tip that are seen on the screen.
            item->setData(Qt::AccessibleTextRole, text);
            item->setData(Qt::AccessibleDescriptionRole, tip);
            item->setBackground(background);
            item->setForeground(QColor(0, 0, 0));
            QFont font = item->font();
            font.setItalic(locked);
            item->setFont(font);
        }
    QString summary = msg(ProductMessage::ProposalSummary)
                          .arg(paths_.size())
                          .arg(proposal_.Estimate.Pairs.size())
                          .arg(proposal_.Proposal.Changes().size())
                          .arg(proposal_.Estimate.Rejected.size());
    // Said only when drives are open and gave nothing; before a file is opened an empty proposal
    // is expected.
    if (!drives_.empty() && proposal_.Proposal.Cells.empty())
        summary += QStringLiteral("\n") + msg(ProductMessage::ProposalNoData);
    if (bands)
        summary += QStringLiteral("\n") + msg(ProductMessage::ProposalBandsNote);
    else if (ran_.MapKind != kMapKindRpmLoad)
        summary += QStringLiteral("\n") + msg(ProductMessage::ProposalFlatNote);
    summary_->setText(summary);
    write_->setEnabled(!proposal_.Proposal.Changes().empty());
}

// Writes the proposed changes after a chain of checks, each of which ends the call with false and
// nothing written. True means that the write was made, not that each item was confirmed; the
// message and the history entry tell the difference.
bool MapProposalWindow::WriteKept() {
    const std::vector<TCellProposal> changes = proposal_.Proposal.Changes();
    if (changes.empty()) {
        tell(msg(ProductMessage::ProposalNothingToWrite));
        return false;
    }
    const link::TConnectionState &state = session_.Connection();
    if (!state.PortOpen || !state.ControllerAnswered || session_.ShowsViewedFile()) {
        tell(msg(ProductMessage::ProposalNoController));
        return false;
    }
    const TDrivesMap held = HeldMapOf(session_);
    if (held.MapKind != kMapKindRpmLoad && held.MapKind != kMapKindBands) {
        tell(msg(ProductMessage::ProposalNoMap).arg(held.MapKind));
        return false;
    }
    const bool bands = proposal_.Bands;
    const session::TUnconfirmedItems &unconfirmed = session_.Unconfirmed();
    // The proposed bytes were worked out from ran_, so they fit only while the controller holds
    // that same map; over a map changed meanwhile they would replace newer values. Items still
    // unconfirmed make the held map doubtful, so the axis, word 47 and the table about to be
    // written, bands or cells, must have none.
    if (!SameDrivesMap(held, ran_) || !unconfirmed.Axis.empty() || !unconfirmed.WordConfirmed(47) ||
        (bands ? !unconfirmed.Bands.empty() : !unconfirmed.Cells.empty())) {
        tell(msg(ProductMessage::ProposalMapDiffers));
        return false;
    }
    if (!ask(msg(ProductMessage::ProposalWriteQuestion).arg(changes.size())))
        return false;

    // Taken before the first byte goes out, since the history entry below needs the state from
    // before the write.
    const library::SnapshotBytes before = session_.FileBytes();
    // The write is recorded once, as the proposal it is, not as a plain map edit too.
    session_.SetMapEditsRecorded(false);
    const session::TReadCheck check = WriteProposalItems(session_, changes, bands);
    if (AfterWrite)
        AfterWrite();
    session_.SetMapEditsRecorded(true);

    std::string from;
    for (const QString &path : paths_)
        from += (from.empty() ? "" : ", ") + QFileInfo(path).fileName().toStdString();
    // Builds one line per change for the history, such as "cell 2:3: +5 -> +8 (14 pairs)" or "band
    // 2: ...". Rows and columns count from 0 here, unlike in the status of the cell test, which
    // counts from 1. Unconfirmed items and the full datalog paths follow.
    std::string details;
    for (const TCellProposal &c : changes) {
        details += (details.empty() ? "" : "\n");
        details += (bands ? "band " + std::to_string(c.Row)
                          : "cell " + std::to_string(c.Row) + ":" + std::to_string(c.Column)) +
                   ": " + maps::CellText(c.Current) + " -> " + maps::CellText(c.Proposed) + " (" +
                   std::to_string(c.Pairs) + " pairs)";
    }
    for (const std::string &name : check.Unconfirmed)
        details += "\nnot confirmed: " + name;
    for (const QString &path : paths_)
        details += "\ndatalog: " + QFileInfo(path).absoluteFilePath().toStdString();
    session_.RecordWrite(library::EventKind::MapEdit, "map proposal from " + from, before,
                         check.Unconfirmed.empty(), details);

    // Counts each unconfirmed name as one written item: 12 changes with 2 names left over give 10
    // confirmed.
    const auto confirmed = static_cast<int>(changes.size() - check.Unconfirmed.size());
    QString result = msg(ProductMessage::ProposalWritten).arg(changes.size()).arg(confirmed);
    if (!check.Unconfirmed.empty()) {
        QStringList names;
        for (const std::string &n : check.Unconfirmed)
            names << qs(n);
        result += QStringLiteral("\n") +
                  msg(ProductMessage::ProposalUnconfirmed).arg(names.join(QStringLiteral(", ")));
    }
    tell(result);
    propose();
    return true;
}

// ---- The cell test ----

bool MapProposalWindow::StartCellTest() {
    if (test_)
        return true;
    const link::TConnectionState &state = session_.Connection();
    if (!state.PortOpen || !state.ControllerAnswered) {
        tell(msg(ProductMessage::CellTestNoLive));
        return false;
    }
    if (!ask(msg(ProductMessage::CellTestConsent).arg(testSettings_.PetrolS)))
        return false;
    test_ = std::make_unique<TCellTest>(session_.Maps().Axis, testSettings_);
    // Zero point for the sample times that LiveTick() works out; both must use the same session
    // clock.
    testStartUs_ = session_.NowUs();
    missedPolls_ = 0;
    start_->setEnabled(false);
    stop_->setEnabled(true);
    testStatus_->setText(msg(ProductMessage::CellTestRunning));
    return true;
}

// The one way by which the test changes fuel. SwitchFuel, when set, takes the place of the
// session's own command.
void MapProposalWindow::fuel(live::FuelMode mode) {
    if (SwitchFuel)
        SwitchFuel(mode);
    else
        session_.SetFuelMode(mode, live::FuelTrigger::Menu);
}

// Carries out what the test asks for, then shows its latest event. It needs a live test_, so
// StopCellTest() calls it before dropping the test.
void MapProposalWindow::act(TCellTestAction action) {
    if (action == TCellTestAction::SwitchToPetrol)
        fuel(live::FuelMode::Petrol);
    else if (action == TCellTestAction::ReturnToGas)
        fuel(live::FuelMode::Gas);
    if (test_->LastEvent() != TCellTestEvent::None) {
        // Shown as column/row counted from 1: row 2, column 3 in the code reads "4/3".
        const auto [row, column] = test_->Cell();
        testStatus_->setText(msg(ProductMessage::CellTestEvent)
                                 .arg(QStringLiteral("%1/%2").arg(column + 1).arg(row + 1),
                                      msg(eventText(test_->LastEvent()))));
    }
}

// To be called once per poll while a test may be running; without a test it does nothing. Only
// misses in a row count: seven misses and then an accepted frame set the count back to 0, while
// the eighth miss in a row ends the test.
void MapProposalWindow::LiveTick(bool accepted) {
    if (!test_)
        return;
    if (!accepted) {
        if (++missedPolls_ >= kLostAfterPolls) {
            // Stopping writes the idle text, so the message about the lost link has to be set
            // after it.
            StopCellTest();
            testStatus_->setText(msg(ProductMessage::CellTestLinkLost));
        }
        return;
    }
    missedPolls_ = 0;
    // Microseconds to seconds since the start: a difference of 2500000 gives 2.5.
    const double seconds = static_cast<double>(session_.NowUs() - testStartUs_) / 1e6;
    act(test_->Feed(FuelSampleOf(session_.Live().Words, seconds, session_.LiveSettings()), true));
    if (test_->LastEvent() == TCellTestEvent::Completed)
        showTestGrid();
}

// Ends the test, asks for gas if needed and keeps its counts. Without a running test it returns at
// once, so the stop button, a hidden window and a lost link can all call it freely.
void MapProposalWindow::StopCellTest() {
    if (!test_)
        return;
    act(test_->Stop());
    // Never left on petrol, whatever the test thought.
    if (test_->OnPetrol())
        fuel(live::FuelMode::Gas);
    // The finished pairs move into the lasting counts before the test is dropped, and the grid is
    // drawn only after that. With 2 pairs stored and 1 from this test the total is 3; drawn while
    // test_ still existed, TestedCells() would add that 1 again and show 4.
    for (const auto &[cell, count] : test_->Completed())
        tested_[cell] += count;
    test_.reset();
    start_->setEnabled(true);
    stop_->setEnabled(false);
    testStatus_->setText(msg(ProductMessage::CellTestIdle));
    showTestGrid();
}

// Pairs from ended tests plus those of the running one, added up in a copy so that tested_ changes
// only when a test stops.
std::map<std::pair<int, int>, int> MapProposalWindow::TestedCells() const {
    std::map<std::pair<int, int>, int> all = tested_;
    if (test_)
        for (const auto &[cell, count] : test_->Completed())
            all[cell] += count;
    return all;
}

// Uses the full grid of rows and columns even when the proposal is for bands, since the test
// counts by cell.
void MapProposalWindow::showTestGrid() {
    setGridAxes(testGrid_, false);
    const auto tested = TestedCells();
    for (int r = 0; r < maps::kMapRows; ++r)
        for (int c = 0; c < maps::kMapColumns; ++c) {
            const auto it = tested.find({r, c});
            const int count = it == tested.end() ? 0 : it->second;
            QTableWidgetItem *item = testGrid_->item(r, c);
            item->setText(count ? QString::number(count) : QString());
            // The full count is tested first. With PairsWanted at 3, a cell with 3 pairs is green,
            // one with 2 is yellow, and one with 0 stays blank in the base colour.
            item->setBackground(count >= testSettings_.PairsWanted ? QColor(170, 230, 170)
                                : count > 0                        ? QColor(250, 240, 170)
                                                                   : palette().color(QPalette::Base));
        }
}

} // namespace orventa::analysis::ui
