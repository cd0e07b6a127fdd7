/*
 * Shows the time left on the income booster, what one more video would add, and a button to watch
 * it. Construct follows the current game's time left, and each new value goes through Redraw,
 * which sets the texts, picks one of three button states and moves the bars. A tap goes through
 * Watch, which waits for a single outcome in OnAdsState and passes it to the boosters. `_state` is
 * null until a game is ready and again once it goes, and the terms are quoted anew on each redraw.
 */
#include "screens/popups/booster/BoosterPopupPresenter.h"

#include <array>
#include <cstdio>
#include <string>

#include "control/Boosters.h"
#include "control/ads/RewardedAdsHelper.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeBuild.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/HudArt.h"
#include "state/GameState.h"
#include "state/PlayerData.h"

namespace rf {

namespace {

constexpr Vec2 kBarSize{800.0f, 64.0f};
constexpr float kBarY = -60.0f;
constexpr float kButtonY = -340.0f;
constexpr Color kInk{93, 52, 24, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kDarkFill{255, 204, 128, 255};
constexpr Color kLightFill{255, 160, 0, 255};
constexpr Color kWatchTint{67, 160, 71, 255};
constexpr Color kWaitTint{120, 144, 156, 255};

// A bar's fill grows to the right from the frame's left edge.
Node& Fill(Node& frame, const char* name, Color tint) {
    Node& node = MakePicture(frame, name, HudArt::kBarFill, {-kBarSize.x * 0.5f, 0}, {0, kBarSize.y}, tint);
    // The pivot on the left edge is what keeps that end at x = -400 while the bar's width changes.
    node.SetPivot({0.0f, 0.5f});
    return node;
}

Node& BarFrame(Node& panel) {
    return MakePicture(panel, "Bar", HudArt::kBarFrame, {0, kBarY}, kBarSize);
}

// "12h": the bar's scale, in whole hours where it is whole.
std::string HoursText(int64_t seconds) {
    if (seconds % 3600 == 0) return Format(TrC("duration", "%dh"), seconds / 3600);
    return Utils::GenerateShotTimeTextHours(static_cast<int>(seconds));
}

// What one video gives, as the simulation grants it: "double your income
// for two hours".
std::string TermsText(const VideoBoosterQuote& terms) {
    static constexpr std::array<Msg, 13> kHours{
        Msg("zero hours"), Msg("one hour"),     Msg("two hours"),   Msg("three hours"), Msg("four hours"),
        Msg("five hours"), Msg("six hours"),    Msg("seven hours"), Msg("eight hours"), Msg("nine hours"),
        Msg("ten hours"),  Msg("eleven hours"), Msg("twelve hours")};
    const int64_t hours = terms.seconds / 3600;
    std::string length;
    // Words exist for whole hours up to twelve: 7200 picks index 2, "two hours", while 5400 and
    // 46800 (thirteen hours) fall back to the time format.
    if (terms.seconds % 3600 != 0 || hours >= static_cast<int64_t>(kHours.size())) {
        length = Utils::GenerateShotTimeTextHours(static_cast<int>(terms.seconds));
    } else {
        length = Tr(kHours[static_cast<std::size_t>(hours)]);
    }
    if (terms.factor == 2.0f) {
        // TRANSLATORS: %s is a length of time ("two hours", "1h 30m").
        return Format(Tr("Watch a short video to\ndouble your income\nfor %s!"), length);
    }
    char factor[32];
    // %g drops trailing zeros, so 3.0 reads as 3 and 2.5 stays 2.5.
    std::snprintf(factor, sizeof factor, "%g", static_cast<double>(terms.factor));
    // TRANSLATORS: the first %s is a factor ("3"), the second a length of time ("two hours").
    return Format(Tr("Watch a short video to\nmultiply by %s your income\nfor %s!"), factor, length);
}

}  // namespace

// Members are initialized in the order they are declared, and the light fill is created in the
// dark fill's parent, so `_darkFill` has to be declared before `_lightFill`. Added second, the
// light fill covers the dark one, which shows only where it reaches further.
BoosterPopupPresenter::BoosterPopupPresenter(ScenePopupShell& shell, RewardedAdsHelper& rewardAdsHelper,
                                             IEffectPlayer& effects, Boosters& boosters)
    : _shell(shell),
      _rewardAdsHelper(rewardAdsHelper),
      _effects(effects),
      _boosters(boosters),
      _progressTexts(MakeChild(shell.Panel(), "ProgressTexts", {0, 0}, {0, 0})),
      _remainingTimeText(MakeLabel(_progressTexts, "RemainingTime", {30.0f, 50.0f}, {500.0f, 90.0f}, 64.0f, kInk)),
      _darkFill(Fill(BarFrame(shell.Panel()), "Dark", kDarkFill)),
      _lightFill(Fill(*_darkFill.Parent(), "Light", kLightFill)),
      _smallButton(
          MakePicture(shell.Panel(), "SmallButton", HudArt::kPillButton, {0, kButtonY}, {580.0f, 150.0f}, kWatchTint)),
      _watchAdButton(_smallButton.AddComponent<Button>()),
      _smallButtonText(MakeLabel(_smallButton, "Text", {0, 4.0f}, {560.0f, 150.0f}, 64.0f, kWhite)),
      _largeButton(
          MakePicture(shell.Panel(), "LargeButton", HudArt::kPillButton, {0, kButtonY}, {820.0f, 150.0f}, kWaitTint)),
      _largeButtonText(MakeLabel(_largeButton, "Text", {0, 4.0f}, {800.0f, 150.0f}, 56.0f, kWhite)),
      _darkRect(_darkFill),
      _lightRect(_lightFill),
      darkProgressBar(_darkRect, 0.0f, true, kBarSize.x),
      lightProgressBar(_lightRect, 0.0f, true, kBarSize.x) {
    shell.SetTitle(Msg("Double income"));
    Node& body = shell.Body().GetNode();
    // Clear of the header above and of the time left below.
    body.SetLocalPosition(0.0f, 225.0f);
    body.SetSize({860.0f, 200.0f});
    body.GetComponent<Text>()->SetFontSize(54.0f);
    const VideoBoosterQuote terms = _boosters.QuoteVideoBooster();
    shell.SetBody(TermsText(terms));
    MakePicture(_progressTexts, "Clock", HudArt::kClock, {-230.0f, 50.0f}, {84.0f, 84.0f});
    _maxText =
        &MakeLabel(_progressTexts, "Max", {kBarSize.x * 0.5f - 40.0f, kBarY - 80.0f}, {160.0f, 60.0f}, 42.0f, kInk);
    _maxText->SetText(HoursText(terms.maxSeconds));
    MakeLabel(_progressTexts, "Min", {-kBarSize.x * 0.5f + 30.0f, kBarY - 80.0f}, {160.0f, 60.0f}, 42.0f, kInk)
        .SetText(Format(TrC("duration", "%dh"), 0));
    // The bars start at once, so no redraw before their first frame is lost.
    _nextVideoText.reserve(40);
    darkProgressBar.Update();
    lightProgressBar.Update();
    _watchAdButton.AddListener([this] { Watch(); });
    _rewardAdsHelper.Initialize();
    // Gives the popup its look for no booster until Construct brings a game's time.
    Redraw(0);
}

BoosterPopupPresenter::~BoosterPopupPresenter() = default;

void BoosterPopupPresenter::Construct(PlayerData& playerData) {
    _ready = playerData.IsDataReady().Subscribe([this, &playerData](const bool& ready) {
        GameState* state = playerData.GetCurrentState();
        if (ready && state != nullptr) {
            SubscribeToEvents(*state);
        } else {
            // The old game's state must not be read after this; OnAdsState and Update test
            // `_state` for null before they use it.
            _timeLeft.Dispose();
            _state = nullptr;
        }
    });
}

void BoosterPopupPresenter::SubscribeToEvents(GameState& state) {
    // Set before subscribing: the first value can call Redraw at once, whose Update may read
    // `_state`.
    _state = &state;
    _timeLeft = state.adsBoosterTimeLeft.Subscribe([this](const int64_t& tl) { Redraw(tl); });
}

void BoosterPopupPresenter::Watch() {
    if (_waitForResult.IsActive()) return;
    // Tested before subscribing, as a wait without a video would block later taps until some
    // outcome arrived.
    if (!_rewardAdsHelper.IsAdsReady()) return;
    _effects.PlaySound(Audio::buttop_tap);
    // Only the next outcome counts: subscribe before the video can end.
    _waitForResult =
        _rewardAdsHelper.onAdsChangedState.Subscribe([this](const RewardedVideoAdsState& state) { OnAdsState(state); });
    _rewardAdsHelper.ShowRewardedVideo();
}

void BoosterPopupPresenter::OnAdsState(RewardedVideoAdsState state) {
    // One outcome ends the wait, whether it earns the booster or not, and frees the button for the
    // next tap. `state` is passed by value, so it stays valid after the subscription that
    // delivered it is gone.
    _waitForResult.Dispose();
    if (!_boosters.GrantVideoBooster(state)) return;
    // The count went up with the grant; the time left may not have changed yet.
    if (_state != nullptr) Redraw(_state->adsBoosterTimeLeft.Value());
}

void BoosterPopupPresenter::Redraw(int64_t timeLeft) {
    const int64_t t = timeLeft < 0 ? 0 : timeLeft;
    const std::string text = Utils::GenerateShotTimeTextHours(static_cast<int>(t));
    _remainingTimeText.SetText(text);
    _nextVideoText.clear();
    // TRANSLATORS: %s is the time until the next video can be watched ("1h 30m").
    AppendFormat(_nextVideoText, Tr("Next video: %s"), {text});
    _largeButtonText.SetText(_nextVideoText);
    const VideoBoosterQuote quote = _boosters.QuoteVideoBooster();
    const auto full = static_cast<float>(quote.maxSeconds);
    // With a maximum of 43200 and 10800 left the light bar stands at 0.25. If a video gives 7200,
    // the dark one goes to 18000 / 43200, about 0.42, and the strip between them is what the next
    // video adds.
    lightProgressBar.Progress(static_cast<float>(t) / full);
    // Time is running and no further video is available: the wait button takes the watch button's
    // place at the same spot, and the dark bar is emptied as there is no gain to preview.
    if (t >= 1 && !quote.available) {
        _smallButton.SetActive(false);
        _largeButton.SetActive(true);
        _progressTexts.SetActive(true);
        darkProgressBar.Progress(0.0f);
    } else if (t >= 1) {
        _largeButton.SetActive(false);
        _smallButton.SetActive(true);
        _progressTexts.SetActive(true);
        _smallButtonText.SetText(Msg("Watch More"));
        darkProgressBar.Progress(static_cast<float>(t + quote.seconds) / full);
    } else {
        _largeButton.SetActive(false);
        _smallButton.SetActive(true);
        _progressTexts.SetActive(false);
        _smallButtonText.SetText(Msg("Watch Ad"));
        // Nothing is left, so the dark bar shows one video's gain from zero: 7200 of 43200 is
        // about 0.17.
        darkProgressBar.Progress(static_cast<float>(quote.seconds) / full);
    }
    // The bars show the new values in this frame already.
    Update();
}

void BoosterPopupPresenter::Update() {
    // The terms and the scale are set as finished strings, so a new language needs them built
    // again. Redraw calls back into this method, which relies on Changed reporting a given change
    // just once.
    if (_language.Changed()) {
        const VideoBoosterQuote terms = _boosters.QuoteVideoBooster();
        _shell.SetBody(TermsText(terms));
        _maxText->SetText(HoursText(terms.maxSeconds));
        Redraw(_state != nullptr ? _state->adsBoosterTimeLeft.Value() : 0);
    }
    darkProgressBar.Update();
    lightProgressBar.Update();
}

}  // namespace rf
