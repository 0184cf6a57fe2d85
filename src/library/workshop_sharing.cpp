/*
 * Keeps the store and the outbox that carry the local library's events to the configured server,
 * and moves them on a step at a time. Step and Status both read the setting and build the outbox
 * on first need, so either may be called first. A failed connection is remembered between steps,
 * so Status can go on reporting it.
 */
#include "library/workshop_sharing.h"

#include "library/server_uri.h"

namespace orventa::library {

void WorkshopSharing::Reconfigure() {
    read_ = true;
    connecting_ = false;
    connectProblem_.reset();
    // The outbox was built on *store_, so it is dropped before the store.
    outbox_.reset();
    store_.reset();
    if (const auto uri = LibraryServerUri()) {
        store_ = std::make_unique<PostgresStore>(PostgresStore::Options{*uri, 3});
    }
}

std::string WorkshopSharing::ServerName() const {
    return store_ ? store_->Name() : std::string();
}

std::optional<SyncResult> WorkshopSharing::Step(int maxBatches) {
    if (!read_) {
        Reconfigure();
    }
    if (!store_) {
        return std::nullopt;
    }
    if (!outbox_) {
        outbox_ = std::make_unique<Outbox>(library_(), *store_);
    }
    SyncResult waiting;
    waiting.Done = false;
    switch (store_->ConnectWithoutWaiting()) {
    case PostgresStore::Connection::Pending:
        connecting_ = true;
        // Problem stays unset here: a pending connection reports only how many events wait.
        waiting.Waiting = library_().UnsentCount();
        return waiting;
    case PostgresStore::Connection::Failed:
        connecting_ = false;
        connectProblem_ = store_->Problem();
        waiting.Waiting = library_().UnsentCount();
        waiting.Problem = store_->Problem();
        waiting.ProblemText = store_->ProblemText();
        return waiting;
    case PostgresStore::Connection::Ready:
        break;
    }
    connecting_ = false;
    connectProblem_.reset();
    return outbox_->Sync(maxBatches);
}

SharingStatus WorkshopSharing::Status() {
    if (!read_) {
        Reconfigure();
    }
    if (!store_) {
        return {};
    }
    if (!outbox_) {
        outbox_ = std::make_unique<Outbox>(library_(), *store_);
    }
    SharingStatus status = SharingStatusOf(outbox_.get(), library_());
    // A remembered connection failure overrides the outbox's own status only while something is
    // waiting to be sent.
    if (connectProblem_ && status.Waiting > 0) {
        status.State = SharingState::WaitingFail;
        status.Problem = *connectProblem_;
    }
    return status;
}

} // namespace orventa::library
