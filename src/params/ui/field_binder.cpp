/*
 * Looks up each table row's control and label once in Bind and then serves later reads and writes
 * from those stored pointers, so Bind has to run first, and again if a page rebuilds its controls.
 * Whether a row is a number field or a list is settled at each call by a cast, which gives null
 * for the other kind and for an unbound row. Writes to such a row do nothing, and reads give an
 * empty text or -1.
 */
#include "params/ui/field_binder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace orventa::params::ui {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void FieldBinder::Bind(QWidget *basicPage, QWidget *advancedPage) {
    for (const TParameterField &row : ParameterFields()) {
        QWidget *page = row.Page == FieldPage::Basic ? basicPage : advancedPage;
        QWidget *control = page ? page->findChild<QWidget *>(qs(row.SystemName)) : nullptr;
        controls_[index(row.Id)] = control;
        QLabel *label = page ? page->findChild<QLabel *>(qs(row.LabelName)) : nullptr;
        // A control that was found means the page is not null, so its labels can be searched here.
        // The first label whose buddy is this control is used when the row's label name finds
        // nothing.
        if (!label && control)
            for (QLabel *l : page->findChildren<QLabel *>())
                if (l->buddy() == control) {
                    label = l;
                    break;
                }
        labels_[index(row.Id)] = label;
    }
}

QLineEdit *FieldBinder::Edit(FieldId id) const {
    return qobject_cast<QLineEdit *>(Control(id));
}

QComboBox *FieldBinder::List(FieldId id) const {
    return qobject_cast<QComboBox *>(Control(id));
}

void FieldBinder::ShowPortion(int portion, const TParameterImage &image, char separator) {
    for (const TParameterField &row : ParameterFields()) {
        if (row.Portion != portion || !Control(row.Id))
            continue;
        if (QLineEdit *edit = Edit(row.Id)) {
            if (const std::optional<std::string> shown = params::ShownText(row, image, separator))
                edit->setText(QString::fromStdString(*shown));
        } else if (QComboBox *list = List(row.Id)) {
            if (const std::optional<int> item = params::ShownItem(row, image))
                list->setCurrentIndex(*item);
        }
    }
}

void FieldBinder::ShowText(FieldId id, const QString &text) {
    if (QLineEdit *edit = Edit(id))
        edit->setText(text);
}

void FieldBinder::ShowItem(FieldId id, int item) {
    if (QComboBox *list = List(id)) {
        // Blocks currentIndexChanged until the end of this scope, so listeners do not take the
        // shown item for a choice made by the user.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(item);
    }
}

QString FieldBinder::Text(FieldId id) const {
    if (const QLineEdit *edit = Edit(id))
        return edit->text();
    if (const QComboBox *list = List(id))
        return list->currentText();
    return QString();
}

int FieldBinder::Item(FieldId id) const {
    const QComboBox *list = List(id);
    return list ? list->currentIndex() : -1;
}

void FieldBinder::SetDescriptions(const text::TMessageTable &messages) {
    // A row without a description gets an empty tooltip, which also clears the text set from an
    // earlier table.
    for (const TParameterField &row : ParameterFields())
        if (QWidget *control = Control(row.Id))
            control->setToolTip(
                row.Description ? QString::fromStdString(messages.MessageText(*row.Description)) : QString());
}

} // namespace orventa::params::ui
