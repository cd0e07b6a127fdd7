#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "screens/settings/CustomOptionGroup.h"
#include "screens/settings/CustomToggle.h"

namespace rf {
namespace {

// A switch with its two faces, on a node of its own.
struct Switch {
    explicit Switch(Node& parent, const char* name, bool on) : node(parent.CreateChild(name)) {
        toggle = &node.AddComponent<CustomToggle>();
        toggle->IsOn = on;
        toggle->ActiveCG = &node.CreateChild("On").AddComponent<CanvasGroup>();
        toggle->InactiveCG = &node.CreateChild("Off").AddComponent<CanvasGroup>();
        toggle->ActiveCG->SetAlpha(on ? 1.0f : 0.0f);
        toggle->InactiveCG->SetAlpha(on ? 0.0f : 1.0f);
        toggle->transitionDuration = 0.1f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) toggle->Update(1.0f / 60.0f);
    }
    Node& node;
    CustomToggle* toggle = nullptr;
};

TEST(CustomToggle, SameStateCallsNobodyAndStartsNoFade) {
    Node root;
    Switch s(root, "A", true);
    int calls = 0;
    s.toggle->AddListener([&](bool) { ++calls; });
    s.toggle->Start();
    s.toggle->Toggle(true, false);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.toggle->RunningFades(), 0);
}

// Listeners hear of a change before it is made, in the order added; the two
// faces cross-fade, the off face up to its own maximum.
TEST(CustomToggle, ListenersHearFirstThenTheFacesCrossFade) {
    Node root;
    Switch s(root, "A", true);
    s.toggle->MaxInactiveOpacity = 0.6f;
    std::vector<std::string> heard;
    s.toggle->AddListener([&](bool on) {
        heard.push_back(std::string("1:") + (on ? "on" : "off") + (s.toggle->IsOn ? "/was on" : "/was off"));
    });
    s.toggle->AddListener([&](bool on) { heard.push_back(std::string("2:") + (on ? "on" : "off")); });
    s.toggle->Toggle(false, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:off/was on", "2:off"}));
    EXPECT_FALSE(s.toggle->IsOn);
    // Midway the faces are between their ends.
    s.Frames(3);
    EXPECT_GT(s.toggle->InactiveCG->Alpha(), 0.0f);
    EXPECT_LT(s.toggle->InactiveCG->Alpha(), 0.6f);
    EXPECT_LT(s.toggle->ActiveCG->Alpha(), 1.0f);
    s.Frames(10);
    EXPECT_FLOAT_EQ(s.toggle->InactiveCG->Alpha(), 0.6f);
    EXPECT_FLOAT_EQ(s.toggle->ActiveCG->Alpha(), 0.0f);
    EXPECT_EQ(s.toggle->RunningFades(), 0);

    s.toggle->Toggle(true, false);
    s.Frames(10);
    EXPECT_FLOAT_EQ(s.toggle->ActiveCG->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(s.toggle->InactiveCG->Alpha(), 0.0f);
}

// Quick changes in a row end on the last state's faces.
TEST(CustomToggle, RapidChangesSettleOnTheLastState) {
    Node root;
    Switch s(root, "A", false);
    for (int i = 0; i < 7; ++i) {
        s.toggle->Tap();
        s.Frames(1);
    }
    s.Frames(12);
    ASSERT_TRUE(s.toggle->IsOn);
    EXPECT_FLOAT_EQ(s.toggle->ActiveCG->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(s.toggle->InactiveCG->Alpha(), 0.0f);
}

TEST(CustomToggle, BlockedSwitchIgnoresTaps) {
    Node root;
    Switch s(root, "A", false);
    s.toggle->SetBlocked(true);
    s.toggle->Tap();
    EXPECT_FALSE(s.toggle->IsOn);
    s.toggle->SetBlocked(false);
    s.toggle->Tap();
    EXPECT_TRUE(s.toggle->IsOn);
}

// A removed listener still hears a change made in the same frame, and no
// change after the next frame.
TEST(CustomToggle, RemovedListenerGoesAFrameLater) {
    Node root;
    Switch s(root, "A", false);
    int calls = 0;
    const auto id = s.toggle->AddListener([&](bool) { ++calls; });
    s.toggle->RemoveListener(id);
    s.toggle->Tap();
    EXPECT_EQ(calls, 1);
    s.Frames(1);
    s.toggle->Tap();
    EXPECT_EQ(calls, 1);
}

// A listener that clears the list while being told is safe, and the rest of
// that change's listeners are not called.
TEST(CustomToggle, ListenerMayClearTheList) {
    Node root;
    Switch s(root, "A", false);
    int later = 0;
    s.toggle->AddListener([&](bool) { s.toggle->ClearListeners(); });
    s.toggle->AddListener([&](bool) { ++later; });
    s.toggle->Tap();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(s.toggle->ListenerCount(), 0u);
}

// A linked switch mirrors this one at its start and on every change, and
// its group lets only it stay on.
TEST(CustomToggle, LinkedSwitchMirrorsAndItsGroupFollows) {
    Node root;
    Switch main(root, "Main", true);
    Node& other = root.CreateChild("Group");
    CustomOptionGroup& group = other.AddComponent<CustomOptionGroup>();
    Switch mirror(other, "Mirror", false);
    Switch rival(other, "Rival", true);
    mirror.toggle->customOptionGroup = &group;
    rival.toggle->customOptionGroup = &group;
    main.toggle->LinkedToggle = mirror.toggle;
    group.Start();
    main.toggle->Start();
    EXPECT_TRUE(mirror.toggle->IsOn);
    EXPECT_FALSE(rival.toggle->IsOn);
    main.toggle->Tap();
    EXPECT_FALSE(main.toggle->IsOn);
    EXPECT_FALSE(mirror.toggle->IsOn);
}

struct GroupCase {
    const char* name;
    bool twoOn;
    bool alwaysOne;
    std::string startOn;  // members on before the group starts
    std::string taps;     // members tapped in turn
    std::string expectOn;
};

class CustomOptionGroupCases : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CustomOptionGroupCases, TapsLeaveTheExpectedSwitchesOn) {
    const GroupCase& c = GetParam();
    Node root;
    CustomOptionGroup& group = root.AddComponent<CustomOptionGroup>();
    group.IsTwoTogglesActive = c.twoOn;
    group.ShooldAllwaysActive = c.alwaysOne;
    std::vector<std::unique_ptr<Switch>> switches;
    for (const char* name : {"A", "B", "C"}) {
        switches.push_back(std::make_unique<Switch>(root, name, c.startOn.find(name[0]) != std::string::npos));
        switches.back()->toggle->customOptionGroup = &group;
    }
    // An inactive member is not one.
    Switch hidden(root, "D", true);
    hidden.node.SetActive(false);
    group.Start();
    ASSERT_EQ(group.Toggles().size(), 3u);
    for (char tap : c.taps) switches[static_cast<std::size_t>(tap - 'A')]->toggle->Tap();
    std::string on;
    for (std::size_t i = 0; i < switches.size(); ++i)
        if (switches[i]->toggle->IsOn) on.push_back(static_cast<char>('A' + i));
    EXPECT_EQ(on, c.expectOn);
}

INSTANTIATE_TEST_SUITE_P(Groups, CustomOptionGroupCases,
                         ::testing::Values(GroupCase{"RadioTapAnother", false, false, "A", "B", "B"},
                                           GroupCase{"RadioTapSelectedStays", false, false, "A", "A", "A"},
                                           GroupCase{"StartKeepsFirstOn", false, false, "BC", "", "B"},
                                           GroupCase{"AlwaysOneSwitchesFirstOn", false, true, "", "", "A"},
                                           GroupCase{"NoneOnStaysNone", false, false, "", "", ""},
                                           GroupCase{"TwoOnKeepsLastTwo", true, false, "", "ABC", "BC"},
                                           // Tapping the last selected again re-announces it alone.
                                           GroupCase{"TwoOnReselectLastLeavesItAlone", true, false, "", "ABB", "B"},
                                           GroupCase{"TwoOnTapEarlierKeepsBoth", true, false, "", "ABA", "AB"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rf
