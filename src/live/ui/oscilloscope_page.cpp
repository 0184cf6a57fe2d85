/*
 * Builds three traces with their channel lists, a pause button and a cursor readout, and carries
 * data between these widgets and the attached TTraceSet. While it runs, measureAreas hands the
 * sizes of the drawing areas to the trace set and showTraces brings back the pictures flagged as
 * changed; a resized area starts the same round at once. Pausing stops that flow and turns on
 * pointing, so that pointAt can read the frozen values. measureAreas uses traces_ unchecked, so
 * attach has to come before it.
 */
#include "live/ui/oscilloscope_page.h"

#include "live/trace_set.h"
#include "live/ui/trace_view.h"
#include "text/format_fixed.h"
#include "text/product_texts.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace orventa::live::ui {

namespace {

// The channel list's width beside its trace. The list asks for no more than a few characters, so
// the page can shrink to the trace's width and the list then moves above the trace.
constexpr int kListWidth = 170;

// Returns the group and hands the trace and its list back through the two reference parameters.
// The first item becomes the group's title and the selected entry, so `items` must not be empty.
QGroupBox *makeTrace(const QString &groupName, const QString &viewName, const QString &comboName,
                     const QStringList &items, TraceView *&view, QComboBox *&combo, QWidget *parent) {
    auto *group = new QGroupBox(items.front(), parent);
    group->setObjectName(groupName);
    QFont f = group->font();
    f.setBold(true);
    group->setFont(f);
    view = new TraceView(group);
    view->setObjectName(viewName);
    combo = new QComboBox(group);
    combo->setObjectName(comboName);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    // The group's bold font passes down to its children, so the list and its label get a copy with
    // bold switched off and only the title stays bold.
    QFont plain = combo->font();
    plain.setBold(false);
    combo->setFont(plain);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents); // the longest channel name is never cut
    auto *label = new QLabel(QStringLiteral("Kanał:"), group);
    label->setObjectName(QStringLiteral("LabelKanal"));
    label->setFont(plain);
    label->setBuddy(combo);
    auto *side = new QVBoxLayout;
    side->addWidget(label);
    side->addWidget(combo);
    side->addStretch(1);
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(10);
    // arrangeTraces finds the parts by position: the trace has to be item 0 of this row and the
    // list's layout item 1.
    row->addWidget(view);
    row->addLayout(side, 1);
    return group;
}

// The stem with 1 to 8 appended, as in "Wtrysk Gaz1"; the entry at list index 0 carries the number
// 1.
QStringList numbered(const QString &stem) {
    QStringList items;
    for (int i = 1; i <= 8; ++i)
        items << stem + QString::number(i);
    return items;
}

QString productText(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

} // namespace

OscilloscopePage::OscilloscopePage(QWidget *parent) : QWidget(parent) {
    GroupBoxOscyloskopInjBenz = makeTrace(
        QStringLiteral("GroupBoxOscyloskopInjBenz"), QStringLiteral("PaintBoxOscyloskopInjBenz"),
        QStringLiteral("ComboBoxOscyloskopWtryskBenzynowy"), numbered(QStringLiteral("Wtrysk Benz")),
        PaintBoxOscyloskopInjBenz, ComboBoxOscyloskopWtryskBenzynowy, this);
    GroupBoxOscyloskopInjLPG =
        makeTrace(QStringLiteral("GroupBoxOscyloskopInjLPG"), QStringLiteral("PaintBoxInjLPG"),
                  QStringLiteral("ComboBoxOscyloskopWtryskGazowy"), numbered(QStringLiteral("Wtrysk Gaz")),
                  PaintBoxInjLPG, ComboBoxOscyloskopWtryskGazowy, this);
    // unitOf casts this list's index to OtherChannel, so the order of the entries has to agree
    // with that enum.
    GroupBox3 = makeTrace(QStringLiteral("GroupBox3"), QStringLiteral("PaintBoxOscylKombo"),
                          QStringLiteral("ComboBoxOscyloskopParametry"),
                          {QStringLiteral("Cisnienie"), QStringLiteral("Lambda1"), QStringLiteral("Lambda2"),
                           QStringLiteral("Temperatura Gazu"), QStringLiteral("Temperatura Reduktora"),
                           QStringLiteral("Obroty/min."), QStringLiteral("Korekta")},
                          PaintBoxOscylKombo, ComboBoxOscyloskopParametry, this);
    // The areas can change size without the page doing so, for instance when a list moves above
    // its trace, so the page watches their own resize events.
    for (TraceView *trace : {PaintBoxOscyloskopInjBenz, PaintBoxInjLPG, PaintBoxOscylKombo})
        trace->installEventFilter(this);
    ButtonOscyloskopPauza = new QPushButton(QStringLiteral("Pauza"), this);
    ButtonOscyloskopPauza->setObjectName(QStringLiteral("ButtonOscyloskopPauza"));
    ButtonOscyloskopPauza->setCheckable(true);
    // Active while the page is in view, whichever of its controls has the focus.
    ButtonOscyloskopPauza->setShortcut(QKeySequence(Qt::Key_Space));
    connect(ButtonOscyloskopPauza, &QPushButton::toggled, this, &OscilloscopePage::setPaused);
    EditOscyloskopKursor = new QLineEdit(this);
    EditOscyloskopKursor->setObjectName(QStringLiteral("EditOscyloskopKursor"));
    EditOscyloskopKursor->setReadOnly(true);
    LabelOscyloskopKursor = new QLabel(QStringLiteral("Kursor:"), this);
    LabelOscyloskopKursor->setObjectName(QStringLiteral("LabelOscyloskopKursor"));
    LabelOscyloskopKursor->setBuddy(EditOscyloskopKursor);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ButtonOscyloskopPauza);
    bottom->addSpacing(10);
    bottom->addWidget(LabelOscyloskopKursor);
    bottom->addWidget(EditOscyloskopKursor, 1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(6);
    page->addWidget(GroupBoxOscyloskopInjBenz, 1);
    page->addWidget(GroupBoxOscyloskopInjLPG, 1);
    page->addWidget(GroupBox3, 1);
    page->addLayout(bottom);
    for (int k = 0; k < kTraceCount; ++k)
        connect(view(k), &TraceView::pointed, this, &OscilloscopePage::pointAt);
    retranslate();
    // Reads the margins of the page's layout and of each group's row, so it can run only once
    // these layouts are in place.
    arrangeTraces();
}

// The texts composed here: the pause button's tip, the cursor field's hint and the units of the
// axes (the rpm unit has words).
void OscilloscopePage::retranslate() {
    ButtonOscyloskopPauza->setToolTip(productText(locale::ProductMessage::TracePauseTip));
    EditOscyloskopKursor->setPlaceholderText(productText(locale::ProductMessage::TraceCursorHint));
    for (int k = 0; k < kTraceCount; ++k)
        view(k)->SetAxes({unitOf(k)});
}

// The petrol and gas traces have a fixed unit; the third takes its unit from the entry selected in
// its list. An index outside the enum, such as -1 for no selection, gives an empty unit.
QString OscilloscopePage::unitOf(int trace) const {
    if (static_cast<TraceKind>(trace) != TraceKind::Other)
        return QStringLiteral("ms");
    switch (static_cast<OtherChannel>(ComboBoxOscyloskopParametry->currentIndex())) {
    case OtherChannel::Pressure:
        return QStringLiteral("bar");
    case OtherChannel::Lambda1:
    case OtherChannel::Lambda2:
        return QStringLiteral("V");
    case OtherChannel::GasTemp:
    case OtherChannel::ReducerTemp:
        return QStringLiteral("°C");
    case OtherChannel::Rpm:
        return productText(locale::ProductMessage::TraceRpmUnit);
    case OtherChannel::Correction:
        return QStringLiteral("%");
    }
    return {};
}

void OscilloscopePage::setPaused(bool paused) {
    // Called from code with the button still released, setPaused(true) only checks the button; its
    // toggled signal calls back with both states equal, and that inner call does the work once.
    if (ButtonOscyloskopPauza->isChecked() != paused) {
        ButtonOscyloskopPauza->setChecked(paused); // comes back here through the button's signal
        return;
    }
    // The histories of other channels do not record meanwhile: the lists wait for the release.
    for (QComboBox *list :
         {ComboBoxOscyloskopWtryskBenzynowy, ComboBoxOscyloskopWtryskGazowy, ComboBoxOscyloskopParametry})
        list->setEnabled(!paused);
    for (int k = 0; k < kTraceCount; ++k) {
        view(k)->SetPointing(paused);
        // The cursor is taken off in both directions, since a position from an earlier pause says
        // nothing about the pictures shown next.
        view(k)->SetCursorAt(-1);
    }
    EditOscyloskopKursor->clear();
    if (!traces_)
        return;
    if (paused) {
        traces_->Pause();
        return;
    }
    // eventFilter ignores resizes during a pause, so the areas may differ from the sizes the trace
    // set holds. They are measured before Resume, whose result then tells showTraces which
    // pictures to draw.
    measureAreas();
    showTraces(traces_->Resume());
}

void OscilloscopePage::pointAt(int x) {
    if (!traces_ || !traces_->Paused())
        return;
    // The decimal separator comes from a picture that has been laid out, the last one if there are
    // several; with none, the point stays.
    char separator = '.';
    for (const TracePicture &picture : traces_->Pictures)
        if (picture.Width > 0)
            separator = picture.Separator;
    // The time before the newest sample.
    const QString ago =
        QString::fromStdString(text::FormatFixed(x * kTraceSamplePeriodMs / 1000.0, 6, 3, separator));
    QStringList parts;
    // Only a sample older than the newest gets the minus sign, so x = 0 reads as plain zero
    // seconds.
    parts << (x > 0 ? QStringLiteral("-%1 s") : QStringLiteral("%1 s")).arg(ago);
    QGroupBox *groups[] = {GroupBoxOscyloskopInjBenz, GroupBoxOscyloskopInjLPG, GroupBox3};
    for (int k = 0; k < kTraceCount; ++k) {
        view(k)->SetCursorAt(x);
        // A trace without a value at this sample still gets its entry, with "-" in place of number
        // and unit, so the readout keeps its order of traces.
        const auto value = traces_->FrozenValue(static_cast<TraceKind>(k), x);
        const QString shown = value ? QStringLiteral("%1 %2").arg(
                                          QString::fromStdString(text::FormatFixed(*value, 4, 2, separator)),
                                          view(k)->Axes().unit)
                                    : QStringLiteral("-");
        parts << QStringLiteral("%1: %2").arg(groups[k]->title(), shown);
    }
    EditOscyloskopKursor->setText(parts.join(QStringLiteral("   ")));
    // Setting the text leaves the field's cursor at the end; moving it to the start keeps the time
    // in sight when the line is longer than the field.
    EditOscyloskopKursor->setCursorPosition(0);
}

bool OscilloscopePage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && traces_ && !traces_->Paused()) {
        const auto *view = qobject_cast<TraceView *>(watched);
        const auto *resize = static_cast<QResizeEvent *>(event);
        // A widget already has its new geometry when its resize event arrives, so measureAreas
        // reads the new size here although the trace has not handled the event yet.
        if (view && resize->size() != resize->oldSize()) {
            measureAreas();
            showTraces(traces_->Relayout());
        }
    }
    // The event is passed on, not consumed, so the trace still gets its own resize.
    return QWidget::eventFilter(watched, event);
}

void OscilloscopePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    arrangeTraces();
}

// Switches each group between two arrangements by turning the directions of its existing layouts,
// so no widget is created or moved to another parent. Runs at construction and after every resize
// of the page.
void OscilloscopePage::arrangeTraces() {
    for (QGroupBox *group : {GroupBoxOscyloskopInjBenz, GroupBoxOscyloskopInjLPG, GroupBox3}) {
        auto *row = qobject_cast<QBoxLayout *>(group->layout());
        auto *side = row ? qobject_cast<QBoxLayout *>(row->itemAt(1)->layout()) : nullptr;
        if (!side)
            continue;
        const QMargins m = row->contentsMargins();
        // The list beside the trace needs its own width next to the trace's, in the group's frame.
        const int besideWidth = TraceView::kDesignWidth + row->spacing() + kListWidth + m.left() + m.right() +
                                (group->width() - group->contentsRect().width()) +
                                layout()->contentsMargins().left() + layout()->contentsMargins().right();
        const bool beside = width() >= besideWidth;
        // BottomToTop puts item 1, the list, above item 0, the trace; the label and the list then
        // stand side by side in one line.
        row->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop);
        side->setDirection(beside ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // Beside the trace the list claims no width of its own, so the page can narrow to the
        // trace's width, where the list moves above it.
        for (int k = 0; k < side->count(); ++k)
            if (QWidget *w = side->itemAt(k)->widget())
                w->setSizePolicy(beside ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The trace takes the height the list above it leaves.
        row->setStretch(0, beside ? 0 : 1);
        row->setStretch(1, beside ? 1 : 0);
    }
}

// Only the address is kept, so the trace set has to outlive its use by the page. The lists are
// connected here and not in the constructor, so chooseChannel never runs while traces_ is still
// null.
void OscilloscopePage::attach(TTraceSet &traces) {
    traces_ = &traces;
    QComboBox *lists[] = {ComboBoxOscyloskopWtryskBenzynowy, ComboBoxOscyloskopWtryskGazowy,
                          ComboBoxOscyloskopParametry};
    for (int k = 0; k < kTraceCount; ++k)
        connect(lists[k], &QComboBox::currentIndexChanged, this,
                [this, k](int item) { chooseChannel(k, item); });
}

TraceView *OscilloscopePage::view(int trace) const {
    const TraceKind kind = static_cast<TraceKind>(trace);
    return kind == TraceKind::Petrol ? PaintBoxOscyloskopInjBenz
           : kind == TraceKind::Gas  ? PaintBoxInjLPG
                                     : PaintBoxOscylKombo;
}

void OscilloscopePage::measureAreas() {
    for (int k = 0; k < kTraceCount; ++k)
        traces_->Areas[static_cast<std::size_t>(k)] = {view(k)->width(), view(k)->height()};
}

void OscilloscopePage::showTraces(const std::array<bool, kTraceCount> &changed) {
    // While paused even a picture flagged as changed is held back, which keeps the frozen drawing
    // and the values read by pointAt together.
    if (traces_ && traces_->Paused())
        return;
    for (int k = 0; k < kTraceCount; ++k) {
        if (!changed[static_cast<std::size_t>(k)])
            continue;
        view(k)->ShowPicture(traces_->Pictures[static_cast<std::size_t>(k)]);
    }
}

void OscilloscopePage::chooseChannel(int trace, int item) {
    const TraceKind kind = static_cast<TraceKind>(trace);
    const std::string_view caption = traces_->Select(kind, item);
    // An empty caption from Select leaves the group's title and the axis unit as they were.
    if (caption.empty())
        return;
    QGroupBox *group = kind == TraceKind::Petrol ? GroupBoxOscyloskopInjBenz
                       : kind == TraceKind::Gas  ? GroupBoxOscyloskopInjLPG
                                                 : GroupBox3;
    // A string_view need not end in a zero byte, so the length is passed along.
    group->setTitle(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
    // The list already holds the new index when its change signal arrives, so unitOf returns the
    // unit of the channel just chosen.
    view(trace)->SetAxes({unitOf(trace)});
}

} // namespace orventa::live::ui
