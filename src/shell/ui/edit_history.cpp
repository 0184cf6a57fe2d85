#include "shell/ui/edit_history.h"

#include "locale/product_texts.h"

#include <QStringList>
#include <QTimer>
#include <QUndoCommand>

namespace orventa::shell::ui {

class EditHistory::Command final : public QUndoCommand {
public:
    // `done`: the changes are already on the controller (a recorded edit); the first redo, which
    // QUndoStack::push runs, then sends nothing.
    Command(EditHistory &history, session::TEditGroup group, const QString &text, bool done)
        : QUndoCommand(text), history_(history), group_(std::move(group)), skipRedo_(done) {}

    void undo() override { history_.apply(group_, false, text()); }
    void redo() override {
        if (skipRedo_) {
            skipRedo_ = false;
            return;
        }
        history_.apply(group_, true, text());
    }

private:
    EditHistory &history_;
    session::TEditGroup group_;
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
    const QString text = QString::fromStdString(session::EditGroupText(group));
    stack_.push(new Command(*this, std::move(group), text, true));
}

void EditHistory::apply(const session::TEditGroup &group, bool forward, const QString &what) {
    if (restoring_)
        return;
    const session::TEditOutcome outcome = forward ? session_.RedoEdits(group) : session_.UndoEdits(group);
    if (outcome.Ok()) {
        if (ShowStatusMessage)
            ShowStatusMessage(
                (forward ? QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::Redone))
                         : QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::Undone)))
                    .arg(what));
        return;
    }
    failed_ = true;
    QStringList names;
    for (const std::string &n : outcome.Unconfirmed)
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
    stack_.push(new Command(
        *this, std::move(group),
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::RevertToLastReadName)),
        false));
    if (failed_) {
        // The revert stays in the history as a step to make again.
        restoring_ = true;
        stack_.setIndex(stack_.index() - 1);
        restoring_ = false;
    }
}

} // namespace orventa::shell::ui
