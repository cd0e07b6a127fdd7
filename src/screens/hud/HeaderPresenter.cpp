/*
 * Builds the header at the canvas's top edge, keeps it fitted to the canvas, and shows the
 * booster's remaining time under its button. Construct follows the player data: once it is ready,
 * the current state's booster time is subscribed to, and each value goes through OnBoosterTime,
 * which alone decides between the idle caption and a time. Tick writes a running time again after
 * a language change. Button taps go to callbacks and are ignored while none is set.
 */
#include "screens/hud/HeaderPresenter.h"

#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/CanvasFit.h"
#include "screens/IEffectPlayer.h"
#include "screens/art/HudArt.h"
#include "screens/hud/CoinPop.h"
#include "state/GameState.h"
#include "state/PlayerData.h"

namespace rf {

namespace {

constexpr Vec2 kWalletSize{560.0f, 124.0f};
constexpr float kWalletY = -120.0f;  // below the top edge
constexpr float kCoinSize = 150.0f;
constexpr Vec2 kIncomeSize{420.0f, 66.0f};
constexpr float kButtonSize = 140.0f;
// The buttons' distance from the middle at the design width; SetCanvasSize turns it into a fixed
// distance from the sides.
constexpr float kButtonX = 430.0f;
constexpr Color kBoosterTint{255, 143, 0, 255};
constexpr Color kSettingsTint{84, 110, 122, 255};
constexpr Color kCaption{255, 255, 255, 255};
constexpr Msg kBoosterIdleCaption = Msg("x2 Boost");

Node& Child(Node& parent, const char* name, Vec2 at, Vec2 size) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(at.x, at.y);
    node.SetSize(size);
    return node;
}

Node& Picture(Node& parent, const char* name, std::string_view art, Vec2 at, Vec2 size,
              Color tint = {255, 255, 255, 255}) {
    Node& node = Child(parent, name, at, size);
    node.AddComponent<Sprite>(std::string(art)).SetColor(tint);
    return node;
}

Text& Label(Node& parent, const char* name, Vec2 at, Vec2 size, float fontSize, Color color,
            TextAlign align = TextAlign::Center) {
    Text& text = Child(parent, name, at, size).AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(align);
    return text;
}

// `iconShare` is the icon's part of the button's size: 0.7 of 140 makes it 98. The icon is a child
// of the button, so it moves along with it.
Button& RoundButton(Node& parent, const char* name, Vec2 at, Color tint, std::string_view icon, float iconShare) {
    Node& node = Picture(parent, name, HudArt::kRoundButton, at, {kButtonSize, kButtonSize}, tint);
    Picture(node, "Icon", icon, {0, kButtonSize * 0.02f}, {kButtonSize * iconShare, kButtonSize * iconShare});
    return node.AddComponent<Button>();
}

// A dark plate under the booster's caption, so its white letters read over
// the clouds; returns the button's node for the caption itself.
Node& CaptionPlate(Node& button) {
    // The plate is made before the caption at the same offset, 86.8 below the button's centre, and
    // so lies behind it. It is 216 by 60 against the caption's 204 by 54, leaving a small margin.
    Picture(button, "CaptionBack", HudArt::kWallet, {-18.0f, -kButtonSize * 0.62f}, {216.0f, 60.0f});
    return button;
}

}  // namespace

// Parents must be initialised before the pictures and texts made inside them, so keep that order
// when adding members. Heights are negative because the root sits on the canvas's top edge. The
// coin hangs over the wallet's left end, from -335 to -185, and the amount is moved 45 to the
// right to start clear of it at -160.
HeaderPresenter::HeaderPresenter(Node& canvas, IEffectPlayer& effects)
    : _effects(effects),
      _root(canvas.CreateChild("Hud")),
      _back(Picture(_root, "Back", HudArt::kHeader, {0, -kHeight * 0.5f}, {kDesignWidth, kHeight})),
      _moneyContainer(Picture(_root, "Wallet", HudArt::kWallet, {0, kWalletY}, kWalletSize)),
      _coin(
          Picture(_moneyContainer, "Coin", HudArt::kCoin, {-kWalletSize.x * 0.5f + 20.0f, 0}, {kCoinSize, kCoinSize})),
      _coinPop(_coin.AddComponent<CoinPop>()),
      _amount(Label(_moneyContainer, "Amount", {kCoinSize * 0.3f, 0}, {kWalletSize.x - kCoinSize, kWalletSize.y}, 80.0f,
                    {255, 255, 255, 255})),
      _income(Label(Picture(_root, "Income", HudArt::kIncome, {kCoinSize * 0.3f, kWalletY - 112.0f}, kIncomeSize),
                    "Text", {0, 0}, kIncomeSize, 46.0f, {255, 255, 255, 255})),
      _booster(RoundButton(_root, "Booster", {-kButtonX, kWalletY}, kBoosterTint, HudArt::kBoosterIcon, 0.7f)),
      _boosterCaption(Label(CaptionPlate(_booster.GetNode()), "Caption", {-18.0f, -kButtonSize * 0.62f},
                            {204.0f, 54.0f}, 38.0f, kCaption)),
      _settings(RoundButton(_root, "Settings", {kButtonX, kWalletY}, kSettingsTint, HudArt::kGear, 0.62f)) {
    // The HUD lies under every popup.
    _root.SetAsFirstSibling();
    _amount.SetText("0");
    _income.SetText("0/s");
    // "1.23B/s earned" stays inside its pill.
    _income.SetShrinkToFit(true);
    _boosterCaption.SetShrinkToFit(true);
    _boosterCaption.SetText(kBoosterIdleCaption);
    // The callback is looked up at the tap, so it may be set or replaced after construction.
    // Without one, the tap makes no sound either.
    _booster.AddListener([this] {
        if (!_onBooster) return;
        _effects.PlaySound(Audio::buttop_tap);
        _onBooster();
    });
    _settings.AddListener([this] {
        if (!_onSettings) return;
        _effects.PlaySound(Audio::buttop_tap);
        _onSettings();
    });
}

float HeaderPresenter::ScaleFor(Vec2 size) {
    return CanvasFit(size, {kDesignWidth, 0.0f});
}

void HeaderPresenter::SetCanvasSize(Vec2 size) {
    const float scale = ScaleFor(size);
    // The canvas's origin is its centre, so half the height is the top edge.
    _root.SetLocalPosition(0.0f, size.y * 0.5f);
    _root.SetLocalScale(scale);
    // In the header's own units: the shade spans the width, the controls
    // keep their distance from the sides.
    const float width = size.x / scale;
    _back.SetSize({width, kHeight});
    // The bracket is the button's distance from the side at the design width. At that width the
    // result is kButtonX, 430; a header 200 units wider gives 530.
    const float buttonX = width * 0.5f - (kDesignWidth * 0.5f - kButtonX);
    _booster.GetNode().SetLocalPosition(-buttonX, kWalletY);
    _settings.GetNode().SetLocalPosition(buttonX, kWalletY);
}

void HeaderPresenter::Construct(PlayerData& playerData) {
    // The state is asked for on every notice, not kept, so the caption follows whichever state is
    // current then. `playerData` is held by reference and must outlive this subscription.
    _ready = playerData.IsDataReady().Subscribe([this, &playerData](const bool& ready) {
        GameState* state = playerData.GetCurrentState();
        if (ready && state != nullptr) {
            ShowBoosterTime(state->adsBoosterTimeLeft);
        } else {
            // Lets go of the old state's timer first, so it can't write over the idle caption set
            // next.
            _boosterTime.Dispose();
            OnBoosterTime(0);
        }
    });
}

void HeaderPresenter::ShowBoosterTime(const ReactiveProperty<int64_t>& adsBoosterTimeLeft) {
    _boosterTime = adsBoosterTimeLeft.Subscribe([this](const int64_t& seconds) { OnBoosterTime(seconds); });
}

void HeaderPresenter::Tick() {
    // Only a running time needs writing again here; with no booster active the caption is left
    // alone.
    if (!_language.Changed() || _shownSeconds <= 0) return;
    const int64_t shown = _shownSeconds;
    // OnBoosterTime skips a number already shown. Since it never stores a negative one, -1 makes
    // it write the same time again in the new language.
    _shownSeconds = -1;
    OnBoosterTime(shown);
}

void HeaderPresenter::OnBoosterTime(int64_t seconds) {
    // Negative times count as 0, so -5 gives the idle caption just as 0 does.
    const int64_t shown = seconds > 0 ? seconds : 0;
    // Repeated values stop here, which saves formatting and laying out the same text.
    if (shown == _shownSeconds) return;
    _shownSeconds = shown;
    if (shown == 0) {
        _boosterCaption.SetShrinkToFit(true);
        _boosterCaption.SetText(kBoosterIdleCaption);
    } else {
        _boosterCaption.SetText(Utils::GenerateShotTimeTextHours(static_cast<int>(shown)));
    }
}

}  // namespace rf
