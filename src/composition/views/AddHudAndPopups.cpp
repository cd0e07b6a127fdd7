/*
 * Wires the HUD and its popups together through callbacks set in one constructor, then advances
 * them each frame. Collecting the welcome-back cash sends coins flying, and Update turns their
 * progress into the share the wallet still holds back. Doubling goes through the rewarded video:
 * the popup asks for it, the ads helper's state change answers, and the claim's result decides
 * whether the popup shows the doubled amount. The main scene's popup shells must exist before the
 * builder runs, since two popups are built into them.
 */
#include <memory>
#include <string>

#include "composition/MainScene.h"
#include "composition/MainSceneBuilders.h"
#include "control/Boosters.h"
#include "control/GameController.h"
#include "control/ads/RewardedAdsHelper.h"
#include "control/ads/TestModeAdsService.h"
#include "control/extras/GameExtras.h"
#include "engine/scene/Scene.h"
#include "screens/NavigationSystem.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/ads/TestVideoView.h"
#include "screens/art/HudArt.h"
#include "screens/hud/CoinPop.h"
#include "screens/hud/CollectCoins.h"
#include "screens/hud/HeaderPresenter.h"
#include "screens/hud/WalletPresenter.h"
#include "screens/popups/booster/BoosterPopupPresenter.h"
#include "screens/popups/info/InfoPopup.h"
#include "screens/popups/welcome/WelcomeBackPopup.h"

namespace rf {

namespace {

// The HUD with its wallet and controls, the booster popup over the
// session's ads helper and boosters, the test video player, and the
// welcome-back and info popups' content.
class HudAndPopups final : public MainSceneViews {
public:
    HudAndPopups(MainSceneContext& context, const HudSim& sim)
        : _adsHelper(sim.rewardedAds),
          _header(context.scene.Canvas(), context.effects),
          _wallet(_header.WalletAmountText(), _header.IdleCashText(), context.effects,
                  [this] { _header.CoinAnimation().Restart(); }),
          _boosterShell(context.scene.Canvas(), "BoosterPopup", context.scheduler),
          _booster(_boosterShell, _adsHelper, context.effects, sim.controller.VideoBoosters()),
          _welcomeBack(context.main.PopupView(MainScene::Popup::WelcomeBack), context.effects),
          _info(context.main.PopupView(MainScene::Popup::Info), context.effects),
          _coins(context.scene, context.scene.Canvas(), _header.Coin(), context.effects),
          // Built last: it lies over every popup.
          _video(context.scene.Canvas(), sim.ads) {
        PlayerData& data = sim.data;
        _wallet.Construct(data, sim.extras.Income());
        _header.Construct(data);
        _booster.Construct(data);
        _header.SetOnBooster([&navigation = context.navigation, this] { navigation.Show(_boosterShell.Screen()); });
        // The settings builder comes earlier in the builders' order, so openSettings is already
        // filled here.
        _header.SetOnSettings(context.openSettings);
        // The welcome back's earnings are in the cash when it opens; the
        // wallet shows them arrive when they are collected.
        _welcomeBack.onAmountShown = [this](const LargeNumber& amount) { _wallet.HoldBack(amount); };
        _welcomeBack.onCollected = [this, &extras = sim.extras](const Node& from) {
            extras.CollectWelcomeBack();
            _coins.Fly(from);
            _counting = true;
        };
        _coins.onLanded = [this] { _header.CoinAnimation().Restart(); };
        GameExtras& extras = sim.extras;
        _welcomeBack.doubleOffered = [&extras] { return extras.Double().IsOpen(); };
        // With no ad ready it returns before subscribing, so no subscription is left waiting for
        // an answer.
        _welcomeBack.watchForDouble = [this, &extras] {
            if (!_adsHelper.IsAdsReady()) return;
            // Only the answer to this video counts, as with the booster.
            _doubleAnswer = _adsHelper.onAdsChangedState.Subscribe([this, &extras](const RewardedVideoAdsState& state) {
                // Dropped first, so a later state change cannot claim again. The amount is read
                // before ClaimDouble, while the offer is still unclaimed; a claim of zero leaves
                // the popup unchanged.
                _doubleAnswer.Dispose();
                const LargeNumber doubled = extras.Double().DoubledAmount();
                if (extras.ClaimDouble(state) > LargeNumber{}) _welcomeBack.ShowDoubled(doubled);
            });
            // Comes after the subscription, so an answer given during this call is not missed.
            _adsHelper.ShowRewardedVideo();
        };
    }

    WelcomeBackPopup& WelcomeBack() { return _welcomeBack; }

    void Update(float deltaSeconds) override {
        _coins.Update(deltaSeconds);
        _wallet.Tick();
        _header.Tick();
        // Uses the progress that _coins.Update has just advanced: at 0.25 the wallet still holds
        // back 0.75. The first frame after the flight ends sets the share to 0 and clears
        // _counting.
        if (_counting) {
            _wallet.SetHeldShare(_coins.IsFlying() ? 1.0f - _coins.Progress() : 0.0f);
            _counting = _coins.IsFlying();
        }
        _booster.Update();
        _video.Update(deltaSeconds);
    }

    void SetCanvasSize(Vec2 size) override {
        _header.SetCanvasSize(size);
        // The welcome-back and info shells belong to MainScene, so only the booster's own shell is
        // sized here.
        _boosterShell.SetCanvasSize(size);
        _video.SetCanvasSize(size);
    }

    BoosterPopupPresenter& Booster() { return _booster; }

private:
    RewardedAdsHelper& _adsHelper;
    // Declaration order matters: the wallet and the coins are built from parts of the header, and
    // the booster from its shell.
    HeaderPresenter _header;
    WalletPresenter _wallet;
    ScenePopupShell _boosterShell;
    BoosterPopupPresenter _booster;
    WelcomeBackPopup _welcomeBack;
    InfoPopup _info;
    CollectCoins _coins;
    bool _counting = false;
    TestVideoView _video;
    // Last, so it is destroyed before the members its callback uses.
    Subscription _doubleAnswer;
};

}  // namespace

// The main scene's views of the HUD, the booster, welcome-back and info popups.
void AddHudAndPopups(MainSceneContext& context, const HudSim& sim, MainSceneViewList& views) {
    HudArt::Register(context.art);
    // The callbacks capture this, so the object must keep its address; growing the list moves only
    // the pointer.
    views.push_back(std::make_unique<HudAndPopups>(context, sim));
}

}  // namespace rf
