#include "library/workshop_sharing.h"

#include "library/server_uri.h"

namespace orventa::library {

void WorkshopSharing::Reconfigure() {
    read_ = true;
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
    return SharingStatusOf(outbox_.get(), library_());
}

} // namespace orventa::library
