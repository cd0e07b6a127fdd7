#pragma once

#include <array>
#include <string>

#include "control/launch/Boardroom.h"
#include "engine/Scheduler.h"
#include "screens/adapters/ScenePopupShell.h"

namespace rf {

class Button;
class IEffectPlayer;
class Text;

// The boardroom: each lasting upgrade with its level, its effect now and
// with the next level, the income factor before and after paying, and a
// button with its price in investors. The figures are the boardroom's quotes; a tap buys through
// Boardroom::Buy and the screen is filled again from new quotes.
class BoardroomScreen {
public:
    BoardroomScreen(Node& canvas, Scheduler& scheduler, Boardroom& board, IEffectPlayer& effects);

    ScenePopupShell& Shell() { return _shell; }
    ScreenPresenter& Screen() { return _shell.Screen(); }
    void SetCanvasSize(Vec2 size) { _shell.SetCanvasSize(size); }
    // Fills every row from the boardroom's quotes.
    void Fill();

    const Text& Name(BoardroomUpgrade upgrade) const { return *Row(upgrade).name; }
    const Text& Effect(BoardroomUpgrade upgrade) const { return *Row(upgrade).effect; }
    const Text& Factor(BoardroomUpgrade upgrade) const { return *Row(upgrade).factor; }
    Button& BuyButton(BoardroomUpgrade upgrade) const { return *Row(upgrade).buy; }
    const Text& BuyCaption(BoardroomUpgrade upgrade) const { return *Row(upgrade).caption; }

    // The texts of one upgrade's row.
    struct RowText {
        std::string name;     // with the level bought and the top
        std::string effect;   // now and with the next level
        std::string factor;   // the income factor before and after paying
        std::string caption;  // the price; empty at the top level
    };
    static void Describe(BoardroomUpgrade upgrade, const BoardroomQuote& quote, RowText& out);
    // One level's effect as the player reads it ("5 lines", "-10%").
    static std::string EffectText(BoardroomUpgrade upgrade, double effect);

private:
    struct UpgradeRow {
        Text* name = nullptr;
        Text* effect = nullptr;
        Text* factor = nullptr;
        Button* buy = nullptr;
        Text* caption = nullptr;
    };
    const UpgradeRow& Row(BoardroomUpgrade upgrade) const { return _rows[static_cast<std::size_t>(upgrade)]; }

    ScenePopupShell _shell;
    Boardroom& _board;
    IEffectPlayer& _effects;
    std::array<UpgradeRow, kBoardroomUpgrades.size()> _rows{};
    RowText _text;
};

}  // namespace rf
