/*
 * Builds the four modal installation dialogs and moves their values to and from the pages.
 * Controls are made once in the constructors, and the open calls run a modal loop that tells
 * whether the dialog was accepted. The injector dialog writes each changed text back to its page
 * field as focus leaves it and again on OK. The reserve and extra correction dialogs refill
 * themselves from the factory page at each opening, copy their fields back on their save button,
 * and close only when the save callback agrees. The turbo dialog copies nothing: its scroll bar is
 * the store, which the caller sets and reads.
 */
#include "params/ui/installation_dialogs.h"

#include "params/installation_settings.h"
#include "params/parameter_fields.h"
#include "params/ui/factory_page.h"
#include "params/ui/parameter_controls.h"
#include "text/decimal_separator.h"
#include "text/format_fixed.h"
#include "text/product_texts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orventa::params::ui {

namespace {

// The row is made without a parent; the addLayout call of the dialog's column takes ownership of
// it. The leading stretch pushes both buttons to the right edge.
QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel) {
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

// ---- TForm10 ----

CustomInjectorDialog::CustomInjectorDialog(const std::array<QLineEdit *, 5> &pageFields, QWidget *parent)
    : QDialog(parent) {
    // The copies are QPointers, so an entry turns null by itself if its page field is destroyed
    // while this dialog still exists.
    for (std::size_t i = 0; i < 5; ++i)
        pageFields_[i] = pageFields[i];
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("Ustawienie wtryskiwaczy"));
    // The position in this table is also the index into Fields and pageFields_, so its order must
    // match the order in which the caller passes the page fields. Swapping two rows would send a
    // text to the wrong parameter without any error. A maxLength of 0 makes MakeField leave the
    // length limit of the line edit alone, as for the first two rows.
    const struct {
        const char *name;
        const char *caption;
        int maxLength;
        const char *label;
        FieldId field; // the page field's row, for its unit
    } rows[] = {
        {"EditParametryMaxInj", "Maksymalny czas wtrysku gazu", 0, "LabelMaxInjTime",
         FieldId::MaxGasInjection},
        {"EditMinimalnyCzasWtrysku", "Minimalne otwarcie wtrysku gazu", 0, "LabelMinimalnyCzasWtrysku",
         FieldId::MinInjectorOpening},
        {"EditPelneOtwarcie", "Pełne otwarcie wtrysku", 6, "LabelPelneOtwarcie", FieldId::FullOpening},
        {"EditProcentowePodtrzymanie", "Procentowe podtrzymanie", 6, "LabelProcentowePodtrzymanie",
         FieldId::HoldCurrent},
        {"EditOpoznienieWtryskiwaczy", "Opóź. zał. wtrysku gazu do benz", 6, "LabelOpoznienieWtryskiwaczy",
         FieldId::InjectorDelay},
    };
    auto *grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        QLineEdit *field = MakeField(this, rows[i].name, pageFields_[static_cast<std::size_t>(i)]->text(),
                                     rows[i].maxLength);
        field->setMaximumWidth(90);
        // Focus changes of the field arrive in eventFilter of this dialog, which hands the text
        // over.
        field->installEventFilter(this);
        Fields[static_cast<std::size_t>(i)] = field;
        AddRow(grid, i, rows[i].label, QString::fromUtf8(rows[i].caption), field);
        // AddRow got no extra widget above, so column 2 of the row is free for the unit label.
        AddUnit(grid, i, 2, rows[i].field, this);
    }
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn2 = MakeButton(this, "BitBtn2", QStringLiteral("Anuluj"));
    BitBtn1->setDefault(true);
    // All five fields are handed over before the dialog closes, because Enter presses the default
    // button without moving the focus: the field just edited has then had no FocusOut yet. Fields
    // already handed over match the page and are skipped.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        for (std::size_t i = 0; i < 5; ++i)
            handOver(i);
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(8);
    column->addLayout(buttonRow(BitBtn1, BitBtn2));
}

bool CustomInjectorDialog::eventFilter(QObject *watched, QEvent *event) {
    // Leaving a field hands its text to the page at once, even if the dialog is then cancelled.
    if (event->type() == QEvent::FocusOut)
        for (std::size_t i = 0; i < 5; ++i)
            if (watched == Fields[i] && pageFields_[i])
                handOver(i);
    // The event is only observed. Passing it on lets the line edit do its own focus handling, such
    // as hiding the cursor.
    return QDialog::eventFilter(watched, event);
}

void CustomInjectorDialog::handOver(std::size_t i) {
    // A text the fitter changed counts on the page as typed there; an unchanged one (a value not
    // confirmed, shown as "—", included) stays what the page showed.
    if (pageFields_[i]->text() == Fields[i]->text())
        return;
    // The order matters: setText clears the modified flag of a line edit, so the flag has to be
    // set afterwards. With "4,5" on the page and "5,0" here, the page ends up with "5,0" marked as
    // modified; with "4,5" in both, neither its text nor its flag is touched.
    pageFields_[i]->setText(Fields[i]->text());
    pageFields_[i]->setModified(true);
}

// The texts are copied again although the constructor already did so, because the page may have
// changed since, and a dialog that is reused would otherwise show old values.
bool CustomInjectorDialog::Open() {
    for (std::size_t i = 0; i < 5; ++i)
        Fields[i]->setText(pageFields_[i]->text());
    Fields[0]->setFocus();
    return exec() == QDialog::Accepted;
}

// ---- TForm15 ----

TurboBoostDialog::TurboBoostDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm15"));
    LabelDoladowanieUstal = new QLabel(QStringLiteral("Ustal ciśnienie doładowania Turbiny:"), this);
    LabelDoladowanieUstal->setObjectName(QStringLiteral("LabelDoladowanieUstal"));
    ScrollBarTurbo = new QScrollBar(Qt::Horizontal, this);
    ScrollBarTurbo->setObjectName(QStringLiteral("ScrollBarTurbo"));
    // The range comes before the value, since a scroll bar clamps setValue to the range it has at
    // that moment.
    ScrollBarTurbo->setRange(kTurboScrollMin, kTurboScrollMax);
    ScrollBarTurbo->setValue(kTurboScrollInitial);
    ScrollBarTurbo->setPageStep(5);
    ScrollBarTurbo->setMinimumWidth(320);
    LabelDoladowanieUstal->setBuddy(ScrollBarTurbo);
    ButtonTURBO = MakeButton(this, "ButtonTURBO", QStringLiteral("ZAPISZ ZMIANY!!"));
    ButAnuluj = MakeButton(this, "ButAnuluj", QStringLiteral("ANULUJ"));
    // Accepting stores nothing by itself. The caller learns from Open that the change was
    // confirmed and then takes the value from Position.
    connect(ButtonTURBO, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    // Equal stretch gives the three marks a third of the width each, and their left, centre and
    // right alignment puts them under the start, middle and end of the bar.
    auto *scale = new QHBoxLayout;
    auto *left = new QLabel(QStringLiteral("0 [Bar]"), this);
    auto *middle = new QLabel(QStringLiteral("0,5 [Bar]"), this);
    auto *right = new QLabel(QStringLiteral("1 [Bar]"), this);
    middle->setAlignment(Qt::AlignCenter);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scale->addWidget(left, 1);
    scale->addWidget(middle, 1);
    scale->addWidget(right, 1);
    LabelTurboWartosc = new QLabel(this);
    LabelTurboWartosc->setObjectName(QStringLiteral("LabelTurboWartosc"));
    LabelTurboWartosc->setAlignment(Qt::AlignCenter);
    QFont bold = LabelTurboWartosc->font();
    bold.setBold(true);
    LabelTurboWartosc->setFont(bold);
    connect(ScrollBarTurbo, &QScrollBar::valueChanged, this, &TurboBoostDialog::showValue);
    // The initial value was set before the signal was connected, so the label needs this one
    // explicit call to get its first text.
    showValue();
    auto *column = new QVBoxLayout(this);
    column->addWidget(LabelDoladowanieUstal);
    column->addWidget(ScrollBarTurbo);
    column->addLayout(scale);
    column->addWidget(LabelTurboWartosc);
    column->addSpacing(8);
    column->addLayout(buttonRow(ButtonTURBO, ButAnuluj));
}

void TurboBoostDialog::showValue() {
    const int position = ScrollBarTurbo->value();
    const std::string bar = text::FormatFixed(params::TurboBoostBar(position), 3, 2,
                                              text::ProgramDecimalSeparators().UiDecimalSeparator);
    // The chained arg calls fill the lowest numbered placeholder left each time: the pressure goes
    // in first, the raw scroll position second. A translated message has to number its
    // placeholders in that sense.
    LabelTurboWartosc->setText(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::TurboBoostValue))
            .arg(QString::fromStdString(bar))
            .arg(position));
}

void TurboBoostDialog::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // The message is looked up when the label is written, so the label keeps the old language
    // until showValue builds it again for the present position.
    if (event->type() == QEvent::LanguageChange)
        showValue();
}

void CustomInjectorDialog::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // Reaches the labels made by AddUnit, which carry their untranslated unit as a property. The
    // row captions are left as they are.
    if (event->type() == QEvent::LanguageChange)
        RetranslateUnits(this);
}

// No value is loaded here: the bar still stands where it was last left, also after a cancel. A
// caller that wants another starting point calls ShowPosition first.
bool TurboBoostDialog::Open() {
    ScrollBarTurbo->setFocus();
    return exec() == QDialog::Accepted;
}

int TurboBoostDialog::Position() const {
    return ScrollBarTurbo->value();
}

void TurboBoostDialog::ShowPosition(int position) {
    // A position outside the range is clamped to its nearer end. If the value really changes,
    // valueChanged also refreshes the text under the scale.
    ScrollBarTurbo->setValue(position);
}

// ---- TForm12 ----

ReserveLevelsDialog::ReserveLevelsDialog(FactoryPage &factory, std::function<bool()> save, QWidget *parent)
    : QDialog(parent), factory_(factory), save_(std::move(save)) {
    setObjectName(QStringLiteral("TForm12"));
    auto *group = new QGroupBox(QStringLiteral("Ustawienia Szkiełka Rezerwy"), this);
    group->setObjectName(QStringLiteral("GroupBoxSzkielko"));
    group->setProperty("languageName", QStringLiteral("GroupBox4"));
    // Four characters are just enough for the highest level, 4096. The limit concerns the length
    // only; whether the text is a number is left to the save callback.
    EditRez34 = MakeField(group, "EditRez34", QString(), 4);
    EditRez12 = MakeField(group, "EditRez12", QString(), 4);
    EditRez14 = MakeField(group, "EditRez14", QString(), 4);
    EditSzkloR = MakeField(group, "EditSzkloR", QString(), 4);
    // The item index is the value exchanged with the factory page as Rising: 0 is falling, 1 is
    // rising. The entries must keep this order.
    ComboBoxSzkloRosMal =
        MakeList(group, "ComboBoxSzkloRosMal",
                 {QStringLiteral("Szkiełko Malejące"), QStringLiteral("Szkiełko Rosnące")}, 0);
    // The level marks stand between the fields: each field holds the boundary between two marks.
    auto *grid = new QGridLayout(group);
    auto *note = new QLabel(QStringLiteral("(Poziomy od 0 do 4096)"), group);
    note->setObjectName(QStringLiteral("LabelPoziomy"));
    grid->addWidget(note, 0, 0, 1, 2);
    const char *marks[] = {"Full", "3/4", "1/2", "1/4", "Rez."};
    // Listed from the highest boundary down, to match the marks: the first field separates "Full"
    // from "3/4", the last one "1/4" from "Rez.".
    QLineEdit *fields[] = {EditRez34, EditRez12, EditRez14, EditSzkloR};
    int row = 1;
    // Marks and fields take turns in the grid below the note in row 0: mark i lands in row 2i+1,
    // column 0, and field i in row 2i+2, column 1. "Full" is in row 1, EditRez34 in row 2, "3/4"
    // in row 3, and "Rez." in row 9, which leaves row 10 for the list.
    for (int i = 0; i < 5; ++i) {
        auto *mark = new QLabel(QString::fromLatin1(marks[i]), group);
        mark->setObjectName(QStringLiteral("LabelPoziom%1").arg(i + 1));
        QFont bold = mark->font();
        bold.setBold(true);
        mark->setFont(bold);
        grid->addWidget(mark, row++, 0);
        // Five marks have only four boundaries between them, so the last mark gets neither a field
        // nor a buddy.
        if (i < 4) {
            fields[i]->setMaximumWidth(70);
            mark->setBuddy(fields[i]);
            grid->addWidget(fields[i], row++, 1);
        }
    }
    grid->addWidget(ComboBoxSzkloRosMal, row, 0, 1, 2);
    Button10 = MakeButton(this, "Button10", QStringLiteral("Zapisz Zmiany !"));
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("Anuluj"));
    connect(Button10, &QPushButton::clicked, this, &ReserveLevelsDialog::Button10Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addLayout(buttonRow(Button10, BitBtn1));
}

bool ReserveLevelsDialog::Open() {
    // Reading the page at each opening drops whatever was typed before an earlier cancel, since
    // only Button10Click writes to the page.
    const FactoryPage::TReserveTexts reserve = factory_.Reserve();
    EditRez34->setText(reserve.Rez34);
    EditRez12->setText(reserve.Rez12);
    EditRez14->setText(reserve.Rez14);
    EditSzkloR->setText(reserve.SzkloR);
    ComboBoxSzkloRosMal->setCurrentIndex(reserve.Rising);
    EditRez34->setFocus();
    return exec() == QDialog::Accepted;
}

void ReserveLevelsDialog::Button10Click() {
    // The page is filled first because the callback takes no arguments and works from the page's
    // fields. ShowReserve expects the reserve level first and then 1/4, 1/2 and 3/4, the reverse
    // of the order on screen; the four texts have the same type, so a mix-up would still compile.
    factory_.ShowReserve(EditSzkloR->text(), EditRez14->text(), EditRez12->text(), EditRez34->text(),
                         ComboBoxSzkloRosMal->currentIndex());
    // Without a callback the dialog simply closes. When the callback returns false it stays open
    // for a correction, while the page keeps the texts just copied.
    if (!save_ || save_())
        accept();
}

// ---- TForm11 ----

ExtraIdleCorrectionDialog::ExtraIdleCorrectionDialog(FactoryPage &factory, std::function<bool()> save,
                                                     QWidget *parent)
    : QDialog(parent), factory_(factory), save_(std::move(save)) {
    setObjectName(QStringLiteral("TForm11"));
    LabelOpis =
        new QLabel(QStringLiteral("Wybierz wtryskiwacze na których  chcesz  ustawić dodatkową korektę czasu "
                                  "wtrysku biegu jałowego. Stosowane w silnikach widlastych dla wyrównania "
                                  "czasów wtrysku na poszczególne strony"),
                   this);
    LabelOpis->setObjectName(QStringLiteral("LabelOpis"));
    LabelOpis->setProperty("languageName", QStringLiteral("Label1"));
    LabelOpis->setWordWrap(true);
    LabelOpis->setMaximumWidth(420);
    auto *group = new QGroupBox(QStringLiteral("Poprawka Dodatkowa"), this);
    group->setObjectName(QStringLiteral("GroupBoxPoprawka"));
    group->setProperty("languageName", QStringLiteral("GroupBoxPoprawka2"));
    EditPrzesuniecie2 = MakeField(group, "EditPrzesuniecie2", QStringLiteral("0"));
    EditPrzesuniecie2->setMaximumWidth(70);
    auto *grid = new QGridLayout(group);
    // AddRow returns the caption label, so the property is set on that label and not on the field.
    // The unit goes along as the extra widget of column 2.
    AddRow(grid, 0, "LabelPrzesuniecie2", QStringLiteral("Dodatkowa korekta czasu wtrysku biegu jałowego"),
           EditPrzesuniecie2, new QLabel(QStringLiteral("[ms]"), group))
        ->setProperty("languageName", QStringLiteral("LabelDodPrzesuniecie"));
    auto *boxes = new QGridLayout;
    // Two rows of four. For k = 5 the box is "Wtrysk6", named CheckBox6, in row 1 and column 1;
    // array index k thus stands for injector k + 1.
    for (int k = 0; k < 8; ++k) {
        auto *box = new QCheckBox(QStringLiteral("Wtrysk%1").arg(k + 1), group);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
        CheckBoxes[static_cast<std::size_t>(k)] = box;
        boxes->addWidget(box, k / 4, k % 4);
    }
    // Spans the three columns that AddRow uses, so the boxes do not widen the caption column.
    grid->addLayout(boxes, 1, 0, 1, 3);
    ButtonPrzesuniecie2 = MakeButton(this, "ButtonPrzesuniecie2", QStringLiteral("Wprowadź"));
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("Anuluj"));
    connect(ButtonPrzesuniecie2, &QPushButton::clicked, this,
            &ExtraIdleCorrectionDialog::ButtonPrzesuniecie2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addWidget(LabelOpis);
    column->addWidget(group);
    column->addLayout(buttonRow(ButtonPrzesuniecie2, BitBtn1));
}

bool ExtraIdleCorrectionDialog::Open() {
    const FactoryPage::TExtraCorrectionTexts extra = factory_.ExtraCorrection();
    EditPrzesuniecie2->setText(extra.Shift);
    // Each box is set either way, so a tick left from a cancelled opening disappears.
    for (std::size_t k = 0; k < 8; ++k)
        CheckBoxes[k]->setChecked(extra.Injectors[k]);
    EditPrzesuniecie2->setFocus();
    return exec() == QDialog::Accepted;
}

void ExtraIdleCorrectionDialog::ButtonPrzesuniecie2Click() {
    std::array<bool, 8> injectors{};
    for (std::size_t k = 0; k < 8; ++k)
        injectors[k] = CheckBoxes[k]->isChecked();
    // The whole selection is passed, cleared boxes included, so injectors no longer chosen are
    // switched off on the page too. As in the reserve dialog, this has to come before the callback
    // runs.
    factory_.ShowExtraCorrection(EditPrzesuniecie2->text(), injectors);
    if (!save_ || save_())
        accept();
}

} // namespace orventa::params::ui
