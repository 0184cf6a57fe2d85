#pragma once
// Binds the named controls of the two parameter pages to their rows of the field table: finds each
// control and its label by the row's names, shows in it what the image holds, reads back what the
// fitter typed or picked, and gives it its row's description as tooltip. A value is read and shown as
// what it is: a field's text, a list's item.

#include "params/parameter_fields.h"
#include "text/message_table.h"

#include <QString>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace orventa::params::ui {

class FieldBinder {
public:
    // Finds the control and the label of every row on its page; a row whose control is missing
    // stays unbound and is left alone.
    void Bind(QWidget *basicPage, QWidget *advancedPage);

    QWidget *Control(FieldId id) const { return controls_[index(id)]; }
    QLineEdit *Edit(FieldId id) const; // null for a list
    QComboBox *List(FieldId id) const; // null for a number field
    QLabel *Label(FieldId id) const { return labels_[index(id)]; }

    // Portion `portion` (1..3) of ShowParameters: every bound row of that portion that shows
    // something for the image gets its text or item; a row that shows nothing keeps what it showed.
    // No setter runs.
    void ShowPortion(int portion, const TParameterImage &image, char separator);
    // A value the image already holds (written elsewhere): shown, no setter runs.
    void ShowText(FieldId id, const QString &text);
    void ShowItem(FieldId id, int item);

    // What the control holds now: a field's text, a list's chosen entry as it reads on screen.
    QString Text(FieldId id) const;
    // A list's chosen item (-1: none).
    int Item(FieldId id) const;

    // Each control's tooltip: its row's description in the current message table.
    void SetDescriptions(const text::TMessageTable &messages);

private:
    static std::size_t index(FieldId id) { return static_cast<std::size_t>(id); }

    std::array<QWidget *, kParameterFieldCount> controls_{};
    std::array<QLabel *, kParameterFieldCount> labels_{};
};

} // namespace orventa::params::ui
