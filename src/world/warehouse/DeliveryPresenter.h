#pragma once

#include <functional>
#include <string>

#include "engine/i18n/Translate.h"
#include "engine/render/IRenderer.h"
#include "numbers/LargeNumber.h"
#include "numbers/Utils.h"
#include "screens/TimeUntilLabel.h"
#include "world/managers/ManagerPresenter.h"

namespace rf {

class CashRate;
struct CarrierLimits;
class DeliverySystem;
class IEffectPlayer;
class Node;
class OrthographicCamera;
class PlayerData;
class Purchases;
class Text;

// The warehouse on screen: the store room with its stock and a four-bar
// gauge of it against the lift's capacity, the lift's ("Elevator") and the
// delivery men's ("Warehouse") levels and next prices on their upgrade
// buttons with the level-up arrows, and the two managers' spots. Prices come
// from the purchase quotes, so the price shown is the price paid; hiring
// goes through the purchases too. The player data, the delivery system and
// the purchases outlive the view.
class DeliveryPresenter {
public:
    struct Actions {
        std::function<void()> openUpgradeLift;
        std::function<void()> openUpgradeWarehouse;
        ManagerPresenter::OpenPopup openManagerPopup;
    };

    DeliveryPresenter(Node& world, PlayerData& data, DeliverySystem& delivery, Purchases& shop, IEffectPlayer& effects,
                      Actions actions);
    ~DeliveryPresenter();
    DeliveryPresenter(const DeliveryPresenter&) = delete;
    DeliveryPresenter& operator=(const DeliveryPresenter&) = delete;

    void Update(float deltaSeconds, const OrthographicCamera& camera);
    // How fast the cash grows, for the time until a price out of reach;
    // without it the plates show no time. It outlives the view.
    void SetCashRate(const CashRate* rate) { _rate = rate; }
    // The carriers' limits as the simulation keeps them: a carrier that
    // holds income back gets a pulsing marker on its plate and its level
    // pulses with it. Null shows no cue.
    void SetCarrierLimits(const CarrierLimits* limits) { _limits = limits; }

    // How many of the gauge's four bars a stock shows against the lift's
    // capacity; 0 hides the gauge.
    static int GaugeBars(const LargeNumber& stock, const LargeNumber& capacity);

    Node& Root() const { return *_root; }
    Node& StockPanel() const { return *_stockPanel; }
    Node& ElevatorButton() const { return *_lift.button; }
    Node& ShopButton() const { return *_shop.button; }
    ManagerPresenter& LiftManager() const { return *_liftManager; }
    ManagerPresenter& ShopManager() const { return *_shopManager; }
    const std::string& StockText() const;
    int GaugeBarsShown() const;
    const std::string& LiftLevelText() const;
    const std::string& LiftPriceText() const;
    Color LiftPriceColor() const;
    bool LiftArrowShown() const;
    // "in 2m 10s" under a price out of reach; empty otherwise.
    const std::string& LiftTimeUntilText() const;
    const std::string& ShopLevelText() const;
    const std::string& ShopPriceText() const;
    Color ShopPriceColor() const;
    bool ShopArrowShown() const;
    const std::string& ShopTimeUntilText() const;
    bool LiftLimitShown() const;
    bool ShopLimitShown() const;
    Color LiftLevelColor() const;
    Color ShopLevelColor() const;

private:
    // One upgrade control: the level, the next price and the arrow.
    struct Upgrade {
        Node* button = nullptr;
        Text* level = nullptr;
        Text* price = nullptr;
        Text* until = nullptr;
        Node* arrow = nullptr;
        TimeUntilLabel time;
        bool raised = false;
        Node* limit = nullptr;
        bool limiting = false;
        int shownLevel = -1;
        LargeNumber shownPrice{-1.0};
        bool shownAvailable = false;
        std::string levelText;
        std::string priceText;
        int look = -1;
    };
    Upgrade BuildUpgrade(std::string_view name, const Msg& title, Vec2 at, std::function<void()> open);
    void Refresh(Upgrade& upgrade, int level, bool available, bool affordable, const LargeNumber& price, float dt);
    void Refresh(Upgrade& upgrade, int level, bool available, bool affordable, const LargeNumber& price);
    void ShowLimit(Upgrade& upgrade, bool limiting, float pulse);
    void UpdateStock();
    void UpdateManagers();

    PlayerData& _data;
    DeliverySystem& _delivery;
    Purchases& _purchases;
    IEffectPlayer& _effects;
    Actions _actions;
    const CashRate* _rate = nullptr;
    const CarrierLimits* _limits = nullptr;

    Node* _root = nullptr;
    Node* _hatch = nullptr;
    Node* _stockPanel = nullptr;
    Text* _stock = nullptr;
    Node* _bars[4] = {};
    Upgrade _lift;
    Upgrade _shop;
    ManagerPresenter* _liftManager = nullptr;
    ManagerPresenter* _shopManager = nullptr;

    LargeNumber _shownStock{-1.0};
    Utils::NotationWatch _notation;
    I18n::LanguageWatch _language;
    // The notation changed this frame: every amount is drawn again.
    bool _redraw = false;
    LargeNumber _shownCapacity{-1.0};
    std::string _stockText;
    float _time = 0.0f;
};

}  // namespace rf
