#pragma once
// A library file as a shared store: the same interface as the server, over a local SQLite file that
// keeps every event it is given once (by its client id) in the order it got them. The PCs of a
// workshop without a server can carry such a file between them; the tests sync through one where
// they need no server.

#include "library/library_store.h"
#include "library/workshop_library.h"

namespace orventa::library {

class SqliteStore : public LibraryStore {
public:
    // `file`: the store's own library file, made when missing.
    explicit SqliteStore(const std::filesystem::path &file);

    std::optional<int> Add(const std::vector<SharedEvent> &events) override;
    std::optional<std::vector<SharedEvent>> After(std::int64_t position, int limit) override;
    StoreProblem Problem() const override { return problem_; }
    const std::string &ProblemText() const override { return problemText_; }
    const std::string &Name() const override { return name_; }

private:
    bool usable();

    WorkshopLibrary file_;
    std::string name_;
    StoreProblem problem_ = StoreProblem::None;
    std::string problemText_;
};

} // namespace orventa::library
