#pragma once

#include <gtest/gtest.h>

#include "composition/views/ManagerAndSettingsViews.h"
#include "control/GameSession.h"
#include "engine/scene/Scene.h"
#include "platform/PlayedGame.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "state/GameState.h"

namespace rf::test {

// The played game with handles on the manager popup and the settings screen.
struct ManagerGame : PlayedGame {
    ManagerAndSettingsViews& Views() {
        ManagerAndSettingsViews* views = ManagerAndSettingsViews::Find(Main().Views());
        if (views == nullptr) throw std::runtime_error("the manager and settings views were not built");
        return *views;
    }
    ManagerPopupPresenter& Popup() { return Views().Manager(); }
    GameSession& Sim() { return root.Simulation(); }
    GameState& State() { return Sim().State(); }
    MinerGenerator& Line(int i) { return *Sim().Lines().GetGenerators()[static_cast<std::size_t>(i)]; }
    // The centre of a canvas node in screen pixels.
    Vec2 ScreenCentre(const Node& node) { return Main().GetScene().NodeToScreen(node).Apply({0, 0}); }
    // Frames enough for a popup's show or hide transition.
    void Settle() { Run(45); }
};

}  // namespace rf::test
