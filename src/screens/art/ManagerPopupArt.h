#pragma once

#include <string_view>

namespace rf {

class ArtRegistry;

// The manager popup's pictures: the three managers (round yellow workers
// dressed for their station), the hire button and the price plate.
class ManagerPopupArt {
public:
    static constexpr std::string_view kCatwalkManager = "manager_popup_line";
    static constexpr std::string_view kLiftManager = "manager_popup_lift";
    static constexpr std::string_view kShopManager = "manager_popup_shop";
    static constexpr std::string_view kHireButton = "manager_popup_hire";
    static constexpr std::string_view kPricePlate = "manager_popup_price";
    static constexpr std::string_view kCoin = "manager_popup_coin";
    static constexpr std::string_view kSpotlight = "manager_popup_glow";

    static void Register(ArtRegistry& art);
};

}  // namespace rf
