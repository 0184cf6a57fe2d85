/*
 * Shows the injection bands as a chart, a strip of cells and a bar, and turns keys, buttons and
 * chart clicks into band edits. The session owns the maps: an edit goes to the session first, and
 * showBandTexts then copies the resulting values back into the strip and the hidden boxes. The
 * strip is thus a view and never the source of a band value, apart from the text offered to the
 * value dialog. Live data takes a separate path: it moves the bar and has the session work out the
 * current band, which the strip's delegate looks up when it needs it.
 */
#include "maps/ui/band_chart_page.h"

#include "maps/map_transfer.h"
#include "maps/ui/chart_view.h"
#include "maps/ui/correction_cell_delegate.h"
#include "maps/ui/injection_bar.h"
#include "maps/ui/map_value_dialog.h"
#include "session/controller_session.h"
#include "text/page_table.h"
#include "text/product_texts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orventa::maps::ui {

namespace {
QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int minWidth = 0) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(34);
    if (minWidth)
        b->setMinimumWidth(minWidth);
    return b;
}

QPushButton *stepButton(QWidget *parent, const char *name, const QString &caption) {
    QPushButton *b = button(parent, name, caption, 56);
    QFont f = b->font();
    f.setBold(true);
    f.setPixelSize(16);
    b->setFont(f);
    b->setFocusPolicy(Qt::NoFocus); // the strip keeps its selection
    return b;
}

QLabel *caption(QWidget *parent, const char *name, const QString &text) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

BandStrip::BandStrip(QWidget *parent) : QTableWidget(1, kBandCount, parent) {
    setObjectName(QStringLiteral("StringPasek"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The style's default minimum could be wider than a twelfth of a narrow strip and would then
    // override the widths set in resizeEvent.
    horizontalHeader()->setMinimumSectionSize(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the selected cells in one block, which is what a First..Last pair can describe.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the strip for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(17);
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(0x9a, 0xa5, 0xb1));
    setPalette(p);
    setFixedHeight(34);
    // Every cell gets its item here because the page later uses item(0, i) without testing for
    // null.
    for (int i = 0; i < kBandCount; ++i) {
        auto *item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(0, i, item);
    }
}

// The signal goes out before the table handles the key, so a directly connected slot still sees
// the selection as it was before an arrow key moves it. Enter stops here and does not reach the
// table.
void BandStrip::keyPressEvent(QKeyEvent *event) {
    emit keyPressed(event->key());
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void BandStrip::resizeEvent(QResizeEvent *event) {
    QTableWidget::resizeEvent(event);
    const QSize room = viewport()->size();
    // The pixels left over by the division go one each to the first columns, so the cells fill the
    // strip exactly. With a width of 700, 700 / 12 is 58 with 4 left over: four columns of 59 and
    // eight of 58 make 700.
    for (int c = 0; c < kBandCount; ++c)
        setColumnWidth(c, room.width() / kBandCount + (c < room.width() % kBandCount ? 1 : 0));
    setRowHeight(0, room.height());
}

BandChartPage::BandChartPage(session::ControllerSession &session, MapValueDialog &valueDialog,
                             QWidget *parent)
    : QWidget(parent), session_(session), valueDialog_(valueDialog) {
    setObjectName(QString::fromLatin1(locale::PageObjectName(locale::PageId::InjectionMap)));

    Image1 = new ChartView(session_.Maps(), session_.Separators(), this);
    AbBar1 = new InjectionBar(this);
    // Needs the chart and the bar, and nothing else on the page exists yet. Anything added to
    // retranslate must therefore be created above this call.
    retranslate();
    StringPasek = new BandStrip(this);
    // The lambda asks the session for the current band each time, so a repaint of the strip is
    // enough to move the mark; the delegate holds no copy that could go stale.
    auto *delegate = new CorrectionCellDelegate(
        nullptr, [this](int, int column) { return column == session_.Maps().CurrentBand; }, StringPasek);
    delegate->setLineWidth(2);
    StringPasek->setItemDelegate(delegate);
    // Gives Selection a valid column before the user has touched the strip.
    StringPasek->setCurrentCell(0, 0);

    LabelObciazenieMAP = caption(this, "LabelObciazenieMAP", QStringLiteral("Obciazenie"));
    LabelObciazenieMAP->setBuddy(Image1);
    QFont heading = LabelObciazenieMAP->font();
    heading.setBold(true);
    LabelObciazenieMAP->setFont(heading);
    LabelMoB1 = caption(this, "LabelMoB1", QStringLiteral("Wzbogacanie mieszanki %"));
    LabelMoB1->setBuddy(StringPasek);
    LabelMoB1->setFont(heading);
    LabelMoB2 = caption(this, "LabelMoB2", QStringLiteral("Zakres do wzbogacenia "));
    LabelMoB3 = caption(this, "LabelMoB3", QStringLiteral("(czas wtr. benz w ms.)"));
    LabelInfoMAP =
        caption(this, "LabelInfoMAP",
                QStringLiteral("Info:   Mozesz dokonywac modyfikacji przesuwajac punkty wykresu lub "
                               "wpisujac wartosc w bialym polu."));
    LabelInfoMAP->setWordWrap(true);

    // Band limits, three to a group.
    const struct {
        const char *name;
        const char *title;
        const char *languageName; // the caption's name in the language files
    } groups[] = {{"GroupMoBMap", "Male obciazenie", "LabelMoMap"},
                  {"GroupSoBMap", "Srednie obciazenie", "LabelSoBMap"},
                  {"GroupDoBMap", "Duze obciazenie", "LabelDoBMap"},
                  {"GroupMXoBMap", "Maksymalne obciazenie", "LabelMXoBMap"}};
    QGroupBox *boxes[4];
    auto *limitRow = new QHBoxLayout;
    auto *rangeCaption = new QVBoxLayout;
    rangeCaption->addWidget(LabelMoB2);
    rangeCaption->addWidget(LabelMoB3);
    limitRow->addLayout(rangeCaption);
    for (int g = 0; g < 4; ++g) {
        auto *box = new QGroupBox(QString::fromLatin1(groups[g].title), this);
        box->setObjectName(QString::fromLatin1(groups[g].name));
        box->setProperty("languageName", QString::fromLatin1(groups[g].languageName));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(8, 4, 8, 6);
        for (int k = 0; k < 3; ++k) {
            // Numbers the limits across the groups: group 2, position 1 gives i = 7, which is
            // Edit_8. Four groups of three must match kBandCount, or labels would be left null or
            // the array overrun.
            const int i = g * 3 + k;
            auto *label = new QLabel(box);
            label->setObjectName(QStringLiteral("Edit_%1").arg(i + 1));
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(44);
            label->setFrameShape(QFrame::StyledPanel);
            LimitLabels[static_cast<std::size_t>(i)] = label;
            row->addWidget(label);
        }
        boxes[g] = box;
        limitRow->addWidget(box, 1);
    }
    GroupMoBMap = boxes[0];
    GroupSoBMap = boxes[1];
    GroupDoBMap = boxes[2];
    GroupMXoBMap = boxes[3];

    for (int i = 0; i < kBandCount; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit_%1").arg(i + 13));
        // These boxes are in no layout, so without hide() they would appear on top of each other
        // in the page's corner. Their text and colour are still kept up to date.
        edit->hide();
        BandEdits[static_cast<std::size_t>(i)] = edit;
    }

    ButtonPL1stdm = stepButton(this, "ButtonPL1stdm", QStringLiteral("+1"));
    ButtonPL5stdm = stepButton(this, "ButtonPL5stdm", QStringLiteral("+5"));
    ButtonMi1stdm = stepButton(this, "ButtonMi1stdm", QStringLiteral("-1"));
    ButtonMi5stdm = stepButton(this, "ButtonMi5stdm", QStringLiteral("-5"));
    ButtonEditPP = button(this, "ButtonEditPP", QStringLiteral("Edytuj Punkty Charakterystyki"));
    ButtonEXITMap1 = button(this, "ButtonEXITMap1", QStringLiteral("Wyjscie"), 96);

    connect(ButtonPL1stdm, &QPushButton::clicked, this, [this] { step(1); });
    connect(ButtonPL5stdm, &QPushButton::clicked, this, [this] { step(5); });
    connect(ButtonMi1stdm, &QPushButton::clicked, this, [this] { step(-1); });
    connect(ButtonMi5stdm, &QPushButton::clicked, this, [this] { step(-5); });
    connect(StringPasek, &BandStrip::keyPressed, this, &BandChartPage::stripKey);
    // A double click edits one band, while Enter in stripKey edits the whole selection.
    connect(StringPasek, &QTableWidget::cellDoubleClicked, this, [this] { enterValue(true); });
    connect(Image1, &ChartView::clicked, this, &BandChartPage::chartClicked);
    // This and the exit button are only passed on as signals; opening the axis dialog or leaving
    // the page is up to whoever is connected.
    connect(ButtonEditPP, &QPushButton::clicked, this, &BandChartPage::editPointsClicked);
    connect(ButtonEXITMap1, &QPushButton::clicked, this, &BandChartPage::exitClicked);

    auto *top = new QHBoxLayout;
    top->addWidget(LabelMoB1);
    top->addStretch(1);
    top->addWidget(LabelObciazenieMAP);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonPL1stdm);
    buttons->addWidget(ButtonPL5stdm);
    buttons->addWidget(ButtonMi1stdm);
    buttons->addWidget(ButtonMi5stdm);
    buttons->addSpacing(12);
    buttons->addWidget(LabelInfoMAP, 1);
    buttons->addSpacing(12);
    buttons->addWidget(ButtonEditPP);
    buttons->addWidget(ButtonEXITMap1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    column->addLayout(top);
    column->addWidget(Image1, 1);
    column->addWidget(AbBar1);
    column->addWidget(StringPasek);
    column->addLayout(limitRow);
    column->addLayout(buttons);

    // Fills labels, boxes and strip, so it must follow the creation of all of them.
    ShowMaps();
}

// Unconfirmed bands are listed by the same zero-based index as the strip columns. The box and the
// cell get the same text, so the two cannot disagree.
void BandChartPage::showBandTexts() {
    // A band the check after a read could not confirm shows no number.
    const TInjectionBandMap &bands = session_.Maps().Bands;
    const std::set<int> &unconfirmed = session_.Unconfirmed().Bands;
    for (int i = 0; i < kBandCount; ++i) {
        const QString text = unconfirmed.contains(i) ? QString::fromUtf8(session::kUnconfirmedText)
                                                     : qs(BandText(bands.Bands[static_cast<std::size_t>(i)]));
        BandEdits[static_cast<std::size_t>(i)]->setText(text);
        StringPasek->item(0, i)->setText(text);
    }
    // An item whose text did not change asks for no repaint, so the whole strip is repainted; this
    // also refreshes the current-band mark.
    StringPasek->viewport()->update();
}

// The only place that fills the limit labels. After a change to the axis texts this must be
// called, as showBandTexts alone would leave the old limits standing.
void BandChartPage::ShowMaps() {
    for (int i = 0; i < kBandCount; ++i)
        LimitLabels[static_cast<std::size_t>(i)]->setText(
            qs(session_.Maps().Headers.Time[static_cast<std::size_t>(i)]));
    showBandTexts();
    Image1->update();
}

// Picks up band values that changed while the page was hidden. The limit labels stay as the last
// ShowMaps left them.
void BandChartPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    showBandTexts();
}

// When the eleventh limit is not a number there is no maximum, and the bar keeps the scale it had.
void BandChartPage::SetBarScale(bool truncate) {
    if (const std::optional<float> maximum =
            InjectionBarMaximum(session_.Maps(), session_.Separators(), truncate))
        AbBar1->setMaximum(*maximum);
}

// The bar works from the milliseconds, the band from the ticks. The bar is green on gas and red
// otherwise.
void BandChartPage::ShowLiveData(std::uint32_t petrolInjTicks, float petrolInjMs, bool onGas) {
    AbBar1->setValue(petrolInjMs);
    AbBar1->setBarColour(onGas ? QColor(0x00, 0xc0, 0x00) : QColor(0xff, 0x00, 0x00));
    // Must come before the strip is repainted, because the delegate reads the current band from
    // the session. A result that matches no column leaves every box white.
    const int band = session_.UpdateCurrentBand(petrolInjTicks);
    for (int i = 0; i < kBandCount; ++i) {
        QLineEdit *edit = BandEdits[static_cast<std::size_t>(i)];
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, i == band ? QColor(255, 0, 0) : QColor(Qt::white));
        edit->setPalette(p);
    }
    StringPasek->viewport()->update();
}

// Returns the span from the leftmost to the rightmost selected column. The start values 12 and -1
// lie outside the strip, so the first range replaces both, and last still being -1 means nothing
// is selected. The current column then stands in, and column 0 if there is none (currentColumn()
// is -1), so callers get valid columns with First no greater than Last.
TStripSelection BandChartPage::Selection() const {
    int first = kBandCount;
    int last = -1;
    for (const QTableWidgetSelectionRange &range : StringPasek->selectedRanges()) {
        first = std::min(first, range.leftColumn());
        last = std::max(last, range.rightColumn());
    }
    if (last < 0) {
        const int c = std::max(0, StringPasek->currentColumn());
        return {c, c};
    }
    return {first, last};
}

void BandChartPage::step(int delta) {
    // The callback uses repaint(), which draws at once, whereas update() would wait until the
    // event loop runs again. That lets the chart follow while StepBands is still working.
    session_.StepBands(Selection(), delta, [this] { Image1->repaint(); });
    showBandTexts();
    Image1->update();
}

void BandChartPage::stripKey(int key) {
    // Every key first puts the leftmost selected cell's text into the value dialog's box.
    const TStripSelection s = Selection();
    valueDialog_.Edit1->setText(StringPasek->item(0, s.First)->text());
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        enterValue(false);
}

void BandChartPage::enterValue(bool leftmostOnly) {
    // Drops a second request that arrives while the value dialog or an error box is still up. The
    // flag is cleared only at the end of the function, so an early return added in between would
    // block all later entries.
    if (dialogOpen_)
        return;
    dialogOpen_ = true;
    // Taken once, before the dialog opens, so the value goes to the bands selected at that moment.
    TStripSelection s = Selection();
    if (leftmostOnly)
        s.Last = s.First;
    if (valueDialog_.Ask(StringPasek->item(0, s.First)->text())) {
        std::string limited;
        const TEditOutcome outcome =
            session_.SetBandsValue(s, valueDialog_.Edit1->text().toStdString(), &limited);
        if (outcome.Applied) {
            // The dialog's box takes the text handed back by the session in place of what was
            // typed.
            valueDialog_.Edit1->setText(qs(limited));
        } else if (ShowError) {
            // An owner that sets ShowError takes over the reporting; without it a message box with
            // the value dialog's title is used.
            ShowError(qs(outcome.Error));
        } else {
            QMessageBox::warning(this, valueDialog_.windowTitle(), qs(outcome.Error));
        }
        // Runs after a refused value too, so the strip shows what the session holds whatever the
        // outcome.
        showBandTexts();
        Image1->update();
    }
    dialogOpen_ = false;
    // Focus returns to the strip even after a cancel, so the keyboard can carry on from the same
    // cells.
    StringPasek->setFocus();
}

void BandChartPage::chartClicked(int x, int y) {
    // The geometry of the chart as it is drawn now, at its present size.
    session_.ChartClick(Image1->Geometry(), x, y);
    // The texts are fetched again after each click, whether or not it changed a band.
    showBandTexts();
    Image1->update();
}

// Sets only the accessible names of the chart and the bar; the visible captions are not touched
// here.
void BandChartPage::retranslate() {
    Image1->setAccessibleName(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::InjectionChartName)));
    AbBar1->setAccessibleName(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::InjectionBarName)));
}

} // namespace orventa::maps::ui
