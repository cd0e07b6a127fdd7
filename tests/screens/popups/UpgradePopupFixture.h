#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "control/GameSession.h"
#include "engine/scene/Text.h"
#include "engine/scene/ViewLink.h"
#include "platform/PlayedGame.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "screens/NavigationSystem.h"
#include "state/GameState.h"
#include "world/warehouse/DeliveryPresenter.h"

namespace rf::test {

// The whole game with the upgrade popups, tapped at their controls' pixels.
struct UpgradePopupFixture : ::testing::Test {
    using Popup = MainScene::Popup;

    PlayedGame game;

    GameSession& Sim() { return game.root.Simulation(); }
    GameState& State() { return Sim().State(); }
    void SetMoney(const LargeNumber& money) { State().playerMoney.SetValue(money); }
    MinerGenerator& LineAt(int id) { return *Sim().Lines().GetGenerators().at(static_cast<std::size_t>(id)); }
    // The warehouse in the world, with the lift's and the warehouse's plates.
    DeliveryPresenter& Plates() {
        auto* link = game.Main().GetScene().World().GetComponentInChildren<ViewLink<DeliveryPresenter>>();
        if (link == nullptr || link->Get() == nullptr) throw std::runtime_error("no warehouse view");
        return *link->Get();
    }
    ScenePopupShell& Shell(Popup p) { return game.Main().PopupView(p); }
    bool IsOnTop(Popup p) { return game.root.Navigation().Top() == &Shell(p).Screen(); }

    Node& At(Popup p, const char* path) {
        Node* node = Shell(p).Panel().Find(path);
        if (node == nullptr) throw std::runtime_error(std::string("no node ") + path);
        return *node;
    }
    const std::string& TextOf(Popup p, const char* path) { return At(p, path).GetComponent<Text>()->DisplayText(); }
    Vec2 PixelOf(const Node& node) { return game.Main().GetScene().NodeToScreen(node).Apply({0, 0}); }
    // A tap on the node's centre, and a few frames for it to settle.
    void Tap(Popup p, const char* path) {
        game.TapPixel(PixelOf(At(p, path)));
        game.Idle(2);
    }
    // Shown and faded in.
    void Settle() { game.Idle(30); }
    // Writes the drawn frame when RF_POPUP_SHOTS names a folder, so the
    // popups can be looked at.
    void Shot(const char* name) {
        const char* dir = std::getenv("RF_POPUP_SHOTS");
        if (dir == nullptr) return;
        game.Run(2);
        game.backend.WritePng(std::string(dir) + "/" + name + ".png");
    }
};

}  // namespace rf::test
