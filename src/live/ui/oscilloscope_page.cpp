#include "live/ui/oscilloscope_page.h"

#include "live/trace_set.h"
#include "live/ui/trace_painter.h"
#include "live/ui/trace_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orventa::live::ui {

namespace {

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
    QFont plain = combo->font();
    plain.setBold(false);
    combo->setFont(plain);
    combo->setMinimumWidth(170);
    auto *label = new QLabel(QStringLiteral("Kanał:"), group);
    label->setObjectName(QStringLiteral("LabelKanal"));
    label->setFont(plain);
    label->setBuddy(combo);
    auto *side = new QVBoxLayout;
    side->addWidget(label);
    side->addWidget(combo);
    side->addStretch(1);
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(6, 4, 6, 6);
    row->setSpacing(10);
    row->addWidget(view);
    row->addLayout(side, 1);
    return group;
}

QStringList numbered(const QString &stem) {
    QStringList items;
    for (int i = 1; i <= 8; ++i)
        items << stem + QString::number(i);
    return items;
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
    GroupBox3 = makeTrace(QStringLiteral("GroupBox3"), QStringLiteral("PaintBoxOscylKombo"),
                          QStringLiteral("ComboBoxOscyloskopParametry"),
                          {QStringLiteral("Cisnienie"), QStringLiteral("Lambda1"), QStringLiteral("Lambda2"),
                           QStringLiteral("Temperatura Gazu"), QStringLiteral("Temperatura Reduktora"),
                           QStringLiteral("Obroty/min."), QStringLiteral("Korekta")},
                          PaintBoxOscylKombo, ComboBoxOscyloskopParametry, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);
    page->addWidget(GroupBoxOscyloskopInjBenz, 1);
    page->addWidget(GroupBoxOscyloskopInjLPG, 1);
    page->addWidget(GroupBox3, 1);
}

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
    for (int k = 0; k < kTraceCount; ++k) {
        if (!changed[static_cast<std::size_t>(k)])
            continue;
        const TracePicture &picture = traces_->Pictures[static_cast<std::size_t>(k)];
        QImage &image = view(k)->BackImage(picture.Width, picture.Height);
        PaintTracePicture(picture, image);
        view(k)->ShowBackImage();
    }
}

void OscilloscopePage::chooseChannel(int trace, int item) {
    const TraceKind kind = static_cast<TraceKind>(trace);
    const std::string_view caption = traces_->Select(kind, item);
    if (caption.empty())
        return;
    QGroupBox *group = kind == TraceKind::Petrol ? GroupBoxOscyloskopInjBenz
                       : kind == TraceKind::Gas  ? GroupBoxOscyloskopInjLPG
                                                 : GroupBox3;
    group->setTitle(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
}

} // namespace orventa::live::ui
