#pragma once
// A store of the workshop's events that the PCs share. Every PC records into its own local library
// first (the SQLite file, `WorkshopLibrary`); the outbox sends what it recorded to a shared store and
// takes the other PCs' events from it back into the local file, so that searches and timelines show
// the whole workshop and never wait for the network. The PostgreSQL store is the shared store a
// workshop runs; tests put their own in its place.

#include "library/library_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orventa::library {

// Where an event came from: the id made for it where it was recorded (a version 4 UUID, the same on
// every PC and on the server) and the PC that recorded it.
struct EventOrigin {
    std::string ClientId;
    std::string Pc;
};

// An event as it travels between the stores: its origin, its place in the store it was read from (a
// local id, a server sequence number) and the event itself with its time, controller, car and images.
struct SharedEvent {
    EventOrigin Origin;
    std::int64_t Position = 0;
    NewEvent Event;
};

// Why a shared store cannot be used now.
enum class StoreProblem {
    None,
    NotConfigured, // no server is set
    Unreachable,   // no answer, connection refused or lost: the events wait and go later
    LoginRefused,  // wrong user or password
    Secure,        // TLS asked for and not possible, or the server's certificate not trusted
    NotSetUp,      // the server has no workshop library (or one of a newer version)
    NoPermission,  // the role may not read or add events
    Failed,        // anything else the server said
};

class LibraryStore {
public:
    virtual ~LibraryStore() = default;

    // Adds the events it does not hold yet (an event it holds, by its client id, is left as it is),
    // all in one transaction: the number new to the store, or nullopt when nothing was added.
    virtual std::optional<int> Add(const std::vector<SharedEvent> &events) = 0;
    // At most `limit` events after `position`, in the store's order (every event of every PC, once);
    // nullopt when the store cannot be read.
    virtual std::optional<std::vector<SharedEvent>> After(std::int64_t position, int limit) = 0;

    // Why the last call failed, and the store's own words for it (for the notice's details).
    virtual StoreProblem Problem() const = 0;
    virtual const std::string &ProblemText() const = 0;
    // The store as a fitter may see it (no password): where its events are read up to is kept under
    // this name.
    virtual const std::string &Name() const = 0;
};

} // namespace orventa::library
