#pragma once
// Small builders for the named controls of the parameter pages and dialogs: every control gets its
// component name as object name, and every label its field as buddy.

#include "params/parameter_fields.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <initializer_list>

namespace orventa::params::ui {

// A drop-down list with fixed entries and an initial item (-1: none).
// The unit of a field row ("[ms]", "[obr./min]") as the fitter reads it beside the field, in the
// language chosen ("ms", "rpm"); empty for none.
QString UnitText(std::string_view unit);
// A label with the unit of the field `id` for the grid's column `column`, or null when the field has
// no unit. RetranslateUnits gives every such label under `root` the text of the language chosen.
QLabel *AddUnit(QGridLayout *grid, int row, int column, params::FieldId id, QWidget *parent);
void RetranslateUnits(QWidget *root);

// Keeps `list` at least as wide as its longest entry (font and language changes included).
void KeepListWide(QComboBox *list);

QComboBox *MakeList(QWidget *parent, const char *name, const QStringList &items, int initial);
// A number field with its initial text and, when given, a maximum length.
QLineEdit *MakeField(QWidget *parent, const char *name, const QString &text, int maxLength = 0);
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption);
// A small button beside a list ("USTAW") that keeps its size.
QPushButton *MakeSideButton(QWidget *parent, const char *name, const QString &caption);
// A label for `buddy`; `name` may be null, then it is "Label" followed by the buddy's name.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &caption, QWidget *buddy);

// One row of a form grid: the label in column 0, the control in column 1, `extra` (may be null) in
// column 2. Returns the label.
QLabel *AddRow(QGridLayout *grid, int row, const char *labelName, const QString &caption, QWidget *control,
               QWidget *extra = nullptr);

// The page's scrolling area: the groups go into the returned widget, which scrolls only when the
// window is smaller than the page needs.
QWidget *ScrollingContent(QWidget *page, QLayout *pageLayout);

// The page's groups side by side when the width allows, else one below the other (the page then
// scrolls up and down, never sideways).
void ArrangeGroups(QBoxLayout *groups, int availableWidth);

// A control that is never shown but keeps its text (and its label) as storage.
QLabel *AddHidden(QWidget *page, const char *labelName, const QString &caption, QWidget *control);

// The control of a parameter field as its row describes it: a list with the row's entries and
// initial item, or a number field with the initial text (`separator` for ',') and maximum length.
QComboBox *MakeFieldList(QWidget *parent, params::FieldId id);
QLineEdit *MakeFieldEdit(QWidget *parent, params::FieldId id, char separator);
// The row of a form grid for a field: its label (name and caption from the row) and the control.
QLabel *AddFieldRow(QGridLayout *grid, int row, params::FieldId id, QWidget *control,
                    QWidget *extra = nullptr);
// A field that is never shown, with its label from the row.
QLabel *AddHiddenField(QWidget *page, params::FieldId id, QWidget *control);
// A field the page keeps no handle on: its control made from its row (a list or a number field) in
// `parent`, and its labelled row of the grid. The binder finds it by its row's name.
QWidget *AddField(QWidget *parent, QGridLayout *grid, int row, params::FieldId id, char separator);

// The tab order of a page: the controls of its fields in the order of their rows, then `after`.
void SetFieldTabOrder(QWidget *page, params::FieldPage fieldPage, std::initializer_list<QWidget *> after);

} // namespace orventa::params::ui
