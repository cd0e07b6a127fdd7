#pragma once

#include <string_view>

namespace rf {

class ArtRegistry;

// The pictures of the upgrade and unlock popups: stat cards, the milestone
// bar, the buy button, a coin, and the small icons of the figures shown.
// Every picture fits the box it is given, so layouts may size them freely.
class UpgradePopupArt {
public:
    static constexpr std::string_view kCard = "upgrade_card";
    static constexpr std::string_view kBarTrack = "upgrade_bar_track";
    static constexpr std::string_view kBarFill = "upgrade_bar_fill";
    // Green; a grey tint makes it the disabled button.
    static constexpr std::string_view kButton = "upgrade_button";
    static constexpr std::string_view kCoin = "upgrade_coin";
    static constexpr std::string_view kBadge = "upgrade_badge";
    static constexpr std::string_view kMaxRibbon = "upgrade_max_ribbon";

    // Icons of the figures.
    static constexpr std::string_view kIconCoins = "upgrade_icon_coins";
    static constexpr std::string_view kIconRate = "upgrade_icon_rate";
    static constexpr std::string_view kIconMinion = "upgrade_icon_minion";
    static constexpr std::string_view kIconCrate = "upgrade_icon_crate";
    static constexpr std::string_view kIconSpeed = "upgrade_icon_speed";
    static constexpr std::string_view kIconLoading = "upgrade_icon_loading";
    static constexpr std::string_view kIconCourier = "upgrade_icon_courier";
    // Header pictures of the three buildings.
    static constexpr std::string_view kIconConveyer = "upgrade_icon_conveyer";
    static constexpr std::string_view kIconElevator = "upgrade_icon_elevator";
    static constexpr std::string_view kIconWarehouse = "upgrade_icon_warehouse";

    static void Register(ArtRegistry& art);
};

}  // namespace rf
