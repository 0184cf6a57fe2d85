// The local library's side of the workshop's shared events: what waits for the server, marking it
// sent, taking the other PCs' events in, and the writes of other PCs to the controller or car at hand.

#include "library/workshop_library.h"

#include "library/event_origin.h"

#include <sqlite3.h>

#include <algorithm>

namespace orventa::library {

namespace {

// Gives an image only for a blob of exactly the snapshot's size. NULL and a blob of another length
// both come back as nullopt, so the copy below cannot run past the end of the array.
std::optional<SnapshotBytes> imageOf(const SqliteStatement &s, int column) {
    if (s.IsNull(column)) {
        return std::nullopt;
    }
    const auto blob = s.Blob(column);
    if (blob.size() != std::tuple_size_v<SnapshotBytes>) {
        return std::nullopt;
    }
    SnapshotBytes bytes{};
    std::copy(blob.begin(), blob.end(), bytes.begin());
    return bytes;
}

// The kinds that change the controller, as an SQL list: "('file-write', ...)".
std::string writeKinds() {
    // Walks the enum by value from 0 up to Import, so a write kind numbered after Import would be
    // missing from the list. The names go into the SQL unescaped, which holds as long as
    // EventKindName returns no quote.
    std::string list;
    for (int k = 0; k <= static_cast<int>(EventKind::Import); ++k) {
        const auto kind = static_cast<EventKind>(k);
        if (IsWrite(kind)) {
            list += (list.empty() ? "('" : ", '") + std::string(EventKindName(kind)) + "'";
        }
    }
    return list + ")";
}

} // namespace

bool WorkshopLibrary::nameOwnEvents() {
    // The events of a library made before events carried their PC were all recorded on this PC.
    auto *s = db_.Prepare("UPDATE events SET pc = ?1 WHERE pc = ''");
    return s && s->Bind(1, pcName_).Run();
}

// `afterId` is a paging mark: pass the Position of the last event received to get the next batch.
// Reading does not mark the events as sent; MarkSent does, given those Positions.
std::vector<SharedEvent> WorkshopLibrary::UnsentEvents(std::int64_t afterId, int limit) {
    return sharedEvents(afterId, limit, true);
}

std::vector<SharedEvent> WorkshopLibrary::SharedEventsAfter(std::int64_t afterId, int limit) {
    return sharedEvents(afterId, limit, false);
}

// An unreadable library and a statement that cannot be prepared give an empty list, the same as
// having no events. The left joins keep events that have no controller or car.
std::vector<SharedEvent> WorkshopLibrary::sharedEvents(std::int64_t afterId, int limit, bool unsentOnly) {
    std::vector<SharedEvent> events;
    if (!readable_) {
        return events;
    }
    // The car as the library knows it now: the other PCs link the event to the same registration.
    auto *s = db_.Prepare(
        "SELECT e.id, e.client_id, e.pc, e.time, e.kind, e.confirmed, e.summary, e.details, e.path, "
        "c.serial, c.hardware, c.software, r.registration, r.make, r.model, r.install_date, r.installer, "
        "e.before, e.after FROM events e LEFT JOIN controllers c ON c.id = e.controller_id "
        "LEFT JOIN cars r ON r.id = e.car_id WHERE " +
        std::string(unsentOnly ? "e.sent = 0 AND " : "") + "e.id > ?1 ORDER BY e.id LIMIT ?2");
    if (!s) {
        return events;
    }
    // One statement each, so that the unsent ones are found through their index alone.
    s->Bind(1, afterId).Bind(2, std::int64_t{limit});
    while (s->Next() == SqliteStatement::Step::Row) {
        SharedEvent shared;
        // Position is the local row id here, the number `afterId` and MarkSent work with;
        // takeShared recognises an event by the ClientId in Origin instead.
        shared.Position = s->Int(0);
        shared.Origin = EventOrigin{s->Text(1), s->Text(2)};
        NewEvent &e = shared.Event;
        e.TimeMs = s->Int(3);
        e.Kind = EventKindFromName(s->Text(4)).value_or(EventKind::Read);
        e.Confirmed = s->Int(5) != 0;
        e.Summary = s->Text(6);
        e.Details = s->Text(7);
        e.Path = s->Text(8);
        // The serial is NULL when the join found no controller, and the event then goes out
        // without one; the registration decides the same for the car below.
        if (!s->IsNull(9)) {
            e.Controller = ControllerFacts{static_cast<std::uint16_t>(s->Int(9)),
                                           static_cast<int>(s->Int(10)), static_cast<int>(s->Int(11))};
        }
        if (!s->IsNull(12)) {
            e.Car = CarFacts{s->Text(12), s->Text(13), s->Text(14), s->Text(15), s->Text(16)};
        }
        e.Before = imageOf(*s, 17);
        e.After = imageOf(*s, 18);
        events.push_back(std::move(shared));
    }
    return events;
}

int WorkshopLibrary::UnsentCount() {
    if (!readable_) {
        return 0;
    }
    auto *s = db_.Prepare("SELECT count(*) FROM events WHERE sent = 0");
    if (!s || s->Next() != SqliteStatement::Step::Row) {
        return 0;
    }
    const int count = static_cast<int>(s->Int(0));
    // The row has been taken but the statement is not at its end; left so, it would keep a read
    // transaction open. The count is copied first because the column is gone after a reset.
    s->Reset();
    return count;
}

// Marks all the ids or none. An id that matches no event is no error, since an UPDATE of zero rows
// succeeds, and an empty list returns true.
bool WorkshopLibrary::MarkSent(const std::vector<std::int64_t> &ids) {
    if (!writable_) {
        return false;
    }
    // IMMEDIATE takes the write lock at once, so a database locked by another program fails here,
    // before anything has changed.
    if (!db_.Execute("BEGIN IMMEDIATE")) {
        return false;
    }
    auto *s = db_.Prepare("UPDATE events SET sent = 1 WHERE id = ?1");
    bool ok = s != nullptr;
    for (std::size_t i = 0; ok && i < ids.size(); ++i) {
        ok = s->Reset().Bind(1, ids[i]).Run();
    }
    // A COMMIT that fails can leave the transaction open, so it is rolled back like a failed
    // update; otherwise the next BEGIN would fail.
    if (!ok || !db_.Execute("COMMIT")) {
        db_.Execute("ROLLBACK");
        return false;
    }
    return true;
}

// An empty name is refused because takeShared reads it as "no position to store" and would take
// the events without noting how far the server was read.
std::optional<int> WorkshopLibrary::TakeShared(const std::vector<SharedEvent> &events,
                                               const std::string &server, std::int64_t position) {
    return server.empty() ? std::nullopt : takeShared(events, server, position);
}

std::optional<int> WorkshopLibrary::AddShared(const std::vector<SharedEvent> &events) {
    return takeShared(events, {}, 0);
}

// Events and position are committed together: a position stored without its events would make the
// next read start after them. Of three events, one with an unusable id, one held already and one
// new, the result is 1 and the position is still stored.
std::optional<int> WorkshopLibrary::takeShared(const std::vector<SharedEvent> &events,
                                               const std::string &server, std::int64_t position) {
    if (!writable_) {
        return std::nullopt;
    }
    if (!db_.Execute("BEGIN IMMEDIATE")) {
        return std::nullopt;
    }
    int taken = 0;
    bool ok = true;
    for (std::size_t i = 0; ok && i < events.size(); ++i) {
        const SharedEvent &shared = events[i];
        if (!IsClientId(shared.Origin.ClientId)) {
            continue; // nothing this program can keep: passed over
        }
        // An event held here already is this PC's own (sent, perhaps without the answer having come
        // back) or one taken before: the server has it, nothing else changes.
        auto *known = db_.Prepare("UPDATE events SET sent = 1 WHERE client_id = ?1 RETURNING id");
        if (!known) {
            ok = false;
            break;
        }
        const auto step = known->Bind(1, shared.Origin.ClientId).Next();
        if (step == SqliteStatement::Step::Error || !known->Run()) {
            ok = false;
            break;
        }
        if (step == SqliteStatement::Step::Row) {
            continue;
        }
        // Runs inside this transaction, so a second copy of the event later in the list finds the
        // first by its id and is not counted again. One failure undoes the whole batch.
        ok = recordOne(shared.Event, &shared.Origin).has_value();
        taken += ok ? 1 : 0;
    }
    // The stored position does not go back here: with 50 stored and 40 given, max keeps 50.
    // ResendToServer gets past this by deleting the row.
    auto *cursor =
        ok && !server.empty()
            ? db_.Prepare("INSERT INTO server_cursors(server, position) VALUES(?1, ?2) "
                          "ON CONFLICT(server) DO UPDATE SET position = max(position, excluded.position)")
            : nullptr;
    ok = ok && (server.empty() || (cursor && cursor->Bind(1, server).Bind(2, position).Run()));
    if (!ok || !db_.Execute("COMMIT")) {
        db_.Execute("ROLLBACK");
        return std::nullopt;
    }
    return taken;
}

std::int64_t WorkshopLibrary::ServerPosition(const std::string &server) {
    if (!readable_) {
        return 0;
    }
    auto *s = db_.Prepare("SELECT position FROM server_cursors WHERE server = ?1");
    // No row, and also a failed query, gives 0. Reading from the start again is only slower, as
    // takeShared adds no event twice.
    if (!s || s->Bind(1, server).Next() != SqliteStatement::Step::Row) {
        return 0;
    }
    const std::int64_t position = s->Int(0);
    s->Reset();
    return position;
}

std::optional<int> WorkshopLibrary::ResendToServer(const std::string &server) {
    if (!writable_ || !db_.Execute("BEGIN IMMEDIATE")) {
        return std::nullopt;
    }
    auto *mine = db_.Prepare("UPDATE events SET sent = 0 WHERE pc = ?1");
    bool ok = mine && mine->Bind(1, pcName_).Run();
    auto *counted = ok ? db_.Prepare("SELECT count(*) FROM events WHERE pc = ?1") : nullptr;
    int events = 0;
    if (counted && counted->Bind(1, pcName_).Next() == SqliteStatement::Step::Row) {
        events = static_cast<int>(counted->Int(0));
    }
    if (counted) {
        counted->Reset();
    }
    // Without its row ServerPosition returns 0. The deletion shares the transaction with the
    // cleared marks, so neither takes effect alone.
    auto *cursor = ok ? db_.Prepare("DELETE FROM server_cursors WHERE server = ?1") : nullptr;
    ok = cursor && cursor->Bind(1, server).Run();
    if (!ok || !db_.Execute("COMMIT")) {
        db_.Execute("ROLLBACK");
        return std::nullopt;
    }
    return events;
}

std::vector<EventRow> WorkshopLibrary::WritesByOtherPcs(std::optional<std::uint16_t> serial,
                                                        std::string_view registration, int limit) {
    std::vector<EventRow> rows;
    const std::string key = RegistrationKey(registration);
    if (!readable_ || (!serial && key.empty())) {
        return rows;
    }
    // The events of this controller (any hardware variant of the serial number) or this car.
    const std::string mine = "(e.controller_id IN (SELECT id FROM controllers WHERE serial = ?1) OR "
                             "e.car_id = (SELECT id FROM cars WHERE registration = ?2))";
    // `mine` stands in the outer query and in the subquery, where the inner alias e hides the
    // outer one. The subquery takes this PC's events of any kind: with an own read at time 100 and
    // writes of other PCs at 90 and 120, only the one at 120 is returned. With no own event the
    // bound is 0.
    auto *s = db_.Prepare(
        "SELECT e.id, e.time, e.kind, e.confirmed, e.summary, e.details, e.path, c.serial, c.hardware, "
        "c.software, coalesce(r.registration, ''), e.before IS NOT NULL, e.after IS NOT NULL, e.pc, e.sent "
        "FROM events e LEFT JOIN controllers c ON c.id = e.controller_id LEFT JOIN cars r ON r.id = e.car_id "
        "WHERE " +
        mine + " AND e.kind IN " + writeKinds() +
        " AND e.pc <> ?3 AND e.time > coalesce((SELECT max(e.time) FROM events e WHERE " + mine +
        " AND e.pc = ?3), 0) ORDER BY e.time DESC, e.id DESC LIMIT ?4");
    if (!s) {
        return rows;
    }
    // A missing serial or registration is bound as NULL, and a comparison with NULL is never true
    // in SQL, so that half of the condition matches nothing.
    s->Bind(1, serial ? std::optional<std::int64_t>(*serial) : std::nullopt)
        .Bind(2, key.empty() ? std::optional<std::string_view>() : std::optional<std::string_view>(key))
        .Bind(3, pcName_)
        .Bind(4, std::int64_t{limit});
    while (s->Next() == SqliteStatement::Step::Row) {
        EventRow row;
        row.Id = s->Int(0);
        row.TimeMs = s->Int(1);
        row.Kind = EventKindFromName(s->Text(2)).value_or(EventKind::ParameterEdit);
        row.Confirmed = s->Int(3) != 0;
        row.Summary = s->Text(4);
        row.Details = s->Text(5);
        row.Path = s->Text(6);
        if (!s->IsNull(7)) {
            row.Controller = ControllerFacts{static_cast<std::uint16_t>(s->Int(7)),
                                             static_cast<int>(s->Int(8)), static_cast<int>(s->Int(9))};
        }
        row.Registration = s->Text(10);
        row.HasBefore = s->Int(11) != 0;
        row.HasAfter = s->Int(12) != 0;
        row.Pc = s->Text(13);
        row.Sent = s->Int(14) != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace orventa::library
