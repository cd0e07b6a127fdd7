#pragma once

namespace rf {

// The station a manager runs.
enum class ManagerType : int {
    catwalk = 0,  // a line
    lift = 1,
    shop = 2,  // the warehouse's delivery men
};

}  // namespace rf
