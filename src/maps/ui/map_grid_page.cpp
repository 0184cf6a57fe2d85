/*
 * Shows the RPM and injection-time map as a table and passes edits on to the controller session.
 * The table turns keys into signals; the page answers them, and the step buttons, by taking the
 * selected rectangle, handing it to the session and then refilling the cells from the session's
 * map, so the texts are a view and never the source of the values. Row 0 and column 0 hold the
 * headers, which shifts map cell (r, c) to table item (r + 1, c + 1). The session and the value
 * dialog are held by reference and must outlive the page.
 */
#include "maps/ui/map_grid_page.h"

#include "maps/cell_block.h"
#include "text/page_table.h"
#include "text/product_texts.h"

#include "maps/map_steps.h"
#include "maps/ui/correction_cell_delegate.h"
#include "maps/ui/map_value_dialog.h"
#include "session/controller_session.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace orventa::maps::ui {

namespace {
// One more than the map in each direction, for the header row and column: 7 x 12 map cells make a
// table of 8 x 13.
constexpr int kGridColumns = kMapColumns + 1;
constexpr int kGridRows = kMapRows + 1;
constexpr int kColumnWidth = 88;
constexpr int kRowHeight = 32;
constexpr int kLineWidth = 2;

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

QString productText(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

QPushButton *stepButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(96, 44);
    QFont f = b->font();
    f.setBold(true);
    f.setPixelSize(17);
    b->setFont(f);
    b->setFocusPolicy(Qt::NoFocus); // the grid keeps its selection and focus
    return b;
}
} // namespace

MapGrid::MapGrid(QWidget *parent) : QTableWidget(kGridRows, kGridColumns, parent) {
    setObjectName(QStringLiteral("StringGridMapa"));
    // Qt's own headers stay hidden because ordinary cells in row 0 and column 0 take their place,
    // drawn as captions by the delegate.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(kColumnWidth / 2);
    verticalHeader()->setMinimumSectionSize(kRowHeight / 2);
    for (int c = 0; c < kGridColumns; ++c)
        setColumnWidth(c, kColumnWidth);
    for (int r = 0; r < kGridRows; ++r)
        setRowHeight(r, kRowHeight);
    // resizeEvent fits the cells to the viewport, so there is nothing to scroll to, and no scroll
    // bar can appear and take room from them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate leaves a gap around each cell and the Base colour set below shows through it;
    // Qt's grid would add a second set of lines.
    setShowGrid(false);
    // Keeps Qt's in-place editor closed: a text typed straight into an item would change the table
    // without reaching the session.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(0x9a, 0xa5, 0xb1)); // the grid lines between the cells
    setPalette(p);
    // Half the design width and two thirds of the height: 8 * 88 / 2 = 352 and 13 * 32 * 2 / 3 =
    // 277 pixels, rounded down.
    setMinimumSize(kGridColumns * kColumnWidth / 2, kGridRows * kRowHeight * 2 / 3);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            auto *item = new QTableWidgetItem;
            // Header items lack the selectable flag, so dragging or selecting all cannot take them
            // into an edit.
            if (r == 0 || c == 0)
                item->setFlags(Qt::ItemIsEnabled);
            else
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, c, item);
        }
    }
    item(0, 0)->setText(QStringLiteral("0"));
}

// Keys with a meaning of their own become signals and are accepted; what is left, such as the
// arrow keys, goes to the base class, which moves the current cell.
void MapGrid::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    // Has to be caught before the base class sees it, which would answer Copy with the text of the
    // current cell alone.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)) {
        if (event->matches(QKeySequence::Copy))
            emit copyPressed();
        else
            emit pastePressed();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // A single digit or sign opens the value dialog with that character already in it.
    // Combinations with Ctrl or Alt are left out so that shortcuts on digit keys do not start an
    // edit.
    if (typed.size() == 1 &&
        (typed[0].isDigit() || typed[0] == QLatin1Char('-') || typed[0] == QLatin1Char('+')) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit valueTyped(typed);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// The cells share the room the page gives the grid: never smaller than half their design size,
// so the grid stays readable in small windows and fills large ones.
void MapGrid::resizeEvent(QResizeEvent *event) {
    QTableWidget::resizeEvent(event);
    const QSize room = viewport()->size();
    // The pixels left over by the division go one each to the first columns, so the widths add up
    // to the full room: 803 over 8 columns gives three of 101 and five of 100. Rows work the same
    // way.
    for (int c = 0; c < kGridColumns; ++c)
        setColumnWidth(c, room.width() / kGridColumns + (c < room.width() % kGridColumns ? 1 : 0));
    for (int r = 0; r < kGridRows; ++r)
        setRowHeight(r, room.height() / kGridRows + (r < room.height() % kGridRows ? 1 : 0));
}

MapGridPage::MapGridPage(session::ControllerSession &session, MapValueDialog &valueDialog, QWidget *parent)
    : QWidget(parent), session_(session), valueDialog_(valueDialog) {
    setObjectName(QString::fromLatin1(locale::PageObjectName(locale::PageId::RpmLoadMap)));
    StringGridMapa = new MapGrid(this);
    auto *delegate = new CorrectionCellDelegate([](int row, int column) { return row == 0 || column == 0; },
                                                [this](int row, int column) {
                                                    // Read from the session at each paint, so the red
                                                    // mark needs no state in the delegate; a moved point
                                                    // shows as soon as the cells concerned are
                                                    // repainted.
                                                    const TCurrentMapPoint &p = session_.Maps().CurrentPoint;
                                                    return row == p.PaintedRow && column == p.PaintedColumn;
                                                },
                                                StringGridMapa);
    delegate->setLineWidth(kLineWidth);
    // The view does not take ownership of a delegate; this one is freed as a child of the table.
    StringGridMapa->setItemDelegate(delegate);
    StringGridMapa->setCurrentCell(1, 1);

    ButtonPlus5 = stepButton(this, "ButtonPlus5", QStringLiteral("+ 5%"));
    Button1 = stepButton(this, "Button1", QStringLiteral("+ 1%"));
    Button2 = stepButton(this, "Button2", QStringLiteral("- 1%"));
    Button3 = stepButton(this, "Button3", QStringLiteral("- 5%"));
    ButtonEditPoints = new QPushButton(QStringLiteral("Edytuj Punkty Charakterystyki"), this);
    ButtonEditPoints->setObjectName(QStringLiteral("ButtonEditPoints"));
    ButtonEditPoints->setMinimumHeight(36);
    ButtonExitMap2 = new QPushButton(QStringLiteral("Wyjscie"), this);
    ButtonExitMap2->setObjectName(QStringLiteral("ButtonExitMap2"));
    ButtonExitMap2->setMinimumHeight(36);
    CheckBoxMapaCieplna = new QCheckBox(QStringLiteral("Kolory: mapa cieplna"), this);
    CheckBoxMapaCieplna->setObjectName(QStringLiteral("CheckBoxMapaCieplna"));
    // Needs the table and the check box to exist, so it cannot move further up.
    retranslate();
    // Changing the delegate's flag triggers no repaint by itself, hence the explicit update.
    connect(CheckBoxMapaCieplna, &QCheckBox::toggled, this, [this, delegate](bool on) {
        delegate->setHeatMap(on);
        StringGridMapa->viewport()->update();
    });

    connect(ButtonPlus5, &QPushButton::clicked, this, [this] { step(5); });
    connect(Button1, &QPushButton::clicked, this, [this] { step(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { step(-1); });
    connect(Button3, &QPushButton::clicked, this, [this] { step(-5); });
    connect(StringGridMapa, &MapGrid::enterPressed, this, [this] { enterValue(); });
    connect(StringGridMapa, &MapGrid::valueTyped, this, [this](const QString &typed) { enterValue(typed); });
    connect(StringGridMapa, &MapGrid::copyPressed, this, &MapGridPage::CopyCells);
    connect(StringGridMapa, &MapGrid::pastePressed, this, &MapGridPage::PasteCells);
    connect(ButtonEditPoints, &QPushButton::clicked, this, &MapGridPage::editPointsClicked);
    connect(ButtonExitMap2, &QPushButton::clicked, this, &MapGridPage::exitClicked);

    auto *axisCaption = new QLabel(QStringLiteral("Kolumny: obr./min.   Wiersze: T [ms]"), this);
    axisCaption->setObjectName(QStringLiteral("LabelMapAxes"));
    QPalette muted = axisCaption->palette();
    muted.setColor(QPalette::WindowText, muted.color(QPalette::WindowText).lighter(160));
    axisCaption->setPalette(muted);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(ButtonPlus5);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch(1);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setHorizontalSpacing(14);
    layout->addWidget(axisCaption, 0, 0);
    layout->addWidget(StringGridMapa, 1, 0);
    layout->addLayout(buttons, 1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ButtonEditPoints);
    bottom->addSpacing(16);
    bottom->addWidget(CheckBoxMapaCieplna);
    bottom->addStretch(1);
    bottom->addWidget(ButtonExitMap2);
    layout->addLayout(bottom, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);

    // Comes last, as it writes into the table items and reads the session.
    ShowMaps();
}

void MapGridPage::ShowMaps() {
    // A header or cell the check after a read could not confirm shows no number.
    const TMapSet &maps = session_.Maps();
    const session::TUnconfirmedItems &unconfirmed = session_.Unconfirmed();
    const QString blank = QString::fromUtf8(session::kUnconfirmedText);
    // Axis holds the indexes of both axes in ascending order, RPM points below kRpmPointCount and
    // time points from there on. The smallest index therefore tells whether an RPM point is
    // affected and the largest whether a time point is. One unconfirmed point blanks its whole
    // axis: with just index 0 in the set, all RPM headers go blank and the time headers stay.
    const bool rpmKnown = unconfirmed.Axis.empty() || *unconfirmed.Axis.begin() >= kRpmPointCount;
    const bool timeKnown = unconfirmed.Axis.empty() || *unconfirmed.Axis.rbegin() < kRpmPointCount;
    for (int c = 0; c < kMapColumns; ++c)
        StringGridMapa->item(0, c + 1)->setText(rpmKnown ? qs(maps.Headers.Rpm[static_cast<std::size_t>(c)])
                                                         : blank);
    for (int r = 0; r < kMapRows; ++r)
        StringGridMapa->item(r + 1, 0)->setText(timeKnown ? qs(maps.Headers.Time[static_cast<std::size_t>(r)])
                                                          : blank);
    showCells();
}

// Unconfirmed cells are numbered row by row from 0: map row 2, column 3 is 2 * 7 + 3 = 17 and
// appears in table item (3, 4).
void MapGridPage::showCells() {
    const TRpmLoadMap &map = session_.Maps().Map;
    const std::set<int> &unconfirmed = session_.Unconfirmed().Cells;
    const QString blank = QString::fromUtf8(session::kUnconfirmedText);
    for (int r = 0; r < kMapRows; ++r)
        for (int c = 0; c < kMapColumns; ++c)
            StringGridMapa->item(r + 1, c + 1)
                ->setText(unconfirmed.contains(r * kMapColumns + c) ? blank : qs(CellText(map.cell(r, c))));
    StringGridMapa->viewport()->update();
}

// A position outside the table has no item and is passed over.
void MapGridPage::repaintCell(int row, int column) {
    if (QTableWidgetItem *it = StringGridMapa->item(row, column))
        StringGridMapa->viewport()->update(StringGridMapa->visualItemRect(it));
}

// Expects the session to hold the new point already. The delegate asks the session which cell is
// red, so repainting the old cell clears its mark and repainting the new one sets it. paintedRow_
// and paintedColumn_ remember the old cell, since the session's point has moved on by then.
void MapGridPage::CurrentPointChanged(bool moved) {
    if (!moved)
        return;
    const TCurrentMapPoint &p = session_.Maps().CurrentPoint;
    repaintCell(paintedRow_, paintedColumn_);
    repaintCell(p.PaintedRow, p.PaintedColumn);
    paintedColumn_ = p.PaintedColumn;
    paintedRow_ = p.PaintedRow;
}

// Joins the selected ranges into one enclosing rectangle: columns 2 to 3 in rows 1 to 4 plus
// column 5 in row 2 give columns 2 to 5, rows 1 to 4. Without a selection the current cell is
// taken. The result is in table coordinates, and the clamping keeps it off the headers.
TGridSelection MapGridPage::Selection() const {
    TGridSelection s;
    bool any = false;
    for (const QTableWidgetSelectionRange &range : StringGridMapa->selectedRanges()) {
        if (!any) {
            s = {range.leftColumn(), range.topRow(), range.rightColumn(), range.bottomRow()};
            any = true;
        } else {
            s.Left = std::min(s.Left, range.leftColumn());
            s.Top = std::min(s.Top, range.topRow());
            s.Right = std::max(s.Right, range.rightColumn());
            s.Bottom = std::max(s.Bottom, range.bottomRow());
        }
    }
    if (!any) {
        // The current column and row are -1 when there is no current cell and 0 on a header; both
        // become 1.
        const int c = std::max(1, StringGridMapa->currentColumn());
        const int r = std::max(1, StringGridMapa->currentRow());
        s = {c, r, c, r};
    }
    s.Left = std::clamp(s.Left, 1, kMapColumns);
    s.Right = std::clamp(s.Right, 1, kMapColumns);
    s.Top = std::clamp(s.Top, 1, kMapRows);
    s.Bottom = std::clamp(s.Bottom, 1, kMapRows);
    return s;
}

void MapGridPage::step(int delta) {
    // Without a progress sink the session gets an empty TMapProgress.
    const TMapProgress progress = Progress ? ProgressTo(*Progress) : TMapProgress{};
    session_.StepMapCells(Selection(), delta, progress);
    showCells();
}

void MapGridPage::enterValue(const QString &typed) {
    // Ignores a further Enter or digit while the dialog, the write or the error message of an
    // earlier one is still running.
    if (dialogOpen_)
        return;
    dialogOpen_ = true;
    // Taken before the dialog opens, so the value goes to the cells that were selected when the
    // key was pressed.
    const TGridSelection s = Selection();
    // Enter starts the dialog with the text of the top-left selected cell; a typed "7" starts it
    // with "7" and passes false as the second argument.
    const QString first = typed.isEmpty() ? StringGridMapa->item(s.Top, s.Left)->text() : typed;
    if (valueDialog_.Ask(first, typed.isEmpty())) {
        // No keys or clicks reach the table during the write; it is enabled again before an error
        // is shown.
        StringGridMapa->setEnabled(false);
        const TMapProgress progress = Progress ? ProgressTo(*Progress) : TMapProgress{};
        const TEditOutcome outcome =
            session_.SetMapCellsValue(s, valueDialog_.Edit1->text().toStdString(), progress);
        showCells();
        StringGridMapa->setEnabled(true);
        if (!outcome.Applied) {
            if (ShowError)
                ShowError(qs(outcome.Error));
            else
                QMessageBox::warning(this, valueDialog_.windowTitle(), qs(outcome.Error));
        }
    }
    dialogOpen_ = false;
    StringGridMapa->setEnabled(true);
    // Disabling a widget takes its keyboard focus away, so it is given back for the next key.
    StringGridMapa->setFocus();
    StringGridMapa->viewport()->update();
}

} // namespace orventa::maps::ui

namespace orventa::maps::ui {

void MapGridPage::retranslate() {
    StringGridMapa->setAccessibleName(productText(locale::ProductMessage::MapGridName));
    // Each arg call fills the lowest-numbered place left in the text, so the minimum has to come
    // before the maximum.
    CheckBoxMapaCieplna->setToolTip(
        productText(locale::ProductMessage::HeatMapTip).arg(MapCellMin).arg(MapCellMax));
}

// Copies from the map in memory, not from the texts shown in the table.
void MapGridPage::CopyCells() {
    QGuiApplication::clipboard()->setText(qs(CopyCellBlock(session_.Maps().Map, Selection())));
}

void MapGridPage::PasteCells() {
    std::string error;
    // An unreadable clipboard text yields no block; the reason in error is reported and no cell is
    // written.
    const auto block = ParseCellBlock(QGuiApplication::clipboard()->text().toStdString(), &error);
    auto report = [this](const QString &text) {
        if (ShowError)
            ShowError(text);
        else
            QMessageBox::warning(this, productText(locale::ProductMessage::PasteTitle), text);
    };
    if (!block) {
        report(productText(locale::ProductMessage::PasteFailed).arg(qs(error)));
        return;
    }
    // Only the top-left corner counts here; how far the paste reaches depends on the block, not on
    // the selected size.
    const TGridSelection s = Selection();
    StringGridMapa->setEnabled(false);
    const TPasteOutcome outcome = session_.PasteCellBlock(s.Top, s.Left, *block);
    // Refills the table before anything is reported, so the cells behind a message box already
    // show the result.
    showCells();
    StringGridMapa->setEnabled(true);
    StringGridMapa->setFocus();
    // Lists the unconfirmed cells in a single message. The status text below still follows, as
    // other cells may have been written.
    if (!outcome.Unconfirmed.empty()) {
        QStringList cells;
        for (const std::string &c : outcome.Unconfirmed)
            cells << qs(c);
        report(productText(locale::ProductMessage::PasteUnconfirmed).arg(cells.join(QStringLiteral(", "))));
    }
    if (ShowStatusMessage) {
        // Built from up to three parts: the number written, then the number limited with the
        // allowed range if above zero, then a note if the block was clipped.
        QString text = productText(locale::ProductMessage::PasteDone).arg(outcome.Written);
        if (outcome.Limited > 0)
            text += productText(locale::ProductMessage::PasteLimited)
                        .arg(outcome.Limited)
                        .arg(MapCellMin)
                        .arg(MapCellMax);
        if (outcome.Clipped)
            text += productText(locale::ProductMessage::PasteClipped);
        ShowStatusMessage(text);
    }
}

} // namespace orventa::maps::ui
