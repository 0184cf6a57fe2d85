#pragma once
// The desktop program's share of the workshop library: the server of the setting (or of
// $ORVENTA_LIBRARY_SERVER) and the outbox to it, stepped a few batches at a time from a timer while
// the link is idle, so that a long first sync never holds the window for long.

#include "library/outbox.h"
#include "library/postgres_store.h"
#include "library/workshop_library.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orventa::library {

class WorkshopSharing {
public:
    // `library`: the local library, opened when first asked for (only once a server is set).
    explicit WorkshopSharing(std::function<WorkshopLibrary &()> library) : library_(std::move(library)) {}

    // Reads the server's URI again (the setting was changed); the next step connects to it.
    void Reconfigure();
    bool Configured() const { return store_ != nullptr; }
    // The server as it may be shown (no password); empty when none is set.
    std::string ServerName() const;

    // Connects without waiting, and once connected sends and takes at most `maxBatches` batches
    // each way. nullopt when no server is set; Done false without a problem while the connection or
    // the batches are not through (Connecting() says which).
    std::optional<SyncResult> Step(int maxBatches);
    bool Connecting() const { return connecting_; }
    // "only on this PC", "all sent", "N waiting", "N waiting: ..." as data.
    SharingStatus Status();

private:
    std::function<WorkshopLibrary &()> library_;
    std::unique_ptr<PostgresStore> store_;
    std::unique_ptr<Outbox> outbox_;
    bool read_ = false;
    bool connecting_ = false;
    // Why the last connection failed; the status says it until a step gets through.
    std::optional<StoreProblem> connectProblem_;
};

} // namespace orventa::library
