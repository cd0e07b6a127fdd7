#pragma once

#include "control/IMainScreenNavigation.h"
#include "production/IMinerGenerator.h"
#include "screens/IEffectPlayer.h"
#include "screens/InfoPopupData.h"
#include "screens/ManagerInfo.h"
#include "screens/NavigationSystem.h"
#include "settings/GameSettings.h"

namespace rf {

class PopupPresenter;

// The main scene's popup opener: knows each popup and opens it with its data
// and its opening sound (played before the show request, so a dropped request
// still sounds). A popup that is not set is not opened.
//
// Extra data handed to the popups' show callbacks: `IMinerGenerator*` for the
// line upgrade, `const MinerSettings*` for the line unlock, and copies of the
// `ManagerInfo`, `WelcomeBackData` and `InfoPopupData` records.
class MainScreenNavigationSystem final : public IMainScreenNavigation {
public:
    // The popups of the main scene, set by the scene's builder.
    struct Popups {
        ScreenPresenter* upgradeLiftPopup = nullptr;
        ScreenPresenter* upgradeWarehousePopup = nullptr;
        ScreenPresenter* upgradeCatwalkPopup = nullptr;
        ScreenPresenter* unlockCatwalkPopup = nullptr;
        ScreenPresenter* managerPopup = nullptr;
        ScreenPresenter* welcomeBackPopup = nullptr;
        ScreenPresenter* infoPopup = nullptr;
        IScreenRoot* overlayController = nullptr;
        PopupPresenter* popupPresenter = nullptr;
    };

    MainScreenNavigationSystem(NavigationSystem& navigationSystem, IEffectPlayer& effects, Popups popups);
    ~MainScreenNavigationSystem() override;
    MainScreenNavigationSystem(const MainScreenNavigationSystem&) = delete;
    MainScreenNavigationSystem& operator=(const MainScreenNavigationSystem&) = delete;

    void ShowUpgradeLift();
    void ShowUpgradeWarehouse();
    // Brought to the front only once the first tutorial phase is over.
    void ShowUpgradeModelPopup(IMinerGenerator& minerGenerator);
    void ShowUnlockCatwalk(const MinerSettings& minerSettings);
    // Brought to the front only once the tutorial is finished.
    void ShowManagerPopup(const ManagerInfo& managerInfo);
    void ShowWelcomeBack(const WelcomeBackData& welcomeBackData) override;
    void ShowInfoPopup(const InfoPopupData& infoData);

    void EnableOverlay(bool enable);
    void CloseCurrentScreen();

    const Popups& GetPopups() const { return _popups; }

private:
    void Open(ScreenPresenter* popup, const char* what, const std::any& extraData, bool setAsLastSibling);

    NavigationSystem* _navigationSystem;
    IEffectPlayer& _effects;
    Popups _popups;
};

}  // namespace rf
