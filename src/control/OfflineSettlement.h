#pragma once

#include "control/WelcomeBackData.h"

namespace rf {

// What one settlement of time away brought: the seconds away, the delivery
// men's total with the boosters' share (already in the cash), and whether it
// opened the welcome-back offer.
struct OfflineSettlement {
    WelcomeBackData result;
    bool welcomeBack = false;
};

}  // namespace rf
