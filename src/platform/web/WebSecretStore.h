#pragma once

#include <string>

#include "engine/IWebDavClient.h"

namespace rf::web {

// The browser's keeper of the sync password: the page's own storage
// (localStorage, under one key, beside the IndexedDB that holds the game),
// which only this page's origin reads. Never in the data folder, so no
// export or storage copy of the game carries it.
class WebSecretStore final : public ISecretStore {
public:
    static constexpr const char* kKey = "rocket-factory-sync-password";

    std::string Load(const std::string& account) override;
    std::string Store(const std::string& account, const std::string& secret) override;
    std::string Where() const override;
};

}  // namespace rf::web
