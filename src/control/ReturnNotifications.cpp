#include "control/ReturnNotifications.h"

#include <array>

namespace rf {

namespace {

// Written with explicit code points so that no editor or compiler setting
// can change a byte. U+E10D and U+E107 are private-use characters the
// notification font draws as emoji.
constexpr std::string_view kHeyBossTitle = "\U0001F30E Hey Boss! \uE10D";
constexpr std::string_view kAsleepBody =
    "\U0001F634 Minions fell asleep. Hire managers to automate your business! \U0001F477\u200D\u2640\uFE0F";
constexpr std::string_view kCollectedBody = "\U0001F4B0 We've collected a lot of money for you! \U0001F911";
constexpr std::string_view kNewLineTitle = "\U0001F9A0 New line unlocked! \U0001F513";
constexpr std::string_view kNewLineBody = "\U0001F911 Claim money and build the rocket! \U0001F4B0";
constexpr std::string_view kCrocodileTitle = "\U0001F40A Crocodile attacked your minions! \U0001F198";
constexpr std::string_view kCrocodileBody = "\U0001F3C3\U0001F3FB Come back and save them! \uE107";

constexpr std::array<ReturnNotification, 3> kSomeManagersMissing{{
    {60, kHeyBossTitle, kAsleepBody},
    {79200, kNewLineTitle, kNewLineBody},
    {93600, kCrocodileTitle, kCrocodileBody},
}};

constexpr std::array<ReturnNotification, 3> kAllManagersHired{{
    {3600, kHeyBossTitle, kCollectedBody},
    {79200, kNewLineTitle, kNewLineBody},
    {93600, kCrocodileTitle, kCrocodileBody},
}};

}  // namespace

std::span<const ReturnNotification> ReturnNotifications::For(bool hasAllManagers) {
    return hasAllManagers ? std::span<const ReturnNotification>(kAllManagersHired)
                          : std::span<const ReturnNotification>(kSomeManagersMissing);
}

}  // namespace rf
