#pragma once

namespace rf {

// The three configurations of the generic popup.
enum class PopupType : int {
    UpgradePopup = 0,
    InfoPopup = 1,
    NoInternetPopup = 2,
};

}  // namespace rf
