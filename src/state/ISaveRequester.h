#pragma once

namespace rf {

// Something that takes "a save is worth doing" requests and batches them
// (the game controller: at most one save per 3-second tick).
class ISaveRequester {
public:
    virtual ~ISaveRequester() = default;
    virtual void ForceSaveData() = 0;
};

}  // namespace rf
