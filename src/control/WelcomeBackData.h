#pragma once

#include "numbers/LargeNumber.h"

namespace rf {

struct WelcomeBackData {
    LargeNumber minedOffline;  // already in the cash when the offer opens
    int timeSpent = 0;         // seconds away
};

}  // namespace rf
