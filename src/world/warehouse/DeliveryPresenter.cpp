/*
 * Builds the warehouse room in the world and keeps its figures, arrows, markers and manager spots
 * in step with the game. The constructor lays the nodes out once; after that Update reads the
 * stock, the porters and the purchase quotes and passes them to UpdateStock, UpdateManagers,
 * Refresh and ShowLimit, which compare them with what is shown to avoid needless rewriting. Update
 * sets _redraw before it calls these, because UpdateStock and Refresh use it to write unchanged
 * values again. Taps on the upgrade controls and the sign leave through the Actions callbacks,
 * while hiring a manager goes through Purchases.
 */
#include "world/warehouse/DeliveryPresenter.h"

#include <cmath>

#include "control/CarrierLimits.h"
#include "control/Purchases.h"
#include "engine/i18n/TextFormat.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/OrthographicCamera.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "engine/scene/ViewLink.h"
#include "numbers/Utils.h"
#include "screens/ColorManager.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"
#include "state/PorterState.h"
#include "transport/DeliverySystem.h"
#include "transport/Porter.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"
#include "world/art/TransportArt.h"

namespace rf {

namespace {

// The warehouse's row between the room's left wall and the lift's shaft:
// its upgrade control, the sign over the stock panel, the lift's upgrade
// control; every word on them at least a phone's smallest legible size.
constexpr Vec2 kButtonSize{2.7f, 1.8f};
constexpr float kButtonY = 0.77f;
// The three pieces of the row just fit. The warehouse control, 2.7 wide, spans -5.525 to -2.825,
// the stock panel -2.775 to 0.675 and the lift control 0.725 to 3.425, which leaves gaps of 0.05.
// Changing one width or centre means checking its neighbours.
constexpr float kWarehouseX = -4.175f;
constexpr float kLiftX = 2.075f;
// The level's row above the price strip (its art: the lower half), the
// price over the time under it, raised to make room for it.
constexpr float kLevelY = 0.47f;
constexpr float kPriceY = -0.35f;
// 0.22 above the usual height; Refresh switches between the two as the time line comes and goes.
constexpr float kRaisedPriceY = -0.13f;
constexpr float kTimeY = -0.56f;
constexpr Vec2 kArrowSize{0.45f, 0.6f};
constexpr float kArrowY = 0.42f;
// The sign and the stock panel between the two upgrade controls.
constexpr float kStockX = -1.05f;
constexpr float kStockY = 0.12f;
constexpr float kStockWidth = 3.45f;
constexpr float kSignWidth = 3.2f;
// The gauge's four slots at the panel's right.
constexpr float kSlotPitch = 0.2f;
// Narrower than the pitch by 0.05, which is the gap between two slots.
constexpr float kSlotWidth = 0.15f;
constexpr float kGaugeRight = 0.15f;
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGold{255, 224, 130, 255};
// The level of a carrier that holds income back pulses towards this.
constexpr Color kLimitLevel{255, 138, 101, 255};
constexpr Vec2 kMarkerSize{0.6f, 0.6f};

// Blends one colour channel from a to b and drops the fraction: from 255 to 138 at t = 0.5 gives
// 196. t must stay within 0 to 1, so that the result fits a byte.
uint8_t Mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
}

}  // namespace

// `actions` is moved into the member first, so the body reads _actions and not the emptied
// parameter. The taps set up here capture `this`, which is why the destructor has to switch them
// off.
DeliveryPresenter::DeliveryPresenter(Node& world, PlayerData& data, DeliverySystem& delivery, Purchases& shop,
                                     IEffectPlayer& effects, Actions actions)
    : _data(data), _delivery(delivery), _purchases(shop), _effects(effects), _actions(std::move(actions)) {
    const LayoutRect room = WorldLayout::Warehouse();
    _root = &TransportArt::AddSprite(world, "Warehouse", TransportArt::kRoom, {room.width, room.height},
                                     {room.left + room.width * 0.5f, room.CenterY()});
    // Lets code that holds the node find this presenter; the destructor makes the link forget it.
    _root->AddComponent<ViewLink<DeliveryPresenter>>(*this);
    const float cy = room.CenterY();
    // Children of the root are placed from the room's centre: the world height is made relative to
    // it, while x is taken as already relative.
    const auto local = [cy](float x, float worldY) { return Vec2{x, worldY - cy}; };

    // Narrow enough to hang clear of the Elevator's upgrade control.
    Node& sign =
        TransportArt::AddSprite(*_root, "Sign", TransportArt::kSign, {kSignWidth, 0.72f}, local(kStockX, 1.32f));
    // The rivets sit at x = -1.4 and 1.4. The title below is 2.46 wide and so ends at 1.23, short
    // of the rivet's inner edge at 1.33.
    for (float side : {-1.0f, 1.0f})
        TransportArt::AddSprite(sign, side < 0 ? "RivetLeft" : "RivetRight", TransportArt::kSignRivet, {0.14f, 0.14f},
                                {side * (kSignWidth * 0.5f - 0.2f), 0.0f});
    // Between the rivets.
    Text& signTitle = TransportArt::AddText(sign, "Title", {kSignWidth - 0.74f, 0.6f}, {0.0f, 0.0f}, 0.46f, kGold);
    signTitle.SetShrinkToFit(true);
    signTitle.SetText(Msg("Warehouse"));
    // The sign is a second way to the warehouse's upgrade.
    sign.SetRaycastTarget(true);
    sign.AddComponent<WorldTapTarget>([this] {
        // The callback is tested at each tap, since the owner may leave it empty.
        if (_actions.openUpgradeWarehouse) _actions.openUpgradeWarehouse();
    });

    _stockPanel = &TransportArt::AddSprite(*_root, "MoneyPanel", TransportArt::kStockPanel, {kStockWidth, 1.05f},
                                           local(kStockX, kStockY));
    // The panel's children are placed from its centre, so its left edge is at -1.725 and its right
    // edge at 1.725.
    const float panelLeft = -kStockWidth * 0.5f;
    TransportArt::AddSprite(*_stockPanel, "Bag", TransportArt::kStockBag, {0.66f, 0.66f}, {panelLeft + 0.45f, -0.015f});
    // Between the bag and the gauge's first slot; a long figure shrinks.
    const float gaugeLeft = -panelLeft - kGaugeRight - 3.0f * kSlotPitch - kSlotWidth;
    // With the gauge starting at 0.825, the amount gets the space from -0.885 to 0.775, a width of
    // 1.66.
    const float amountLeft = panelLeft + 0.84f, amountRight = gaugeLeft - 0.05f;
    _stock = &TransportArt::AddText(*_stockPanel, "Amount", {amountRight - amountLeft, 0.7f},
                                    {(amountLeft + amountRight) * 0.5f, 0.02f}, 0.56f, kWhite);
    _stock->SetShrinkToFit(true);
    // Stands until UpdateStock writes the first figure.
    _stock->SetText("0");
    // The gauge's bars stand in the panel's slots (see the panel's art).
    for (int j = 0; j < 4; ++j) {
        const float bh = 0.25f + 0.13f * static_cast<float>(j);
        const float bx = gaugeLeft + kSlotPitch * static_cast<float>(j) + kSlotWidth * 0.5f;
        _bars[j] = &TransportArt::AddSprite(*_stockPanel, "Capacity" + std::to_string(j), TransportArt::kGaugeBar,
                                            {kSlotWidth - 0.03f, bh - 0.02f}, {bx, -0.525f + 0.2f + bh * 0.5f});
        // The tint warms towards the full end: the first two bars stay white, the third is pale
        // yellow and the fourth orange.
        const Color tint = j < 2    ? Color{255, 255, 255, 255}
                           : j == 2 ? Color{255, 235, 180, 255}
                                    : Color{255, 200, 140, 255};
        _bars[j]->GetComponent<Sprite>()->SetColor(tint);
        _bars[j]->SetActive(false);
    }

    _shop = BuildUpgrade("UpgradeWarehouse", Msg("Warehouse"), local(kWarehouseX, kButtonY), [this] {
        if (_actions.openUpgradeWarehouse) _actions.openUpgradeWarehouse();
    });
    _lift = BuildUpgrade("UpgradeLift", Msg("Elevator"), local(kLiftX, kButtonY), [this] {
        if (_actions.openUpgradeLift) _actions.openUpgradeLift();
    });

    // The managers stand on the room's floor, each at the x of the upgrade control for the same
    // station.
    const float floor = WorldLayout::kWarehouseFloor - cy;
    _shopManager = &ManagerPresenter::Create(*_root, ManagerType::shop, data, _actions.openManagerPopup, &effects);
    _shopManager->GetNode().SetLocalPosition(kWarehouseX, floor);
    _liftManager = &ManagerPresenter::Create(*_root, ManagerType::lift, data, _actions.openManagerPopup, &effects);
    _liftManager->GetNode().SetLocalPosition(kLiftX, floor);

    // Where the delivery men come up into the yard.
    _hatch = &TransportArt::AddSprite(world, "WarehouseHatch", TransportArt::kHatch, {1.5f, 1.2f},
                                      {WorldLayout::kDeliveryWalkWarehouseX + 0.2f, WorldLayout::kYardGround + 0.5f});
    // Comes last, when the nodes made here already hang under their roots. The hatch is a child of
    // the world and not of the room, so it needs its own layer, and Update and the destructor
    // switch it separately.
    TransportArt::SetLayerTree(*_root, WorldLayout::kWarehouseSortingLayer);
    TransportArt::SetLayerTree(*_hatch, WorldLayout::kDeliveryMenSortingLayer);
    TransportArt::AddOrderTree(*_hatch, -5);
}

// The nodes stay in the scene until it goes; switched off they take no
// taps that would reach this object.
DeliveryPresenter::~DeliveryPresenter() {
    for (Upgrade* u : {&_lift, &_shop}) {
        if (auto* tap = u->button->GetComponent<WorldTapTarget>()) tap->SetEnabled(false);
    }
    if (Node* sign = _root->Find("Sign")) sign->GetComponent<WorldTapTarget>()->SetEnabled(false);
    // The infos hold functions that capture this object, so they must be gone before it is.
    _shopManager->ClearInfo();
    _liftManager->ClearInfo();
    if (auto* link = _root->GetComponent<ViewLink<DeliveryPresenter>>()) link->Forget();
    _root->SetActive(false);
    _hatch->SetActive(false);
}

// Builds one upgrade control and returns the pointers to its parts. The warehouse and the lift get
// the same layout and differ in name, title, place and tap.
DeliveryPresenter::Upgrade DeliveryPresenter::BuildUpgrade(std::string_view name, const Msg& title, Vec2 at,
                                                           std::function<void()> open) {
    Upgrade u;
    u.button = &TransportArt::AddSprite(*_root, name, TransportArt::kUpgradeButton, kButtonSize, at);
    u.button->SetRaycastTarget(true);
    u.button->AddComponent<WorldTapTarget>(std::move(open));
    // The title's plaque across the top, hanging from the ceiling.
    Node& plaque = TransportArt::AddSprite(*u.button, "Title", TransportArt::kPlaque, {kButtonSize.x - 0.1f, 0.5f},
                                           {0.0f, kButtonSize.y * 0.5f + 0.15f});
    Text& titleText = TransportArt::AddText(plaque, "Text", {kButtonSize.x - 0.18f, 0.46f}, {0.0f, 0.0f}, 0.37f, kGold);
    titleText.SetShrinkToFit(true);
    titleText.SetText(title);
    // The level, left of the level-up arrow at the row's right end.
    const float arrowX = kButtonSize.x * 0.5f - kArrowSize.x * 0.5f - 0.07f;
    // With the arrow's centre at 1.055, the level's text runs from -1.25 to 0.83, exactly up to
    // the arrow's left edge. Both ends are derived from the control's and the arrow's sizes, so a
    // new size moves them along.
    const float levelLeft = -kButtonSize.x * 0.5f + 0.1f, levelRight = arrowX - kArrowSize.x * 0.5f;
    u.level = &TransportArt::AddText(*u.button, "Level", {levelRight - levelLeft, 0.5f},
                                     {(levelLeft + levelRight) * 0.5f, kLevelY}, 0.37f, kWhite);
    u.level->SetShrinkToFit(true);
    u.price = &TransportArt::AddText(*u.button, "Price", {kButtonSize.x - 0.3f, 0.45f}, {0.0f, kPriceY}, 0.38f,
                                     ColorManager::GetBlueTextColor());
    u.price->SetShrinkToFit(true);
    // Clear of the limit marker in the plate's lower corner.
    u.until = &TransportArt::AddText(*u.button, "TimeUntil", {kButtonSize.x - 0.85f, 0.4f}, {-0.05f, kTimeY}, 0.36f,
                                     {84, 110, 122, 255});
    u.until->SetShrinkToFit(true);
    // The Text lives on its scene node and not in `u`, so the binding still holds after `u` is
    // returned by value.
    u.time.Bind(*u.until);
    u.arrow =
        &TransportArt::AddSprite(*u.button, "LevelUpArrow", TransportArt::kLevelUpArrow, kArrowSize, {arrowX, kArrowY});
    u.arrow->SetActive(false);
    // On the plate's lower corner, below the arrow: the upper corners touch
    // the sign between the plates.
    u.limit = &TransportArt::AddSprite(*u.button, "LimitMarker", TransportArt::kLimitMarker, kMarkerSize,
                                       {kButtonSize.x * 0.5f - 0.08f, -kButtonSize.y * 0.5f + 0.12f});
    u.limit->SetActive(false);
    return u;
}

// Turns the fill level into 0 to 4 bars. Half full gives 49 and 49 / 25 = 1, so two bars show; a
// quarter gives 24 and still one bar; a full stock gives 99 and four.
int DeliveryPresenter::GaugeBars(const LargeNumber& stock, const LargeNumber& capacity) {
    // Without stock not even the first bar shows, although the loop below would count it.
    if (!(stock.coefficient > 0.0)) return 0;
    // A capacity of zero counts as full, which avoids the division.
    const double f = capacity.IsZero() ? 1.0 : (stock / capacity).TryParseToDouble();
    const auto n = static_cast<int>(std::trunc(static_cast<float>(f) * 99.0f));
    // Child j shows for n / 25 >= j: child 0 always, then one per quarter.
    int bars = 0;
    // Integer division makes the steps. A stock somewhat above the capacity still gives four bars,
    // since j ends at 3.
    for (int j = 0; j < 4; ++j) bars += (n / 25 >= j) ? 1 : 0;
    return bars;
}

// Brings the whole room up to date for one frame. The order matters: the redraw flag comes first,
// and the quotes are taken once so that the prices and the arrows rest on the same answer.
void DeliveryPresenter::Update(float deltaSeconds, const OrthographicCamera& camera) {
    _time += deltaSeconds;
    const LayoutRect room = WorldLayout::Warehouse();
    const bool inView = TransportArt::InView(camera, room.bottom, WorldLayout::kYardGround + 1.2f);
    // Out of view the nodes are only switched off. The rest still runs, because the delivery
    // system must keep hearing about the upgrades and the texts must be right when the room comes
    // back.
    _root->SetActive(inView);
    _hatch->SetActive(inView);
    // UpdateStock goes through the current state without a test of its own, so nothing below may
    // run without one.
    if (_data.GetCurrentState() == nullptr) return;
    // A new notation or language: every figure and word is written again.
    const bool newLanguage = _language.Changed();
    // The language was asked beforehand, into its own variable: inside this || a changed notation
    // would skip the question.
    _redraw = _notation.Changed() || newLanguage;
    if (_redraw) {
        _liftManager->RedrawPrice();
        _shopManager->RedrawPrice();
    }
    UpdateStock();
    UpdateManagers();

    const Purchases& shop = _purchases;
    const PurchaseQuote liftQuote = shop.QuoteLiftUpgrade();
    const PurchaseQuote shopQuote = shop.QuoteWarehouseUpgrade();
    const Porter* lift = _delivery.GetMainPorter();
    const auto& men = _delivery.DeliveryManPorters();
    // The lift's level is that of the main porter, and 0 while there is none.
    Refresh(_lift, lift != nullptr ? lift->State().porterLevel : 0, liftQuote.available, liftQuote.affordable,
            liftQuote.price, deltaSeconds);
    // The warehouse's level is read from the first delivery man, and 0 stands for an empty list.
    Refresh(_shop, men.empty() ? 0 : men.front()->State().porterLevel, shopQuote.available, shopQuote.affordable,
            shopQuote.price, deltaSeconds);
    // The arrows go through the delivery system too, for the warehouse view
    // it knows.
    const bool liftOn = liftQuote.cued;
    const bool shopOn = shopQuote.cued;
    _delivery.LiftUpdateEnabled(liftOn);
    _delivery.WarehouseUpdateEnabled(shopOn);
    // One height for both arrows, so that they move together. It is added to kArrowY anew each
    // frame and not to the arrow's last position.
    const float bob = Motion::Bob(0.08f, _time * 5.0f);
    for (Upgrade* u : {&_lift, &_shop}) {
        const bool on = u == &_lift ? liftOn : shopOn;
        u->arrow->SetActive(on);
        if (on) u->arrow->SetLocalPosition(u->arrow->LocalPosition().x, kArrowY + bob);
    }
    // Shifts the sine from -1..1 to 0..1, the range Mix needs; one pulse lasts a little over a
    // second.
    const float pulse = 0.5f + 0.5f * std::sin(_time * 6.0f);
    // Without limits data neither carrier counts as limiting, and a marker still on is switched
    // off.
    ShowLimit(_lift, _limits != nullptr && _limits->lift.Limits(), pulse);
    ShowLimit(_shop, _limits != nullptr && _limits->warehouse.Limits(), pulse);
}

// Switches the marker when the state changes, and animates the marker and the level's colour while
// the limit lasts.
void DeliveryPresenter::ShowLimit(Upgrade& u, bool limiting, float pulse) {
    if (limiting != u.limiting) {
        u.limiting = limiting;
        u.limit->SetActive(limiting);
        // The pulse may stop at any point, so the colour and the scale are put back to their
        // resting values once.
        if (!limiting) {
            u.level->SetColor(kWhite);
            u.limit->SetLocalScale(1.0f);
        }
    }
    if (!limiting) return;
    // Grows the marker to at most 1.18 times its size, in step with the colour.
    u.limit->SetLocalScale(1.0f + 0.18f * pulse);
    u.level->SetColor({Mix(kWhite.r, kLimitLevel.r, pulse), Mix(kWhite.g, kLimitLevel.g, pulse),
                       Mix(kWhite.b, kLimitLevel.b, pulse), 255});
}

// Writes the level, the price, the price's colour and its height, each under its own test, so a
// change in one leaves the others alone.
void DeliveryPresenter::Refresh(Upgrade& u, int level, bool available, bool affordable, const LargeNumber& price,
                                float dt) {
    if (level != u.shownLevel || _redraw) {
        u.shownLevel = level;
        u.levelText.clear();
        // TRANSLATORS: the level on the upgrade plates in the world ("Level 12").
        AppendFormat(u.levelText, TrC("plate", "Level %d"), {level});
        u.level->SetText(u.levelText);
    }
    // `available` is compared too, because it decides between the figure and the word for the top
    // level even when the price is the same.
    if (!(price == u.shownPrice) || available != u.shownAvailable || _redraw) {
        u.shownPrice = price;
        u.shownAvailable = available;
        u.priceText = available ? Utils::LNToString(price, -1) : std::string(TrC("price", "MAX"));
        u.price->SetText(u.priceText);
    }
    // At the top level the price stays blue; out of reach it turns red.
    const int look = available && !affordable ? 1 : 0;
    // `look` is 1 for red and 0 for blue. A new price that stays out of reach keeps its colour and
    // needs no call.
    if (look != u.look) {
        u.look = look;
        u.price->SetColor(look == 1 ? ColorManager::GetRedTextColor() : ColorManager::GetBlueTextColor());
    }
    // At the top level there is nothing to wait for.
    const bool timed = u.time.Update(dt, price, affordable || !available, _rate);
    // The price makes room for the time line only while one is shown: it moves from -0.35 to -0.13
    // and back again.
    if (timed != u.raised) {
        u.raised = timed;
        u.price->GetNode().SetLocalPosition(0.0f, timed ? kRaisedPriceY : kPriceY);
    }
}

void DeliveryPresenter::UpdateStock() {
    const DeliveryState* state = _data.GetCurrentState()->DeliveryState.get();
    const Porter* lift = _delivery.GetMainPorter();
    // Without a delivery state or a lift the last figure and bars stay as they are.
    if (state == nullptr || lift == nullptr) return;
    const LargeNumber& stock = state->Money();
    const LargeNumber& capacity = lift->Capacity().Value();
    // Passes when either value changed: a new capacity alone moves the bars, while the text is
    // rewritten only for a new stock or a redraw.
    if (stock == _shownStock && capacity == _shownCapacity && !_redraw) return;
    if (!(stock == _shownStock) || _redraw) {
        _stockText = Utils::LNToString(stock, -1);
        _stock->SetText(_stockText);
    }
    _shownStock = stock;
    _shownCapacity = capacity;
    // The capacity used is the lift's, so an upgrade of the lift can lower the gauge with the same
    // stock.
    const int bars = GaugeBars(stock, capacity);
    for (int j = 0; j < 4; ++j) _bars[j]->SetActive(j < bars);
}

// Makes both manager spots follow the porters' is_auto flags, whether they changed by a hire here
// or elsewhere.
void DeliveryPresenter::UpdateManagers() {
    const Porter* lift = _delivery.GetMainPorter();
    const auto& men = _delivery.DeliveryManPorters();
    // Starts false for an empty list, which would otherwise count as all automatic. With three
    // men, one without is_auto is enough to keep the warehouse manager on offer.
    bool allAuto = !men.empty();
    for (const Porter* man : men) allAuto = allAuto && man->State().is_auto;
    const bool liftAuto = lift != nullptr && lift->State().is_auto;

    const auto follow = [this](ManagerPresenter& spot, bool automatic, bool hasStation, const std::string& description,
                               ManagerType type, bool shop) {
        // A station that runs by itself needs no offer: the info goes and the spot becomes active,
        // once, since IsOwn then skips it.
        if (automatic) {
            if (!spot.IsOwn()) {
                spot.ClearInfo();
                spot.SetToActiveState();
            }
            return;
        }
        // The flag can also go back, for example when another state is loaded; the spot then
        // closes and gets an offer again below.
        if (spot.IsOwn()) spot.SetToCloseState();
        // An offer already in place is kept, not rebuilt each frame, and without a station there
        // is nothing to manage.
        if (spot.Info() != nullptr || !hasStation) return;
        ManagerInfo info;
        // A function and not a stored quote, so whoever asks gets the answer for the present
        // moment.
        info.quote = [this, shop] { return shop ? _purchases.QuoteWarehouseManager() : _purchases.QuoteLiftManager(); };
        info.description = description;
        info.managerType = type;
        info.isManagerWithMicro = false;
        info.onButtonDown = [this, &spot, shop] {
            const PurchaseResult result = shop ? _purchases.HireWarehouseManager() : _purchases.HireLiftManager();
            if (result == PurchaseResult::Bought) {
                spot.ClearInfo();
                spot.SetToActiveState();
            }
        };
        spot.SetInfo(std::move(info));
    };
    // No offers are made or withdrawn while the game settings are missing.
    if (_data.GetCurrentGameSettings() == nullptr) return;
    follow(*_shopManager, allAuto, !men.empty(), GlobalConstant::shop_manager_description, ManagerType::shop, true);
    follow(*_liftManager, liftAuto, lift != nullptr, GlobalConstant::warehouse_manager_description, ManagerType::lift,
           false);
}

// This and the readers below ask the scene's own nodes and not the cached values, so they tell
// what is really set there.
const std::string& DeliveryPresenter::StockText() const {
    return _stock->DisplayText();
}
// Counts the bars switched on, 0 to 4, which matches the last result of GaugeBars.
int DeliveryPresenter::GaugeBarsShown() const {
    int n = 0;
    for (const Node* bar : _bars) n += bar->ActiveSelf() ? 1 : 0;
    return n;
}
const std::string& DeliveryPresenter::LiftLevelText() const {
    return _lift.level->DisplayText();
}
const std::string& DeliveryPresenter::LiftPriceText() const {
    return _lift.price->DisplayText();
}
// Red while an available upgrade can't be paid for, otherwise blue, the top level included.
Color DeliveryPresenter::LiftPriceColor() const {
    return _lift.price->GetColor();
}
bool DeliveryPresenter::LiftArrowShown() const {
    return _lift.arrow->ActiveSelf();
}
const std::string& DeliveryPresenter::LiftTimeUntilText() const {
    // The text of the node that BuildUpgrade bound to the lift's time.
    return _lift.until->DisplayText();
}
const std::string& DeliveryPresenter::ShopLevelText() const {
    return _shop.level->DisplayText();
}
const std::string& DeliveryPresenter::ShopPriceText() const {
    return _shop.price->DisplayText();
}
Color DeliveryPresenter::ShopPriceColor() const {
    return _shop.price->GetColor();
}
// Follows the `limiting` flag as ShowLimit last applied it.
bool DeliveryPresenter::LiftLimitShown() const {
    return _lift.limit->ActiveSelf();
}
bool DeliveryPresenter::ShopLimitShown() const {
    return _shop.limit->ActiveSelf();
}
// White at rest; while the lift limits, a blend that changes with the pulse, so two reads can
// differ.
Color DeliveryPresenter::LiftLevelColor() const {
    return _lift.level->GetColor();
}
Color DeliveryPresenter::ShopLevelColor() const {
    return _shop.level->GetColor();
}
// Follows the quote's `cued` flag from the last Update, not whether the price is affordable.
bool DeliveryPresenter::ShopArrowShown() const {
    return _shop.arrow->ActiveSelf();
}
const std::string& DeliveryPresenter::ShopTimeUntilText() const {
    return _shop.until->DisplayText();
}

}  // namespace rf
