#pragma once
// One object that says what changed in the session, one signal per kind of change: whoever causes
// the change emits, whoever shows something of it connects. The main window owns it and hands it to
// the parts that emit or listen, so a change reaches every screen it concerns without each emitter
// knowing them.

#include "params/setters.h"

#include <QObject>
#include <QString>

namespace orventa::session::ui {

class SessionNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The map kind (word 47) and what follows it: the map tabs and their menu items.
    void mapKindChanged(const orventa::params::TMapKindState &state);
    // A lambda probe's type; `setVisibility` is true when the user picked it (item 0 hides the
    // probe's gauges, others show them), false when a read or file showed it.
    void lambdaTypeChanged(int probe, int item, bool setVisibility);
    // The maps or their axes were changed (the grid and chart show them anew).
    void mapsChanged();
    // A language was applied: the description boxes that show no description take `hint`.
    void descriptionsReset(const QString &hint);
    // A language was applied and the drop-downs have their new entries: choices kept outside a
    // list's own index show in the new language.
    void choiceTextsChanged();
    // A language was applied: the pages are laid out again for the new texts.
    void pagesRelayoutWanted();
};

} // namespace orventa::session::ui
