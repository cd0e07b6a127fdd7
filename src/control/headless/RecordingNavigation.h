#pragma once

#include <vector>

#include "control/IMainScreenNavigation.h"
#include "control/WelcomeBackData.h"

namespace rf {

// The popup opener of the headless game: nothing is shown, the welcome-back
// offers are kept so that a test or the tool can read them.
class RecordingNavigation final : public IMainScreenNavigation {
public:
    void ShowWelcomeBack(const WelcomeBackData& data) override { _welcomeBacks.push_back(data); }

    const std::vector<WelcomeBackData>& WelcomeBacks() const { return _welcomeBacks; }

private:
    std::vector<WelcomeBackData> _welcomeBacks;
};

}  // namespace rf
