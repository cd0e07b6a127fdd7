#pragma once

#include "screens/InfoPopupData.h"

namespace rf {

class Button;
class IEffectPlayer;
class ScenePopupShell;
class Text;

// A popup with a title, a description and two controls that both close it
// (the data's callback is the caller's; the popup does not run it).
class InfoPopup {
public:
    InfoPopup(ScenePopupShell& shell, IEffectPlayer& effects);
    InfoPopup(const InfoPopup&) = delete;
    InfoPopup& operator=(const InfoPopup&) = delete;

    void ConfigureViews(const InfoPopupData& data);

    const Text& TitleText() const;
    const Text& DescriptionText() const;
    Button& ActionButton() const { return actionButton; }
    Button& CancelButton() const;

private:
    ScenePopupShell& _shell;
    IEffectPlayer& _effects;
    Button& actionButton;
};

}  // namespace rf
