#pragma once
// The Edit menu's history of the fitter's changes to the controller. The session records every value
// a page, dialog or map screen sends; the changes of one step of the user (one event handled) become
// one command on a QUndoStack. Taking a command back writes the previous values with the same write
// commands and confirms them by reading back; each value then shows what the controller confirmed, or
// "—", and the history keeps the step only for the values confirmed done, naming the others, so
// memory, pages and history say what the controller holds. A full read or a file load clears the
// history. A save of the car data dialog is one command too: taking it back writes
// the previous car record with the save's commands and reads it back.

#include "service/car_data.h"
#include "session/controller_session.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>

namespace orventa::shell::ui {

class EditHistory final : public QObject {
    Q_OBJECT
public:
    EditHistory(session::ControllerSession &session, QObject *parent = nullptr);

    QUndoStack &Stack() { return stack_; }
    // Ctrl+Z, Ctrl+Y and "Przywróć ostatni odczyt": the changes made since the last read or load,
    // taken back in one command (itself undoable).
    void Undo();
    void Redo();
    void RevertToLastRead();
    // Makes the changes recorded so far one command now rather than when the event loop turns.
    void CloseGroup();
    // The car data dialog saved `after` over `before` (already written; `texts`: the text area
    // too, not only words 62 and 63). A save that changed nothing adds no command.
    void PushCarRecordSave(const service::TCarData &before, const service::TCarData &after, bool texts);

    // Where failures and results are told; defaults do nothing.
    std::function<void(const QString &text, const QString &title)> ShowWarning;
    std::function<void(const QString &text)> ShowStatusMessage;
    // The held car record changed by taking a save back or making it again.
    std::function<void(const service::TCarData &record)> ShowCarRecord;

private:
    class Command;
    QUndoCommand *groupCommand(session::TEditGroup group, bool done, const QString &name = {});
    void apply(QUndoCommand &command, session::TEditGroup &group, bool forward);
    void applyCarRecord(QUndoCommand &command, const service::TCarData &record, bool texts, bool forward);
    void report(const std::vector<std::string> &unconfirmed, bool forward, const QString &what);

    session::ControllerSession &session_;
    QUndoStack stack_;
    bool groupScheduled_ = false;
};

} // namespace orventa::shell::ui
