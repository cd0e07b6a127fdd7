#pragma once

#include <vector>

namespace rf {

class TutorialContext;

// From the free phase on, an idle manual line, the lift resting while line 0
// holds stock and a delivery man resting while the warehouse does invite a
// tap a second later.
class TutorialReminders {
public:
    static constexpr float kReminderDelay = 1.0f;

    explicit TutorialReminders(TutorialContext& context);
    TutorialReminders(const TutorialReminders&) = delete;
    TutorialReminders& operator=(const TutorialReminders&) = delete;

    // Delivery men spawned since the last frame get their rest hook.
    void HookNewMen();
    void Update(float deltaSeconds);
    // Offers the lift's reminder if it rests now.
    void CheckLift();

private:
    struct Rest {
        bool armed = false;
        float timer = 0.0f;
    };

    bool Offered() const;
    void UpdateLines(float deltaSeconds);
    void UpdateRests(float deltaSeconds);
    void CheckMan(int index);

    TutorialContext& _c;
    std::vector<float> _lineIdle;
    Rest _liftRest;
    std::vector<Rest> _menRest;
    int _hookedMen = 0;
};

}  // namespace rf
