#include "shell/ui/edit_history.h"

#include "text/product_texts.h"

#include <QStringList>
#include <QTimer>
#include <QUndoCommand>

namespace orventa::shell::ui {

class EditHistory::Command final : public QUndoCommand {
public:
    // `apply(command, forward)` takes the change back (false) or makes it again (true). `done`: the
    // change is already on the controller (a recorded edit); the first redo, which QUndoStack::push
    // runs, then sends nothing.
    Command(std::function<void(Command &, bool forward)> apply, const QString &text, bool done)
        : QUndoCommand(text), apply_(std::move(apply)), skipRedo_(done) {}

    void undo() override { apply_(*this, false); }
    void redo() override {
        if (skipRedo_) {
            skipRedo_ = false;
            return;
        }
        apply_(*this, true);
    }

private:
    std::function<void(Command &, bool forward)> apply_;
    bool skipRedo_;
};

EditHistory::EditHistory(session::ControllerSession &session, QObject *parent)
    : QObject(parent), session_(session) {
    // QUndoStack takes a limit only while it is empty, so this comes before the hooks that lead to
    // a push. Beyond 200 commands the oldest are dropped.
    stack_.setUndoLimit(200);
    session_.SetEditHooks(
        [this] {
            // Further edits in the same event find the flag set and join the group already
            // waiting. The zero timer fires once control is back in the event loop.
            if (groupScheduled_)
                return;
            groupScheduled_ = true;
            QTimer::singleShot(0, this, &EditHistory::CloseGroup);
        },
        [this] {
            (void)session_.TakeEdits();
            // The pending edits were taken and dropped just before, so a CloseGroup still
            // scheduled finds nothing to push onto the cleared stack.
            stack_.clear();
        });
}

void EditHistory::CloseGroup() {
    groupScheduled_ = false;
    session::TEditGroup group = session_.TakeEdits();
    if (group.empty())
        return;
    stack_.push(groupCommand(std::move(group), true));
}

QUndoCommand *EditHistory::groupCommand(session::TEditGroup group, bool done, const QString &name) {
    const QString text =
        name.isEmpty()
            ? QString::fromStdString(session::EditGroupText(group, session_.Image(), session_.Maps()))
            : name;
    return new Command([this, group = std::move(group)](
                           Command &command, bool forward) mutable { apply(command, group, forward); },
                       text, done);
}

void EditHistory::PushCarRecordSave(const service::TCarData &before, const service::TCarData &after,
                                    bool texts) {
    CloseGroup();
    if (service::SameCarRecord(before, after))
        return;
    const QString text =
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::CarRecordChangeName));
    stack_.push(new Command(
        [this, before, after, texts](Command &command, bool forward) {
            applyCarRecord(command, forward ? after : before, texts, forward);
        },
        text, true));
}

// After a step the history says what the controller holds: the step stays, in the direction taken,
// for the changes the read-back confirmed; the others are named, and a step of which nothing was
// confirmed leaves the history (its values show as the controller gave them, or as "—").
void EditHistory::apply(QUndoCommand &command, session::TEditGroup &group, bool forward) {
    const QString what = command.text();
    const session::TEditOutcome outcome = forward ? session_.RedoEdits(group) : session_.UndoEdits(group);
    std::vector<std::string> names = outcome.Unconfirmed;
    names.insert(names.end(), outcome.HoldsOther.begin(), outcome.HoldsOther.end());
    if (!outcome.Ok()) {
        if (outcome.Reached.empty()) {
            command.setObsolete(true);
        } else if (outcome.Reached.size() != group.size()) {
            group = outcome.Reached;
            command.setText(
                QString::fromStdString(session::EditGroupText(group, session_.Image(), session_.Maps())));
        }
    }
    report(names, forward, what);
}

// The record as the save (or its undo) left it goes out with the same commands and is read back;
// a word the controller does not confirm shows as "—" until the next read.
void EditHistory::applyCarRecord(QUndoCommand &command, const service::TCarData &record, bool texts,
                                 bool forward) {
    const QString what = command.text();
    const session::TCarRecordOutcome outcome = session_.WriteCarRecord(record, texts);
    if (!outcome.Ok() && !outcome.AnyConfirmed)
        command.setObsolete(true);
    if (ShowCarRecord)
        ShowCarRecord(session_.CarData());
    report(outcome.Unconfirmed, forward, what);
}

void EditHistory::report(const std::vector<std::string> &unconfirmed, bool forward, const QString &what) {
    if (unconfirmed.empty()) {
        if (ShowStatusMessage)
            ShowStatusMessage(
                (forward ? QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::Redone))
                         : QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::Undone)))
                    .arg(what));
        return;
    }
    QStringList names;
    for (const std::string &n : unconfirmed)
        names << QString::fromStdString(n);
    if (ShowWarning)
        ShowWarning(
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::EditNotConfirmed))
                .arg(names.join(QStringLiteral(", ")), what),
            forward
                ? QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::RedoFailedTitle))
                : QString::fromStdString(
                      locale::ProductMessageText(locale::ProductMessage::UndoFailedTitle)));
}

void EditHistory::Undo() {
    CloseGroup();
    if (stack_.canUndo())
        stack_.undo();
}

void EditHistory::Redo() {
    CloseGroup();
    if (stack_.canRedo())
        stack_.redo();
}

void EditHistory::RevertToLastRead() {
    CloseGroup();
    session::TEditGroup group = session_.ChangesSinceRead();
    if (group.empty()) {
        if (ShowStatusMessage)
            ShowStatusMessage(QStringLiteral("Nic nie zmieniono od ostatniego odczytu"));
        return;
    }
    const QString text =
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::RevertToLastReadName));
    // Made at once by the push; a revert of which nothing was confirmed does not stay in the history.
    stack_.push(groupCommand(std::move(group), false, text));
}

} // namespace orventa::shell::ui
