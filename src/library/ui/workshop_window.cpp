/*
 * Lets the user find cars and controllers in the workshop library, follow their events and work
 * with the recorded parameter images. Search fills the result list and selects its first row,
 * which makes ShowTimeline load that row's events; the selected events then decide which buttons
 * updateButtons enables. The actions read their events from the library again by id instead of
 * keeping images in the rows. Access to the library goes through library(), which also updates the
 * red notice, and dialogs go through replaceable functions.
 */
#include "library/ui/workshop_window.h"

#include "library/event_text.h"
#include "library/folder_import.h"
#include "library/item_text.h"
#include "library/snapshot_diff.h"
#include "library/ui/sharing_panel.h"
#include "library/workshop_library.h"
#include "library/workshop_recorder.h"
#include "params/parameter_file.h"
#include "session/controller_session.h"
#include "session/read_check.h"
#include "text/safe_text.h"

#include "text/product_texts.h"
#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace orventa::library::ui {

namespace {

using locale::ProductMessage;

QString msg(ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

QString qs(const std::string &text) {
    return QString::fromStdString(text);
}

// A result row is every event, a car or a controller; the row keeps which and its library id.
enum class RowKind { AllEvents, Car, Controller };
constexpr int kRowKindRole = Qt::UserRole;
// ShowTimeline takes a row without this value as one with nothing to load, which is how the
// "nothing found" row stays inert.
constexpr int kIdRole = Qt::UserRole + 1;

void addRow(QListWidget *list, const QString &text, RowKind kind, std::int64_t id) {
    auto *item = new QListWidgetItem(text, list);
    // The list's width is limited, so the tip gives the whole text of a row that is cut off.
    item->setToolTip(text);
    item->setData(kRowKindRole, static_cast<int>(kind));
    item->setData(kIdRole, static_cast<qlonglong>(id));
}

// QSettings cannot be copied; the object is built directly in the caller's variable, and each
// caller gets its own, which writes its changes out when it is destroyed at the latest.
QSettings store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orventa"),
                     QStringLiteral("orventa"));
}
const QString kExportFolderKey = QStringLiteral("folders/workshopExport");
// Whether a timeline item's event carries a parameter image.
constexpr int kHasImageRole = Qt::UserRole + 7;
// Whether it carries the image before and after it (a write): it compares with itself.
constexpr int kHasBothRole = Qt::UserRole + 8;
// The datalog a recording or replay event names, for its analysis.
constexpr int kDatalogRole = Qt::UserRole + 9;
const QString kImportFolderKey = QStringLiteral("folders/workshopImport");

// There is no default case, so a compiler can warn when a new kind has no caption. Import leaves
// the switch and shares the last return with a value outside the enumeration.
ProductMessage kindText(EventKind kind) {
    switch (kind) {
    case EventKind::Read:
        return ProductMessage::WorkshopKindRead;
    case EventKind::FileWrite:
        return ProductMessage::WorkshopKindFileWrite;
    case EventKind::ParameterEdit:
        return ProductMessage::WorkshopKindParameterEdit;
    case EventKind::MapEdit:
        return ProductMessage::WorkshopKindMapEdit;
    case EventKind::FactoryReset:
        return ProductMessage::WorkshopKindFactoryReset;
    case EventKind::Calibration:
        return ProductMessage::WorkshopKindCalibration;
    case EventKind::Restore:
        return ProductMessage::WorkshopKindRestore;
    case EventKind::Report:
        return ProductMessage::WorkshopKindReport;
    case EventKind::ErrorsRead:
        return ProductMessage::WorkshopKindErrorsRead;
    case EventKind::ErrorsCleared:
        return ProductMessage::WorkshopKindErrorsCleared;
    case EventKind::DatalogRecorded:
        return ProductMessage::WorkshopKindDatalogRecorded;
    case EventKind::DatalogOpened:
        return ProductMessage::WorkshopKindDatalogOpened;
    case EventKind::Import:
        break;
    }
    return ProductMessage::WorkshopKindImport;
}

// At most 12 names, then "and N more" in the language shown.
QString itemList(const std::vector<std::string> &items) {
    constexpr std::size_t kShown = 12;
    QStringList names;
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i)
        names << qs(items[i]);
    const QString text = names.join(QStringLiteral(", "));
    // With 15 items the text is the first 12 names and the number 3; with exactly 12 there is no
    // remainder to tell.
    return items.size() > kShown
               ? qs(locale::ProductMessageWith(ProductMessage::ChangesAndMore,
                                               {text.toStdString(), std::to_string(items.size() - kShown)}))
               : text;
}

// The time is shown in this PC's time zone. The format is the same in every language, so the
// column also reads in order as plain text.
QString timeText(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString controllerText(const ControllerFacts &c) {
    const QString hardware =
        QStringLiteral("0x") + QString::number(c.Hardware, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    // The hardware number has at least two hex digits: 10 becomes "0x0A". The three values go in
    // with one arg call, so text already put in is not searched for place markers again.
    return msg(ProductMessage::WorkshopController)
        .arg(QString::number(c.Serial), hardware, QString::number(c.Software));
}

// Word 0 (the programmed marker a write always sends) and the working-time counters, which run on,
// taken from `from`: what is left are the settings.
SnapshotBytes withSettingsOnly(SnapshotBytes bytes, const SnapshotBytes &from) {
    for (std::size_t i :
         {std::size_t{0}, std::size_t{35}, std::size_t{36}, std::size_t{37}, std::size_t{38}}) {
        // A word takes two bytes, so word 35 is bytes 70 and 71. Taking both from the other image
        // makes these words compare equal, and RestoreSelected does not report a running counter
        // as a setting that failed to arrive.
        bytes[2 * i] = from[2 * i];
        bytes[2 * i + 1] = from[2 * i + 1];
    }
    return bytes;
}

// The label has no text yet; retranslate sets it. The buddy lets a shortcut letter in the caption
// move the focus to the field.
QLabel *buddyLabel(QWidget *parent, QWidget *field, const char *name) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    return label;
}

QPushButton *button(QWidget *parent, const char *name) {
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The image after the event wins over the one before it, so viewing, exporting or restoring a
// write uses its result. The pointer leads into the event and is valid only as long as that event
// lives and keeps its image; it is null when the event has neither.
const SnapshotBytes *ImageOf(const EventRow &event) {
    return event.After ? &*event.After : event.Before ? &*event.Before : nullptr;
}

// An empty result means that there is nothing to tell, and showProblem hides the notice on it. A
// failed read is asked about first and is told as damage whatever ProblemKind says, so it cannot
// be hidden by a kind of None.
QString LibraryProblemText(const WorkshopLibrary &library) {
    const QString file = QDir::toNativeSeparators(QString::fromStdString(library.Path().string()));
    const QString waiting = QString::number(library.Waiting());
    if (library.ReadFailed())
        return msg(ProductMessage::WorkshopProblemDamaged).arg(file);
    switch (library.ProblemKind()) {
    case LibraryProblem::None:
        return {};
    case LibraryProblem::NoDataFolder:
        return msg(ProductMessage::WorkshopProblemNoFolder);
    case LibraryProblem::NotRegularFile:
        return msg(ProductMessage::WorkshopProblemNotRegular).arg(file);
    case LibraryProblem::CannotOpen:
        return msg(ProductMessage::WorkshopProblemCannotOpen).arg(file);
    case LibraryProblem::Damaged:
        return msg(ProductMessage::WorkshopProblemDamaged).arg(file);
    case LibraryProblem::Foreign:
        return msg(ProductMessage::WorkshopProblemForeign).arg(file);
    case LibraryProblem::Newer:
        return msg(ProductMessage::WorkshopProblemNewer).arg(file);
    case LibraryProblem::ReadOnly:
        return msg(ProductMessage::WorkshopProblemReadOnly).arg(file);
    case LibraryProblem::Busy:
        return msg(ProductMessage::WorkshopProblemBusy).arg(waiting);
    case LibraryProblem::DiskFull:
        return msg(ProductMessage::WorkshopProblemDiskFull).arg(file, waiting);
    case LibraryProblem::Failed:
        break;
    }
    return msg(ProductMessage::WorkshopProblemFailed).arg(file);
}

WorkshopWindow::WorkshopWindow(WorkshopRecorder &recorder, session::ControllerSession &session,
                               QWidget *parent)
    : QWidget(parent, Qt::Window), recorder_(recorder), session_(session) {
    setObjectName(QStringLiteral("TFormWorkshop"));
    const QSettings settings = store();
    exportFolder_ = settings.value(kExportFolderKey).toString();
    importFolder_ = settings.value(kImportFolderKey).toString();

    // The dialogs are held in functions so that the owner can put others in their place. The
    // callers test them before use: without AskYesNo a restore is not done, without a chooser an
    // export or import ends as if cancelled, and without ShowMessage a message is dropped.
    AskYesNo = [this](const QString &text, const QString &title) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, this);
        // Both Enter and Escape answer No, so a restore, which writes to the controller, needs a
        // deliberate Yes.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    ShowMessage = [this](const QString &text, const QString &title) {
        QMessageBox::information(this, title, text);
    };
    ChooseExportFile = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(this, msg(ProductMessage::WorkshopExportTitle), suggested,
                                            QStringLiteral("*.secp (*secp*)"));
    };
    ChooseImportFolder = [this](const QString &folder) {
        return QFileDialog::getExistingDirectory(this, msg(ProductMessage::WorkshopImportTitle), folder);
    };

    Notice = new QLabel(this);
    Notice->setObjectName(QStringLiteral("LabelWorkshopNotice"));
    Notice->setWordWrap(true);
    Notice->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    Notice->hide();

    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("EditWorkshopSearch"));
    SearchLabel = buddyLabel(this, SearchEdit, "LabelWorkshopSearch");
    SearchButton = button(this, "ButtonWorkshopSearch");

    Results = new QListWidget(this);
    Results->setObjectName(QStringLiteral("ListWorkshopResults"));
    ResultsLabel = buddyLabel(this, Results, "LabelWorkshopResults");

    Timeline = new QTreeWidget(this);
    Timeline->setObjectName(QStringLiteral("TreeWorkshopTimeline"));
    Timeline->setRootIsDecorated(false);
    // Several rows can be selected because CompareSelected works on two events.
    Timeline->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Timeline->setColumnCount(4);
    Timeline->header()->setStretchLastSection(true);
    TimelineLabel = buddyLabel(this, Timeline, "LabelWorkshopTimeline");

    Differences = new QPlainTextEdit(this);
    Differences->setObjectName(QStringLiteral("MemoWorkshopDifferences"));
    Differences->setReadOnly(true);
    Differences->setLineWrapMode(QPlainTextEdit::NoWrap);
    DifferencesLabel = buddyLabel(this, Differences, "LabelWorkshopDifferences");

    ViewButton = button(this, "ButtonWorkshopView");
    CompareButton = button(this, "ButtonWorkshopCompare");
    CompareControllerButton = button(this, "ButtonWorkshopCompareController");
    RestoreButton = button(this, "ButtonWorkshopRestore");
    ExportButton = button(this, "ButtonWorkshopExport");
    AnalyseButton = button(this, "ButtonWorkshopAnalyse");
    ImportButton = button(this, "ButtonWorkshopImport");
    CloseButton = button(this, "ButtonWorkshopClose");

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(SearchLabel);
    searchRow->addWidget(SearchEdit, 1);
    searchRow->addWidget(SearchButton);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(ResultsLabel);
    leftLayout->addWidget(Results);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(TimelineLabel);
    rightLayout->addWidget(Timeline, 3);
    rightLayout->addWidget(DifferencesLabel);
    rightLayout->addWidget(Differences, 2);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);

    // Two rows of buttons, so that the longer captions of every language fit at 800 x 600.
    auto *buttons = new QGridLayout;
    buttons->addWidget(ViewButton, 0, 0);
    buttons->addWidget(CompareButton, 0, 1);
    buttons->addWidget(CompareControllerButton, 0, 2);
    buttons->addWidget(RestoreButton, 0, 3);
    buttons->addWidget(ExportButton, 1, 0);
    buttons->addWidget(ImportButton, 1, 1);
    buttons->addWidget(AnalyseButton, 1, 2);
    buttons->addWidget(CloseButton, 1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Notice);
    layout->addLayout(searchRow);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(SearchButton, &QPushButton::clicked, this, &WorkshopWindow::Search);
    connect(SearchEdit, &QLineEdit::returnPressed, this, &WorkshopWindow::Search);
    // This also fires when Search selects the first row, which is how a search fills the timeline
    // without calling ShowTimeline itself.
    connect(Results, &QListWidget::currentRowChanged, this, &WorkshopWindow::ShowTimeline);
    connect(Timeline, &QTreeWidget::itemDoubleClicked, this, &WorkshopWindow::ViewSelected);
    // Both signals are needed: the buttons follow the selection, but fall back to the current row
    // when nothing is selected, and the analysis button looks at the current row alone.
    connect(Timeline, &QTreeWidget::itemSelectionChanged, this, &WorkshopWindow::updateButtons);
    connect(Timeline, &QTreeWidget::currentItemChanged, this, &WorkshopWindow::updateButtons);
    connect(ViewButton, &QPushButton::clicked, this, &WorkshopWindow::ViewSelected);
    connect(CompareButton, &QPushButton::clicked, this, &WorkshopWindow::CompareSelected);
    connect(CompareControllerButton, &QPushButton::clicked, this, &WorkshopWindow::CompareWithController);
    connect(RestoreButton, &QPushButton::clicked, this, &WorkshopWindow::RestoreSelected);
    connect(ExportButton, &QPushButton::clicked, this, &WorkshopWindow::ExportSelected);
    connect(ImportButton, &QPushButton::clicked, this, &WorkshopWindow::ImportFolder);
    connect(AnalyseButton, &QPushButton::clicked, this, [this] {
        // The current row is checked again here, since the button's state was worked out at the
        // last change of selection.
        const QTreeWidgetItem *item = Timeline->currentItem();
        if (item && OpenDatalogAnalysis && !item->data(0, kDatalogRole).toString().isEmpty())
            OpenDatalogAnalysis(item->data(0, kDatalogRole).toString());
    });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    // The captions come from here alone, so the first showing and a later change of language take
    // the same path.
    retranslate();
    resize(860, 540);
    updateButtons();
}

// Sets the fixed captions and headers. The rows of the two lists hold translated text too, but
// they are built from the library, so changeEvent has them made again by Refresh.
void WorkshopWindow::retranslate() {
    setWindowTitle(msg(ProductMessage::WorkshopTitle));
    SearchLabel->setText(msg(ProductMessage::WorkshopSearchLabel));
    SearchButton->setText(msg(ProductMessage::WorkshopSearch));
    ResultsLabel->setText(msg(ProductMessage::WorkshopResultsLabel));
    TimelineLabel->setText(msg(ProductMessage::WorkshopTimelineLabel));
    DifferencesLabel->setText(msg(ProductMessage::WorkshopDiffLabel));
    ViewButton->setText(msg(ProductMessage::WorkshopView));
    CompareButton->setText(msg(ProductMessage::WorkshopCompare));
    CompareControllerButton->setText(msg(ProductMessage::WorkshopCompareController));
    RestoreButton->setText(msg(ProductMessage::WorkshopRestore));
    ExportButton->setText(msg(ProductMessage::WorkshopExport));
    ImportButton->setText(msg(ProductMessage::WorkshopImport));
    AnalyseButton->setText(msg(ProductMessage::AnalysisMenu));
    CloseButton->setText(msg(ProductMessage::WorkshopClose));
    Timeline->setHeaderLabels(
        {msg(ProductMessage::WorkshopColumnTime), msg(ProductMessage::WorkshopColumnEvent),
         msg(ProductMessage::WorkshopColumnConfirmed), msg(ProductMessage::WorkshopColumnChanged)});
}

void WorkshopWindow::keyPressEvent(QKeyEvent *event) {
    // Escape closes the window, as it does a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The panel is made once: a null driver or a second call changes nothing. It refers to the driver
// for as long as it exists, so the driver must outlive this window.
void WorkshopWindow::SetSharing(SharingDriver *driver) {
    if (Sharing || !driver)
        return;
    Sharing = new SharingPanel(*driver, this);
    Sharing->ShowMessage = [this](const QString &text) { message(text); };
    // Position 1 is below the notice and above the search row. The outer layout made in the
    // constructor must stay a QVBoxLayout, or the panel would not be placed in it.
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(1, Sharing);
    Sharing->Refresh();
}

void WorkshopWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        if (Sharing)
            Sharing->Retranslate();
        // A hidden window is not searched now; showEvent does it when the window is next shown, in
        // the language then set.
        if (isVisible())
            Refresh();
    }
}

// The search runs again at each showing, so events that were recorded while the window was closed
// appear. The selection goes back to the first result.
void WorkshopWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    Refresh();
    if (Sharing)
        Sharing->Refresh();
}

// The notice is updated before the answer, so a caller that gets null can simply return: the
// reason is already on the window. A pointer promises reading only; ImportFolder asks separately
// whether the library can be written.
WorkshopLibrary *WorkshopWindow::library() {
    WorkshopLibrary &lib = recorder_.Library();
    showProblem(lib);
    return lib.Readable() ? &lib : nullptr;
}

void WorkshopWindow::showProblem(const WorkshopLibrary &lib) {
    const QString text = LibraryProblemText(lib);
    // Compared before the label is changed, so the status bar is told once when a problem appears
    // or changes and not on every call. isHidden is used because it reports the label's own
    // setting; isVisible would also be false whenever the window itself is not shown.
    const bool changed = text != Notice->text() || Notice->isHidden() != text.isEmpty();
    Notice->setText(text);
    Notice->setVisible(!text.isEmpty());
    if (changed && !text.isEmpty() && ShowStatus)
        ShowStatus(text);
}

void WorkshopWindow::message(const QString &text) {
    if (ShowMessage)
        ShowMessage(text, windowTitle());
}

void WorkshopWindow::Refresh() {
    Search();
}

// One text searches both cars and controllers. An empty field lists an "all events" row first,
// then what the library returns for no search text. The method ends by selecting the first row,
// which loads the timeline.
void WorkshopWindow::Search() {
    Results->clear();
    Timeline->clear();
    WorkshopLibrary *lib = library();
    if (!lib)
        return;
    const std::string text = SearchEdit->text().trimmed().toStdString();
    if (text.empty())
        addRow(Results, msg(ProductMessage::WorkshopAllEvents), RowKind::AllEvents, 0);
    for (const CarRow &car : lib->FindCars(text))
        addRow(Results,
               msg(ProductMessage::WorkshopCar)
                   .arg(qs(car.Facts.Registration), qs(car.Facts.Make), qs(car.Facts.Model))
                   .trimmed(),
               RowKind::Car, car.Id);
    // Controllers by serial number; with an empty field, the last seen.
    bool isNumber = false;
    // A serial number has 16 bits. "4711" looks for cars and for controller 4711, while "70000" is
    // a number above 65535 and "WX 1" is no number, so these two look for cars alone. The limit
    // also keeps the conversion below from cutting the number down to a different serial.
    const uint serial = SearchEdit->text().trimmed().toUInt(&isNumber);
    if (text.empty() || (isNumber && serial <= 0xFFFF)) {
        const auto wanted = text.empty() ? std::nullopt : std::optional<std::uint16_t>(serial);
        for (const ControllerRow &c : lib->FindControllers(wanted))
            addRow(Results, controllerText(c.Facts), RowKind::Controller, c.Id);
    }
    // Asked again after the queries, because a read can fail after library() found the file
    // readable.
    showProblem(*lib);
    if (lib->ReadFailed())
        return; // not shown as if it were all
    if (Results->count() == 0) {
        auto *item = new QListWidgetItem(msg(ProductMessage::WorkshopNothingFound), Results);
        // Without flags the row can be neither selected nor used, and it carries no library id.
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    // The list as wide as its longest entry (up to half the window): "Samochód WX 4711K: Skoda ..."
    // is read whole.
    int widest = 0;
    for (int i = 0; i < Results->count(); ++i)
        widest = std::max(widest, Results->fontMetrics().horizontalAdvance(Results->item(i)->text()));
    // In a window 860 wide the limit is 430: a longest entry of 300 gives a minimum of 332, one of
    // 500 gives 430 and not 532. The 32 leaves room beside the text.
    Results->setMinimumWidth(std::min(widest + 32, width() / 2));
    Results->setCurrentRow(0);
}

void WorkshopWindow::ShowTimeline() {
    Timeline->clear();
    const QListWidgetItem *row = Results->currentItem();
    // There is no current row while the list is being cleared, and the "nothing found" row has no
    // id; in both cases the timeline stays empty and the library is not asked.
    WorkshopLibrary *lib = row && row->data(kIdRole).isValid() ? library() : nullptr;
    if (!lib)
        return;
    const std::int64_t id = row->data(kIdRole).toLongLong();
    const auto kind = static_cast<RowKind>(row->data(kRowKindRole).toInt());
    // The rows keep the order in which the library returns the events. CompareSelected takes the
    // lower of two rows as the older event, so this order must stay newest first.
    const auto events = lib->Events(kind == RowKind::Car          ? EventFilter::OfCar(id)
                                    : kind == RowKind::Controller ? EventFilter::OfController(id)
                                                                  : EventFilter{});
    showProblem(*lib);
    for (const EventRow &listed : events) {
        // A write is named by what it changed: its images are read for it.
        const auto full = IsWrite(listed.Kind) && listed.HasBefore && listed.HasAfter
                              ? lib->EventById(listed.Id)
                              : std::nullopt;
        // Refers to the fully read event when there is one and to the listed one otherwise; both
        // live until the end of this pass through the loop.
        const EventRow &e = full ? *full : listed;
        auto *item = new QTreeWidgetItem(Timeline);
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(e.Id));
        item->setText(0, timeText(e.TimeMs));
        // The number is the library's event id, the same one that messages and comparisons use to
        // name an event.
        item->setText(1, QStringLiteral("#%1 %2").arg(e.Id).arg(msg(kindText(e.Kind))));
        if (!e.Pc.empty() && e.Pc != lib->Pc())
            item->setText(1, item->text(1) + QStringLiteral(" \u00b7 ") + qs(e.Pc)); // another PC's event
        item->setText(2, qs(EventCheckText(e)));
        const QString summary = qs(EventSummaryText(e));
        item->setText(3, summary);
        // A write's tip lists every item it changed in the same words; other events add their
        // detail lines (a report's text, the items a read could not confirm).
        QStringList tip;
        if (full && full->Before && full->After) {
            // Needs both images, which were read above for writes alone; a write whose images
            // could not be read falls to the other branch and shows its summary.
            for (const auto &change :
                 ChangedItems(ViewOfSnapshot(*full->Before), ViewOfSnapshot(*full->After), false))
                tip << qs(ChangeText(change));
        } else {
            tip << summary;
            if (!e.Details.empty())
                tip << qs(e.Details);
        }
        item->setToolTip(3, tip.isEmpty() ? summary : tip.join(QLatin1Char('\n')));
        // These flags let updateButtons decide from the rows alone, without reading the library at
        // each change of selection.
        item->setData(0, kHasImageRole, e.HasAfter || e.HasBefore);
        item->setData(0, kHasBothRole, e.HasAfter && e.HasBefore);
        // Kept just for datalog events with a path; for other rows the value is missing, which
        // reads as empty text and leaves the analysis button off.
        if ((e.Kind == EventKind::DatalogRecorded || e.Kind == EventKind::DatalogOpened) && !e.Path.empty())
            item->setData(0, kDatalogRole, qs(e.Path));
    }
    // The single events read in the loop can have failed as well, so the notice is brought up to
    // date once more.
    showProblem(*lib);
    // The fourth column, the summary, is left out because it stretches over the rest of the width.
    for (int c = 0; c < 3; ++c)
        Timeline->resizeColumnToContents(c);
    // The new rows have no selection yet, so buttons enabled for the previous timeline must be
    // worked out again.
    updateButtons();
}

// Finds the chosen rows by the same rule as selectedEvents: the selected ones, or the current one
// when none is selected. The two must agree, or a button would be enabled for an event its action
// does not use.
void WorkshopWindow::updateButtons() {
    std::vector<const QTreeWidgetItem *> chosen;
    for (int i = 0; i < Timeline->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *item = Timeline->topLevelItem(i); item->isSelected())
            chosen.push_back(item);
    if (chosen.empty() && Timeline->currentItem())
        chosen.push_back(Timeline->currentItem());
    const auto withImage = [](const QTreeWidgetItem *item) { return item->data(0, kHasImageRole).toBool(); };
    // One read with an image enables viewing, restoring and exporting but not comparing. One write
    // with both images enables all of these, and two events with images enable comparing alone.
    const bool one = chosen.size() == 1 && withImage(chosen.front());
    // Two events with each other, or one write's image before and after it.
    const bool two = (chosen.size() == 2 && withImage(chosen[0]) && withImage(chosen[1])) ||
                     (chosen.size() == 1 && chosen.front()->data(0, kHasBothRole).toBool());
    ViewButton->setEnabled(one);
    RestoreButton->setEnabled(one);
    ExportButton->setEnabled(one);
    CompareControllerButton->setEnabled(one);
    CompareButton->setEnabled(two);
    // A recorded or replayed drive opens in the drive analysis while its file is there.
    const QTreeWidgetItem *current = Timeline->currentItem();
    const QString datalog = current ? current->data(0, kDatalogRole).toString() : QString();
    // The file is looked for at each update, so a datalog that was moved or deleted since it was
    // recorded leaves the button off.
    AnalyseButton->setEnabled(OpenDatalogAnalysis && !datalog.isEmpty() && QFileInfo(datalog).isFile());
}

// The ids come in the order of the rows from top to bottom, whatever order they were clicked in.
// CompareSelected relies on this to tell the older event from the newer. The list is empty when
// there is neither a selection nor a current row.
std::vector<std::int64_t> WorkshopWindow::selectedEvents() const {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < Timeline->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *item = Timeline->topLevelItem(i); item->isSelected())
            ids.push_back(item->data(0, Qt::UserRole).toLongLong());
    if (ids.empty())
        if (const QTreeWidgetItem *item = Timeline->currentItem())
            ids.push_back(item->data(0, Qt::UserRole).toLongLong());
    return ids;
}

// Reads the first chosen event from the library and returns it only if it has an image, so callers
// may dereference ImageOf on the result. With nothing chosen or an unreadable library it returns
// nullopt without a message; an event that is gone or has no image is told to the user.
std::optional<EventRow> WorkshopWindow::selectedImageEvent() {
    const auto ids = selectedEvents();
    WorkshopLibrary *lib = ids.empty() ? nullptr : library();
    if (!lib)
        return std::nullopt;
    auto event = lib->EventById(ids.front());
    if (!event || !ImageOf(*event)) {
        message(msg(ProductMessage::WorkshopNoImage).arg(ids.front()));
        return std::nullopt;
    }
    return event;
}

std::optional<SnapshotBytes> WorkshopWindow::controllerImage() const {
    const auto &state = session_.Connection();
    // The session's bytes count as the controller's only with an open port, an answer, a serial
    // number and no viewed file on the pages. Without the last check, after ViewSelected an event
    // would be compared with a file and the result shown as the controller's state.
    if (!state.PortOpen || !state.ControllerAnswered || session_.FactoryTexts().EditSerialNumber.empty() ||
        session_.ShowsViewedFile())
        return std::nullopt;
    return session_.FileBytes();
}

// The order of the images gives the direction of each change, so callers pass the starting state
// first. The pane gets a line with both names, a line with the count or "no differences", and then
// one line per changed item.
void WorkshopWindow::showDifferences(const SnapshotBytes &a, const SnapshotBytes &b, const QString &aName,
                                     const QString &bName) {
    // Each item as the pages name it, from the first image's value to the second's.
    const auto changes = ChangedItems(ViewOfSnapshot(a), ViewOfSnapshot(b));
    QStringList text;
    text << aName + QStringLiteral(" → ") + bName;
    text << (changes.empty() ? msg(ProductMessage::WorkshopNoDifferences)
                             : msg(ProductMessage::WorkshopDifferenceCount).arg(changes.size()));
    for (const auto &change : changes)
        text << qs(ChangeText(change));
    Differences->setPlainText(text.join(QLatin1Char('\n')));
}

void WorkshopWindow::ViewSelected() {
    const auto event = selectedImageEvent();
    if (!event)
        return;
    // The session loads from a path, so the image goes through a temporary file. The folder and
    // the file are removed when this method returns, so the path must not be kept for later use.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event-%1.secp").arg(event->Id));
    // The order matters: each step runs only if the one before it succeeded, so the session is not
    // given a file that is missing or half written.
    if (!dir.isValid() || !params::WriteWholeFile(path.toStdString(), *ImageOf(*event)) ||
        session_.ViewParameterFile(path.toStdString()) != params::FileStatus::Ok) {
        message(msg(ProductMessage::WorkshopExportFailed).arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (ShowStatus)
        ShowStatus(msg(ProductMessage::WorkshopViewed).arg(event->Id));
}

// Two chosen events are compared with each other, and a single write with itself, before against
// after. Three or more, or one event without both images, end in a message that says what to
// select.
void WorkshopWindow::CompareSelected() {
    const auto ids = selectedEvents();
    WorkshopLibrary *lib = ids.empty() ? nullptr : library();
    if (!lib)
        return;
    if (ids.size() == 2) {
        // Older first: what changed from the earlier image to the later one.
        const auto older = lib->EventById(ids[1]);
        const auto newer = lib->EventById(ids[0]);
        if (!older || !ImageOf(*older) || !newer || !ImageOf(*newer)) {
            // Names the event that lacks its image, the older one if both do.
            message(msg(ProductMessage::WorkshopNoImage).arg(!older || !ImageOf(*older) ? ids[1] : ids[0]));
            return;
        }
        showDifferences(*ImageOf(*older), *ImageOf(*newer), QStringLiteral("#%1").arg(ids[1]),
                        QStringLiteral("#%1").arg(ids[0]));
        return;
    }
    // Any number of ids other than one gives nullopt here and so reaches the message below.
    const auto event = ids.size() == 1 ? lib->EventById(ids[0]) : std::nullopt;
    if (!event || !event->Before || !event->After) {
        message(msg(ProductMessage::WorkshopSelectToCompare));
        return;
    }
    showDifferences(*event->Before, *event->After, msg(ProductMessage::WorkshopBefore),
                    msg(ProductMessage::WorkshopAfter));
}

void WorkshopWindow::CompareWithController() {
    // Asked before the event is read, so without a usable controller the user gets that message
    // and not one about the event's image.
    const auto now = controllerImage();
    if (!now) {
        message(msg(ProductMessage::WorkshopNoController));
        return;
    }
    const auto event = selectedImageEvent();
    if (!event)
        return;
    showDifferences(*ImageOf(*event), *now, QStringLiteral("#%1").arg(event->Id),
                    msg(ProductMessage::WorkshopControllerNow));
}

// Writes an event's image to the controller and then reports what really arrived. The checks come
// first, then the question, the write through a temporary file and a comparison of the session's
// bytes with the wanted ones. The report keeps apart items that hold another value and items whose
// value could not be confirmed.
void WorkshopWindow::RestoreSelected() {
    const auto event = selectedImageEvent();
    if (!event)
        return;
    const QString id = QString::number(event->Id);
    // Checked before the question, so that the user is not asked to agree to a write that cannot
    // start.
    if (!session_.Connection().PortOpen || !session_.Connection().ControllerAnswered) {
        message(msg(ProductMessage::WorkshopRestoreFailed).arg(id));
        return;
    }
    const QString what = timeText(event->TimeMs) + QStringLiteral(", ") + msg(kindText(event->Kind));
    if (!AskYesNo || !AskYesNo(msg(ProductMessage::WorkshopRestoreQuestion).arg(id, what),
                               msg(ProductMessage::WorkshopRestoreTitle)))
        return;
    // A copy of the event's image, so the same bytes serve for the file and, after the write, for
    // the comparison.
    const SnapshotBytes wanted = *ImageOf(*event);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("event-%1.secp").arg(id));
    // A status other than Ok ends here with the failure message; the comparison below would not
    // describe a finished restore.
    if (!dir.isValid() || !params::WriteWholeFile(path.toStdString(), wanted) ||
        session_.RestoreParameterFile(path.toStdString(), "restore of event " + id.toStdString()) !=
            params::FileStatus::Ok) {
        message(msg(ProductMessage::WorkshopRestoreFailed).arg(id));
        return;
    }
    // The honest result: what the controller holds after the write and its confirming read, apart
    // from what the read-back could not confirm (no value known, which is not another value).
    const SnapshotBytes now = session_.FileBytes();
    QStringList differing;
    for (const auto &change :
         ChangedItems(ViewOfSnapshot(wanted), ViewOfSnapshot(withSettingsOnly(now, wanted))))
        differing << qs(ChangeText(change));
    std::vector<std::string> unconfirmed;
    // The same item can come from both sources below, so a name already in the list is not added
    // again. The order of first appearance is kept.
    const auto add = [&unconfirmed](std::string name) {
        if (std::find(unconfirmed.begin(), unconfirmed.end(), name) == unconfirmed.end())
            unconfirmed.push_back(std::move(name));
    };
    // Two sources are joined: items the session got no answer for, and items it marks as
    // unconfirmed. Both are turned into display names first, so that equal items also compare
    // equal in add.
    for (const std::string &item : session_.UnansweredItems())
        add(TransferItemName(item, session_.Maps()));
    for (const std::string &item : session::UnconfirmedItemNames(session_.Unconfirmed(), session_.Maps(),
                                                                 [](int word) { return FieldCaption(word); }))
        add(item);
    QStringList result;
    if (!differing.isEmpty())
        result
            << msg(ProductMessage::WorkshopRestoreNotConfirmed).arg(id, differing.join(QStringLiteral("; ")));
    if (!unconfirmed.empty())
        result << msg(ProductMessage::WorkshopRestoreUnconfirmed).arg(id, itemList(unconfirmed));
    // Success is told only when both lists are empty. A restore with one differing and one
    // unconfirmed item gives two sentences and no confirmation.
    if (result.isEmpty())
        result << msg(ProductMessage::WorkshopRestoreConfirmed).arg(id);
    message(result.join(QLatin1Char('\n')));
    // The message joins the differing items with semicolons in one sentence; the pane below also
    // lists them one to a line, where a long list is easier to read.
    QStringList shown = result;
    if (!differing.isEmpty())
        shown << differing;
    Differences->setPlainText(shown.join(QLatin1Char('\n')));
    // Loads the events again, so that one added to the library by the restore appears. This also
    // drops the selection.
    ShowTimeline();
}

void WorkshopWindow::ExportSelected() {
    const auto event = selectedImageEvent();
    if (!event)
        return;
    // The registration comes from a controller: no '/', no "..", no control character in the name.
    const std::string registration = text::SafeFileNamePart(event->Registration);
    // Event 12 gives "event-12.secp", or "AB1-event-12.secp" when the cleaned registration is
    // "AB1". The id keeps the names of two events from the same car apart.
    const QString name = QStringLiteral("%1event-%2.secp")
                             .arg(registration.empty() ? QString() : qs(registration) + QLatin1Char('-'))
                             .arg(event->Id);
    // The remembered folder may have been deleted or be on a drive that is not connected, so it is
    // used only while it exists.
    const QString folder =
        !exportFolder_.isEmpty() && QDir(exportFolder_).exists() ? exportFolder_ : DefaultImportFolder;
    QString chosen = ChooseExportFile ? ChooseExportFile(QDir(folder).filePath(name)) : QString();
    // An empty path means that the dialog was cancelled, and nothing is written or reported.
    if (chosen.isEmpty())
        return;
    // A parameter file is known by "secp" in its name (the open dialog lists those).
    if (!QFileInfo(chosen).fileName().contains(QStringLiteral("secp"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".secp");
    std::string error;
    if (!params::WriteWholeFile(chosen.toStdString(), *ImageOf(*event), &error)) {
        message(msg(ProductMessage::WorkshopExportFailed).arg(QDir::toNativeSeparators(chosen)) +
                QStringLiteral("\n") + qs(error));
        return;
    }
    // Reached only after a successful write, so a folder that could not be written to does not
    // become the next suggestion.
    exportFolder_ = QFileInfo(chosen).absolutePath();
    QSettings settings = store();
    settings.setValue(kExportFolderKey, exportFolder_);
    if (ShowStatus)
        ShowStatus(msg(ProductMessage::WorkshopExported).arg(QDir::toNativeSeparators(chosen)));
}

void WorkshopWindow::ImportFolder() {
    WorkshopLibrary *lib = library();
    if (!lib)
        return;
    // library() promises a readable file only, and an import has to add events. Asking here saves
    // the user from choosing a folder for nothing.
    if (!lib->Writable()) {
        message(LibraryProblemText(*lib));
        return;
    }
    const QString start =
        !importFolder_.isEmpty() && QDir(importFolder_).exists() ? importFolder_ : DefaultImportFolder;
    const QString folder = ChooseImportFolder ? ChooseImportFolder(start) : QString();
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        message(msg(ProductMessage::WorkshopNoFolder).arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // Remembered before the import starts, so the next dialog opens here even if this import is
    // cancelled or fails.
    importFolder_ = folder;
    QSettings settings = store();
    settings.setValue(kImportFolderKey, importFolder_);

    const auto files = ParameterFilesIn(folder.toStdString());
    QProgressDialog progress(msg(ProductMessage::WorkshopImporting), msg(ProductMessage::WorkshopCancel), 0,
                             static_cast<int>(files.size()), this);
    progress.setObjectName(QStringLiteral("WorkshopImportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // Called by the import as it goes on. For a modal dialog setValue also handles waiting events,
    // which is what lets a click on Cancel arrive; the false returned after that asks the import
    // to stop.
    const ImportResult result = ImportParameterFiles(*lib, files, [&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    // Brings the dialog to its end, which also hides it when the import stopped early, before the
    // result is shown.
    progress.setValue(progress.maximum());
    // The three numbers are the files imported, those the library knew already and those that are
    // no parameter files; the last are also named below, up to the limit in itemList.
    QString text = msg(ProductMessage::WorkshopImported)
                       .arg(result.Imported)
                       .arg(result.Known)
                       .arg(static_cast<int>(result.NotParameterFiles.size()));
    if (!result.NotParameterFiles.empty())
        text += QStringLiteral("\n") + itemList(result.NotParameterFiles);
    if (result.Failed)
        text += QStringLiteral("\n") + LibraryProblemText(*lib);
    message(text);
    // Runs even after a cancelled or failed import, since some files may have been added by then.
    Search();
}

} // namespace orventa::library::ui
