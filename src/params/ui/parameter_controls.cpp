/*
 * Creates the named controls, labels and units from which the parameter pages and dialogs are put
 * together. The field builders look up a field's row by its id and pass its names, texts and
 * limits to the plain builders, which make the widgets and place them in a grid. Object names tie
 * the parts together: the tab order finds controls by the names given here, so it must be set
 * after they are built. Unit labels also carry their raw unit as a property, from which their text
 * can be rebuilt after a language change.
 */
#include "params/ui/parameter_controls.h"

#include "text/product_texts.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVariant>
#include <algorithm>
#include <vector>

namespace orventa::params::ui {

namespace {

// Keeps a list at least as wide as its longest entry in its present font (a larger desktop font, a
// language with longer words), up to the list's maximum width: the chosen entry is never cut.
class ListWidthKeeper : public QObject {
public:
    // The list is the parent, so the keeper is deleted with it and its pointer stays valid. The
    // signals come from the model the list has at this moment; a later setModel would not be
    // followed. Entries whose text changes, as on a language switch, arrive as dataChanged, and
    // the closing fit covers entries already present.
    explicit ListWidthKeeper(QComboBox *list) : QObject(list), list_(list) {
        list->installEventFilter(this);
        QAbstractItemModel *model = list->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &ListWidthKeeper::fit);
        connect(model, &QAbstractItemModel::dataChanged, this, &ListWidthKeeper::fit);
        connect(model, &QAbstractItemModel::modelReset, this, &ListWidthKeeper::fit);
        fit();
    }

    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fit();
        // Returning false lets the list process the event itself as well.
        return false;
    }

private:
    void fit() {
        const QFontMetrics fm(list_->font());
        int widest = 0;
        for (int i = 0; i < list_->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(list_->itemText(i)));
        // The style adds the frame and the drop-down arrow to the text size, so the result suits
        // the desktop style in use. The 4 pixels leave a little room beside the text.
        QStyleOptionComboBox option;
        option.initFrom(list_);
        const QSize need = list_->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                            QSize(widest + 4, fm.height()), list_);
        // Capped because Qt lets a minimum win over a smaller maximum. With a maximum of 360, a
        // need of 210 gives a minimum of 210, and a need of 400 gives 360.
        list_->setMinimumWidth(std::min(need.width(), list_->maximumWidth()));
    }

    QComboBox *list_;
};

} // namespace

void KeepListWide(QComboBox *list) {
    // Not a leak: the keeper makes itself a child of the list.
    new ListWidthKeeper(list);
}

QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items, int initial) {
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    // The entries must be in place first, since an index that does not exist yet selects nothing.
    list->setCurrentIndex(initial);
    list->setMaxVisibleItems(24);
    list->setMaximumWidth(360);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Comes after setMaximumWidth, because the keeper measures at once and caps its minimum by the
    // maximum it finds.
    KeepListWide(list);
    return list;
}

QLineEdit *MakeField(QWidget *parent, const char *name, const QString &text, int maxLength) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Zero leaves the default limit of the line edit. A limit set here also applies to the initial
    // text that follows, which is cut if longer.
    if (maxLength > 0)
        field->setMaxLength(maxLength);
    field->setText(text);
    // Only a default: callers narrow a field by setting a smaller maximum afterwards.
    field->setMaximumWidth(160);
    return field;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // A push button inside a dialog is auto-default otherwise, and Enter in a field could press
    // it. With this off, Enter presses only a button that was made the default explicitly, like
    // the OK of the injector dialog.
    button->setAutoDefault(false);
    return button;
}

QPushButton *MakeSideButton(QWidget *parent, const char *name, const QString &caption) {
    QPushButton *button = MakeButton(parent, name, caption);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QWidget *ScrollingContent(QWidget *page, QLayout *pageLayout) {
    auto *area = new QScrollArea(page);
    // Both names derive from the page's object name, so the page must be named before this call.
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    // Lets the content grow with the area; without it the content would keep its own size in a
    // larger window.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget(area);
    content->setObjectName(page->objectName() + QStringLiteral("Content"));
    area->setWidget(content);
    pageLayout->addWidget(area);
    // Only box layouts have stretch factors. The factor lets the scrolling area take the space
    // that other items of the page leave; a layout of another kind is used as it is.
    if (auto *box = qobject_cast<QBoxLayout *>(pageLayout))
        box->setStretchFactor(area, 1);
    return content;
}

void ArrangeGroups(QBoxLayout *groups, int availableWidth) {
    // Adds up the width needed side by side, whatever the present direction. With margins of 9 and
    // 9, groups of 300 and 400 and a spacing of 6 it is 724: a width of 724 puts them in a row,
    // 723 stacks them. Items that are not widgets do not count.
    int sideBySide = groups->contentsMargins().left() + groups->contentsMargins().right();
    for (int i = 0; i < groups->count(); ++i)
        if (QWidget *w = groups->itemAt(i)->widget())
            sideBySide += w->minimumSizeHint().width() + (i > 0 ? groups->spacing() : 0);
    const auto direction = availableWidth >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Setting the direction makes the layout start over, so it is done only on a real change.
    if (groups->direction() != direction)
        groups->setDirection(direction);
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &caption, QWidget *buddy) {
    auto *label = new QLabel(caption, parent);
    // With a null name, the buddy EditRez12 gives "LabelEditRez12". The buddy must be named by
    // then.
    label->setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("Label") + buddy->objectName());
    label->setBuddy(buddy);
    return label;
}

QLabel *AddRow(QGridLayout *grid, int row, const char *labelName, const QString &caption, QWidget *control,
               QWidget *extra) {
    // The label goes into the parent the control has now, so the control should already be in its
    // group.
    QLabel *label = MakeLabel(control->parentWidget(), labelName, caption, control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    if (extra)
        grid->addWidget(extra, row, 2);
    return label;
}

QLabel *AddHidden(QWidget *page, const char *labelName, const QString &caption, QWidget *control) {
    QLabel *label = MakeLabel(page, labelName, caption, control);
    // Hidden explicitly, because neither widget is in a layout: when the page is shown they would
    // otherwise appear in its corner. An explicit hide also survives the page being shown.
    label->hide();
    control->hide();
    return label;
}

namespace {

QString qs(std::string_view text) {
    // The length is passed along because a string view need not end with a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QComboBox *MakeFieldList(QWidget *parent, params::FieldId id) {
    const params::TParameterField &field = params::FieldRow(id);
    QStringList entries;
    for (const params::TFieldEntry &entry : field.Entries)
        entries << qs(entry.Text);
    // The temporary string lives until MakeList returns, and MakeList copies the name into the
    // object name, so no pointer to it is kept.
    return MakeList(parent, std::string(field.SystemName).c_str(), entries, field.InitialItem);
}

QLineEdit *MakeFieldEdit(QWidget *parent, params::FieldId id, char separator) {
    const params::TParameterField &field = params::FieldRow(id);
    return MakeField(parent, std::string(field.SystemName).c_str(),
                     QString::fromStdString(params::InitialText(field, separator)), field.MaxLength);
}

QString UnitText(std::string_view unit) {
    using locale::ProductMessage;
    const auto product = [](ProductMessage m) {
        return QString::fromStdString(locale::ProductMessageText(m));
    };
    // The units with words in them are matched exactly, brackets included, and take their text
    // from the product messages. Any other text, including a different spelling of these, only
    // loses its brackets: "[ms]" becomes "ms", and an empty unit stays empty.
    if (unit == "[obr./min]")
        return product(ProductMessage::UnitRpm);
    if (unit == "[sek]")
        return product(ProductMessage::UnitSeconds);
    if (unit == "[cykle]")
        return product(ProductMessage::UnitCycles);
    if (unit == "[Bar]")
        return product(ProductMessage::UnitBar);
    QString plain = qs(unit); // "[ms]", "[%]", "[°C]" read alike in every language
    plain.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return plain;
}

QLabel *AddUnit(QGridLayout *grid, int row, int column, params::FieldId id, QWidget *parent) {
    const params::TParameterField &field = params::FieldRow(id);
    if (field.Unit.empty())
        return nullptr;
    auto *unit = new QLabel(UnitText(field.Unit), parent);
    unit->setObjectName(QStringLiteral("Jednostka") + qs(field.SystemName));
    // Keeps the key of the unit, since the text on screen is already translated and could not be
    // turned back into it.
    unit->setProperty("fieldUnit", qs(field.Unit));
    grid->addWidget(unit, row, column);
    return unit;
}

void RetranslateUnits(QWidget *root) {
    // Searches all levels below the root, so units inside the cells of AddFieldRow are found too.
    // Labels without the property give an invalid value and keep their text.
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QVariant unit = label->property("fieldUnit");
        if (unit.isValid())
            label->setText(UnitText(unit.toString().toStdString()));
    }
}

QLabel *AddFieldRow(QGridLayout *grid, int row, params::FieldId id, QWidget *control, QWidget *extra) {
    const params::TParameterField &field = params::FieldRow(id);
    // Lists, fields without a unit and rows with an extra widget take the plain row. No unit is
    // added then, even if the field has one; the caller can place it with AddUnit.
    if (extra || field.Kind != params::FieldKind::Number || field.Unit.empty())
        return AddRow(grid, row, std::string(field.LabelName).c_str(), qs(field.Label), control, extra);
    // A number the fitter types has its unit right beside it, within the field's column.
    QWidget *parent = control->parentWidget();
    QLabel *label = MakeLabel(parent, std::string(field.LabelName).c_str(), qs(field.Label), control);
    auto *cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("Pole") + qs(field.SystemName));
    auto *pair = new QHBoxLayout(cell);
    // No margins, so that the field lines up with those of plain rows.
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(4);
    control->setParent(cell);
    pair->addWidget(control);
    auto *unit = new QLabel(UnitText(field.Unit), cell);
    unit->setObjectName(QStringLiteral("Jednostka") + qs(field.SystemName));
    unit->setProperty("fieldUnit", qs(field.Unit));
    unit->setBuddy(control);
    pair->addWidget(unit);
    // Takes the spare width, so the unit stays next to the field when the column is wide.
    pair->addStretch(1);
    grid->addWidget(label, row, 0);
    grid->addWidget(cell, row, 1);
    return label;
}

QLabel *AddHiddenField(QWidget *page, params::FieldId id, QWidget *control) {
    const params::TParameterField &field = params::FieldRow(id);
    return AddHidden(page, std::string(field.LabelName).c_str(), qs(field.Label), control);
}

QWidget *AddField(QWidget *parent, QGridLayout *grid, int row, params::FieldId id, char separator) {
    // Both branches are cast because the conditional operator finds no common type for two
    // different widget pointers. After AddFieldRow the parent of the returned control may be the
    // cell, not the widget passed in.
    QWidget *control = params::FieldRow(id).Kind == params::FieldKind::Number
                           ? static_cast<QWidget *>(MakeFieldEdit(parent, id, separator))
                           : static_cast<QWidget *>(MakeFieldList(parent, id));
    AddFieldRow(grid, row, id, control);
    return control;
}

void SetFieldTabOrder(QWidget *page, params::FieldPage fieldPage, std::initializer_list<QWidget *> after) {
    std::vector<QWidget *> order;
    for (const params::TParameterField &field : params::ParameterFields())
        if (field.Page == fieldPage)
            if (QWidget *control = page->findChild<QWidget *>(qs(field.SystemName)))
                order.push_back(control);
    order.insert(order.end(), after.begin(), after.end());
    // Links each control to the one before it: A, B, C become A to B, then B to C. With fewer than
    // two controls nothing is done.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace orventa::params::ui
