#pragma once
// The outbox between this PC's library and the workshop's shared store: it sends the events recorded
// here that the store does not have yet (in batches, each batch one transaction there, then marked
// sent here) and takes the events of the other PCs into the local file, so searches and timelines
// show them. Nothing is lost when the store goes away half way: what was not confirmed stays unsent
// and goes with the next sync; what the store holds twice it keeps once (the events' own ids).
// The programs call it in idle time only: never on the live poll's path.

#include "library/library_store.h"
#include "library/workshop_library.h"

#include <functional>
#include <string>

namespace orventa::library {

struct SyncResult {
    int Sent = 0;     // events of this PC the store now holds
    int Received = 0; // events of other PCs taken into the local library
    int Waiting = 0;  // events of this PC still to send
    bool Done = true; // everything sent and taken (false: the store failed, or the step's batches ran out)
    StoreProblem Problem = StoreProblem::None;
    std::string ProblemText;
};

class Outbox {
public:
    Outbox(WorkshopLibrary &local, LibraryStore &store) : local_(local), store_(store) {}

    // Sends and takes until nothing is left or `maxBatches` batches (each way) are done (0: no limit).
    SyncResult Sync(int maxBatches = 0);
    // The last sync's result (all zero, Done, before the first).
    const SyncResult &Last() const { return last_; }
    bool Tried() const { return tried_; }

    // Events per batch, each way.
    int BatchSize = 200;
    // Called after each batch sent or taken, with the counts so far.
    std::function<void(const SyncResult &)> Progress;

private:
    WorkshopLibrary &local_;
    LibraryStore &store_;
    SyncResult last_;
    bool tried_ = false;
};

// Whether this PC's history is shared, as the Workshop window and the status bar say it.
enum class SharingState {
    LocalOnly,   // no server is set: "only on this PC"
    AllSent,     // every event of this PC is on the server
    Waiting,     // events wait; the server was not asked yet
    WaitingFail, // events wait; the server could not be used (Problem says why)
};

struct SharingStatus {
    SharingState State = SharingState::LocalOnly;
    int Waiting = 0;
    StoreProblem Problem = StoreProblem::None;
};

// The status after `outbox`'s last sync (nullptr: no server set) with the library's waiting events.
SharingStatus SharingStatusOf(const Outbox *outbox, WorkshopLibrary &local);

// The status in the terminal's words: "only on this PC", "all sent", "3 waiting: server not reachable".
std::string SharingStatusText(const SharingStatus &status);
// A store problem in the terminal's words ("server not reachable", "login refused").
std::string StoreProblemText(StoreProblem problem);

} // namespace orventa::library
