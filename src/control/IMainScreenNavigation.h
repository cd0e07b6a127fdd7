#pragma once

#include "control/WelcomeBackData.h"

namespace rf {

// What the simulation asks of the main screen's popup opener.
class IMainScreenNavigation {
public:
    virtual ~IMainScreenNavigation() = default;
    virtual void ShowWelcomeBack(const WelcomeBackData& data) = 0;
};

}  // namespace rf
