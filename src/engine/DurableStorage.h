#pragma once

#include <functional>
#include <string>

namespace rf {

// Where a file the game has written reaches lasting storage only after one
// more step (the browser keeps the data folder in memory and copies it to
// its database on request), the platform installs one of these. A save
// counts as saved only once Persist has reported it stored.
class IDurableStorage {
public:
    virtual ~IDurableStorage() = default;
    // Starts copying the data folder's changes to lasting storage. `done`
    // runs later, on the main thread, with an empty error when it worked.
    virtual void Persist(std::function<void(const std::string& error)> done) = 0;
};

// The installed one; null (the desktop, where a write is lasting once it
// has been synced to disk) unless the platform set one.
class DurableStorage {
public:
    static void Install(IDurableStorage* storage);
    static IDurableStorage* Current();
};

}  // namespace rf
