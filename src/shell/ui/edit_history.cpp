#include "shell/ui/edit_history.h"

#include "text/product_texts.h"

#include <QStringList>
#include <QTimer>
#include <QUndoCommand>

namespace orventa::shell::ui {

class EditHistory::Command final : public QUndoCommand {
public:
    // `apply(forward)` takes the change back (false) or makes it again (true). `done`: the change
    // is already on the controller (a recorded edit); the first redo, which QUndoStack::push runs,
    // then sends nothing.
    Command(std::function<void(bool forward)> apply, const QString &text, bool done)
        : QUndoCommand(text), apply_(std::move(apply)), skipRedo_(done) {}

    void undo() override { apply_(false); }
    void redo() override {
        if (skipRedo_) {
            skipRedo_ = false;
            return;
        }
        apply_(true);
    }

private:
    std::function<void(bool forward)> apply_;
    bool skipRedo_;
};

EditHistory::EditHistory(session::ControllerSession &session, QObject *parent)
    : QObject(parent), session_(session) {
    stack_.setUndoLimit(200);
    session_.SetEditHooks(
        [this] {
            if (groupScheduled_)
                return;
            groupScheduled_ = true;
            QTimer::singleShot(0, this, &EditHistory::CloseGroup);
        },
        [this] {
            (void)session_.TakeEdits();
            stack_.clear();
        });
}

void EditHistory::CloseGroup() {
    groupScheduled_ = false;
    session::TEditGroup group = session_.TakeEdits();
    if (group.empty())
        return;
    const QString text =
        QString::fromStdString(session::EditGroupText(group, session_.Image(), session_.Maps()));
    stack_.push(new Command(
        [this, group = std::move(group), text](bool forward) { apply(group, forward, text); }, text, true));
}

void EditHistory::PushCarRecordSave(const service::TCarData &before, const service::TCarData &after,
                                    bool texts) {
    CloseGroup();
    if (service::SameCarRecord(before, after))
        return;
    const QString text =
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::CarRecordChangeName));
    stack_.push(
        new Command([this, before, after, texts,
                     text](bool forward) { applyCarRecord(forward ? after : before, texts, forward, text); },
                    text, true));
}

void EditHistory::apply(const session::TEditGroup &group, bool forward, const QString &what) {
    if (restoring_)
        return;
    const session::TEditOutcome outcome = forward ? session_.RedoEdits(group) : session_.UndoEdits(group);
    report(outcome.Unconfirmed, forward, what);
}

// The record as the save (or its undo) left it goes out with the same commands; a word the
// controller does not confirm leaves the held record as it was before the attempt.
void EditHistory::applyCarRecord(const service::TCarData &record, bool texts, bool forward,
                                 const QString &what) {
    if (restoring_)
        return;
    const service::TCarData previous = session_.CarData();
    const std::vector<int> words =
        service::RestoreCarRecord(session_.Link(), session_.MutableCarData(), record, texts);
    std::vector<std::string> unconfirmed;
    for (const int word : words)
        unconfirmed.push_back("record word " + std::to_string(word) + " (car data)");
    if (!unconfirmed.empty())
        session_.MutableCarData() = previous;
    if (ShowCarRecord)
        ShowCarRecord(session_.CarData());
    report(unconfirmed, forward, what);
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
    failed_ = true;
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
    if (!stack_.canUndo())
        return;
    const int index = stack_.index();
    failed_ = false;
    stack_.undo();
    if (failed_) {
        restoring_ = true;
        stack_.setIndex(index);
        restoring_ = false;
    }
}

void EditHistory::Redo() {
    CloseGroup();
    if (!stack_.canRedo())
        return;
    const int index = stack_.index();
    failed_ = false;
    stack_.redo();
    if (failed_) {
        restoring_ = true;
        stack_.setIndex(index);
        restoring_ = false;
    }
}

void EditHistory::RevertToLastRead() {
    CloseGroup();
    session::TEditGroup group = session_.ChangesSinceRead();
    if (group.empty()) {
        if (ShowStatusMessage)
            ShowStatusMessage(QStringLiteral("Nic nie zmieniono od ostatniego odczytu"));
        return;
    }
    failed_ = false;
    const QString text =
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::RevertToLastReadName));
    stack_.push(new Command(
        [this, group = std::move(group), text](bool forward) { apply(group, forward, text); }, text, false));
    if (failed_) {
        // The revert stays in the history as a step to make again.
        restoring_ = true;
        stack_.setIndex(stack_.index() - 1);
        restoring_ = false;
    }
}

} // namespace orventa::shell::ui
