#pragma once

#include <memory>

#include "production/MinerGenerator.h"
#include "settings/GameSettings.h"

namespace rf {

// Creates the line generators for the line system, which owns them.
class IMinerGeneratorFactory {
public:
    virtual ~IMinerGeneratorFactory() = default;
    // Both settings records outlive the generator (see MinerGenerator).
    virtual std::unique_ptr<MinerGenerator> Create(GameSettings& gameSettings, MinerSettings& minerSettings) = 0;
};

class MinerGeneratorFactory final : public IMinerGeneratorFactory {
public:
    std::unique_ptr<MinerGenerator> Create(GameSettings& gameSettings, MinerSettings& minerSettings) override {
        return std::make_unique<MinerGenerator>(gameSettings, minerSettings);
    }
};

}  // namespace rf
