#pragma once
// Values the last full read could not confirm are shown as no number: a field shows "—", a list
// shows no entry. The session says which items those are; this only finds their controls.

#include <QList>
#include <string>
#include <string_view>

class QWidget;

namespace orventa::session {
struct TUnconfirmedItems;
}

namespace orventa::params::ui {

// Every control below `roots` whose value comes from an unconfirmed item loses its value. Nothing is
// written: no setter runs.
void ShowUnconfirmedValues(const QList<QWidget *> &roots, const session::TUnconfirmedItems &items);

// The caption of the label whose buddy is the control `name` below `roots`, as the fitter reads it
// now (no "&", no closing colon): how the list of unconfirmed items names a parameter. Empty when
// there is no such control or it has no label.
std::string ControlCaption(const QList<QWidget *> &roots, std::string_view name);

} // namespace orventa::params::ui
