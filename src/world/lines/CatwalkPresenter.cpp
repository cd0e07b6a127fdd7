/*
 * Shows one production line as a pooled row: backgrounds, worker, belt with its queue of rolls,
 * upgrade control, manager and the sign on a locked line. A view is built once, then goes through
 * OnSpawned, repeated Tick calls and Dispose, after which it can be spawned again. Tick binds the
 * generator when the headless source offers one; from then on money, worker count, period and
 * ownership arrive through subscriptions, while the rolls, the special roll and the small motions
 * are polled. Purchases and their quotes go through the shop service, so the view itself changes
 * no money.
 */
#include "world/lines/CatwalkPresenter.h"

#include <algorithm>
#include <cmath>

#include "control/Purchases.h"
#include "control/SpecialRolls.h"
#include "control/headless/HeadlessCatwalkPresenter.h"
#include "engine/scene/Motion.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/StringBuilderExtensions.h"
#include "numbers/Utils.h"
#include "production/IMinerGenerator.h"
#include "screens/ColorManager.h"
#include "screens/IEffectPlayer.h"
#include "screens/ManagerInfo.h"
#include "settings/GameSettings.h"
#include "state/CatwalkState.h"
#include "state/GameState.h"
#include "state/GlobalConstant.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "world/WorldLayout.h"
#include "world/WorldTapTarget.h"
#include "world/art/LineArt.h"
#include "world/art/ParticlePresets.h"
#include "world/lines/ToiletRollFactory.h"
#include "world/lines/ToiletRollPresenter.h"
#include "world/lines/UnlockNextCatwalkPresenter.h"
#include "world/managers/ManagerPresenter.h"

namespace rf {

namespace {

constexpr Vec3 kConveyorEnd{CatwalkPresenter::kConveyorStart.x + CatwalkPresenter::kConveyorLength,
                            CatwalkPresenter::kConveyorStart.y, 0.0f};
// The row's origin is its middle, so the floor lies half a line step down, raised by 0.45.
constexpr float kFloorTop = -WorldLayout::kLineStep * 0.5f + 0.45f;
// The upgrade price's place, raised to make room for the time under it.
constexpr float kCostY = -0.02f;
constexpr float kRaisedCostY = 0.18f;
// The upgrade control: the count on the left of its divider (the art's,
// at a tenth of its width left of the middle), the price on the right.
constexpr float kButtonWidth = LineArt::kUpgradeButtonWidth;
constexpr float kButtonX = -0.8f;
constexpr float kDividerX = -kButtonWidth * LineArt::kUpgradeDivider;
// The two halves fill the button exactly. For a width w and a divider at -0.1 w, the count gets
// 0.4 w centred at -0.3 w and the price 0.6 w centred at 0.2 w.
constexpr float kCountWidth = kButtonWidth * 0.5f + kDividerX;
constexpr float kCountX = -kButtonWidth * 0.5f + kCountWidth * 0.5f;
constexpr float kPriceWidth = kButtonWidth * 0.5f - kDividerX;
constexpr float kPriceX = kDividerX + kPriceWidth * 0.5f;

// Position and size are in the parent's units. The order decides what covers what in a row:
// backgrounds at 0, belt at 1, rolls at 2, controls at 4, the locked picture at 6.
Node& Child(Node& parent, const char* name, Vec2 size, float x, float y, int order) {
    Node& n = parent.CreateChild(name);
    n.SetSize(size);
    n.SetLocalPosition(x, y);
    n.SetSorting(0, order);
    return n;
}

Text& AddText(Node& node, float size, Color color, TextAlign align = TextAlign::Center) {
    auto& t = node.AddComponent<Text>();
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(align);
    return t;
}

// A type without a colour of its own gets opaque white.
Color SpecialTint(SpecialRollType type) {
    switch (type) {
        case SpecialRollType::green:
            return {124, 255, 120, 255};
        case SpecialRollType::golden:
            return {255, 204, 0, 255};
        case SpecialRollType::blue:
            return {107, 255, 255, 255};
        default:
            return {255, 255, 255, 255};
    }
}

}  // namespace

// Build runs right after the component is attached, since the later methods use its node pointers
// unchecked.
CatwalkPresenter& CatwalkPresenter::Create(Node& parent, CatwalkServices& services) {
    Node& node = parent.CreateChild("Catwalk");
    auto& view = node.AddComponent<CatwalkPresenter>(services);
    view.Build(node);
    return view;
}

CatwalkPresenter::CatwalkPresenter(CatwalkServices& services) : _services(services) {
    // Room is set aside once for the names and numbers rebuilt at run time, so short ones can
    // reuse the buffers without allocating.
    _backgroundArt.reserve(32);
    _inactiveArt.reserve(32);
    _workerSkin.reserve(16);
    _scratch.reserve(32);
}

CatwalkPresenter::~CatwalkPresenter() = default;

void CatwalkPresenter::Build(Node& node) {
    node.SetSize({WorldLayout::kWorldWidth, WorldLayout::kLineStep});
    const Vec2 row{WorldLayout::kWorldWidth, WorldLayout::kLineStep};

    _activeBackground = &Child(node, "ActiveBackground", row, 0, 0, 0).AddComponent<Sprite>();
    _inactiveBackground = &Child(node, "InactiveBackground", row, 0, 0, 0).AddComponent<Sprite>();

    // The tap area covers the worker and the belt, not the shaft.
    _tapArea = &Child(node, "TapArea", {9.15f, 2.75f}, -1.03f, -1.07f, 0);
    _tapArea->SetRaycastTarget(true);
    _tapArea->AddComponent<WorldTapTarget>([this] { HandleModelClicked(); });

    Node& frame = Child(node, "Frame", {1.35f, 2.3f}, kConveyorStart.x - 0.1f, kFloorTop + 1.15f, 1);
    // The helpers have no picture yet; ConfigureElements names one by level once a generator is
    // bound.
    _frameHelper = CatwalkElementHelper(frame.AddComponent<Sprite>(), LineArt::kFrame);
    Node& belt = Child(node, "Belt", {kConveyorLength + 0.5f, 0.42f}, kConveyorStart.x + kConveyorLength * 0.5f,
                       kConveyorStart.y - 0.21f, 1);
    _lineHelper = CatwalkElementHelper(belt.AddComponent<Sprite>(), LineArt::kBelt);
    // This resting place is repeated in Tick, which writes the plate's position on each call; the
    // two have to agree.
    _push = &Child(node, "Push", {0.5f, 0.5f}, kConveyorStart.x - 0.35f, kConveyorStart.y + 0.28f, 2);
    _pushHelper = CatwalkElementHelper(_push->AddComponent<Sprite>(), LineArt::kPush);

    // The parent sits at the row's origin, so the conveyor's start and end can be used directly as
    // roll positions.
    _rollsParent = &Child(node, "Rolls", {0, 0}, 0, 0, 2);

    _basket = &Child(node, "Basket", {0.95f, 0.95f}, kConveyorEnd.x + 0.2f, kFloorTop + 0.45f, 3);
    _basketHelper = CatwalkElementHelper(_basket->AddComponent<Sprite>(), LineArt::kBasket);

    Node& worker = Child(node, "Worker", {1.2f, 1.6f}, -4.95f, kFloorTop, 3);
    // The pivot at the feet lets him stand on the floor line whatever his height.
    worker.SetPivot({0.5f, 0.0f});
    _worker = &worker.AddComponent<SpineAnimation>(std::string(LineArt::kWorker));
    _worker->DefineAnimation("idle", 1.0f);
    // The animation lasts as long as the push plate's travel and the delay before the idle loop,
    // all three from kPushSeconds.
    _worker->DefineAnimation("push", kPushSeconds);
    _worker->SetAnimation(0, "idle", true);
    Node& particles = Child(node, "PushParticle", {0.1f, 0.1f}, kConveyorStart.x, kConveyorStart.y + 0.4f, 4);
    _pushParticle = &particles.AddComponent<ParticleEffect>(ParticlePresets::PushDust(), 11);

    // The number plaque, the upgrade control and the stock plate.
    Node& plaque = Child(node, "LineNumber", {0.7f, 0.7f}, -3.0f, 1.75f, 4);
    plaque.AddComponent<Sprite>(std::string(LineArt::kNumberPlaque));
    _lineNumberText = &AddText(plaque, 0.4f, {255, 224, 130, 255});

    _upgradeButton = &Child(node, "UpgradeButton", {kButtonWidth, 1.15f}, kButtonX, 1.45f, 4);
    _upgradeButton->SetRaycastTarget(true);
    _upgradeButton->AddComponent<Sprite>(std::string(LineArt::kUpgradeButton)).SetColor({255, 248, 225, 255});
    _upgradeButton->AddComponent<WorldTapTarget>([this] {
        // A tap does nothing until a generator is bound and the service has a handler.
        if (_minerGenerator != nullptr && _services.showUpgrade) _services.showUpgrade(*_minerGenerator);
    });
    // The count on the left, the next worker's price on the right, apart.
    Node& caption = Child(*_upgradeButton, "Caption", {kCountWidth - 0.1f, 0.42f}, kCountX, 0.26f, 4);
    Text& captionText = AddText(caption, 0.37f, {121, 85, 72, 255});
    captionText.SetShrinkToFit(true);
    captionText.SetText(MsgC("plate", "LEVEL"));
    Node& level = Child(*_upgradeButton, "Level", {kCountWidth - 0.1f, 0.5f}, kCountX, -0.2f, 4);
    _buttonLevelText = &AddText(level, 0.46f, LineArt::kInk);
    _buttonLevelText->SetShrinkToFit(true);
    Node& cost = Child(*_upgradeButton, "Cost", {kPriceWidth - 0.15f, 0.5f}, kPriceX, kCostY, 4);
    // The price starts in the colour of one that is out of reach; CheckUpgradeArrow recolours it
    // with the first quote.
    _upgradeCostText = &AddText(cost, 0.4f, ColorManager::GetRedTextColor());
    _upgradeCostText->SetShrinkToFit(true);
    // Under a price out of reach, how long the growing cash takes to it.
    Node& until = Child(*_upgradeButton, "TimeUntil", {kPriceWidth - 0.15f, 0.4f}, kPriceX, -0.27f, 4);
    _upgradeTimeText = &AddText(until, 0.36f, {121, 85, 72, 255});
    _upgradeTimeText->SetShrinkToFit(true);
    _upgradeTime.Bind(*_upgradeTimeText);
    _upgradeArrow = &Child(node, "UpgradeArrow", {0.55f, 0.7f}, kButtonX + kButtonWidth * 0.5f, 2.05f, 5);
    _upgradeArrow->AddComponent<Sprite>(std::string(LineArt::kUpgradeArrow));
    _upgradeArrow->SetActive(false);

    Node& stock = Child(node, "Stock", {2.5f, 0.72f}, 2.15f, -0.15f, 4);
    stock.AddComponent<Sprite>(std::string(LineArt::kStockPlate));
    _stockPlate = &stock;
    Node& stockText = Child(stock, "Amount", {1.9f, 0.6f}, 0.25f, 0.0f, 4);
    _amountMoneyText = &AddText(stockText, 0.44f, {255, 255, 255, 255});

    _manager =
        &ManagerPresenter::Create(node, ManagerType::catwalk, _services.data, _services.showManager, _services.effects);
    _manager->GetNode().SetLocalPosition(-4.6f, 0.45f);
    _manager->GetNode().SetSorting(0, 4);

    // The locked picture: a shade over the row with the sign.
    _lockedPicture = &Child(node, "Locked", row, 0, 0, 6);
    _lockedPicture->SetRaycastTarget(true);  // a locked line takes no worker taps
    // The sprite is fully transparent. The node serves to take the taps and to carry the sign,
    // while the visible locked row is the inactive background.
    _lockedPicture->AddComponent<Sprite>(std::string(LineArt::kInactiveBackground) + "0").SetAlpha(0.0f);
    _unlockSign = &UnlockNextCatwalkPresenter::Create(*_lockedPicture, _services.data);
    _unlockSign->GetNode().SetLocalPosition(0.2f, 0.1f);
    _unlockSign->GetNode().SetSorting(0, 7);
    // The sign stays off until Tick finds that the source allows the unlocking.
    _unlockSign->GetNode().SetActive(false);
    Node& unlockUntil = Child(*_lockedPicture, "TimeUntil", {3.6f, 0.46f}, 0.65f, -0.95f, 7);
    _unlockTimeText = &AddText(unlockUntil, 0.37f, {255, 255, 255, 255});
    _unlockTimeText->SetShrinkToFit(true);
    _unlockTime.Bind(*_unlockTimeText);
}

// Clears what a reused view remembers of its last line. An unplaced view gets its position on the
// next Tick, an unknown ownership keeps the first value silent, and a forgotten offer can be shown
// again.
void CatwalkPresenter::OnSpawned(HeadlessCatwalkPresenter& source, ViewPool& pool) {
    _source = &source;
    _pool = &pool;
    _placed = false;
    _ownedKnown = false;
    _shownOffer = nullptr;
    CatwalkState* state = source.State();
    // Identifiers count from zero and the plaque from one: id 4 reads 5. A source without a state
    // is drawn as the first line, locked.
    const int id = state != nullptr ? state->id : 0;
    _scratch.clear();
    StringBuilderExtensions::ConvertAndAppend(_scratch, id + 1);
    _lineNumberText->SetText(_scratch);
    SetBackgrounds(id + 1);
    // The state alone decides the first picture, as no generator is bound yet.
    CheckCatwalkStatus(state != nullptr && state->is_active);
    _unlockSign->GetNode().SetActive(false);
    if (state != nullptr && !state->is_active) {
        // The sign buys the line in one tap; the line's ownership sounds it
        // (and moves the tutorial's first step on).
        _unlockSign->SetExternalInfo(
            [this] {
                // The generator is looked up at the time of the call, not now, because it is bound
                // later. Until then the quote is an empty one.
                return _minerGenerator != nullptr ? _services.shop.QuoteUnlockLine(*_minerGenerator) : PurchaseQuote{};
            },
            false,
            [this] {
                if (_minerGenerator != nullptr) _services.shop.UnlockLine(*_minerGenerator);
            });
    }
}

// Lets go of the streams first, so that none of them runs while the rolls are being taken away,
// and returns itself to the pool last.
void CatwalkPresenter::Dispose() {
    Unbind();
    for (std::size_t i = 0; i < _queueCount; ++i) _queue[i]->Dispose();
    _queueCount = 0;
    // Cleared after the loop, because a roll's callback sets this flag and the next line must not
    // start by dropping a roll.
    _shouldDequeu = false;
    _source = nullptr;
    ViewPool* pool = _pool;
    // Forgetting the pool before the call means that a second Dispose does not hand the view back
    // twice.
    _pool = nullptr;
    if (pool != nullptr) pool->Despawn(*this);
}

void CatwalkPresenter::Unbind() {
    _compDisposable.Clear();
    // The money subscription is held apart from the others, as it is replaced each time the game
    // data becomes ready.
    _money = Subscription();
    _unlockSign->Unsubscribe();
    _minerGenerator = nullptr;
}

// Gives -1 when there is no source or no state, so such a view matches no real line.
int CatwalkPresenter::GetId() const {
    return _source != nullptr && _source->State() != nullptr ? _source->State()->id : -1;
}

bool CatwalkPresenter::IsAutoMiner() const {
    return _minerGenerator != nullptr && _minerGenerator->IsAutoMiner();
}

// Five lines share a picture: 1 to 5 give 0, 6 to 10 give 1. Lines past the last picture keep the
// last one.
int CatwalkPresenter::BackgroundIndex(int lineNumber) {
    return std::clamp((lineNumber - 1) / 5, 0, LineArt::kBackgrounds - 1);
}

// Milestone positions count from zero and levels from one, so position 2 is level 3. Before any
// milestone the level is 1, the same as at position 0.
int CatwalkPresenter::LevelOf(IMinerGenerator& generator) {
    const Milestone* milestone = generator.GetCurrentMilestone();
    return milestone == nullptr ? 1 : milestone->position + 1;
}

void CatwalkPresenter::SetBackgrounds(int lineNumber) {
    const int k = BackgroundIndex(lineNumber);
    _backgroundArt.assign(LineArt::kActiveBackground);
    StringBuilderExtensions::ConvertAndAppend(_backgroundArt, k);
    _inactiveArt.assign(LineArt::kInactiveBackground);
    StringBuilderExtensions::ConvertAndAppend(_inactiveArt, k);
    _activeBackground->SetArt(_backgroundArt);
    _inactiveBackground->SetArt(_inactiveArt);
}

// Switches the row between its owned and locked look; the two backgrounds are opposites, so
// exactly one is on.
void CatwalkPresenter::CheckCatwalkStatus(bool owned) {
    _activeBackground->GetNode().SetActive(owned);
    _inactiveBackground->GetNode().SetActive(!owned);
    _lockedPicture->SetActive(!owned);
    _upgradeButton->SetActive(owned);
    // A locked line holds nothing; its plate would stand out behind the sign.
    _stockPlate->SetActive(owned);
    _worker->GetNode().SetActive(owned);
    _tapArea->SetActive(owned);
    // An owned line shows its manager once the tutorial is finished, or in its phase 2.
    _manager->GetNode().SetActive(owned && (PrefsHelper::IsTutorFinished() || PrefsHelper::GetTutorPhase() == 2));
    // The arrow is only switched off here. Owning the line is not enough to show it; that takes a
    // price that can be paid.
    if (!owned) _upgradeArrow->SetActive(false);
}

void CatwalkPresenter::SetGenerator(IMinerGenerator& generator) {
    Unbind();
    // Stored before the subscriptions are made, because OnMinerCount and the others use it and a
    // subscription may deliver its current value at once.
    _minerGenerator = &generator;
    CatwalkState* state = generator.GetState();
    if (state != nullptr) {
        _compDisposable += state->catwalkMoney.Subscribe([this](const LargeNumber& value) {
            _amountMoneyText->SetText(Utils::LNToString(value, -1));
            GameState* gs = _services.data.GetCurrentState();
            // The basket jumps under the green effect and only when the stock grows, so carrying
            // goods away leaves it still. The comparison has to come before the new amount is
            // stored.
            if (gs != nullptr && gs->SpecialRollEffect && gs->SpecialRollEffect->type == SpecialRollType::green &&
                value > _currentMoney)
                _basketBounce = 0.35f;  // the basket's double-money jump
            _currentMoney = value;
        });
    }
    ConfigureManager();
    _compDisposable += generator.GetMinerCount().Subscribe([this](const int& n) { OnMinerCount(n); });
    _compDisposable += generator.GetCurrentPeriod().Subscribe([this](const double& period) {
        // Rolls already on the belt take a new period too, not just those created later.
        for (std::size_t i = 0; i < _queueCount; ++i) _queue[i]->CalculateShift(static_cast<float>(period));
    });
    _compDisposable += _services.data.IsDataReady().Subscribe([this](const bool& ready) {
        GameState* gs = _services.data.GetCurrentState();
        if (!ready || gs == nullptr) return;
        // Each time the data is ready the current state may be another object, so the subscription
        // moves to its money and the assignment drops the former one.
        _money = gs->playerMoney.Subscribe([this](const LargeNumber& money) {
            if (_minerGenerator != nullptr && _minerGenerator->IsOwned().Value()) CheckUpgradeArrow(money);
        });
    });
    _compDisposable += generator.IsOwned().Subscribe([this](const bool& owned) {
        // The sound marks a change from locked to owned seen by this view. A line already owned
        // when it is spawned reports true as its first value and stays silent; false followed by
        // true plays it.
        if (_ownedKnown && owned && !_wasOwned && _services.effects != nullptr)
            _services.effects->PlaySound(Audio::line_unlocked);
        _ownedKnown = true;
        _wasOwned = owned;
        CheckCatwalkStatus(owned);
        if (owned) {
            // The arrow is judged at once, since the money may not change for a while after the
            // purchase.
            if (GameState* gs = _services.data.GetCurrentState(); gs != nullptr) CheckUpgradeArrow(gs->Money());
            ConfigureManager();
        }
    });
    // Comes after the generator is stored, as the sign's quote and purchase both depend on it.
    _unlockSign->SubscribeToEvents();
    ConfigureElements();
}

// The worker count changes three things together: the number on the button, the price of the next
// worker and, when a milestone is passed, the level of the pictures.
void CatwalkPresenter::OnMinerCount(int n) {
    _scratch.clear();
    StringBuilderExtensions::ConvertAndAppend(_scratch, n);
    _buttonLevelText->SetText(_scratch);
    // Kept as a number so that a change of notation and the waiting time can use it without a new
    // quote.
    _upgradeCost = _services.shop.QuoteWorker(*_minerGenerator).price;
    _upgradeCostText->SetText(Utils::LNToString(_upgradeCost, -1));
    ConfigureElements();
}

// The money that comes in is just the signal to ask again. The answer is kept for
// UpdateTimesUntil, which thus agrees with the arrow and the colour.
void CatwalkPresenter::CheckUpgradeArrow(const LargeNumber& /*money*/) {
    // The purchase's own quote: the price shown and whether it can be paid.
    const bool can = _minerGenerator != nullptr && _services.shop.QuoteWorker(*_minerGenerator).affordable;
    _upgradeAffordable = can;
    _upgradeArrow->SetActive(can);
    _upgradeCostText->SetColor(can ? ColorManager::GetBlueTextColor() : ColorManager::GetRedTextColor());
}

// A line that runs by itself has its manager shown as active with no offer. Otherwise the manager
// is closed and gets an offer whose quote is asked for when it is needed.
void CatwalkPresenter::ConfigureManager() {
    if (_minerGenerator == nullptr) return;
    if (_minerGenerator->IsAutoMiner()) {
        _manager->ClearInfo();
        _manager->SetToActiveState();
        return;
    }
    _manager->SetToCloseState();
    // The callbacks keep this pointer and not the member, so that they belong to the line for
    // which the offer was made.
    IMinerGenerator* generator = _minerGenerator;
    ManagerInfo info;
    info.quote = [&shop = _services.shop, generator] { return shop.QuoteLineManager(*generator); };
    info.description = GlobalConstant::catwalk_manager_description;
    info.isManagerWithMicro = true;
    info.managerType = ManagerType::catwalk;
    info.onButtonDown = [this, generator] {
        // The view may have been bound to another line since; a late press is then ignored and
        // buys nothing.
        if (_minerGenerator != generator) return;
        // The manager changes on a completed purchase alone; after a refusal the offer stands as
        // it was.
        if (_services.shop.HireLineManager(*generator) == PurchaseResult::Bought) {
            _manager->ClearInfo();
            _manager->SetToActiveState();
        }
    };
    _manager->SetInfo(std::move(info));
}

void CatwalkPresenter::ConfigureElements() {
    if (_minerGenerator == nullptr) return;
    // The pictures stop at the last level drawn: two levels past LineArt::kLevels still show
    // kLevels.
    _elementLevel = std::min(LevelOf(*_minerGenerator), LineArt::kLevels);
    _lineHelper.SetSpriteByLevel(_elementLevel);
    _basketHelper.SetSpriteByLevel(_elementLevel);
    _pushHelper.SetSpriteByLevel(_elementLevel);
    _frameHelper.SetSpriteByLevel(_elementLevel);
    _manager->SetLineManagerSkin(_elementLevel);
    // The same level picks the worker's skin, so level 3 gives skin_3.
    _workerSkin.assign("skin_");
    StringBuilderExtensions::ConvertAndAppend(_workerSkin, _elementLevel);
    _worker->SetSkin(_workerSkin);
}

// When the game refuses the tap there is neither sound nor push, so the worker's movement stands
// for a cycle that has begun.
void CatwalkPresenter::HandleModelClicked() {
    if (_minerGenerator == nullptr) return;
    // The game keeps the tap rule (armed until a manual cycle ends) and
    // sends the analytics; a started cycle gets the sound and the push.
    if (_services.tapLine(GetId())) {
        if (_services.effects != nullptr) _services.effects->PlaySound(Audio::character_tap);
        PushWorkerAnimation();
    }
}

void CatwalkPresenter::PushWorkerAnimation() {
    _worker->SetAnimation(0, "push", false);
    // The idle loop is queued to follow after the length of the push, so he does not freeze on its
    // last frame.
    _worker->AddAnimation(0, "idle", true, kPushSeconds);
    _pushParticle->Play();
    // Zero starts the push plate's travel in Tick; a negative time means that it rests.
    _pushTime = 0.0f;
}

// Adds a roll at the back of the queue. There is no bounds check, so the caller must have a free
// slot, and a generator must be bound for the period.
void CatwalkPresenter::CreateNewToiletPresenter() {
    ToiletRollPresenter& roll = _services.rolls.Create(*_rollsParent);
    // Place and angle are set in full, so the start does not depend on how the factory hands the
    // roll over.
    roll.GetNode().SetLocalPosition(kConveyorStart);
    roll.GetNode().SetLocalRotation(0.0f);
    roll.startPoint = kConveyorStart;
    roll.endPoint = kConveyorEnd;
    roll.CalculateShift(static_cast<float>(_minerGenerator->GetCurrentPeriod().Value()));
    // The callback just raises a flag. It can run while UpdateRolls is stepping through the queue,
    // and moving the entries then would skip or repeat one.
    roll.OnDispose = [this] { _shouldDequeu = true; };
    _queue[_queueCount++] = &roll;
}

// A locked line keeps an empty belt; the queue is filled on the first call after the line is
// owned.
void CatwalkPresenter::UpdateRolls() {
    if (_minerGenerator == nullptr || !_minerGenerator->IsOwned().Value()) return;
    if (_queueCount == 0)
        for (int i = 0; i < kQueueLength; ++i) CreateNewToiletPresenter();
    const auto p = static_cast<float>(_minerGenerator->GetCurrentMiningProgress());
    // All rolls get the same progress and differ by their index, which tells each its place on the
    // belt.
    for (std::size_t i = 0; i < _queueCount; ++i) _queue[i]->PlayAnimation(p, static_cast<int>(i));
    if (_shouldDequeu) {
        ToiletRollPresenter* front = _queue[0];
        // The roll leaves the queue here, so its callback is removed first; otherwise its later
        // end would make the next roll drop out too early.
        front->OnDispose = nullptr;
        _services.rolls.StartedFalling(*front);
        // The others move up by one before a new roll is added: A, B, C become B, C and then B, C,
        // D. The length is the same before and after.
        for (std::size_t i = 1; i < _queueCount; ++i) _queue[i - 1] = _queue[i];
        --_queueCount;
        CreateNewToiletPresenter();
        _shouldDequeu = false;
        // With an automatic line each new roll brings a push; on a manual line the push comes from
        // the tap.
        if (IsAutoMiner()) PushWorkerAnimation();
    }
}

// Keeps the special roll in step with the offer carried on this line. It first takes the mark off
// units whose offer is gone, replaced or on another line, then marks one unit for a new offer.
void CatwalkPresenter::PlaceSpecialRoll() {
    const SpecialRolls& rolls = _services.specialRolls;
    const SpecialRoll* offer = rolls.CarriedRoll();
    const bool mine = offer != nullptr && rolls.CarriedCatwalkId() == GetId();
    // A unit keeps only the roll that is still carried on this line.
    for (std::size_t i = 0; i < _queueCount; ++i) {
        const SpecialRoll* carried = _queue[i]->CarriedSpecialRoll();
        if (carried != nullptr && (!mine || carried != offer)) _queue[i]->SetSpecialRoll(nullptr, {});
    }
    if (!mine) {
        _shownOffer = nullptr;
        return;
    }
    // An offer is placed once, so it rides on with its unit and is not put on another when that
    // unit leaves. A queue that is not full waits, as the index below may reach its last slot.
    if (_shownOffer == offer || _queueCount < static_cast<std::size_t>(kQueueLength)) return;
    const Milestone* milestone = _minerGenerator->GetCurrentMilestone();
    const int r = milestone != nullptr ? milestone->rollNumber : 1;
    // Roll numbers count from one, so 3 picks index 2. Numbers beyond the queue are held at its
    // last slot, and without a milestone the front unit is taken.
    const auto index = static_cast<std::size_t>(std::clamp(r - 1, 0, kQueueLength - 1));
    _queue[index]->SetSpecialRoll(offer, SpecialTint(offer->type));
    _shownOffer = offer;
}

void CatwalkPresenter::Tick(float dt) {
    if (_source == nullptr) return;
    // The generator may appear after the spawn or be replaced later; it is bound as soon as it
    // differs, ahead of the steps that use it.
    if (IMinerGenerator* g = _source->Generator(); g != nullptr && g != _minerGenerator) SetGenerator(*g);
    // The position is written after a spawn and when the source moves, not on each call.
    if (!_placed || _source->PositionY() != _positionY) {
        _positionY = _source->PositionY();
        GetNode().SetLocalPosition(0.0f, _positionY);
        _placed = true;
    }
    if (_source->IsUnlockAvailable() && !_unlockSign->GetNode().ActiveSelf()) _unlockSign->GetNode().SetActive(true);
    if (_notation.Changed()) RedrawAmounts();
    UpdateRolls();
    if (_minerGenerator != nullptr && _queueCount == static_cast<std::size_t>(kQueueLength)) PlaceSpecialRoll();

    // The push plate follows the worker's push; the basket jumps on a green rise.
    float pushOffset = 0.0f;
    if (_pushTime >= 0.0f) {
        _pushTime += dt;
        // Half a sine wave moves the plate out and back: 0.3 at half the push, about 0 at its end.
        // The cap at 1 keeps a long frame from carrying it below its resting place.
        pushOffset = std::sin(std::min(_pushTime / kPushSeconds, 1.0f) * 3.14159f) * 0.3f;
        if (_pushTime >= kPushSeconds) _pushTime = -1.0f;
    }
    _push->SetLocalPosition(kConveyorStart.x - 0.35f + pushOffset, kConveyorStart.y + 0.28f);
    if (_basketBounce > 0.0f) {
        _basketBounce = std::max(0.0f, _basketBounce - dt);
        // The time runs down from 0.35 to 0, giving a scale of 1.25 at 0.175 and 1 at the end, so
        // the basket finishes at its normal size.
        _basket->SetLocalScale(1.0f + std::sin(_basketBounce / 0.35f * 3.14159f) * 0.25f);
    }
    if (_upgradeArrow->ActiveSelf()) {
        _arrowTime += dt;
        _upgradeArrow->SetLocalPosition(0.85f, 2.05f + Motion::Bob(0.08f, _arrowTime * 5.0f));
    }
    UpdateTimesUntil(dt);
}

// Writes the same values again in the new notation. The price comes from the stored number, so no
// quote is needed.
void CatwalkPresenter::RedrawAmounts() {
    if (_minerGenerator != nullptr && _minerGenerator->GetState() != nullptr)
        _amountMoneyText->SetText(Utils::LNToString(_minerGenerator->GetState()->catwalkMoney.Value(), -1));
    _upgradeCostText->SetText(Utils::LNToString(_upgradeCost, -1));
    _unlockSign->RedrawPrice();
    _manager->RedrawPrice();
}

// An owned line counts toward its next worker and a locked one with a visible sign toward its
// unlocking; the other label is not updated.
void CatwalkPresenter::UpdateTimesUntil(float dt) {
    const CashRate* rate = _services.cashRate;
    const bool owned = _minerGenerator != nullptr && _minerGenerator->IsOwned().Value();
    // A plate out of sight keeps its last words: they are refreshed when it
    // is shown again.
    if (owned) {
        const bool shown = _upgradeTime.Update(dt, _upgradeCost, _upgradeAffordable, rate);
        // The price moves just when the time appears or goes away, making room below it and taking
        // the middle again afterwards.
        if (shown != _costRaised) {
            _costRaised = shown;
            _upgradeCostText->GetNode().SetLocalPosition(kPriceX, shown ? kRaisedCostY : kCostY);
        }
    } else if (_unlockSign->GetNode().ActiveSelf()) {
        _unlockTime.Update(dt, _unlockSign->Price(), _unlockSign->IsInteractable(), rate);
    }
    // Run on each call, so the label goes as soon as the line is bought.
    _unlockTimeText->GetNode().SetActive(!owned && _unlockSign->GetNode().ActiveSelf());
}

// Adds the offset to the row's world position as it stands, which holds for a row that is neither
// turned nor scaled.
Vec3 CatwalkPresenter::WorldPositionOfConveyorEnd() const {
    const Vec3 p = GetNode().WorldPosition();
    return {p.x + kConveyorEnd.x, p.y + kConveyorEnd.y, p.z};
}

const std::string& CatwalkPresenter::StockText() const {
    return _amountMoneyText->DisplayText();
}
const std::string& CatwalkPresenter::LevelText() const {
    return _buttonLevelText->DisplayText();
}
const std::string& CatwalkPresenter::UpgradeCostText() const {
    return _upgradeCostText->DisplayText();
}
Color CatwalkPresenter::UpgradeCostColor() const {
    return _upgradeCostText->GetColor();
}
const std::string& CatwalkPresenter::UpgradeTimeUntilText() const {
    return _upgradeTimeText->DisplayText();
}
const std::string& CatwalkPresenter::UnlockTimeUntilText() const {
    return _unlockTimeText->DisplayText();
}
bool CatwalkPresenter::IsUpgradeArrowShown() const {
    return _upgradeArrow->ActiveSelf();
}
bool CatwalkPresenter::IsUnlockSignShown() const {
    // Both are asked, because the sign's own switch stays on after a purchase, while the locked
    // picture above it goes off.
    return _lockedPicture->ActiveSelf() && _unlockSign->GetNode().ActiveSelf();
}
bool CatwalkPresenter::IsActivePictureShown() const {
    return _activeBackground->GetNode().ActiveSelf();
}
const std::string& CatwalkPresenter::BackgroundArt() const {
    return _backgroundArt;
}
const std::string& CatwalkPresenter::WorkerSkin() const {
    return _workerSkin;
}

}  // namespace rf
