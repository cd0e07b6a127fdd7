#pragma once

#include <string_view>

#include "engine/render/IRenderer.h"

namespace rf {

class ArtRegistry;
class Node;
class OrthographicCamera;
class Text;

// The pictures of the lift, the warehouse and the delivery men, by name.
// Each is drawn in its node's box, centred on the origin, y up.
struct TransportArt {
    static constexpr std::string_view kShaft = "transport_shaft";
    static constexpr std::string_view kCable = "transport_cable";
    static constexpr std::string_view kCabin = "lift_cabin";
    static constexpr std::string_view kCartRow = "lift_cart_row";
    static constexpr std::string_view kLampUpOn = "lift_lamp_up_on";
    static constexpr std::string_view kLampUpOff = "lift_lamp_up_off";
    static constexpr std::string_view kLampDownOn = "lift_lamp_down_on";
    static constexpr std::string_view kLampDownOff = "lift_lamp_down_off";
    static constexpr std::string_view kPlaque = "transport_plaque";
    static constexpr std::string_view kBarFrame = "transport_bar_frame";
    static constexpr std::string_view kBarFill = "transport_bar_fill";
    static constexpr std::string_view kReminder = "transport_tap_reminder";
    static constexpr std::string_view kRoom = "warehouse_room";
    static constexpr std::string_view kSign = "warehouse_sign";
    static constexpr std::string_view kSignRivet = "warehouse_sign_rivet";
    static constexpr std::string_view kStockPanel = "warehouse_stock_panel";
    static constexpr std::string_view kStockBag = "warehouse_stock_bag";
    static constexpr std::string_view kGaugeBar = "warehouse_gauge_bar";
    static constexpr std::string_view kUpgradeButton = "transport_upgrade_button";
    static constexpr std::string_view kLevelUpArrow = "transport_level_up_arrow";
    // On a carrier's plate while it holds income back.
    static constexpr std::string_view kLimitMarker = "transport_limit_marker";
    static constexpr std::string_view kHatch = "warehouse_hatch";
    // Animated: the delivery man's skeleton with its four clips.
    static constexpr std::string_view kDeliveryMan = "delivery_man";
    static constexpr std::string_view kIdleHome = "idleHome";
    static constexpr std::string_view kIdleShop = "idleShop";
    static constexpr std::string_view kWalkToShop = "walkToShop";
    static constexpr std::string_view kWalkToHome = "walkToHome";

    static void Register(ArtRegistry& art);

    // Builders of the transport's nodes: a child with a picture, and a child
    // with a text `fontSize` units tall.
    static Node& AddSprite(Node& parent, std::string_view name, std::string_view art, Vec2 size, Vec2 at);
    static Text& AddText(Node& parent, std::string_view name, Vec2 size, Vec2 at, float fontSize, Color color);
    // Puts every node of the subtree on `layer`, keeping their orders.
    static void SetLayerTree(Node& root, int layer);
    // Adds `orders` to the order in layer of every node of the subtree.
    static void AddOrderTree(Node& root, int orders);
    // Whether the band of world heights [bottom, top] is (nearly) in view;
    // the margin covers a shaking camera's tilt.
    static bool InView(const OrthographicCamera& camera, float bottom, float top);
};

}  // namespace rf
