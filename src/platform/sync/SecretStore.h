#pragma once

#include <string>

#include "engine/IWebDavClient.h"

namespace rf {

// The desktop's keeper of the sync password: the session's secret service
// (libsecret) where there is one; otherwise a file in the data folder that
// only the player may read, which the settings screen says.
class SecretStore final : public ISecretStore {
public:
    // `fallbackFile`: where the password goes without a secret service.
    explicit SecretStore(std::string fallbackFile);

    std::string Load(const std::string& account) override;
    std::string Store(const std::string& account, const std::string& secret) override;
    std::string Where() const override;

    // Tests: never ask the session's secret service.
    void UseFileOnly() { _fileOnly = true; }

private:
    bool ServiceAvailable() const;
    std::string _file;
    bool _fileOnly = false;
    mutable bool _usedFile = false;
};

}  // namespace rf
