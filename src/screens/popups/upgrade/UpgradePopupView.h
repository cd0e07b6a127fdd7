#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "control/Purchases.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "numbers/LargeNumber.h"
#include "screens/ProgressBarHelper.h"
#include "screens/adapters/NodeRectTarget.h"

namespace rf {

class Button;
class CashRate;
class ScenePopupShell;
class Sprite;

// The layout the three upgrade popups share, built into a popup shell's
// panel: a header with the building's badge, the level, the next boost and
// its bar; three figure rows, each with its value now and its increase at
// the next level; and the buy button carrying the price (or, at the top, a
// MAX ribbon in its place). The popups only write into it.
class UpgradePopupView {
public:
    struct RowLook {
        std::string_view icon;
        Msg label;
    };
    struct Row {
        Node* node = nullptr;
        Text* label = nullptr;
        Text* value = nullptr;
        Text* delta = nullptr;
    };
    static constexpr int kRows = 3;
    static constexpr float kBarWidth = 600.0f;

    static constexpr Color kTextColor{93, 52, 24, 255};
    static constexpr Color kLabelColor{150, 100, 60, 255};
    static constexpr Color kDeltaColor{40, 158, 48, 255};
    static constexpr Color kPriceColor{255, 255, 255, 255};
    // The grey of a button that cannot be used.
    static constexpr Color kDisabledTint{165, 165, 165, 255};

    // `buttonLabel` is the text above the price ("Upgrade", "Build").
    UpgradePopupView(ScenePopupShell& shell, std::string_view badgeIcon, const std::array<RowLook, kRows>& rows,
                     const Msg& buttonLabel);
    UpgradePopupView(const UpgradePopupView&) = delete;
    UpgradePopupView& operator=(const UpgradePopupView&) = delete;

    Row& RowAt(int index) { return _rows[static_cast<std::size_t>(index)]; }
    const Row& RowAt(int index) const { return _rows[static_cast<std::size_t>(index)]; }
    Text& LevelText() { return _level; }
    const Text& LevelText() const { return _level; }
    Text& MilestoneText() { return _milestone; }
    const Text& MilestoneText() const { return _milestone; }
    Text& PriceText() { return _price; }
    const Text& PriceText() const { return _price; }
    Button& UpgradeButton() { return _button; }
    const Button& UpgradeButton() const { return _button; }
    Node& ActionPanel() const { return _actionPanel; }
    Node& MaxRibbon() const { return _maxRibbon; }
    Node& Header() const { return _header; }
    const ProgressBarHelper& Bar() const { return _bar; }

    // The three increase texts.
    void SetDeltasVisible(bool visible);
    void SetProgress(float progress) { _bar.Progress(progress); }
    // The buy controls shown (or the MAX ribbon instead) and whether the
    // button can be used: white price on green, or red price on grey.
    void SetActionVisible(bool visible);
    void SetAffordable(bool affordable);
    // The bulk switch (x1, x10, x50, Max) under the figures. The choice is
    // this device's, shared by the three popups: Amount reads it and lights
    // its button; a tap stores it and then calls `chosen`.
    BuyAmount Amount();
    void ShowAmount(BuyAmount amount);
    void OnAmountChosen(std::function<void(BuyAmount)> chosen) { _amountChosen = std::move(chosen); }
    // Taps one of the switch's buttons (tests, keyboard).
    void ChooseAmount(BuyAmount amount);
    Button& AmountButton(BuyAmount amount) { return *_amounts[static_cast<std::size_t>(amount)]; }
    // The text above the price: "Upgrade", or "Upgrade x10" for a span.
    void SetButtonLevels(int levels);
    // "in 2m 10s" under the price while it is out of reach and the cash grows.
    void SetTimeUntil(int64_t seconds);
    // The buy controls for a quote: affordable or not, the span on the
    // button, and the time until the cash covers it at `rate` (none without).
    void ShowQuote(const PurchaseQuote& quote, const CashRate* rate);
    Text& TimeUntilText() { return _timeUntil; }
    const Text& TimeUntilText() const { return _timeUntil; }
    // "Holding back 1.2B/s" over the figures while the carrier cannot move
    // all the income that reaches it; hidden at zero. Rewritten only when
    // the amount changes.
    void ShowHeldBack(const LargeNumber& perSecond);

    // Once per frame: the bar follows its progress.
    void Update() { _bar.Update(); }
    // The next boost's level and the bar towards it; past the last boost
    // the text goes and the bar is full. `buffer` keeps the text's storage.
    void ShowBoost(bool hasNext, int nextLevel, float progress, std::string& buffer);
    // The top level: "(MAX)" after the level, the max text instead of the
    // next boost, no increases, a full bar.
    void ShowMaxLevel(int level, std::string& levelBuffer);

private:
    Node& _header;
    Text& _level;
    Text& _milestone;
    Node& _barFill;
    NodeRectTarget _barTarget;
    ProgressBarHelper _bar;
    std::array<Row, kRows> _rows;
    Node& _actionPanel;
    Button& _button;
    Sprite& _buttonSprite;
    Text& _price;
    Node& _maxRibbon;
    Text& _buttonLabel;
    Msg _buttonLabelBase;
    int _buttonLevels = 0;
    I18n::LanguageWatch _language;
    std::string _buttonLabelText;
    Text& _timeUntil;
    std::string _timeUntilText;
    Text& _heldBack;
    std::string _heldBackText;
    LargeNumber _shownHeldBack;
    std::array<Button*, 4> _amounts{};
    std::array<Sprite*, 4> _amountSprites{};
    std::function<void(BuyAmount)> _amountChosen;
};

}  // namespace rf
