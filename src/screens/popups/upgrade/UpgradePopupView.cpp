/*
 * Builds the node tree of an upgrade popup inside a shell's panel and offers setters that switch,
 * tint and rewrite its parts. Construction runs from the header down to the texts around the
 * button, and later steps find earlier nodes by name, so names and order matter. After that a
 * popup pushes a quote, boost or top-level state in, while taps on the amount switch are stored in
 * the player's choices and passed on through a callback. The button label and the held-back text
 * remember what they show, so they can be rebuilt when the language changes.
 */
#include "screens/popups/upgrade/UpgradePopupView.h"

#include "state/GlobalConstant.h"

#include "screens/popups/upgrade/UpgradeTexts.h"

#include <string>

#include "control/PlayerChoices.h"
#include "control/extras/CashRate.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "numbers/Utils.h"
#include "screens/ColorManager.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/UpgradePopupArt.h"

namespace rf {

namespace {

// Panel units: the panel is 960 x 1000 around its centre, the title bar
// takes its top 160.
constexpr float kHeaderY = 235.0f;
// Measured from the header's centre: texts run from -190 to 430, inside the header's half width of
// 450, and the bar track shares the same left edge.
constexpr float kTextX = -190.0f;  // where the header's texts start
constexpr float kTextWidth = 620.0f;
constexpr float kBarHeight = 40.0f;
constexpr float kFirstRowY = 54.0f;
// With cards 108 high, a step of 116 leaves a gap of 8. The rows sit at 54, -62 and -178, so the
// last one ends at -232, just above the switch's upper edge at -239.
constexpr float kRowStep = 116.0f;
constexpr Vec2 kRowSize{860.0f, 108.0f};
constexpr float kButtonY = -359.0f;
constexpr Vec2 kButtonSize{600.0f, 130.0f};
// The bulk switch between the figures and the button, the time until the
// price is covered under the button.
constexpr float kSwitchY = -264.0f;
constexpr Vec2 kSwitchButton{190.0f, 50.0f};
// Buttons 190 wide at a step of 210 leave 20 between neighbours.
constexpr float kSwitchStep = 210.0f;
// Clear of the panel's lower edge.
constexpr float kTimeUntilY = -462.0f;
// Between the boost's bar and the first row.
constexpr float kHeldBackY = 131.0f;
constexpr Color kHeldBackColor{198, 40, 40, 255};
constexpr Color kSwitchOn{255, 196, 64, 255};
constexpr Color kSwitchOff{226, 210, 186, 255};

// The position is relative to the parent, so children move along with their card, header or
// button.
Node& Child(Node& parent, const char* name, Vec2 at, Vec2 size) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(at.x, at.y);
    node.SetSize(size);
    return node;
}

Sprite& Picture(Node& parent, const char* name, std::string_view art, Vec2 at, Vec2 size) {
    return Child(parent, name, at, size).AddComponent<Sprite>(std::string(art));
}

// With the default message, whose id is null, no text is set and the label waits for its first
// refresh.
Text& Label(Node& parent, const char* name, Vec2 at, Vec2 size, float fontSize, Color color, TextAlign align,
            const Msg& text = Msg(nullptr)) {
    Text& t = Child(parent, name, at, size).AddComponent<Text>();
    if (text.id != nullptr) t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetAlignment(align);
    return t;
}

// A left-aligned text whose box starts at `left`.
Text& LeftLabel(Node& parent, const char* name, float left, float y, float width, float height, float fontSize,
                Color color) {
    // Boxes are placed by their centre, hence the half width: left -315 with width 470 gives a
    // centre of -80 and a right edge of 155.
    return Label(parent, name, {left + width * 0.5f, y}, {width, height}, fontSize, color, TextAlign::Left);
}

Node& MakeHeader(ScenePopupShell& shell, std::string_view badgeIcon) {
    Node& header = Child(shell.Panel(), "Header", {0, kHeaderY}, {900, 200});
    Picture(header, "Badge", UpgradePopupArt::kBadge, {-335, 0}, {190, 190});
    Picture(header, "Icon", badgeIcon, {-335, 2}, {150, 150});
    // MakeBarFill looks this node up by name and dereferences the result, so the track must exist
    // under this name before the fill is made.
    Picture(header, "BarTrack", UpgradePopupArt::kBarTrack, {kTextX + UpgradePopupView::kBarWidth * 0.5f, -62},
            {UpgradePopupView::kBarWidth, kBarHeight});
    return header;
}

Node& MakeBarFill(Node& header) {
    Node& fill =
        Child(*header.Find("BarTrack"), "Fill", {-UpgradePopupView::kBarWidth * 0.5f, 0}, {0, kBarHeight - 8.0f});
    // A pivot on the left edge keeps that edge fixed while the width changes, so the bar grows to
    // the right from its starting width of 0.
    fill.SetPivot({0.0f, 0.5f});
    fill.AddComponent<Sprite>(std::string(UpgradePopupArt::kBarFill));
    return fill;
}

// The index must be 0 to 2: it picks both the node's name and the card's height on the panel.
UpgradePopupView::Row MakeRow(Node& panel, int index, const UpgradePopupView::RowLook& look) {
    static constexpr const char* kNames[] = {"Row0", "Row1", "Row2"};
    const float y = kFirstRowY - kRowStep * static_cast<float>(index);
    Node& card = Child(panel, kNames[index], {0, y}, kRowSize);
    card.AddComponent<Sprite>(std::string(UpgradePopupArt::kCard));
    Picture(card, "Icon", look.icon, {-370, 0}, {84, 84});
    UpgradePopupView::Row row;
    row.node = &card;
    // The label above the value; the increase on the right, so long amounts
    // have the whole row.
    row.label = &LeftLabel(card, "Label", -315, 27, 470, 44, 38, UpgradePopupView::kLabelColor);
    row.label->SetShrinkToFit(true);
    row.label->SetText(look.label);
    row.value = &LeftLabel(card, "Value", -315, -22, 470, 56, 50, UpgradePopupView::kTextColor);
    // The box spans 160 to 410, starting just right of the value's box, which ends at 155, so the
    // two do not overlap.
    row.delta = &Label(card, "Delta", {285, 0}, {250, 90}, 48, UpgradePopupView::kDeltaColor, TextAlign::Right);
    return row;
}

Node& MakeActionPanel(Node& panel) {
    return Child(panel, "ActionPanel", {0, kButtonY}, kButtonSize);
}

Button& MakeButton(Node& action, const Msg& label) {
    Node& node = Child(action, "UpgradeButton", {0, 0}, kButtonSize);
    node.AddComponent<Sprite>(std::string(UpgradePopupArt::kButton));
    Button& button = node.AddComponent<Button>();
    // The constructor finds this text again by the name "Label" to rewrite it for bulk purchases.
    Label(node, "Label", {0, 38}, {kButtonSize.x - 40, 50}, 38, {30, 96, 24, 255}, TextAlign::Center, label);
    Picture(node, "Coin", UpgradePopupArt::kCoin, {-200, -22}, {72, 72});
    return button;
}

Text& MakePrice(Button& button) {
    return Label(button.GetNode(), "Price", {30, -22}, {400, 76}, 62, UpgradePopupView::kPriceColor, TextAlign::Center);
}

// Sits at the same height as the action panel and starts hidden; SetActionVisible shows one or the
// other.
Node& MakeMaxRibbon(Node& panel) {
    Node& ribbon = Child(panel, "MaxRibbon", {0, kButtonY}, {560, 120});
    ribbon.AddComponent<Sprite>(std::string(UpgradePopupArt::kMaxRibbon));
    Label(ribbon, "Text", {0, 4}, {420, 100}, 64, {255, 255, 255, 255}, TextAlign::Center, Msg("MAX LEVEL"));
    ribbon.SetActive(false);
    return ribbon;
}

Text& MakeTimeUntil(Node& panel) {
    return Label(panel, "TimeUntil", {0, kTimeUntilY}, {700, 42}, 37, UpgradePopupView::kLabelColor, TextAlign::Center);
}

// Starts inactive, matching an empty remembered amount; ShowHeldBack turns it on for a positive
// one.
Text& MakeHeldBack(Node& panel) {
    Text& text = Label(panel, "HeldBack", {0, kHeldBackY}, {860, 40}, 32, kHeldBackColor, TextAlign::Center);
    text.SetShrinkToFit(true);
    text.GetNode().SetActive(false);
    return text;
}

}  // namespace

// Members are initialised in the order the class declares them, and these initialisers depend on
// it: the header comes before its texts and fill, the fill before the bar that drives it, and the
// button before its sprite, price and label. The bar's full length is 600 - 8 = 592, which leaves
// 4 units free at each end of the track.
UpgradePopupView::UpgradePopupView(ScenePopupShell& shell, std::string_view badgeIcon,
                                   const std::array<RowLook, kRows>& rows, const Msg& buttonLabel)
    : _header(MakeHeader(shell, badgeIcon)),
      _level(LeftLabel(_header, "Level", kTextX, 58, kTextWidth, 80, 64, kTextColor)),
      _milestone(LeftLabel(_header, "NextMilestone", kTextX, -4, kTextWidth, 56, 40, kTextColor)),
      _barFill(MakeBarFill(_header)),
      _barTarget(_barFill),
      _bar(_barTarget, 0.0f, true, kBarWidth - 8.0f),
      _rows{MakeRow(shell.Panel(), 0, rows[0]), MakeRow(shell.Panel(), 1, rows[1]), MakeRow(shell.Panel(), 2, rows[2])},
      _actionPanel(MakeActionPanel(shell.Panel())),
      _button(MakeButton(_actionPanel, buttonLabel)),
      _buttonSprite(*_button.GetNode().GetComponent<Sprite>()),
      _price(MakePrice(_button)),
      _maxRibbon(MakeMaxRibbon(shell.Panel())),
      _buttonLabel(*_button.GetNode().Find("Label")->GetComponent<Text>()),
      _buttonLabelBase(buttonLabel),
      _timeUntil(MakeTimeUntil(shell.Panel())),
      _heldBack(MakeHeldBack(shell.Panel())) {
    // The loop index is cast to BuyAmount, so names and labels must follow the order of that enum.
    static constexpr const char* kNames[] = {"AmountOne", "AmountTen", "AmountFifty", "AmountMax"};
    static constexpr Msg kLabels[] = {Msg("x1"), Msg("x10"), Msg("x50"), MsgC("amount", "Max")};
    Node& row = Child(shell.Panel(), "AmountSwitch", {0, kSwitchY}, {860, kSwitchButton.y});
    for (std::size_t i = 0; i < _amounts.size(); ++i) {
        // Subtracting 1.5 centres the four buttons on the row: x is -315, -105, 105 and 315.
        const float x = (static_cast<float>(i) - 1.5f) * kSwitchStep;
        Node& node = Child(row, kNames[i], {x, 0}, kSwitchButton);
        _amountSprites[i] = &node.AddComponent<Sprite>(std::string(UpgradePopupArt::kCard));
        _amounts[i] = &node.AddComponent<Button>();
        Label(node, "Label", {0, 0}, kSwitchButton, 38, kTextColor, TextAlign::Center, kLabels[i]);
        const auto amount = static_cast<BuyAmount>(i);
        // The listener captures this view's address, so the view must stay in place for as long as
        // the button can fire.
        _amounts[i]->AddListener([this, amount] { ChooseAmount(amount); });
    }
    // Only a starting look; the stored choice is read and lit at the first call of Amount.
    ShowAmount(BuyAmount::One);
    // The stand-in text of the shell gives way to the layout.
    shell.SetBody("");
    // The fill sits 4 units inside the track.
    _barFill.SetLocalPosition(-kBarWidth * 0.5f + 4.0f, 0.0f);
    // Started now, so a refresh before the first frame already moves it.
    _bar.Update();
}

void UpgradePopupView::ShowAmount(BuyAmount amount) {
    for (std::size_t i = 0; i < _amountSprites.size(); ++i)
        _amountSprites[i]->SetColor(static_cast<std::size_t>(amount) == i ? kSwitchOn : kSwitchOff);
}

// Lighting the button on each read brings this switch up to date after another popup has stored a
// different amount.
BuyAmount UpgradePopupView::Amount() {
    const BuyAmount amount = PlayerChoices::Amount();
    ShowAmount(amount);
    return amount;
}

void UpgradePopupView::ShowQuote(const PurchaseQuote& quote, const CashRate* rate) {
    SetAffordable(quote.affordable);
    SetButtonLevels(quote.levels);
    // Zero blanks the text. The call is made even then, because SetTimeUntil also watches for a
    // language change.
    SetTimeUntil(quote.affordable || rate == nullptr ? 0 : rate->SecondsUntil(quote.price));
}

void UpgradePopupView::ChooseAmount(BuyAmount amount) {
    // Stored before the callback runs, so a callback that asks Amount already gets the new choice.
    // Having no callback is allowed.
    PlayerChoices::SetAmount(amount);
    ShowAmount(amount);
    if (_amountChosen) _amountChosen(amount);
}

// The count is remembered so the label can be rebuilt in a new language. With "Upgrade" as the
// base, 10 gives "Upgrade x10", while 1 or less gives the base alone.
void UpgradePopupView::SetButtonLevels(int levels) {
    _buttonLevels = levels;
    _buttonLabelText.assign(Tr(_buttonLabelBase));
    if (levels > 1) {
        _buttonLabelText += " x";
        _buttonLabelText += std::to_string(levels);
    }
    _buttonLabel.SetText(_buttonLabelText);
}

void UpgradePopupView::SetTimeUntil(int64_t seconds) {
    // The popups refresh this every frame: a new language's texts follow.
    if (_language.Changed()) {
        SetButtonLevels(_buttonLevels);
        const LargeNumber heldBack = _shownHeldBack;
        // ShowHeldBack returns early for an amount it already shows, so the remembered one is
        // cleared first to force a rewrite. The copy above keeps the amount for that call.
        _shownHeldBack = LargeNumber{};
        if (heldBack.coefficient > 0.0) ShowHeldBack(heldBack);
    }
    UpgradeTexts::SetTimeUntil(_timeUntil, _timeUntilText, seconds);
}

void UpgradePopupView::ShowHeldBack(const LargeNumber& perSecond) {
    if (perSecond == _shownHeldBack) return;
    _shownHeldBack = perSecond;
    // A coefficient of zero or below hides the text; its old string stays in the node but is
    // rewritten before it is shown again.
    const bool holding = perSecond.coefficient > 0.0;
    _heldBack.GetNode().SetActive(holding);
    if (!holding) return;
    _heldBackText.clear();
    // TRANSLATORS: the income a carrier holds back while it cannot move ("Holding back 1.2B/s").
    AppendFormat(_heldBackText, Tr("Holding back %s/s"), {Utils::LNToString(perSecond, -1)});
    _heldBack.SetText(_heldBackText);
}

void UpgradePopupView::SetDeltasVisible(bool visible) {
    // Only the nodes are switched, so the increases keep their strings while hidden.
    for (Row& row : _rows) row.delta->GetNode().SetActive(visible);
}

void UpgradePopupView::SetActionVisible(bool visible) {
    _actionPanel.SetActive(visible);
    _maxRibbon.SetActive(!visible);
    _timeUntil.GetNode().SetActive(visible);
    // The switch is a sibling of the action panel, not its child, so hiding the panel does not
    // hide it. It is looked up by name through the parent, and a missing parent or row is skipped.
    if (Node* row = _actionPanel.Parent() != nullptr ? _actionPanel.Parent()->Find("AmountSwitch") : nullptr)
        row->SetActive(visible);
}

// Interactivity, tint and price colour change together, so a button that cannot be pressed also
// looks that way.
void UpgradePopupView::SetAffordable(bool affordable) {
    _button.SetInteractable(affordable);
    _buttonSprite.SetColor(affordable ? Color{255, 255, 255, 255} : kDisabledTint);
    _price.SetColor(affordable ? kPriceColor : ColorManager::GetRedTextColor());
}

// Without a next boost, the level and buffer are left unused. The progress is still applied as
// given, so the caller must pass a full bar itself once the last boost is reached.
void UpgradePopupView::ShowBoost(bool hasNext, int nextLevel, float progress, std::string& buffer) {
    _milestone.GetNode().SetActive(hasNext);
    if (hasNext)
        UpgradeTexts::SetFormatted(_milestone, buffer, Tr(GlobalConstant::next_boost_at_level.c_str()), nextLevel);
    SetProgress(progress);
}

void UpgradePopupView::ShowMaxLevel(int level, std::string& levelBuffer) {
    UpgradeTexts::SetFormatted(_level, levelBuffer, TrC("popup", "Level %d (MAX)"), level);
    // ShowBoost may have hidden this text when no boost was left, so it is switched on again to
    // carry the max message.
    _milestone.GetNode().SetActive(true);
    _milestone.SetText(Tr(GlobalConstant::max_level_reached.c_str()));
    // Nothing here undoes this: a view reused for something below the top level needs
    // SetDeltasVisible(true). The buy controls are switched separately, through SetActionVisible.
    SetDeltasVisible(false);
    SetProgress(1.0f);
}

}  // namespace rf
