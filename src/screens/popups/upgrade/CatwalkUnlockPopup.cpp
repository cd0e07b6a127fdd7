/*
 * Offers one locked line for sale and closes once it is bought. The opener passes the line's
 * settings through the shell's show callback; Show finds the matching generator, follows the cash
 * and fills in the texts. ConfigureViews quotes the line afresh on each cash change and remembers
 * the price it draws. TryToUnlock quotes once more and buys only if that price still stands.
 */
#include "screens/popups/upgrade/CatwalkUnlockPopup.h"

#include <any>

#include "engine/Log.h"
#include "engine/i18n/TextFormat.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "engine/scene/ViewLink.h"
#include "numbers/StringBuilderExtensions.h"
#include "numbers/Utils.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "screens/ColorManager.h"
#include "screens/IEffectPlayer.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/art/UpgradePopupArt.h"
#include "screens/popups/upgrade/UpgradePopupView.h"
#include "settings/GameSettings.h"
#include "state/GameState.h"
#include "state/PlayerData.h"

namespace rf {

namespace {

constexpr Vec2 kButtonSize{600.0f, 150.0f};

Node& Child(Node& parent, const char* name, Vec2 at, Vec2 size) {
    Node& node = parent.CreateChild(name);
    node.SetLocalPosition(at.x, at.y);
    node.SetSize(size);
    return node;
}

// Text is set only when the message has an id; the description and price labels start without one
// and are filled on show.
Text& Label(Node& parent, const char* name, Vec2 at, Vec2 size, float fontSize, Color color,
            const Msg& text = Msg(nullptr)) {
    Text& t = Child(parent, name, at, size).AddComponent<Text>();
    if (text.id != nullptr) t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(color);
    return t;
}

Text& MakeDescription(ScenePopupShell& shell) {
    Node& panel = shell.Panel();
    Child(panel, "Badge", {0, 150}, {300, 300}).AddComponent<Sprite>(std::string(UpgradePopupArt::kBadge));
    Child(panel, "Icon", {0, 154}, {240, 240}).AddComponent<Sprite>(std::string(UpgradePopupArt::kIconConveyer));
    return Label(panel, "Description", {0, -110}, {860, 190}, 50, UpgradePopupView::kTextColor);
}

// The sprite added here is required: the constructor fetches it from the button's node without a
// null check, to tint it later.
Button& MakeButton(ScenePopupShell& shell) {
    Node& node = Child(shell.Panel(), "ActionButton", {0, -360}, kButtonSize);
    node.AddComponent<Sprite>(std::string(UpgradePopupArt::kButton));
    Label(node, "Label", {0, 38}, {kButtonSize.x - 40, 50}, 38, {30, 96, 24, 255}, Msg("Build it"));
    Child(node, "Coin", {-200, -22}, {72, 72}).AddComponent<Sprite>(std::string(UpgradePopupArt::kCoin));
    return node.AddComponent<Button>();
}

}  // namespace

// The order of the members matters: the button's sprite and the price label are both taken from
// the button's node, so _button has to be initialised before them.
CatwalkUnlockPopup::CatwalkUnlockPopup(ScenePopupShell& shell, PlayerData& playerData, MinerSystem& lines,
                                       Purchases& purchases, IEffectPlayer& effects)
    : _shell(shell),
      _playerData(playerData),
      _lines(lines),
      _purchases(purchases),
      _effects(effects),
      _description(MakeDescription(shell)),
      _button(MakeButton(shell)),
      _buttonSprite(*_button.GetNode().GetComponent<Sprite>()),
      _price(Label(_button.GetNode(), "Price", {30, -22}, {400, 76}, 62, UpgradePopupView::kPriceColor)) {
    _shell.SetBody("");
    _shell.SetTitle(Msg("New Conveyer"));
    _shell.Screen().OnShowCallback = [this](const std::any& extra) {
        // The cast matches the exact type, so the opener must pass a const MinerSettings*; a plain
        // MinerSettings* would give null here and end in the error below.
        const auto* settings = std::any_cast<const MinerSettings*>(&extra);
        if (settings == nullptr || *settings == nullptr) {
            Log::Error("CatwalkUnlockPopup: shown without a line's settings");
            return;
        }
        Show(**settings);
    };
    _button.AddListener([this] { TryToUnlock(); });
    _shell.Root().AddComponent<ViewLink<CatwalkUnlockPopup>>(*this);
}

// The link sits on the shell's node and refers to this popup, so it has to forget it before the
// popup is gone.
CatwalkUnlockPopup::~CatwalkUnlockPopup() {
    if (auto* link = _shell.Root().GetComponent<ViewLink<CatwalkUnlockPopup>>()) link->Forget();
}

void CatwalkUnlockPopup::Show(const MinerSettings& settings) {
    // Cleared first so that an id without a generator cannot leave the previously shown line for
    // sale.
    _line = nullptr;
    for (const auto& generator : _lines.GetGenerators())
        if (generator->GetMinerId() == settings.id) _line = generator.get();
    // Dropped even when no state follows, so an earlier show's subscription does not linger.
    _money.Dispose();
    if (GameState* state = _playerData.GetCurrentState())
        _money = state->playerMoney.SubscribeChanges([this](const LargeNumber&) { ConfigureViews(); });
    _title.clear();
    // Ids count from zero and the title from one: id 1 reads "Conveyer 2".
    AppendFormat(_title, Tr("Conveyer %d"), {settings.id + 1});
    _descriptionText.clear();
    // TRANSLATORS: %s is the new line's name ("Conveyer 2").
    AppendFormat(_descriptionText, Tr("Build %s\nand put more Minions to work!"), {_title});
    _description.SetText(_descriptionText);
    ConfigureViews();
    // Runs last, so the tutorial meets the button with its texts and enabled state already set.
    if (TutorialHook) TutorialHook(_button);
}

// Without a line a default quote is drawn, and TryToUnlock refuses on its own null check.
void CatwalkUnlockPopup::ConfigureViews() {
    const PurchaseQuote quote = _line != nullptr ? _purchases.QuoteUnlockLine(*_line) : PurchaseQuote{};
    _shownPrice = quote.price;
    _priceText = Utils::LNToString(quote.price, -1);
    _price.SetText(_priceText);
    _button.SetInteractable(quote.affordable);
    _buttonSprite.SetColor(quote.affordable ? Color{255, 255, 255, 255} : UpgradePopupView::kDisabledTint);
    _price.SetColor(quote.affordable ? UpgradePopupView::kPriceColor : ColorManager::GetRedTextColor());
}

void CatwalkUnlockPopup::TryToUnlock() {
    if (_line == nullptr) return;
    const PurchaseQuote quote = _purchases.QuoteUnlockLine(*_line);
    // A price that moved since it was drawn is shown first and not charged; the player has to tap
    // again.
    if (!quote.affordable || quote.price != _shownPrice) {
        ConfigureViews();
        return;
    }
    // The line's own view sounds the unlock.
    if (_purchases.UnlockLine(*_line) != PurchaseResult::Bought) return;
    // The sale is done, so later cash changes should not redraw the offer while the popup closes.
    _money.Dispose();
    _shell.Screen().RequestClose();
}

}  // namespace rf
