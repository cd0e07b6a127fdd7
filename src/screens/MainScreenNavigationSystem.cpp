/*
 * Turns each request for a main scene popup into one NavigationSystem::Show call with its data and
 * front flag, after the opening sound where there is one. The popup requests meet in Open, which
 * handles popups that are not set; the navigation then decides whether to show, as it drops
 * requests during a transition. The overlay and the forced close go to the navigation directly.
 */
#include "screens/MainScreenNavigationSystem.h"

#include <string>

#include "engine/Log.h"
#include "state/PrefsHelper.h"

namespace rf {

MainScreenNavigationSystem::MainScreenNavigationSystem(NavigationSystem& navigationSystem, IEffectPlayer& effects,
                                                       Popups popups)
    : _navigationSystem(&navigationSystem), _effects(effects), _popups(popups) {}

MainScreenNavigationSystem::~MainScreenNavigationSystem() {
    _navigationSystem = nullptr;
}

void MainScreenNavigationSystem::Open(ScreenPresenter* popup, const char* what, const std::any& extraData,
                                      bool setAsLastSibling) {
    if (popup == nullptr) {
        Log::Warning(std::string("popup not set: ") + what);
        return;
    }
    _navigationSystem->Show(*popup, extraData, setAsLastSibling);
}

void MainScreenNavigationSystem::ShowUpgradeLift() {
    _effects.PlaySound(Audio::elevator_open_alternative);
    Open(_popups.upgradeLiftPopup, "upgradeLiftPopup", {}, true);
}

void MainScreenNavigationSystem::ShowUpgradeWarehouse() {
    _effects.PlaySound(Audio::shop_open);
    Open(_popups.upgradeWarehousePopup, "upgradeWarehousePopup", {}, true);
}

void MainScreenNavigationSystem::ShowUpgradeModelPopup(IMinerGenerator& minerGenerator) {
    _effects.PlaySound(Audio::conveyer_opened);
    // std::any keeps the exact type, here a non-const IMinerGenerator*, and any_cast must name
    // that very type. Only the pointer is stored, so the generator has to outlive the popup's use
    // of it.
    Open(_popups.upgradeCatwalkPopup, "upgradeCatwalkPopup", std::any(&minerGenerator),
         PrefsHelper::GetTutorPhase() != 0);
}

void MainScreenNavigationSystem::ShowUnlockCatwalk(const MinerSettings& minerSettings) {
    Open(_popups.unlockCatwalkPopup, "unlockCatwalkPopup", std::any(&minerSettings), false);
}

void MainScreenNavigationSystem::ShowManagerPopup(const ManagerInfo& managerInfo) {
    // The record itself is copied into the any, so the caller's ManagerInfo may be a temporary;
    // whatever its callbacks refer to must still live when they run.
    Open(_popups.managerPopup, "managerPopup", std::any(managerInfo), PrefsHelper::IsTutorFinished());
}

void MainScreenNavigationSystem::ShowWelcomeBack(const WelcomeBackData& welcomeBackData) {
    Open(_popups.welcomeBackPopup, "welcomeBackPopup", std::any(welcomeBackData), true);
}

void MainScreenNavigationSystem::ShowInfoPopup(const InfoPopupData& infoData) {
    Open(_popups.infoPopup, "infoPopup", std::any(infoData), true);
}

void MainScreenNavigationSystem::EnableOverlay(bool enable) {
    // The overlay is an IScreenRoot, not a ScreenPresenter, so it cannot go through Open and does
    // not enter the popup stack.
    if (_popups.overlayController == nullptr) {
        Log::Warning("popup not set: overlayController");
        return;
    }
    _navigationSystem->EnableOverlay(enable, *_popups.overlayController);
}

void MainScreenNavigationSystem::CloseCurrentScreen() {
    _navigationSystem->ForceCloseCurrentScreen();
}

}  // namespace rf
