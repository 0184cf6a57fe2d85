#include "service/ui/car_data_dialog.h"

#include "session/controller_session.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orventa::service::ui {

namespace {

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// The length limit also cuts text set by the program, not just typing. A width of 0 leaves the
// field free to stretch with its column.
QLineEdit *field(QWidget *parent, const char *name, int maxLength, int width) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

QComboBox *list(QWidget *parent, const char *name, CarCombo combo) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Editable so that the box can show text that is no entry, such as "—". NoInsert keeps Enter
    // from adding typed text to the list, which would put item indexes out of step with
    // CarComboEntries.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string &entry : CarComboEntries(combo))
        c->addItem(qs(entry));
    c->setMaxVisibleItems(20);
    return c;
}

// The entry a fitter typed: typed text names an entry only when, at the moment it is typed, it is
// exactly that entry's text on screen. A stored choice is never looked up by its text.
std::optional<int> typedEntry(const QComboBox *c, const QString &typed) {
    // The comparison is exact, case included. If two entries had the same text, the first would be
    // returned.
    const int i = c->findText(typed, Qt::MatchExactly);
    return i >= 0 ? std::optional<int>(i) : std::nullopt;
}

} // namespace

CarDataDialog::CarDataDialog(session::ControllerSession &session, QWidget *parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("dane samochodu"));
    ShowMessage = [this](const QString &text) {
        QMessageBox::information(this, QString(), text, QMessageBox::Ok);
    };

    NrRejEdit = field(this, "NrRejEdit", 12, 160);
    MarkaEdit = field(this, "MarkaEdit", 15, 0);
    ModelEdit = field(this, "ModelEdit", 15, 0);
    OpisEdit = field(this, "OpisEdit", 30, 0);
    DataRokEdit = field(this, "DataRokEdit", 4, 60);
    DataMiesEdit = field(this, "DataMiesEdit", 2, 40);
    DataDzienEdit = field(this, "DataDzienEdit", 2, 40);
    ComboBox2 = list(this, "ComboBox2", CarCombo::Layout);
    ComboBox3 = list(this, "ComboBox3", CarCombo::Cylinders);
    ComboBox1 = list(this, "ComboBox1", CarCombo::Capacity);
    ComboBox4 = list(this, "ComboBox4", CarCombo::Nozzle);
    // This order is shared by Fields, setChoices and showUnconfirmed, which address the drop-downs
    // by position. Changing it here means changing it in all three.
    choices_[0].box = ComboBox2;
    choices_[1].box = ComboBox3;
    choices_[2].box = ComboBox1;
    choices_[3].box = ComboBox4;
    ButOK = new QPushButton(QStringLiteral("&Zapisz"), this);
    ButOK->setObjectName(QStringLiteral("ButOK"));
    // Inside a dialog push buttons are auto-default, so Enter in a field could click one.
    // Switching that off leaves Enter to eventFilter.
    ButOK->setAutoDefault(false);
    ButWyjdz = new QPushButton(QStringLiteral("Wyjdź"), this);
    ButWyjdz->setObjectName(QStringLiteral("ButWyjdz"));
    ButWyjdz->setAutoDefault(false);

    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &caption, QWidget *control, const char *labelName) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(labelName));
        // The buddy does more than serve the keyboard shortcut: Caption finds a control's label by
        // it.
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    addRow(QStringLiteral("Nr rejestracyjny:"), NrRejEdit, "Label1");
    addRow(QStringLiteral("Układ Cylindrów:"), ComboBox2, "Label10");
    addRow(QStringLiteral("Liczba Cylindrów:"), ComboBox3, "Label11");
    addRow(QStringLiteral("Pojemność silnika:"), ComboBox1, "Label6");
    addRow(QStringLiteral("Średnica Dysz Wtryskiwaczy:"), ComboBox4, "Label18");
    auto *date = new QWidget(this);
    auto *dateRow = new QHBoxLayout(date);
    dateRow->setContentsMargins(0, 0, 0, 0);
    // Year, month and day, each followed by its small caption.
    const std::pair<QWidget *, std::pair<const char *, const char *>> dateParts[] = {
        {DataRokEdit, {"LabelRok", "rok"}},
        {DataMiesEdit, {"Label4", "miesiąc"}},
        {DataDzienEdit, {"Label5", "dzień"}}};
    // The small captions get no buddy, so Caption returns nothing for the month and day fields.
    for (const auto &[edit, caption] : dateParts) {
        dateRow->addWidget(edit);
        auto *small = new QLabel(QString::fromUtf8(caption.second), date);
        small->setObjectName(QString::fromLatin1(caption.first));
        dateRow->addWidget(small);
    }
    dateRow->addStretch(1);
    addRow(QStringLiteral("Data Montażu:"), date, "Label3");
    // addRow made the container widget the buddy. Pointing the label at the year field lets
    // Caption find it for DataRokEdit. The index is row - 1 because addRow has already moved on to
    // the next row.
    static_cast<QLabel *>(grid->itemAtPosition(row - 1, 0)->widget())->setBuddy(DataRokEdit);
    addRow(QStringLiteral("Marka:"), MarkaEdit, "Label7");
    addRow(QStringLiteral("Model:"), ModelEdit, "Label9");
    addRow(QStringLiteral("Montował:"), OpisEdit, "Label2");
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 260);
    // The language files name the close button ButCancel.
    ButWyjdz->setProperty("languageName", QStringLiteral("ButCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButOK);
    buttons->addWidget(ButWyjdz);
    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(8);
    column->addLayout(buttons);

    QWidget *order[] = {NrRejEdit,     ComboBox2, ComboBox3, ComboBox1, ComboBox4, DataRokEdit, DataMiesEdit,
                        DataDzienEdit, MarkaEdit, ModelEdit, OpisEdit,  ButOK,     ButWyjdz};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Without the filter on each control, neither the date checks on leaving nor the Enter
    // navigation would run.
    for (QWidget *w : order)
        w->installEventFilter(this);

    connect(ButOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButWyjdz, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the box pointers in choices_ to be set, because watchChoice connects to each box and
    // its line edit.
    for (std::size_t k = 0; k < choices_.size(); ++k)
        watchChoice(k);
    // Brings the widgets and choices_ into agreement before the first opening, so that Fields
    // gives a consistent result even if no record was ever shown.
    SetFields(TCarDataFields{});
}

TCarDataFields CarDataDialog::Fields() const {
    TCarDataFields f;
    f.NrRejEdit = NrRejEdit->text().toStdString();
    f.MarkaEdit = MarkaEdit->text().toStdString();
    f.ModelEdit = ModelEdit->text().toStdString();
    f.OpisEdit = OpisEdit->text().toStdString();
    f.DataRokEdit = DataRokEdit->text().toStdString();
    f.DataMiesEdit = DataMiesEdit->text().toStdString();
    f.DataDzienEdit = DataDzienEdit->text().toStdString();
    // Taken from the stored choices rather than from the boxes' current index: typing an entry's
    // full text sets the stored index without necessarily moving the box's own.
    f.ComboBox2 = choices_[0].entry;
    f.ComboBox3 = choices_[1].entry;
    f.ComboBox1 = choices_[2].entry;
    f.ComboBox4 = choices_[3].entry;
    return f;
}

void CarDataDialog::SetFields(const TCarDataFields &f) {
    setTexts(f);
    setChoices(f);
}

void CarDataDialog::setTexts(const TCarDataFields &f) {
    NrRejEdit->setText(qs(f.NrRejEdit));
    MarkaEdit->setText(qs(f.MarkaEdit));
    ModelEdit->setText(qs(f.ModelEdit));
    OpisEdit->setText(qs(f.OpisEdit));
    DataRokEdit->setText(qs(f.DataRokEdit));
    DataMiesEdit->setText(qs(f.DataMiesEdit));
    DataDzienEdit->setText(qs(f.DataDzienEdit));
}

void CarDataDialog::setChoices(const TCarDataFields &f) {
    const std::optional<int> entries[] = {f.ComboBox2, f.ComboBox3, f.ComboBox1, f.ComboBox4};
    for (std::size_t k = 0; k < choices_.size(); ++k) {
        Choice &c = choices_[k];
        const std::optional<int> index = entries[k];
        // An index outside the list becomes no entry. With five entries, 4 is kept, while 5 and -1
        // are dropped and the box shows the no-data text.
        c.entry = index && *index >= 0 && *index < c.box->count() ? index : std::nullopt;
        // Discards any earlier reason, including Unconfirmed. A caller that wants unconfirmed
        // items marked has to run showUnconfirmed after this.
        c.without = Without::NoData;
        c.typedSinceShown = false;
        showChoice(c);
    }
}

void CarDataDialog::showChoice(Choice &c) {
    // Keeps setCurrentIndex from reaching the handler in watchChoice. Otherwise showing a box
    // without an entry would report index -1 and showing one with an entry would count as a new
    // pick.
    const QSignalBlocker quiet(c.box);
    if (c.entry) {
        c.box->setCurrentIndex(*c.entry);
        c.box->setEditText(c.box->itemText(*c.entry)); // the entry in the language on screen
        return;
    }
    // Deselecting empties the edit line, so it must come before the replacement text is written.
    c.box->setCurrentIndex(-1);
    switch (c.without) {
    case Without::NoData:
        c.box->setEditText(qs(session_.Messages().MessageText(text::MessageKey::MsgNoData)));
        break;
    case Without::Unconfirmed:
        c.box->setEditText(QString::fromUtf8(session::kUnconfirmedText));
        break;
    case Without::Typed:
        c.box->setEditText(c.typed);
        break;
    }
}

void CarDataDialog::watchChoice(std::size_t k) {
    // The handlers capture the position k and look the choice up again when they run, so they work
    // on its state at that moment.
    Choice &c = choices_[k];
    // A pick from the list, a choice made by the program, or typed text the list itself matched to an
    // entry on Enter or on leaving. The dialog's own showing blocks this signal.
    connect(c.box, &QComboBox::currentIndexChanged, this, [this, k](int index) {
        Choice &c = choices_[k];
        c.entry = index >= 0 ? std::optional<int>(index) : std::nullopt;
        // A pick settles the choice. Clearing the flag keeps the later editingFinished from
        // looking the text up again, which could land on another entry with the same text.
        c.typedSinceShown = false;
    });
    QLineEdit *edit = c.box->lineEdit();
    // textEdited is emitted for the user's typing but not for text set by the program, so
    // showChoice does not come through here.
    connect(edit, &QLineEdit::textEdited, this, [this, k](const QString &text) {
        Choice &c = choices_[k];
        c.typedSinceShown = true;
        // Evaluated at each change: the entry is set once the text equals an entry in full and is
        // lost again with one more character.
        c.entry = typedEntry(c.box, text);
        c.without = Without::Typed;
        c.typed = text;
    });
    // Completion may have finished the typed text: what stands in the field when it is left counts.
    connect(edit, &QLineEdit::editingFinished, this, [this, k] {
        Choice &c = choices_[k];
        // Merely passing through the field must leave the stored index alone. Without this test
        // its displayed text would be looked up, and "—" or the no-data text would be stored as
        // typed text.
        if (!c.typedSinceShown)
            return;
        c.typed = c.box->lineEdit()->text();
        c.entry = typedEntry(c.box, c.typed);
    });
}

// Reads the item texts as they stand, so the list entries must already be in the new language when
// this is called.
void CarDataDialog::RetranslateChoices() {
    for (Choice &c : choices_)
        showChoice(c);
}

void CarDataDialog::ShowCarData(const TCarData &data) {
    // Starts from the held fields, so whatever the next two calls do not write keeps its present
    // value.
    TCarDataFields f = Fields();
    ShowCarEngineData(data, f);
    ShowCarTexts(data, f);
    SetFields(f);
    // Has to follow SetFields, which resets the reason for a missing entry to NoData and fills the
    // text fields again.
    showUnconfirmed();
}

// What the last full read could not confirm shows no value: the drop-downs of an unconfirmed engine
// word show "—" with no entry chosen, a text field with an unconfirmed byte is empty.
void CarDataDialog::showUnconfirmed() {
    const session::TUnconfirmedItems &items = session_.Unconfirmed();
    const bool engine = items.RecordConfirmed(kEngineRecordWord);
    const bool capacity = items.RecordConfirmed(kCapacityRecordWord);
    // In the order of choices_: layout, cylinders, capacity, nozzle. If only the capacity word is
    // unconfirmed, ComboBox1 alone shows "—" and the other three keep their entries.
    const bool confirmed[] = {engine, engine, capacity, engine};
    for (std::size_t k = 0; k < choices_.size(); ++k)
        if (!confirmed[k]) {
            // Dropping the entry, and not just changing the text, makes Fields return no value for
            // this drop-down.
            choices_[k].entry.reset();
            choices_[k].without = Without::Unconfirmed;
            showChoice(choices_[k]);
        }
    const std::pair<QLineEdit *, CarTextField> texts[] = {
        {NrRejEdit, CarTextField::RegistrationNumber},
        {MarkaEdit, CarTextField::Make},
        {ModelEdit, CarTextField::Model},
        {OpisEdit, CarTextField::Description},
        {DataRokEdit, CarTextField::InstallYear},
        {DataMiesEdit, CarTextField::InstallMonth},
        {DataDzienEdit, CarTextField::InstallDay},
    };
    for (const auto &[edit, which] : texts) {
        const TCarTextFieldLayout layout = CarTextFieldLayout(which);
        // The whole byte range of the field is tested at once, and the field is cleared as a unit,
        // with no partial text left.
        if (!items.CarTextConfirmed(layout.Offset, layout.Length))
            edit->clear();
    }
}

void CarDataDialog::setMode(CarDataDialogMode mode) {
    mode_ = mode;
    const TCarDataDialogControls c = CarDataDialogControls(mode);
    for (QWidget *w : {NrRejEdit, MarkaEdit, ModelEdit, OpisEdit, DataRokEdit, DataMiesEdit, DataDzienEdit})
        w->setEnabled(c.TextsEnabled);
    for (QWidget *w : {ComboBox2, ComboBox3, ComboBox1, ComboBox4})
        w->setEnabled(c.CombosEnabled);
    // Hiding the button also disarms Enter on the last field, since eventFilter clicks it only
    // while it is visible.
    ButOK->setVisible(c.SaveVisible);
}

bool CarDataDialog::Open(CarDataDialogMode mode) {
    if (mode != CarDataDialogMode::Full) {
        // The view and the engine-data menus show the texts of the last full read.
        TCarDataFields f = Fields();
        ShowCarTexts(session_.CarData(), f);
        setTexts(f);
        showUnconfirmed();
    }
    setMode(mode);
    if (mode == CarDataDialogMode::Full)
        NrRejEdit->setFocus();
    else if (mode == CarDataDialogMode::EngineOnly)
        ComboBox2->setFocus();
    else
        ButWyjdz->setFocus();
    if (exec() != QDialog::Accepted || mode == CarDataDialogMode::ViewOnly)
        return false;
    // "&Zapisz": the text area is built from the fields (the date may be completed), then written as
    // the mode allows.
    TCarDataFields f = Fields();
    const TCarData before = session_.CarData();
    if (mode == CarDataDialogMode::EngineOnly)
        session_.SaveCarEngineData(f);
    else
        session_.SaveCarDataFull(f);
    SetFields(f);
    if (Saved)
        Saved(before, session_.CarData(), mode == CarDataDialogMode::Full);
    return true;
}

void CarDataDialog::CarDataNotSavedPrompt(const std::function<bool(const QString &, const QString &)> &ask,
                                          const std::function<void()> &closeProgram) {
    const QString text = qs(session_.Messages().MessageText(text::MessageKey::MsgCarDataNotSavedQuestion));
    const QString title = qs(session_.Messages().MessageText(text::MessageKey::MsgSaveCarDataCaption));
    const bool yes = ask && ask(text, title);
    if (!yes) {
        if (closeProgram)
            closeProgram();
        return;
    }
    // "Wyjdź" closes the entry only: the work goes on, and the next full read asks again while the
    // record stays unsaved.
    ButtonDaneFull();
}

// Searches the dialog's labels for the one whose buddy is the control. Controls without such a
// label, like the save button, give nullopt.
std::optional<QString> CarDataDialog::Caption(CarDialogControl control) const {
    const QWidget *field = controlOf(control);
    for (const QLabel *label : findChildren<QLabel *>())
        if (label->buddy() == field)
            return label->text();
    return std::nullopt;
}

QString CarDataDialog::ShownText(CarDialogControl control) const {
    const QWidget *field = controlOf(control);
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (const auto *list = qobject_cast<const QComboBox *>(field))
        return list->currentText();
    // Reached for the save button, which is neither a line edit nor a drop-down.
    return QString();
}

QWidget *CarDataDialog::controlOf(CarDialogControl control) const {
    using enum CarDialogControl;
    // The using enum declaration makes the bare names mean enumerators inside this function and
    // hides the widgets of the same names, hence the this-> on each return.
    switch (control) {
    case NrRejEdit:
        return this->NrRejEdit;
    case ComboBox2:
        return this->ComboBox2;
    case ComboBox3:
        return this->ComboBox3;
    case ComboBox1:
        return this->ComboBox1;
    case ComboBox4:
        return this->ComboBox4;
    case DataRokEdit:
        return this->DataRokEdit;
    case DataMiesEdit:
        return this->DataMiesEdit;
    case DataDzienEdit:
        return this->DataDzienEdit;
    case MarkaEdit:
        return this->MarkaEdit;
    case ModelEdit:
        return this->ModelEdit;
    case OpisEdit:
        return this->OpisEdit;
    case ButOK:
        // Leaves the switch for the common return below, which also gives the function a result
        // for a value outside the enumerators.
        break;
    }
    return this->ButOK;
}

void CarDataDialog::checkDate(QLineEdit *field, CarDateField which) {
    std::string text = field->text().toStdString();
    if (const std::optional<std::string> message = CheckCarDateOnExit(which, text)) {
        // The check may have altered the text, so it is put back before the message appears. When
        // there is no message the field is left untouched.
        field->setText(qs(text));
        if (ShowMessage)
            ShowMessage(qs(*message));
    }
}

bool CarDataDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup is not leaving the field. This also
        // matters for the message box itself: it takes the focus from the field just entered,
        // which could be another date field and would otherwise be checked at once.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == DataRokEdit)
                checkDate(DataRokEdit, CarDateField::Year);
            else if (watched == DataMiesEdit)
                checkDate(DataMiesEdit, CarDateField::Month);
            else if (watched == DataDzienEdit)
                checkDate(DataDzienEdit, CarDateField::Day);
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Walks the enumerators from 0 up to OpisEdit, so these must stay consecutive with
            // OpisEdit as the last input field. A watched widget outside that range matches
            // nothing, and its key goes to the base class.
            for (int i = 0; i <= static_cast<int>(CarDialogControl::OpisEdit); ++i) {
                const auto control = static_cast<CarDialogControl>(i);
                if (controlOf(control) != watched)
                    continue;
                // Stays empty for drop-downs; only line edits pass their content to
                // CarDialogEnter.
                QString text;
                if (auto *edit = qobject_cast<QLineEdit *>(watched))
                    text = edit->text();
                const CarDialogControl next = CarDialogEnter(control, text.toStdString());
                if (next == CarDialogControl::ButOK) {
                    // In a mode that hides the save button Enter does nothing here, but the key is
                    // still consumed.
                    if (ButOK->isVisible())
                        ButOK->click();
                } else if (next != control) {
                    // An open list would otherwise remain up while the focus moves on.
                    if (auto *box = qobject_cast<QComboBox *>(watched))
                        box->hidePopup();
                    // The focus change does the leaving work: it triggers the date check above
                    // and, for a drop-down, editingFinished. The tab reason is not among those the
                    // date check skips.
                    controlOf(next)->setFocus(Qt::TabFocusReason);
                }
                // Consumes Enter even when the focus stays put, so neither the control nor the
                // dialog handles it a second time.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orventa::service::ui
