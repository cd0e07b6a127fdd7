/*
 * Keeps one picture for each production line that the headless pool currently shows, and shares a
 * roll factory, a golden badge and the special rolls panel among them. Each Update first matches
 * the views to the headless lines, then ticks the views and hides those off screen, and last ticks
 * the rolls, the badge and the panel. Taps on and falls of special rolls come back from the units
 * through the two handlers set in the constructor, which pass them to the game only if the unit
 * carries the roll that is current.
 */
#include "world/lines/LineViews.h"

#include <algorithm>

#include "control/SpecialRolls.h"
#include "control/headless/HeadlessCatwalkPool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "production/MinerSystem.h"
#include "screens/IEffectPlayer.h"
#include "screens/MainScreenNavigationSystem.h"
#include "state/CatwalkState.h"
#include "world/WorldLayout.h"
#include "world/art/LineArt.h"
#include "world/art/ManagerArt.h"
#include "world/art/SpecialRollArt.h"
#include "world/camera/DragCamera.h"
#include "world/specialrolls/SpecialGoldenTextPresenter.h"
#include "world/specialrolls/SpecialRollsPanelPresenter.h"

namespace rf {

LineViews::LineViews(const Parts& context) : _context(context) {
    LineArt::Register(context.art);
    ManagerArt::Register(context.art);
    SpecialRollArt::Register(context.art);
    _root = &context.scene.World().CreateChild("Lines");
    Node& rollPool = _root->CreateChild("RollPool");
    _rolls = std::make_unique<ToiletRollFactory>(rollPool);
    _rolls->SetSpecialHandlers([this](ToiletRollPresenter& r) { OnSpecialTap(r); },
                               [this](ToiletRollPresenter& r) { OnSpecialFell(r); });
    MainScreenNavigationSystem& opener = _context.opener;
    // The roll factory has to exist by now, because the services hold a reference to it. The
    // services in turn come before the view pool, whose factory function dereferences them for
    // each view it creates.
    _services = std::unique_ptr<CatwalkServices>(
        new CatwalkServices{context.data, context.shop, context.specialRolls, context.tapLine, &context.effects,
                            *_rolls, [&opener](IMinerGenerator& g) { opener.ShowUpgradeModelPopup(g); },
                            [&opener](const MinerSettings& s) { opener.ShowUnlockCatwalk(s); },
                            [&opener](const ManagerInfo& info) { opener.ShowManagerPopup(info); }});
    _services->cashRate = context.cashRate;
    Node& viewPool = _root->CreateChild("CatwalkPool");
    _pool = std::make_unique<CatwalkPresenter::ViewPool>(
        viewPool, kInitialViews,
        [this](Node& parent) -> CatwalkPresenter& { return CatwalkPresenter::Create(parent, *_services); });
    _badge = &SpecialGoldenTextPresenter::Create(*_root);
    _views.reserve(40);

    DragCamera& drag = context.drag;
    _panel = &SpecialRollsPanelPresenter::Create(context.scene.Canvas(), context.data, &context.effects,
                                                 [&drag](float worldY) {
                                                     // Input that someone else blocked stays blocked.
                                                     const bool blocked = drag.IsFingerInputBlocked();
                                                     // The flag is read before the move starts and copied
                                                     // into the callback, so the callback restores the
                                                     // state from before the move, whenever it runs.
                                                     drag.MoveToPosition({0.0f, worldY, 0.0f}, [&drag, blocked] {
                                                         if (!blocked) drag.UnblockFingerInput();
                                                     });
                                                 });
    // Under the HUD and every popup.
    _panel->GetNode().SetAsFirstSibling();
}

void LineViews::SetCanvasSize(Vec2 size) {
    _panel->SetCanvasSize(size);
}

LineViews::~LineViews() = default;

// Returns null for a line without a view, which is how Sync knows that it may spawn one.
CatwalkPresenter* LineViews::Find(int id) const {
    for (const Entry& e : _views)
        if (e.id == id) return e.view;
    return nullptr;
}

// Stale views go back first, so a line whose headless view was swapped for another gets its new
// view in the same call.
void LineViews::Sync() {
    const HeadlessCatwalkPool& sources = _context.shownLines;
    // Views whose headless line went away (or now shows another line) go back.
    for (std::size_t i = _views.size(); i-- > 0;) {
        // Going from the back, an erase shifts only entries already checked.
        Entry& e = _views[i];
        const bool same = e.source->IsSpawned() && e.source->State() != nullptr && e.source->State()->id == e.id;
        if (!same) {
            // Dispose comes before the erase, after which the reference to the entry is no longer
            // valid.
            e.view->Dispose();
            _views.erase(_views.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const int lineCount = static_cast<int>(_context.lines.GetGenerators().size());
    for (int id = 0; id < lineCount; ++id) {
        HeadlessCatwalkPresenter* source = sources.Find(id);
        if (source == nullptr || Find(id) != nullptr) continue;
        CatwalkPresenter& view = _pool->Spawn(*source);
        _views.push_back({&view, source, id});
    }
}

void LineViews::Update(float deltaSeconds) {
    Sync();
    const OrthographicCamera& camera = _context.scene.Camera();
    const float top = camera.Position().y + camera.OrthographicSize();
    const float bottom = camera.Position().y - camera.OrthographicSize();
    // The camera moves after the views' update, before the drawing: a
    // line's height of slack keeps a line on screen through any frame's
    // scroll (the backdrop is not cleared under a covered screen).
    const float half = WorldLayout::kLineStep * 1.5f;
    for (const Entry& e : _views) {
        // Hidden views are ticked too: the tick places the view, and the test below needs its
        // current height to show it again.
        e.view->Tick(deltaSeconds);
        // Lines off screen are not drawn.
        const float y = e.view->GetNode().LocalPosition().y;
        // With the bottom edge at 0, a view 1.4 line steps below it stays active and one 1.6 steps
        // below is hidden.
        const bool visible = y + half >= bottom && y - half <= top;
        if (e.view->GetNode().ActiveSelf() != visible) e.view->GetNode().SetActive(visible);
    }
    _rolls->Tick(deltaSeconds);
    _badge->Tick(deltaSeconds);
    _panel->Tick(deltaSeconds);
}

void LineViews::OnSpecialTap(ToiletRollPresenter& roll) {
    SpecialRolls& rolls = _context.specialRolls;
    // A unit may still carry a roll that is no longer the current one; it is then only cleared,
    // and nothing is used.
    if (rolls.CarriedRoll() != roll.CarriedSpecialRoll()) {
        roll.SetSpecialRoll(nullptr, {});
        return;
    }
    Vec3 at = roll.GetNode().WorldPosition();
    // The badge rises between the line's worker and its stock plate, over
    // neither of them nor the stock's figure.
    if (const CatwalkPresenter* line = roll.GetNode().GetComponentInParent<CatwalkPresenter>()) {
        const float x = line->GetNode().WorldPosition().x;
        // For a line at x = 0, a unit at 2 puts the badge at -1, and a unit at -3 puts it at
        // -2.45.
        at.x = std::clamp(at.x, x + CatwalkPresenter::kBadgeLeft, x + CatwalkPresenter::kBadgeRight);
    }
    const SpecialRollUse use = rolls.UseSpecialRoll();
    roll.SetSpecialRoll(nullptr, {});
    switch (use.type) {
        case SpecialRollType::golden:
            _context.effects.PlaySound(Audio::special_golden);
            _badge->ShowBadge(at, use.goldAmount);
            break;
        case SpecialRollType::green:
            _context.effects.PlaySound(Audio::special_green);
            break;
        case SpecialRollType::blue:
            _context.effects.PlaySound(Audio::special_blue);
            break;
        default:
            break;
    }
}

void LineViews::OnSpecialFell(ToiletRollPresenter& roll) {
    SpecialRolls& rolls = _context.specialRolls;
    // Without the null test, a unit carrying nothing would match while no roll is carried, and a
    // fall would be reported.
    if (rolls.CarriedRoll() != nullptr && rolls.CarriedRoll() == roll.CarriedSpecialRoll()) rolls.OnSpecialRollFell();
}

}  // namespace rf
