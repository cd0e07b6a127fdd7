/*
 * Keeps one process-wide pointer to the installed storage, without owning it.
 */
#include "engine/DurableStorage.h"

namespace rf {

namespace {
IDurableStorage* gStorage = nullptr;
}

void DurableStorage::Install(IDurableStorage* storage) {
    gStorage = storage;
}

IDurableStorage* DurableStorage::Current() {
    return gStorage;
}

}  // namespace rf
