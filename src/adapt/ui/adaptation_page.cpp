/*
 * Shows the guided calibration and drives it from one Qt timer. The button, the page-leave and
 * stop calls and the timer all act through the session, while machine_ is only read here; what the
 * run reports comes back through the Show... overrides. Each of those four entry points ends in
 * syncTimer, which sets the timer for the step now current or, once the machine has stopped, halts
 * it and has recordRun log the run. The file bytes kept at the start in runBefore_ tie the two
 * ends together: they are set only while a run started by the button is still unrecorded.
 */
#include "adapt/ui/adaptation_page.h"

#include "live/dashboard_model.h"
#include "live/ui/dial_gauge.h"
#include "live/ui/readout_field.h"
#include "session/controller_session.h"
#include "text/page_table.h"
#include "text/product_texts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orventa::adapt::ui {

namespace {

// The length is passed along because a string_view need not end in a zero byte. The QString is a
// copy, so it may outlive the view.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// `name` becomes the object name of the edit field, `label` the text shown beside it.
struct BoxInfo {
    const char *name;
    const char *label;
};
// In the order of TResultBox.
constexpr BoxInfo kBoxes[kResultBoxCount] = {
    {"EditObciazBenz", "obciazenie na benzynie"},
    {"EditObciazLPG", "obciazenie na gazie"},
    {"EditPsysMax", "maksymalne cisnienie gazu"},
    {"EditAutoadapKorekta", "korekta"},
    {"EditSredniBenzyna", "czas wtrysku benzyny na biegu jalowym"},
    {"EditPsysMin", "minimalne cisnienie gazu"},
    {"EditSredniLPG", "czas wtrysku gazu na biegu jalowym"},
    {"EditRoznicaWolne", "Korekta czasu wtrysku na biegu jalowym"},
};
// Where each box sits in GroupBoxAd: the load results on the left, the steady-speed ones on the right.
constexpr int kBoxRow[kResultBoxCount] = {0, 1, 2, 3, 0, 1, 2, 3};
// Read together with kBoxRow by the same index: box 5, EditPsysMin, has row 1 and column 1, so it
// stands second in the right half.
constexpr int kBoxColumn[kResultBoxCount] = {0, 0, 0, 0, 1, 1, 1, 1};

} // namespace

// machine_ refers to the session's own calibration, not to a copy, so its state is current after
// every session call.
AdaptationPage::AdaptationPage(session::ControllerSession &session, QWidget *parent)
    : QWidget(parent), session_(session), machine_(session.Calibration()) {
    setObjectName(QString::fromLatin1(locale::PageObjectName(locale::PageId::Adaptation)));
    // From here on the session has this page as the calibration display; the destructor takes it
    // back.
    session_.SetCalibrationDisplay(this);
    const auto text = [this](text::MessageKey key) { return qs(session_.Messages().MessageText(key)); };

    MemoAutoadaptacja = new QTextEdit(this);
    MemoAutoadaptacja->setObjectName(QStringLiteral("MemoAutoadaptacja"));
    MemoAutoadaptacja->setAccessibleName(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::AdaptationPromptName)));
    MemoAutoadaptacja->setReadOnly(true);
    QFont memoFont = MemoAutoadaptacja->font();
    memoFont.setPixelSize(25);
    memoFont.setBold(true);
    MemoAutoadaptacja->setFont(memoFont);
    QPalette memoPalette = MemoAutoadaptacja->palette();
    memoPalette.setColor(QPalette::Text, QColor(255, 0, 0));
    MemoAutoadaptacja->setPalette(memoPalette);
    MemoAutoadaptacja->setPlainText(text(text::MessageKey::MsgAdaptLoadHint));

    ButtonRozpocznijAuto = new QPushButton(text(text::MessageKey::MsgAdaptStart), this);
    ButtonRozpocznijAuto->setObjectName(QStringLiteral("ButtonRozpocznijAuto"));
    QFont buttonFont = ButtonRozpocznijAuto->font();
    buttonFont.setBold(true);
    buttonFont.setPixelSize(18);
    ButtonRozpocznijAuto->setFont(buttonFont);
    ButtonRozpocznijAuto->setMinimumSize(160, 44);
    connect(ButtonRozpocznijAuto, &QPushButton::clicked, this, &AdaptationPage::ButtonRozpocznijAutoClick);

    ProgressAd = new QProgressBar(this);
    ProgressAd->setObjectName(QStringLiteral("ProgressAd"));
    ProgressAd->setRange(0, 100);
    ProgressAd->setValue(0);
    LabelPostepAd = new QLabel(QStringLiteral("Postep"), this);
    LabelPostepAd->setObjectName(QStringLiteral("LabelPostepAd"));
    LabelPostepAd->setBuddy(ProgressAd);

    auto *rpmGroup = new QGroupBox(QStringLiteral("Obroty"), this);
    rpmGroup->setObjectName(QStringLiteral("GroupObrotomierzAd"));
    ObrotomierzAd = new live::ui::DialGauge(live::ui::DialGauge::Sweep::Deg270, rpmGroup);
    ObrotomierzAd->setObjectName(QStringLiteral("ObrotomierzAd"));
    // The dial counts in thousands of RPM, as its x1000 note says: ShowLive scales the speed down,
    // while the readout below shows the plain number.
    ObrotomierzAd->setRange(0, 8);
    ObrotomierzAd->setScale(8, 2);
    ObrotomierzAd->setUnitText(QStringLiteral("RPM"));
    ObrotomierzAd->setScaleNote(QStringLiteral("x1000"));
    ObrotomierzAd->setSignalName(QStringLiteral("Obroty"));
    ObrotomierzAd->addZone(6.5, 8, QColor(0xe5, 0x39, 0x35));
    ObrotomierzAd->addZone(5.5, 6.5, QColor(0xff, 0xb3, 0x00));
    ObrotomierzAd->setMinimumSize(150, 150); // fits the 800x600 window with its readout below
    EditObrotomierzAd =
        live::ui::makeReadout(QStringLiteral("EditObrotomierzAd"), QStringLiteral("888888"), rpmGroup);
    EditObrotomierzAd->setText(QStringLiteral("0"));
    auto *rpmColumn = new QVBoxLayout(rpmGroup);
    rpmColumn->addWidget(ObrotomierzAd, 1);
    QLabel *rpmLabel = live::ui::makeFieldLabel(QStringLiteral("obr/min"), EditObrotomierzAd, rpmGroup,
                                                QStringLiteral("LabelObrotomierzAd"));
    auto *rpmRow = new QHBoxLayout;
    rpmRow->addStretch(1);
    rpmRow->addWidget(EditObrotomierzAd);
    rpmRow->addWidget(rpmLabel);
    rpmRow->addStretch(1);
    rpmColumn->addLayout(rpmRow);

    GroupBoxAd = new QGroupBox(QStringLiteral("Wyniki"), this);
    GroupBoxAd->setObjectName(QStringLiteral("GroupBoxAd"));
    auto *results = new QGridLayout(GroupBoxAd);
    results->setHorizontalSpacing(10);
    for (int b = 0; b < kResultBoxCount; ++b) {
        auto *box = new QLineEdit(GroupBoxAd);
        box->setObjectName(QString::fromLatin1(kBoxes[b].name));
        box->setReadOnly(true);
        box->setMinimumWidth(110);
        box->setAlignment(Qt::AlignRight);
        auto *label = new QLabel(QString::fromLatin1(kBoxes[b].label), GroupBoxAd);
        label->setObjectName(QStringLiteral("Label%1AD").arg(b + 1));
        label->setBuddy(box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each half of the group takes two grid columns, label then field. Box 4 (row 0, column 1)
        // puts its label in grid column 2 and its field in 3; hence the stretch on columns 1 and
        // 3, which lets the fields widen and not the labels.
        results->addWidget(label, kBoxRow[b], kBoxColumn[b] * 2);
        results->addWidget(box, kBoxRow[b], kBoxColumn[b] * 2 + 1);
        ResultBoxes[static_cast<std::size_t>(b)] = box;
    }
    results->setColumnStretch(1, 1);
    results->setColumnStretch(3, 1);

    auto *controls = new QHBoxLayout;
    controls->addWidget(ButtonRozpocznijAuto);
    controls->addSpacing(16);
    controls->addWidget(LabelPostepAd);
    controls->addWidget(ProgressAd, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(MemoAutoadaptacja, 1);
    left->addLayout(controls);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addWidget(rpmGroup, 1);

    auto *page = new QVBoxLayout(this);
    page->addLayout(top, 1);
    page->addWidget(GroupBoxAd);

    // The machine counts ticks, not time: a load step is 500 ticks long, so a timer that drifts
    // would change how long it measures. Qt's default coarse timer may be off by about 5 percent.
    WizardTimer.setTimerType(Qt::PreciseTimer);
    connect(&WizardTimer, &QTimer::timeout, this, &AdaptationPage::WizardTimerTick);
}

// Detaches the display so that no later report reaches a deleted page. The session is used here,
// so it must outlive the page.
AdaptationPage::~AdaptationPage() {
    session_.SetCalibrationDisplay(nullptr);
}

void AdaptationPage::SetStepProgressBar(QProgressBar *bar) {
    stepBar_ = bar;
}

// The same button starts and aborts, so the state before the call is kept to tell the two apart
// afterwards.
void AdaptationPage::ButtonRozpocznijAutoClick() {
    const bool wasRunning = machine_.Running();
    // Taken before the start, so that the record of the run has the bytes as they were before the
    // calibration wrote anything.
    const auto before = session_.FileBytes();
    if (!session_.StartCalibration())
        emit noConnection();
    // True only when this click began a run. After an abort or a refused start runBefore_ stays as
    // it was, so an abort still records against the bytes from its own start and a refused start
    // records nothing.
    if (!wasRunning && machine_.Running()) {
        runBefore_ = before;
        session_.SetMapEditsRecorded(false);
    }
    syncTimer();
}

// Called whenever syncTimer finds the machine stopped, which can be several times per run.
// Emptying runBefore_ makes the first call the only one that records.
void AdaptationPage::recordRun() {
    if (!runBefore_)
        return;
    const auto before = *runBefore_;
    runBefore_.reset();
    // The run's last map writes may still wait for the edit history to take them (it does on the
    // next turn of the event loop): map edits are recorded again only after that.
    QTimer::singleShot(0, this, [this] { session_.SetMapEditsRecorded(true); });
    // One line per filled box, name and text parted by a colon. A run that ended early leaves out
    // the boxes that are still empty.
    std::string results;
    for (int b = 0; b < kResultBoxCount; ++b)
        if (const auto box = static_cast<TResultBox>(b); !machine_.ResultText(box).empty()) {
            if (!results.empty())
                results += '\n';
            results.append(ResultBoxName(box)).append(": ").append(machine_.ResultText(box));
        }
    // Any end other than Finished, such as an abort, a silent controller or a failed write, is
    // recorded as stopped.
    const bool finished = machine_.LastEnd() == TAdaptationEnd::Finished;
    session_.RecordWrite(library::EventKind::Calibration,
                         finished ? "calibration finished" : "calibration stopped", before, false, results);
}

void AdaptationPage::retranslate() {
    MemoAutoadaptacja->setAccessibleName(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::AdaptationPromptName)));
    const auto text = [this](text::MessageKey key) { return qs(session_.Messages().MessageText(key)); };
    // During a run the memo holds the current step's prompt, so only the button changes language
    // at once; putting the start hint there would hide what the driver has to do.
    if (machine_.Running()) {
        ButtonRozpocznijAuto->setText(text(text::MessageKey::MsgAdaptAbort));
        return;
    }
    MemoAutoadaptacja->setPlainText(text(text::MessageKey::MsgAdaptLoadHint));
    ButtonRozpocznijAuto->setText(text(text::MessageKey::MsgAdaptStart));
}

// Leaving an idle page aborts nothing; syncTimer then finds no run to record and just keeps the
// timer stopped.
void AdaptationPage::LeavePage() {
    if (machine_.Running())
        session_.AbortCalibration();
    syncTimer();
}

void AdaptationPage::StopAdaptation() {
    session_.StopCalibration();
    syncTimer();
}

// The tick may move to another step or end the run, so the timer is matched to the machine only
// after it.
void AdaptationPage::WizardTimerTick() {
    session_.CalibrationTick();
    syncTimer();
}

// The timer's object name holds the name of the step timer it stands for. Comparing it with the
// current step's name shows whether the step has changed; clearing it at the end makes the next
// run start afresh.
void AdaptationPage::syncTimer() {
    if (!machine_.Running()) {
        recordRun();
        WizardTimer.stop();
        WizardTimer.setObjectName(QString());
        return;
    }
    const TStepTimer timer = StepTimer(machine_.Step());
    const QString name = qs(timer.Name);
    // Within a step the running timer is left alone: a restart on every tick would count the
    // interval from the end of the tick's work and so slow the pace.
    if (WizardTimer.objectName() != name || !WizardTimer.isActive()) {
        // The step's own timer starts afresh, as a newly enabled timer does.
        WizardTimer.setObjectName(name);
        WizardTimer.start(timer.IntervalMs);
    }
}

void AdaptationPage::ShowMemo(std::string_view text) {
    MemoAutoadaptacja->setPlainText(qs(text));
}

void AdaptationPage::ShowResult(TResultBox box, std::string_view text) {
    ResultBoxes[static_cast<std::size_t>(box)]->setText(qs(text));
}

void AdaptationPage::ShowCaption(std::string_view text) {
    ButtonRozpocznijAuto->setText(qs(text));
}

void AdaptationPage::ShowOverallProgress(int position) {
    ProgressAd->setValue(position);
}

// The bar belongs to another part of the window and may not be set; the position is then dropped.
// The range goes first because QProgressBar ignores a value outside its range.
void AdaptationPage::ShowStepProgress(int position, int maximum) {
    if (!stepBar_)
        return;
    if (stepBar_->maximum() != maximum)
        stepBar_->setRange(0, maximum);
    // A position past the end shows a full bar.
    stepBar_->setValue(std::min(position, maximum));
}

// Feeds the same dial and readout as ShowLive, but from a finished dashboard view and without
// emitting liveRefreshed.
void AdaptationPage::showLiveFrame(const live::DashboardView &view) {
    ObrotomierzAd->setValue(view.RpmMeterValue);
    const QString panel = QString::fromStdString(view.RpmMeterPanel);
    if (EditObrotomierzAd->text() != panel)
        EditObrotomierzAd->setText(panel);
}

void AdaptationPage::ShowLive(int rpm) {
    // 2300 RPM puts the needle at 2.3 on the 0 to 8 dial.
    ObrotomierzAd->setValue(rpm * 0.001);
    const QString panel = QString::number(rpm);
    if (EditObrotomierzAd->text() != panel)
        EditObrotomierzAd->setText(panel);
    emit liveRefreshed();
}

// The page has no parameter fields of its own, so both parameter reports are passed on as signals.
void AdaptationPage::ShowParameterText(params::FieldId field, std::string_view text) {
    emit parameterTextChanged(field, qs(text));
}

void AdaptationPage::ShowParameterItem(params::FieldId field, int item) {
    emit parameterItemChanged(field, item);
}

} // namespace orventa::adapt::ui
