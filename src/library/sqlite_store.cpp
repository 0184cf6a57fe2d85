/*
 * Serves the shared-store interface from a library file. Add and After both pass usable first,
 * which sets or clears the problem fields, and then hand the work to the file; even reading needs
 * a writable file.
 */
#include "library/sqlite_store.h"

namespace orventa::library {

SqliteStore::SqliteStore(const std::filesystem::path &file)
    : file_({file, 3000, {}}, "store"), name_("file://" + file.string()) {}

bool SqliteStore::usable() {
    if (file_.Writable()) {
        // Drops what an earlier call left, so a store that works again stops reporting its old
        // problem.
        problem_ = StoreProblem::None;
        problemText_.clear();
        return true;
    }
    problem_ = StoreProblem::Unreachable;
    problemText_ = name_ + ": " + file_.Problem();
    return false;
}

std::optional<int> SqliteStore::Add(const std::vector<SharedEvent> &events) {
    if (!usable()) {
        return std::nullopt;
    }
    const auto added = file_.AddShared(events);
    if (!added) {
        problem_ = StoreProblem::Failed;
        problemText_ = name_ + ": the events could not be kept";
    }
    return added;
}

std::optional<std::vector<SharedEvent>> SqliteStore::After(std::int64_t position, int limit) {
    if (!usable()) {
        return std::nullopt;
    }
    return file_.SharedEventsAfter(position, limit);
}

} // namespace orventa::library
