#pragma once
// Values the last full read could not confirm are shown as no number: a field shows "—", a list
// shows no entry. The session says which items those are; this only finds their controls.

#include <QList>

class QWidget;

namespace orventa::session {
struct TUnconfirmedItems;
}

namespace orventa::params::ui {

// Every control below `roots` whose value comes from an unconfirmed item loses its value. Nothing is
// written: no setter runs.
void ShowUnconfirmedValues(const QList<QWidget *> &roots, const session::TUnconfirmedItems &items);

} // namespace orventa::params::ui
