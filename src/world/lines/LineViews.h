#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Pool.h"
#include "screens/MainSceneViews.h"
#include "world/lines/CatwalkPresenter.h"
#include "world/lines/ToiletRollFactory.h"

namespace rf {

class CashRate;
class ArtRegistry;
class DragCamera;
class HeadlessCatwalkPool;
class HeadlessCatwalkPresenter;
class IEffectPlayer;
class MainScreenNavigationSystem;
class MinerSystem;
class PlayerData;
class Purchases;
class Scene;
class SpecialGoldenTextPresenter;
class SpecialRolls;
class SpecialRollsPanelPresenter;

// The main scene's lines: one pooled line view for every line the line
// system shows (where its headless views stand), the units' pool, and the
// golden badge. Taps on special rolls go to the game's special rolls; the
// special-roll panel on the canvas announces the offer and the effect.
class LineViews final : public MainSceneViews {
public:
    static constexpr std::size_t kInitialViews = 7;

    // What the lines are built from; it all outlives them.
    struct Parts {
        PlayerData& data;
        Purchases& shop;
        const MinerSystem& lines;
        // The line system's views: which lines it shows and where.
        const HeadlessCatwalkPool& shownLines;
        SpecialRolls& specialRolls;
        // The tap on a line's worker, as the game offers it.
        std::function<bool(int id)> tapLine;
        Scene& scene;
        ArtRegistry& art;
        MainScreenNavigationSystem& opener;
        IEffectPlayer& effects;
        DragCamera& drag;
        // How fast the cash grows, for the plates' time until a price.
        const CashRate* cashRate = nullptr;
    };

    // Registers the line and manager pictures into `parts.art`.
    explicit LineViews(const Parts& parts);
    ~LineViews() override;

    void Update(float deltaSeconds) override;
    void SetCanvasSize(Vec2 size) override;

    // The view of line `id`, or null.
    CatwalkPresenter* Find(int id) const;
    std::size_t ViewCount() const { return _views.size(); }
    SpecialGoldenTextPresenter& Badge() const { return *_badge; }
    SpecialRollsPanelPresenter& Panel() const { return *_panel; }
    ToiletRollFactory& Rolls() { return *_rolls; }

private:
    void Sync();
    void OnSpecialTap(ToiletRollPresenter& roll);
    void OnSpecialFell(ToiletRollPresenter& roll);

    Parts _context;
    Node* _root = nullptr;
    std::unique_ptr<ToiletRollFactory> _rolls;
    std::unique_ptr<CatwalkServices> _services;
    std::unique_ptr<CatwalkPresenter::ViewPool> _pool;
    SpecialGoldenTextPresenter* _badge = nullptr;
    SpecialRollsPanelPresenter* _panel = nullptr;
    struct Entry {
        CatwalkPresenter* view;
        HeadlessCatwalkPresenter* source;
        int id;
    };
    std::vector<Entry> _views;
};

}  // namespace rf
