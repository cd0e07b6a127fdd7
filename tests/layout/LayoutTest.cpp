#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "composition/MainScene.h"
#include "composition/views/ManagerAndSettingsViews.h"
#include "control/GameController.h"
#include "control/GameSession.h"
#include "control/Purchases.h"
#include "control/SpecialRolls.h"
#include "control/WelcomeBackData.h"
#include "control/extras/AchievementTracker.h"
#include "engine/i18n/Translate.h"
#include "engine/scene/Button.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpineAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Text.h"
#include "numbers/Utils.h"
#include "platform/PlayedGame.h"
#include "platform/i18n/GettextTranslator.h"
#include "production/MinerGenerator.h"
#include "production/MinerSystem.h"
#include "progress/TutorialProgress.h"
#include "quests/tutorial/TutorScreenController.h"
#include "screens/InfoPopupData.h"
#include "screens/NavigationSystem.h"
#include "screens/adapters/ScenePopupShell.h"
#include "screens/popups/manager/ManagerOffers.h"
#include "screens/settings/AchievementsScreen.h"
#include "settings/GameSettings.h"
#include "state/DeliveryState.h"
#include "state/GameState.h"
#include "state/PlayerData.h"
#include "state/PrefsHelper.h"
#include "world/WorldTapTarget.h"
#include "world/camera/DragCamera.h"
#include "world/lines/CatwalkPresenter.h"
#include "world/lines/LineViews.h"
#include "world/lines/ToiletRollPresenter.h"
#include "world/specialrolls/SpecialGoldenTextPresenter.h"

namespace rf {
namespace {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
};

// Pixels a text may stand past its frame, or two texts' boxes may share
// (antialiased edges, a glyph's side bearing).
constexpr float kSlack = 2.0f;

Box Overlap(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
bool Intersect(const Box& a, const Box& b, float slack) {
    const Box o = Overlap(a, b);
    return o.Width() > slack && o.Height() > slack;
}
bool Inside(const Box& inner, const Box& outer, float slack) {
    return inner.x0 >= outer.x0 - slack && inner.y0 >= outer.y0 - slack && inner.x1 <= outer.x1 + slack &&
           inner.y1 <= outer.y1 + slack;
}

// A node's rectangle on screen (the bounds of its corners).
Box ScreenBox(Scene& scene, const Node& node) {
    const Affine2 m = scene.NodeToScreen(node);
    const Vec2 min = node.RectMin(), size = node.Size();
    const Vec2 c[4] = {m.Apply(min), m.Apply({min.x + size.x, min.y}), m.Apply({min.x, min.y + size.y}),
                       m.Apply({min.x + size.x, min.y + size.y})};
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

std::string PathOf(const Node& node) {
    std::string path = node.Name();
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

struct DrawnText {
    const Text* text;
    const Node* node;
    Box box;
    // The top node under the canvas or the world it belongs to: texts of
    // different layers (a popup over the world) may cover each other.
    const Node* layer;
    // What it must stay inside (FrameOf).
    mutable const Node* frame;
};

void ForgetTexts(Node& node) {
    if (Text* t = node.GetComponent<Text>()) t->ForgetDrawnBox();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ForgetTexts(node.Child(i));
}

// The picture a text stands on: the nearest one around it that holds the
// middle of the text's own box (a caption set beside its button belongs to
// none); else the text's own box.
const Node* FrameOf(Scene& scene, const Node& node) {
    const Box own = ScreenBox(scene, node);
    const Vec2 mid{(own.x0 + own.x1) * 0.5f, (own.y0 + own.y1) * 0.5f};
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent()) {
        const Sprite* s = n->GetComponent<Sprite>();
        if (s == nullptr || !s->Enabled() || !(n->Size().x > 0.0f)) continue;
        const Box b = ScreenBox(scene, *n);
        if (mid.x >= b.x0 && mid.x <= b.x1 && mid.y >= b.y0 && mid.y <= b.y1) return n;
    }
    return node.Size().x > 0.0f && node.Size().y > 0.0f ? &node : nullptr;
}

bool IsAncestorOf(const Node& a, const Node& b) {
    for (const Node* n = &b; n != nullptr; n = n->Parent())
        if (n == &a) return true;
    return false;
}

// Whether `a`, a sibling of `b`, is drawn under it (a lower sorting, or the
// same and earlier among the siblings).
bool DrawnBefore(const Node& a, const Node& b) {
    if (a.SortingLayer() != b.SortingLayer()) return a.SortingLayer() < b.SortingLayer();
    if (a.OrderInLayer() != b.OrderInLayer()) return a.OrderInLayer() < b.OrderInLayer();
    const Node* parent = b.Parent();
    if (parent == nullptr || a.Parent() != parent) return false;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        if (&parent->Child(i) == &a) return true;
        if (&parent->Child(i) == &b) return false;
    }
    return false;
}

// A picture set on the same plate as a text, or on what the plate belongs
// to (an icon, a padlock, a button's arrow), that the text's letters run
// into.
const Node* IconUnder(Scene& scene, const Node& frame, const Node& text, const Box& letters) {
    const Box plate = ScreenBox(scene, frame);
    const float plateArea = plate.Width() * plate.Height();
    const Node* owner = frame.Parent() != nullptr && frame.Parent()->Parent() != nullptr ? frame.Parent() : &frame;
    std::vector<const Node*> stack{owner};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < n->ChildCount(); ++i) {
            const Node& c = n->Child(i);
            if (!c.ActiveSelf()) continue;
            stack.push_back(&c);
            if (IsAncestorOf(c, text)) continue;
            const Sprite* s = c.GetComponent<Sprite>();
            if (s == nullptr || !s->Enabled() || !(s->Alpha() > 0.0f)) continue;
            const Box b = ScreenBox(scene, c);
            if (b.Width() * b.Height() > plateArea * 0.5f) continue;
            // The owner's other plates with words of their own are checked
            // as texts; its long parts (a cable, a shaft) run behind.
            if (n == owner && owner != &frame &&
                (c.GetComponentInChildren<Text>() != nullptr || b.Width() > plate.Width() * 2.0f ||
                 b.Height() > plate.Height() * 2.0f || DrawnBefore(c, frame)))
                continue;
            // Words set on a bar or a badge stand inside it; partly on
            // it, they run into it.
            if (Intersect(letters, b, 3.0f * kSlack) && !Inside(letters, b, kSlack)) return &c;
        }
    }
    return nullptr;
}

// A picture of the same layer, not under the text, that its letters touch
// or run into: words set against the edge of a neighbouring plate (a body
// under a header, a caption into its button's icon).
const Node* PlateTouching(Scene& scene, const Node& layer, const Node& text, const Box& letters, float gap) {
    const Box near{letters.x0 - gap, letters.y0 - gap, letters.x1 + gap, letters.y1 + gap};
    std::vector<const Node*> stack{&layer};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (!n->ActiveSelf()) continue;
        for (std::size_t i = 0; i < n->ChildCount(); ++i) stack.push_back(&n->Child(i));
        if (IsAncestorOf(*n, text)) continue;
        const Sprite* s = n->GetComponent<Sprite>();
        if (s == nullptr || !s->Enabled() || !(s->Alpha() > 0.0f) || !(n->Size().x > 0.0f)) continue;
        const Box b = ScreenBox(scene, *n);
        // Standing on it is fine.
        if (Inside(letters, b, kSlack)) continue;
        if (Intersect(near, b, 0.0f)) return n;
    }
    return nullptr;
}

// A picture as drawn: its place in the drawing order of the whole frame
// (the world first, then the canvas) and its opacity with its groups'.
struct DrawnPicture {
    const Node* node;
    const Node* layer;
    int index;
    float alpha;
};

// Every drawn node of the frame in drawing order; the pictures among them.
struct DrawnFrame {
    std::unordered_map<const Node*, int> index;
    std::unordered_map<const Node*, float> alpha;
    std::vector<DrawnPicture> pictures;

    void Build(Scene& scene) {
        index.clear();
        alpha.clear();
        pictures.clear();
        DrawOrder order;
        int next = 0;
        for (Node* root : {&scene.World(), &scene.Canvas()}) {
            order.Build(*root, DrawOrder::kDrawables);
            for (const DrawEntry& e : order.Entries()) {
                index[e.node] = next;
                alpha[e.node] = e.group.alpha;
                const Sprite* s = e.node->GetComponent<Sprite>();
                if (s != nullptr && s->Enabled() && e.node->Size().x > 0.0f && e.node->Size().y > 0.0f) {
                    const Node* layer = root;
                    if (root == &scene.Canvas())
                        for (const Node* n = e.node; n != nullptr && n->Parent() != nullptr; n = n->Parent())
                            if (n->Parent() == root) layer = n;
                    pictures.push_back({e.node, layer, next, s->Alpha() * e.group.alpha});
                }
                ++next;
            }
        }
    }
    float AlphaOf(const Node* node) const {
        const auto it = alpha.find(node);
        return it == alpha.end() ? 0.0f : it->second;
    }
    int IndexOf(const Node* node) const {
        const auto it = index.find(node);
        return it == index.end() ? -1 : it->second;
    }
};

// A text counts as covered by what is drawn over it at this opacity (a
// dimming veil lets words show through).
constexpr float kOpaque = 0.9f;

// The smallest letters a player must read: 12 CSS px on a phone 390 CSS
// px wide (1170 device px at 3 each: 36 px), measured as the font's em
// size as drawn after any shrink to fit, which is what a browser's
// font-size gives, and scaled to this stage: the whole picture scales with
// the stage's width. A player's smaller screen scale lowers it alike.
float MinimumTextSize(const Box& stage, int uiScale) {
    return stage.Width() * 12.0f / 390.0f * std::min(1.0f, static_cast<float>(uiScale) / 100.0f);
}

// A dark copy of a text set a little off it, to lift it from its
// background: the two read as one.
bool IsShadowPair(const DrawnText& a, const DrawnText& b) {
    if (a.text->DisplayText() != b.text->DisplayText()) return false;
    const float off = 0.2f * std::max(a.box.Height(), b.box.Height());
    return std::abs(a.box.x0 - b.box.x0) < off && std::abs(a.box.y0 - b.box.y0) < off &&
           std::abs(a.box.x1 - b.box.x1) < off && std::abs(a.box.y1 - b.box.y1) < off;
}

void CollectTexts(Node& node, const Node* layer, std::vector<DrawnText>& out) {
    if (!node.ActiveSelf()) return;
    if (const Text* t = node.GetComponent<Text>(); t != nullptr && t->DrawnBox().drawn && t->GetColor().a > 0) {
        const Text::Box& b = t->DrawnBox();
        out.push_back({t, &node, {b.x0, b.y0, b.x1, b.y1}, layer, nullptr});
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectTexts(node.Child(i), layer, out);
}

// A new game laid out at one window size.
// The shipped catalogues in `language` for the object's life ("en": none).
struct InLanguage {
    explicit InLanguage(std::string_view language) {
        if (language == "en") return;
        translator = std::make_unique<GettextTranslator>(GettextTranslator::DefaultLocaleDir());
        I18n::SetSystemLanguage(language);
        I18n::SetTranslator(translator.get());
        EXPECT_TRUE(I18n::UseLanguage(language)) << "no catalogue for " << language;
    }
    ~InLanguage() {
        if (!translator) return;
        I18n::UseLanguage("en");
        I18n::SetTranslator(nullptr);
        I18n::SetSystemLanguage("en");
    }
    std::unique_ptr<GettextTranslator> translator;
};

struct Layout {
    Layout(int width, int height, bool tutorialFinished, int uiScale = 100, std::string_view language = "en")
        : inLanguage(language),
          game(std::make_unique<test::PlayedGame>(width, height, tutorialFinished)),
          scale(uiScale) {
        if (uiScale != 100) game->Main().SetUiScale(uiScale);
        game->Idle(30);
    }

    Scene& GetScene() { return game->Main().GetScene(); }
    GameSession& Sim() { return game->root.Simulation(); }

    // Draws a frame and lists what is wrong with it; `only` limits the
    // check to one layer (an open popup).
    std::vector<std::string> Faults(const Node* only = nullptr) {
        Scene& scene = GetScene();
        ForgetTexts(scene.Canvas());
        ForgetTexts(scene.World());
        game->Run(1);
        std::vector<DrawnText> texts;
        for (Node* root : {&scene.Canvas(), &scene.World()})
            for (std::size_t i = 0; i < root->ChildCount(); ++i)
                CollectTexts(root->Child(i), root == &scene.World() ? root : &root->Child(i), texts);
        const RectI s = scene.Stage();
        const Box stage{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.x + s.w),
                        static_cast<float>(s.y + s.h)};
        std::vector<std::string> faults;
        const auto fault = [&](const std::string& what) { faults.push_back(what); };
        DrawnFrame drawn;
        drawn.Build(scene);
        IRenderer& renderer = game->backend.Renderer();
        const float minimumSize = MinimumTextSize(stage, scale);
        std::vector<const DrawnText*> shown;
        for (const DrawnText& t : texts) {
            // Only what stands on screen; the world runs far past it.
            if (!Intersect(t.box, stage, 0.0f)) continue;
            if (only != nullptr && t.layer != only) continue;
            shown.push_back(&t);
            t.frame = FrameOf(scene, *t.node);
            const std::string name = PathOf(*t.node) + " \"" + t.text->DisplayText() + "\"";
            // A character no font has would be drawn as a box.
            if (const char32_t missing = renderer.MissingGlyph(t.text->DisplayText(), 32.0f); missing != 0) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
                fault(name + " has no glyph for " + code);
            }
            // A panel sliding in or out takes its words along.
            const bool frameShown = t.frame == nullptr || Inside(ScreenBox(scene, *t.frame), stage, kSlack);
            if (t.layer != &scene.World() && frameShown && !Inside(t.box, stage, kSlack))
                fault(name + " runs off the screen");
            if (t.frame != nullptr && !Inside(t.box, ScreenBox(scene, *t.frame), kSlack))
                fault(name + " runs outside " + PathOf(*t.frame));
            // On a panel (a popup's, a card's) the words keep clear of its
            // rim.
            if (t.frame != nullptr && t.frame != t.node) {
                const Box panel = ScreenBox(scene, *t.frame);
                const float rim = stage.Width() * 0.015f;
                const Box inner{panel.x0 + rim, panel.y0 + rim, panel.x1 - rim, panel.y1 - rim};
                if (panel.Width() >= stage.Width() * 0.5f && panel.Height() >= stage.Height() * 0.2f &&
                    Inside(t.box, panel, kSlack) && !Inside(t.box, inner, 0.0f))
                    fault(name + " touches the rim of " + PathOf(*t.frame));
            }
            if (t.frame != nullptr && t.frame != t.node) {
                if (const Node* icon = IconUnder(scene, *t.frame, *t.node, t.box))
                    fault(name + " runs under " + PathOf(*icon));
            }
            if (t.layer != &scene.World()) {
                if (const Node* plate = PlateTouching(scene, *t.layer, *t.node, t.box, stage.Height() * 0.004f))
                    fault(name + " touches " + PathOf(*plate));
            }
            // Words fading in or out are on their way.
            if (t.text->DrawnBox().size < minimumSize && drawn.AlphaOf(t.node) > 0.99f) {
                std::ostringstream size;
                size << name << " is " << t.text->DrawnBox().size << " px high, under " << minimumSize;
                fault(size.str());
            }
            // The pictures of its layer that its letters meet: one drawn
            // over them hides them; on a plate, one drawn between the
            // plate and the words, that they only partly cover, is an icon
            // they run over (words without a plate float over the scene).
            const int at = drawn.IndexOf(t.node);
            const bool onPlate = t.frame != nullptr && t.frame != t.node;
            const int plate = onPlate ? drawn.IndexOf(t.frame) : -1;
            for (const DrawnPicture& p : drawn.pictures) {
                if (p.layer != t.layer || p.node == t.frame || !(p.alpha > 0.05f)) continue;
                const Box b = ScreenBox(scene, *p.node);
                if (!Intersect(t.box, b, kSlack)) continue;
                if (p.index > at && p.alpha >= kOpaque)
                    fault(name + " is hidden behind " + PathOf(*p.node));
                else if (onPlate && p.index < at && p.index > plate && !IsAncestorOf(*p.node, *t.node) &&
                         Intersect(t.box, b, 3.0f * kSlack) && !Inside(t.box, b, kSlack))
                    fault(name + " is drawn over " + PathOf(*p.node));
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const DrawnText& a = *shown[i];
                const DrawnText& b = *shown[j];
                if (a.layer != b.layer || !Intersect(a.box, b.box, kSlack) || IsShadowPair(a, b)) continue;
                fault(PathOf(*a.node) + " \"" + a.text->DisplayText() + "\" overlaps " + PathOf(*b.node) + " \"" +
                      b.text->DisplayText() + "\"");
            }
        // Two plates with words partly over each other: one pokes out from
        // behind the other (a plate behind a sign).
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const DrawnText& a = *shown[i];
                const DrawnText& b = *shown[j];
                if (a.layer != b.layer || a.frame == nullptr || b.frame == nullptr || a.frame == b.frame) continue;
                if (a.frame == a.node || b.frame == b.node) continue;
                if (IsAncestorOf(*a.frame, *b.frame) || IsAncestorOf(*b.frame, *a.frame)) continue;
                const Box pa = ScreenBox(scene, *a.frame), pb = ScreenBox(scene, *b.frame);
                if (Intersect(pa, pb, kSlack) && !Inside(pa, pb, kSlack) && !Inside(pb, pa, kSlack))
                    fault(PathOf(*a.frame) + " and " + PathOf(*b.frame) + " stand partly over each other");
            }
        // A world label over a character's head (not its own).
        std::vector<const Node*> characters;
        std::vector<const Node*> stack{&scene.World()};
        while (!stack.empty()) {
            const Node* n = stack.back();
            stack.pop_back();
            if (!n->ActiveSelf()) continue;
            for (std::size_t i = 0; i < n->ChildCount(); ++i) stack.push_back(&n->Child(i));
            if (n->GetComponent<SpineAnimation>() != nullptr && n->Size().x > 0.0f) characters.push_back(n);
        }
        for (const DrawnText* t : shown) {
            if (t->layer != &scene.World()) continue;
            for (const Node* c : characters) {
                if (IsAncestorOf(*c, *t->node) || (c->Parent() != nullptr && IsAncestorOf(*c->Parent(), *t->node)))
                    continue;
                const Box head = ScreenBox(scene, *c);
                if (Intersect(t->box, head, kSlack))
                    fault(PathOf(*t->node) + " \"" + t->text->DisplayText() + "\" covers " + PathOf(*c));
            }
        }
        TutorScreenController& tutor = game->Main().Tutor();
        struct Pointer {
            const char* name;
            bool shown;
            const Node& arrow;
        };
        const Pointer pointers[] = {
            {"the tutorial's arrow", tutor.IsOpen() && tutor.Arrow().Arrow().ActiveInHierarchy(),
             tutor.Arrow().Arrow()},
            {"the tutorial's hint", tutor.IsHintShown() && tutor.Hint().Arrow().ActiveInHierarchy(),
             tutor.Hint().Arrow()}};
        for (const Pointer& p : pointers) {
            if (!p.shown) continue;
            const Box arrow = ScreenBox(scene, p.arrow);
            if (!Inside(arrow, stage, 0.0f)) {
                std::ostringstream where;
                where << p.name << " leaves the screen: " << arrow.x0 << "," << arrow.y0 << " to " << arrow.x1 << ","
                      << arrow.y1;
                fault(where.str());
            }
            // No words under it: not its target's, nor a neighbour's.
            for (const DrawnText* t : shown)
                if (Intersect(arrow, t->box, kSlack))
                    fault(std::string(p.name) + " covers " + PathOf(*t->node) + " \"" + t->text->DisplayText() + "\"");
        }
        return faults;
    }

    // The frame as drawn, into RF_LAYOUT_SHOTS when it is set.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("RF_LAYOUT_SHOTS");
        if (folder == nullptr) return;
        std::string size = std::to_string(game->Width()) + "x" + std::to_string(game->Height());
        if (scale != 100) size += "-" + std::to_string(scale);
        game->backend.WritePng(std::filesystem::path(folder) / (name + "-" + size + ".png"));
    }

    InLanguage inLanguage;
    std::unique_ptr<test::PlayedGame> game;
    int scale;
};

std::string Report(const std::vector<std::string>& faults) {
    std::ostringstream out;
    for (const std::string& f : faults) out << "\n  " << f;
    return out.str();
}

struct Size {
    int width, height;
    // The player's screen scale, in per cent.
    int scale = 100;
    // The language on screen (a shipped catalogue's code).
    const char* language = "en";
};
// 1170x2532: a phone of 390x844 CSS pixels at 3 device pixels each.
const Size kSizes[] = {{450, 975},   {1170, 2532},   {1080, 2340},    {600, 500},     {1920, 1080},
                       {2560, 1080}, {450, 975, 90}, {450, 975, 125}, {450, 975, 150}};

// Every other language at the phone's and the desktop's size, in the
// shipped catalogues. RF_LAYOUT_LANGUAGES picks one code (or "en" for
// none) while working on a catalogue.
std::vector<Size> LanguageSizes() {
    std::vector<Size> sizes;
    const char* chosen = std::getenv("RF_LAYOUT_LANGUAGES");
    const char* wanted = chosen == nullptr || *chosen == '\0' ? "all" : chosen;
    for (const char* code : {"de", "fr", "es", "pt_BR", "ru", "ja", "ko", "zh_CN"}) {
        if (std::string_view(wanted) != "all" && std::string_view(wanted) != code) continue;
        sizes.push_back({1170, 2532, 100, code});
        sizes.push_back({1920, 1080, 100, code});
    }
    return sizes;
}

std::string Name(const Size& s) {
    std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
    if (s.scale != 100) name += "at" + std::to_string(s.scale);
    if (std::string_view(s.language) != "en") name += "_" + std::string(s.language);
    return name;
}

class LayoutAt : public ::testing::TestWithParam<Size> {};

// The main screen at the top and down at the lines, with lines bought and
// every popup open over it.
TEST_P(LayoutAt, TheMainScreenAndEveryPopupFit) {
    Layout layout(GetParam().width, GetParam().height, true, GetParam().scale, GetParam().language);
    GameSession& sim = layout.Sim();
    sim.State().playerMoney.SetValue(LargeNumber(1.0, 4));
    for (std::size_t i = 0; i < 3; ++i) {
        sim.Shop().UnlockLine(*sim.Lines().GetGenerators().at(i));
        layout.game->Idle(1);
    }
    // A running booster shows its time left under its control.
    sim.Controller().AddBoosterToState(2.0f, 2 * 3600 - 360, true);
    layout.game->Idle(120);
    EXPECT_TRUE(layout.Faults().empty()) << "the rocket yard:" << Report(layout.Faults());
    layout.Shot("main");
    // The plates with the time until their prices: little cash, growing.
    GameState& state = sim.State();
    state.playerMoney.SetValue(LargeNumber(0.0));
    for (int i = 0; i < 240; ++i) {
        state.playerMoney.SetValue(state.Money() + LargeNumber(0.01));
        layout.game->Idle(1);
    }
    ASSERT_NE(layout.GetScene().Find("World/Warehouse/UpgradeLift/TimeUntil"), nullptr);
    EXPECT_FALSE(
        layout.GetScene().Find("World/Warehouse/UpgradeLift/TimeUntil")->GetComponent<Text>()->DisplayText().empty());
    EXPECT_TRUE(layout.Faults().empty()) << "the plates' times:" << Report(layout.Faults());
    layout.Shot("main-times");

    // Several delivery men at work: their loads over their heads, at every
    // moment of their rounds.
    sim.State().playerMoney.SetValue(LargeNumber(1.0, 6));
    for (int i = 0; i < 4; ++i) sim.Shop().UpgradeWarehouseLevels(BuyAmount::Fifty);
    for (int i = 0; i < 3; ++i) sim.Shop().UpgradeLiftLevels(BuyAmount::Ten);
    for (std::size_t i = 0; i < 3; ++i) sim.Shop().HireLineManager(*sim.Lines().GetGenerators().at(i));
    sim.Shop().HireLiftManager();
    sim.Shop().HireWarehouseManager();
    for (int moment = 0; moment < 40; ++moment) {
        layout.game->Idle(15);
        const std::vector<std::string> faults = layout.Faults();
        EXPECT_TRUE(faults.empty()) << "the yard at moment " << moment << ":" << Report(faults);
        if (!faults.empty()) {
            layout.Shot("yard");
            break;
        }
    }

    // Down at the lines, the first locked one's sign.
    Node* locked = nullptr;
    MainScene& scroll = layout.game->Main();
    for (const auto& v : scroll.Views())
        if (auto* lines = dynamic_cast<LineViews*>(v.get()))
            if (CatwalkPresenter* view = lines->Find(3)) locked = &view->GetNode();
    ASSERT_NE(locked, nullptr);
    const Vec3 at = locked->WorldPosition();
    scroll.Drag().MoveToPosition({at.x, at.y + 2.0f, 0.0f});
    layout.game->Idle(90);
    EXPECT_TRUE(layout.Faults().empty()) << "the lines:" << Report(layout.Faults());
    layout.Shot("lines");

    MainScene& main = layout.game->Main();
    MainScreenNavigationSystem& opener = main.Opener();
    NavigationSystem& navigation = layout.game->root.Navigation();
    MinerGenerator& line = *sim.Lines().GetGenerators().front();
    GameSettings& settings = *sim.Data().GetCurrentGameSettings();
    struct Open {
        const char* name;
        std::function<void()> open;
    };
    const auto tap = [&](const char* path) {
        Node* node = layout.GetScene().Find(path);
        ASSERT_NE(node, nullptr) << path;
        node->GetComponent<Button>()->Click();
    };
    const auto openFromSettings = [&](std::vector<const char*> buttons) {
        tap("Canvas/Hud/Settings");
        for (const char* b : buttons) {
            layout.game->Idle(40);
            tap(b);
        }
    };
    const std::size_t achievementPages = AchievementsScreen::PageCount(sim.Achievements().Rules());
    const auto openAchievements = [&](std::size_t page) {
        openFromSettings(
            {"Canvas/SettingsPopup/Panel/StatisticsButton", "Canvas/StatisticsPopup/Panel/AchievementsButton"});
        for (std::size_t i = 0; i < page; ++i) {
            layout.game->Idle(2);
            tap("Canvas/AchievementsPopup/Panel/PageButton");
        }
    };
    const std::vector<Open> popups = {
        {"popup-lift", [&] { opener.ShowUpgradeLift(); }},
        {"popup-warehouse", [&] { opener.ShowUpgradeWarehouse(); }},
        {"popup-line", [&] { opener.ShowUpgradeModelPopup(line); }},
        {"popup-unlock", [&] { opener.ShowUnlockCatwalk(settings.GetMinerSettings(4)); }},
        {"popup-manager-line", [&] { opener.ShowManagerPopup(ManagerOffers::ForLine(sim.Shop(), line)); }},
        {"popup-manager-lift", [&] { opener.ShowManagerPopup(ManagerOffers::ForLift(sim.Shop())); }},
        {"popup-manager-warehouse", [&] { opener.ShowManagerPopup(ManagerOffers::ForShop(sim.Shop())); }},
        {"popup-welcome",
         [&] {
             opener.ShowWelcomeBack(WelcomeBackData{LargeNumber(1234.5, 2), 2 * 3600 + 754});
         }},
        {"popup-info",
         [&] {
             opener.ShowInfoPopup(InfoPopupData{"NOT ENOUGH CASH", "You need more cash to unlock this.", {}});
         }},
        {"popup-booster", [&] { tap("Canvas/Hud/Booster"); }},
        {"popup-settings", [&] { tap("Canvas/Hud/Settings"); }},
        {"popup-quit", [&] { layout.game->Escape(); }},
        // The settings' own screens, over the settings.
        {"popup-statistics", [&] { openFromSettings({"Canvas/SettingsPopup/Panel/StatisticsButton"}); }},
        {"popup-language", [&] { openFromSettings({"Canvas/SettingsPopup/Panel/LanguageButton"}); }},
        {"popup-achievements", [&] { openAchievements(0); }},
        {"popup-achievements-last", [&] { openAchievements(achievementPages - 1); }},
    };
    // `timed`: short of the price, with the time until it under the button.
    const auto check = [&](const Open& p, bool timed) {
        SCOPED_TRACE(p.name);
        p.open();
        layout.game->Idle(timed ? 70 : 40);
        ScreenPresenter* top = navigation.Top();
        ASSERT_NE(top, nullptr) << p.name << " did not open";
        const std::string path = "Canvas/" + std::string(top->Root().Name());
        const Node* popup = layout.GetScene().Find(path);
        ASSERT_NE(popup, nullptr);
        if (timed) {
            const Node* until = layout.GetScene().Find(path + "/Panel/TimeUntil");
            ASSERT_NE(until, nullptr);
            EXPECT_FALSE(until->GetComponent<Text>()->DisplayText().empty()) << "no time until the price";
        }
        const std::vector<std::string> faults = layout.Faults(popup);
        EXPECT_TRUE(faults.empty()) << p.name << ":" << Report(faults);
        layout.Shot(std::string(p.name) + (timed ? "-short" : ""));
        while (navigation.Top() != nullptr) {
            navigation.ForceCloseCurrentScreen();
            layout.game->Idle(2);
        }
    };
    for (const Open& p : popups) check(p, false);
    // The lift's and the Warehouse's upgrades out of reach while the cash grows.
    state.playerMoney.SetValue(LargeNumber(0.0));
    for (std::size_t i = 0; i < 2; ++i) check(popups[i], true);
}

LineViews& LinesOf(MainScene& main) {
    for (const auto& v : main.Views())
        if (auto* lines = dynamic_cast<LineViews*>(v.get())) return *lines;
    throw std::logic_error("no line views");
}

// The figures at their widest and what rises over the lines: the
// Warehouse's stock between its bag and its gauge in every notation, the
// golden unit's badge over the line's plates all the way up.
TEST_P(LayoutAt, TheFiguresAtTheirWidestAndTheBadgeFit) {
    Layout layout(GetParam().width, GetParam().height, true, GetParam().scale, GetParam().language);
    GameSession& sim = layout.Sim();
    GameState& state = sim.State();
    state.playerMoney.SetValue(LargeNumber(1.0, 5));
    for (std::size_t i = 0; i < 2; ++i) {
        MinerGenerator& line = *sim.Lines().GetGenerators().at(i);
        sim.Shop().UnlockLine(line);
        sim.Shop().HireLineManager(line);
        layout.game->Idle(1);
    }
    layout.game->Idle(60);
    struct Stock {
        const char* name;
        NumberNotation notation;
        LargeNumber amount;
    };
    const Stock stocks[] = {{"scientific", NumberNotation::Scientific, LargeNumber(1.16, 2)},
                            {"letters", NumberNotation::Letters, LargeNumber(888.88, 9)},
                            {"engineering", NumberNotation::Engineering, LargeNumber(888.88, 5)}};
    for (const Stock& stock : stocks) {
        Utils::SetNotation(stock.notation);
        state.DeliveryState->warehousMoney.SetValue(stock.amount);
        layout.game->Idle(2);
        const std::vector<std::string> faults = layout.Faults();
        EXPECT_TRUE(faults.empty()) << "the stock in " << stock.name << ":" << Report(faults);
        layout.Shot(std::string("stock-") + stock.name);
    }
    Utils::SetNotation(NumberNotation::Letters);

    // A golden unit tapped on the first line.
    SpecialRolls& rolls = sim.Controller().GetSpecialRolls();
    const SpecialRoll* offer = nullptr;
    for (int i = 0; i < 60 && (offer == nullptr || offer->type != SpecialRollType::golden); ++i) {
        if (rolls.CarriedRoll() != nullptr) rolls.OnSpecialRollFell();
        offer = rolls.SetRandomSpecialRoll();
    }
    ASSERT_TRUE(offer != nullptr && offer->type == SpecialRollType::golden);
    layout.game->Idle(1);
    LineViews& lines = LinesOf(layout.game->Main());
    CatwalkPresenter* view = lines.Find(rolls.CarriedCatwalkId());
    ASSERT_NE(view, nullptr);
    ToiletRollPresenter* carrier = nullptr;
    for (std::size_t i = 0; i < view->QueueSize(); ++i)
        if (view->QueueAt(i).CarriedSpecialRoll() == offer) carrier = &view->QueueAt(i);
    ASSERT_NE(carrier, nullptr);
    const Vec3 at = view->GetNode().WorldPosition();
    layout.game->Main().Drag().MoveToPosition({at.x, at.y, 0.0f});
    layout.game->Idle(30);
    carrier->GetNode().GetComponent<WorldTapTarget>()->Tap();
    ASSERT_TRUE(lines.Badge().IsShown());
    for (int moment = 0; moment < 8 && lines.Badge().IsShown(); ++moment) {
        const std::vector<std::string> faults = layout.Faults();
        EXPECT_TRUE(faults.empty()) << "the badge at moment " << moment << ":" << Report(faults);
        if (moment == 2 || !faults.empty()) layout.Shot("golden-badge");
        if (!faults.empty()) break;
        layout.game->Idle(8);
    }
}

// A new player led through the tutorial: every highlight fits, and its
// arrow stays on screen and off the words it points at.
TEST_P(LayoutAt, EveryTutorialStepFits) {
    Layout layout(GetParam().width, GetParam().height, false, GetParam().scale, GetParam().language);
    MainScene& main = layout.game->Main();
    TutorScreenController& tutor = main.Tutor();
    GameSession& sim = layout.Sim();
    const auto target = [&]() -> Node* {
        return tutor.IsOpen() && !tutor.Targets().empty() ? tutor.Targets().front() : nullptr;
    };
    int checked = 0;
    bool waitingChecked = false;
    for (int guard = 0; guard < 40 && !PrefsHelper::IsTutorFinished(); ++guard) {
        for (int i = 0; i < 60 * 40 && target() == nullptr; ++i) {
            layout.game->Idle(1);
            // The free phase begins short of the lift manager's price: his
            // spot with the price, and the hint at what earns it.
            if (!waitingChecked && PrefsHelper::GetTutorPhase() >= 1) {
                waitingChecked = true;
                for (int j = 0; j < 60 * 10 && !tutor.IsHintShown(); ++j) layout.game->Idle(1);
                EXPECT_TRUE(tutor.IsHintShown()) << "nothing points while the cash is short";
                layout.game->Idle(40);
                const std::vector<std::string> faults = layout.Faults();
                EXPECT_TRUE(faults.empty()) << "waiting for the cash:" << Report(faults);
                layout.Shot("tutorial-waiting");
            }
            // The free phase's steps come with the managers' prices.
            if (i % 60 == 59 && PrefsHelper::GetTutorPhase() >= 1)
                sim.State().playerMoney.SetValueAndForceNotify(LargeNumber(1.0, 5));
        }
        Node* node = target();
        if (node == nullptr) break;
        layout.game->Idle(40);
        const int step = sim.Tutorial().CurrentStep();
        const std::vector<std::string> faults = layout.Faults();
        EXPECT_TRUE(faults.empty()) << "step " << step << ":" << Report(faults);
        layout.Shot("tutorial-step" + std::to_string(step));
        ++checked;
        const Box box = ScreenBox(layout.GetScene(), *node);
        layout.game->TapPixel({(box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f});
        layout.game->Idle(5);
    }
    // Every highlighted step of the chain, up to the lift manager's hire.
    EXPECT_GE(checked, 14);
    EXPECT_TRUE(waitingChecked);
}

// The check itself: a character no font has, planted in a label.
TEST(MissingGlyph, ACharacterNoFontHasFailsTheLayout) {
    Layout layout(450, 975, true);
    const auto noGlyph = [](const std::vector<std::string>& faults) {
        return std::count_if(faults.begin(), faults.end(),
                             [](const std::string& f) { return f.find("has no glyph") != std::string::npos; });
    };
    EXPECT_EQ(noGlyph(layout.Faults()), 0) << Report(layout.Faults());
    Node& planted = layout.GetScene().Canvas().CreateChild("Planted");
    planted.SetSize({300, 60});
    planted.AddComponent<Text>("Rocket \xEE\x80\x80");
    const std::vector<std::string> faults = layout.Faults();
    EXPECT_EQ(noGlyph(faults), 1) << Report(faults);
    const bool named = std::any_of(faults.begin(), faults.end(), [](const std::string& f) {
        return f.find("Canvas/Planted \"Rocket \xEE\x80\x80\" has no glyph for U+E000") != std::string::npos;
    });
    EXPECT_TRUE(named) << Report(faults);
}

// The checks themselves: each fault planted on a plate of its own layer
// is named, and the same words laid out well are not.
TEST(PlantedFaults, EachIsNamedAndAWellLaidPlateIsNot) {
    Layout layout(450, 975, true);
    struct Planted {
        const char* name;
        Vec2 plate;
        // The label's place and size (canvas units) and its letters' size.
        Vec2 at;
        float fontSize;
        // A picture on the plate beside the words, and one drawn over them.
        bool icon, cover;
        const char* fault;  // null: none
    };
    const Planted cases[] = {
        {"laid well", {600, 200}, {0, 0}, 50, false, false, nullptr},
        {"over an icon on its plate",
         {600, 200},
         {-60, 0},
         50,
         true,
         false,
         "Canvas/Planted/Plate/Label \"Rocket\" is drawn over Canvas/Planted/Plate/Icon"},
        {"behind a picture drawn over it",
         {600, 200},
         {0, 0},
         50,
         false,
         true,
         "Canvas/Planted/Plate/Label \"Rocket\" is hidden behind Canvas/Planted/Plate/Cover"},
        {"smaller than a phone's smallest", {600, 200}, {0, 0}, 20, false, false, "\"Rocket\" is 8 px high, under"},
        {"at a panel's rim",
         {1000, 900},
         {0, -425},
         40,
         false,
         false,
         "Canvas/Planted/Plate/Label \"Rocket\" touches the rim of Canvas/Planted/Plate"},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        Node& layer = layout.GetScene().Canvas().CreateChild("Planted");
        Node& plate = layer.CreateChild("Plate");
        plate.SetSize(c.plate);
        plate.AddComponent<Sprite>(std::string(ScenePopupShell::kPanelArt));
        if (c.icon) {
            Node& icon = plate.CreateChild("Icon");
            icon.SetLocalPosition(-130, 0);
            icon.SetSize({80, 80});
            icon.AddComponent<Sprite>(std::string(ScenePopupShell::kCloseArt));
        }
        Node& label = plate.CreateChild("Label");
        label.SetLocalPosition(c.at.x, c.at.y);
        label.SetSize({300, 50});
        label.AddComponent<Text>("Rocket").SetFontSize(c.fontSize);
        if (c.cover) {
            Node& cover = plate.CreateChild("Cover");
            cover.SetSize({60, 60});
            cover.AddComponent<Sprite>(std::string(ScenePopupShell::kCloseArt));
        }
        const std::vector<std::string> faults = layout.Faults(&layer);
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << Report(faults);
        } else {
            const bool named = std::any_of(faults.begin(), faults.end(),
                                           [&](const std::string& f) { return f.find(c.fault) != std::string::npos; });
            EXPECT_TRUE(named) << "wanted: " << c.fault << Report(faults);
        }
        layer.SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutAt, ::testing::ValuesIn(kSizes), [](const auto& row) { return Name(row.param); });
INSTANTIATE_TEST_SUITE_P(Languages, LayoutAt, ::testing::ValuesIn(LanguageSizes()),
                         [](const auto& row) { return Name(row.param); });

// Every amount on screen, in the world and on the canvas, follows a change
// of the notation on the next frame, without waiting for its value to move.
TEST(Notation, EveryShownAmountChangesWithinAFrame) {
    Layout layout(450, 975, true);
    GameSession& sim = layout.Sim();
    sim.State().playerMoney.SetValue(LargeNumber(2.6, 1));
    for (std::size_t i = 0; i < 2; ++i) sim.Shop().UnlockLine(*sim.Lines().GetGenerators().at(i));
    sim.State().playerMoney.SetValue(LargeNumber(2.6, 2));
    layout.game->Idle(600);
    // "2.6K", "150/s", "1.5M/s earned": a number with a letter name.
    const std::regex letters(R"((^|[^0-9A-Za-z.])[0-9]+(\.[0-9]+)?([KMBT]|[a-z]{2})(/s)?($|[^0-9A-Za-z]))");
    const auto lettered = [&] {
        std::vector<std::string> found;
        std::vector<const Node*> stack{&layout.GetScene().Canvas(), &layout.GetScene().World()};
        while (!stack.empty()) {
            const Node* n = stack.back();
            stack.pop_back();
            if (!n->ActiveSelf()) continue;
            for (std::size_t i = 0; i < n->ChildCount(); ++i) stack.push_back(&n->Child(i));
            if (const Text* t = n->GetComponent<Text>(); t != nullptr && std::regex_search(t->DisplayText(), letters))
                found.push_back(PathOf(*n) + " \"" + t->DisplayText() + "\"");
        }
        return found;
    };
    const std::vector<std::string> before = lettered();
    ASSERT_GE(before.size(), 4u) << Report(before);
    // The player's way: the settings' Numbers choice, once (scientific).
    Node* hud = layout.GetScene().Find("Canvas/Hud/Settings");
    ASSERT_NE(hud, nullptr);
    hud->GetComponent<Button>()->Click();
    layout.game->Idle(40);
    Node* choice = layout.GetScene().Find("Canvas/SettingsPopup/Panel/NotationRow/Choice");
    ASSERT_NE(choice, nullptr);
    choice->GetComponent<Button>()->Click();
    layout.game->Idle(1);
    ASSERT_EQ(Utils::Notation(), NumberNotation::Scientific);
    const std::vector<std::string> after = lettered();
    Utils::SetNotation(NumberNotation::Letters);
    EXPECT_TRUE(after.empty()) << "still in letters:" << Report(after);
}

// The launch: the finished rocket's card, its popup, the countdown over the
// sky and the next run's summary card.
TEST_P(LayoutAt, TheLaunchAndItsSummaryFit) {
    Layout layout(GetParam().width, GetParam().height, true, GetParam().scale, GetParam().language);
    GameSession& sim = layout.Sim();
    sim.State().buildRocketProgress.SetValue(sim.Settings().rocketStagesMilestones.back());
    sim.State().rocketStageCount = -1;
    layout.game->Idle(120);
    EXPECT_TRUE(layout.Faults().empty()) << "the rocket ready:" << Report(layout.Faults());
    layout.Shot("launch-ready");
    const auto click = [&](const char* path) {
        Node* node = layout.GetScene().Find(path);
        ASSERT_NE(node, nullptr) << path;
        node->GetComponent<Button>()->Click();
    };
    const auto check = [&](const char* path, const char* name) {
        const Node* shown = layout.GetScene().Find(path);
        ASSERT_NE(shown, nullptr) << path;
        const std::vector<std::string> faults = layout.Faults(shown);
        EXPECT_TRUE(faults.empty()) << name << ":" << Report(faults);
        layout.Shot(name);
    };
    click("Canvas/LaunchCard/Launch");
    layout.game->Idle(40);
    check("Canvas/LaunchPopup", "popup-launch");
    click("Canvas/LaunchPopup/Panel/Action");
    layout.game->Idle(20);
    check("Canvas/LaunchOverlay", "launch-countdown");
    click("Canvas/LaunchOverlay");
    layout.game->Idle(40);
    // With the boardroom's button beside "Start run 2".
    check("Canvas/RunSummaryPopup", "launch-summary");
    // The boardroom, from the summary's second button.
    click("Canvas/RunSummaryPopup/Panel/SecondButton");
    layout.game->Idle(40);
    check("Canvas/BoardroomPopup", "popup-boardroom");
}

}  // namespace
}  // namespace rf
