/*
 * Exchanges events between this PC's library and the shared store, and words the state of that
 * exchange. Sync first sends the unsent local events batch by batch, marking each batch once the
 * store has accepted it, then takes in what the store holds beyond the last position read. A
 * failure in the first half skips the second. The result is kept for SharingStatusOf, which
 * combines it with a fresh count of waiting events, and SharingStatusText turns that into a line
 * to show.
 */
#include "library/outbox.h"

#include <algorithm>

namespace orventa::library {

// The limit applies to sending and receiving separately; zero or less means no limit.
SyncResult Outbox::Sync(int maxBatches) {
    tried_ = true;
    SyncResult result;
    // Clearing Done is what keeps later loops from starting, so a problem met before or during
    // sending also prevents receiving.
    const auto stop = [&](StoreProblem problem, std::string text) {
        result.Done = false;
        result.Problem = problem;
        result.ProblemText = std::move(text);
    };
    if (!local_.Writable()) {
        stop(StoreProblem::Failed, "the local library cannot be changed: " + local_.Problem());
    }
    // This PC's events first, oldest first.
    std::int64_t after = 0;
    for (int batch = 0; result.Done; ++batch) {
        if (maxBatches > 0 && batch >= maxBatches) {
            // At the limit, one more event is asked for to learn whether any is left. If none is,
            // Done stays true and receiving still runs.
            result.Done = local_.UnsentEvents(after, 1).empty();
            break;
        }
        const auto events = local_.UnsentEvents(after, std::max(1, BatchSize));
        if (events.empty()) {
            break;
        }
        // On failure nothing is marked, so the batch stays unsent for the next call.
        if (!store_.Add(events)) {
            stop(store_.Problem(), store_.ProblemText());
            break;
        }
        std::vector<std::int64_t> ids;
        ids.reserve(events.size());
        for (const auto &e : events) {
            ids.push_back(e.Position);
        }
        // Should marking fail, the events go again next time and the store keeps them once.
        if (!local_.MarkSent(ids)) {
            stop(StoreProblem::Failed, "the local library cannot be changed: " + local_.Problem());
            break;
        }
        result.Sent += static_cast<int>(events.size());
        after = events.back().Position;
        if (Progress) {
            Progress(result);
        }
    }
    // Then everything the store holds beyond what was read before: the other PCs' events.
    std::int64_t position = local_.ServerPosition(store_.Name());
    for (int batch = 0; result.Done; ++batch) {
        if (maxBatches > 0 && batch >= maxBatches) {
            // Reaching the limit here reports the sync as not done without asking the store for
            // more, and leaves Problem unset.
            result.Done = false;
            break;
        }
        const auto events = store_.After(position, std::max(1, BatchSize));
        if (!events) {
            stop(store_.Problem(), store_.ProblemText());
            break;
        }
        if (events->empty()) {
            break;
        }
        const std::int64_t last = events->back().Position;
        // The events and the position they reach are handed over in one call; `last` is where the
        // next batch starts.
        const auto taken = local_.TakeShared(*events, store_.Name(), last);
        if (!taken) {
            stop(StoreProblem::Failed, "the local library cannot be changed: " + local_.Problem());
            break;
        }
        result.Received += *taken;
        position = last;
        if (Progress) {
            Progress(result);
        }
    }
    // Counted after a failure too, so the result tells how many events still wait.
    result.Waiting = local_.UnsentCount();
    last_ = result;
    return result;
}

SharingStatus SharingStatusOf(const Outbox *outbox, WorkshopLibrary &local) {
    SharingStatus status;
    if (!outbox) {
        return status;
    }
    status.Waiting = local.UnsentCount();
    // Nothing waiting comes before any problem: a sync that sent everything and then failed to
    // receive still shows as all sent.
    if (status.Waiting == 0) {
        status.State = SharingState::AllSent;
    } else if (!outbox->Tried() || outbox->Last().Problem == StoreProblem::None) {
        // Events wait without a known problem, either because no sync was tried yet or because the
        // last one met none.
        status.State = SharingState::Waiting;
    } else {
        status.State = SharingState::WaitingFail;
        status.Problem = outbox->Last().Problem;
    }
    return status;
}

std::string StoreProblemText(StoreProblem problem) {
    switch (problem) {
    case StoreProblem::None:
        return "no problem";
    case StoreProblem::NotConfigured:
        return "no library server is set";
    case StoreProblem::Unreachable:
        return "server not reachable";
    case StoreProblem::LoginRefused:
        return "the server refused the login (user or password; the password is read from ~/.pgpass)";
    case StoreProblem::Secure:
        return "no trusted TLS connection to the server";
    case StoreProblem::NotSetUp:
        return "the server holds no workshop library of this version";
    case StoreProblem::NoPermission:
        return "the server's role may not read or add events";
    // Failed takes the general sentence after the switch.
    case StoreProblem::Failed:
        break;
    }
    return "the server did not take the events";
}

std::string SharingStatusText(const SharingStatus &status) {
    switch (status.State) {
    case SharingState::LocalOnly:
        return "only on this PC";
    case SharingState::AllSent:
        return "all sent";
    case SharingState::Waiting:
        return std::to_string(status.Waiting) + " waiting";
    case SharingState::WaitingFail:
        break;
    }
    // Three events and an unreachable server give "3 waiting: server not reachable".
    return std::to_string(status.Waiting) + " waiting: " + StoreProblemText(status.Problem);
}

} // namespace orventa::library
