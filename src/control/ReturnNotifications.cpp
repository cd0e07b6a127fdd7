/*
 * Holds the fixed texts and delays of the local notifications that call a player back, and picks
 * the set that fits whether every manager is hired. The tables keep untranslated messages; Shown
 * looks the words up each time it builds a line, so the tables can stay constant while the
 * language changes.
 */
#include "control/ReturnNotifications.h"

#include <array>

namespace rf {

namespace {

// Written with explicit code points so that no editor or compiler setting
// can change a byte. U+E10D and U+E107 are private-use characters the
// notification font draws as emoji.
constexpr NotificationText kHeyBossTitle{"\U0001F30E", Msg("Hey Boss!"), "\uE10D"};
// U+200D joins the code points of the closing string into one emoji, so they must stay together
// and in this order.
constexpr NotificationText kAsleepBody{
    "\U0001F634", Msg("Minions fell asleep. Hire managers to automate your business!"), "\U0001F477\u200D\u2640\uFE0F"};
constexpr NotificationText kCollectedBody{"\U0001F4B0", Msg("We've collected a lot of money for you!"), "\U0001F911"};
constexpr NotificationText kNewLineTitle{"\U0001F9A0", Msg("New line unlocked!"), "\U0001F513"};
constexpr NotificationText kNewLineBody{"\U0001F911", Msg("Claim money and build the rocket!"), "\U0001F4B0"};
constexpr NotificationText kCrocodileTitle{"\U0001F40A", Msg("Crocodile attacked your minions!"), "\U0001F198"};
constexpr NotificationText kCrocodileBody{"\U0001F3C3\U0001F3FB", Msg("Come back and save them!"), "\uE107"};

constexpr std::array<ReturnNotification, 3> kSomeManagersMissing{{
    {60, kHeyBossTitle, kAsleepBody},
    {79200, kNewLineTitle, kNewLineBody},
    {93600, kCrocodileTitle, kCrocodileBody},
}};

// The two sets differ only in their first entry; a change to the later two belongs in both.
constexpr std::array<ReturnNotification, 3> kAllManagersHired{{
    {3600, kHeyBossTitle, kCollectedBody},
    {79200, kNewLineTitle, kNewLineBody},
    {93600, kCrocodileTitle, kCrocodileBody},
}};

}  // namespace

std::string NotificationText::Shown() const {
    std::string text(before);
    text += ' ';
    text += Tr(words);
    text += ' ';
    text += after;
    return text;
}

std::span<const ReturnNotification> ReturnNotifications::For(bool hasAllManagers) {
    // Both arrays live as long as the program, so the caller may keep the span.
    return hasAllManagers ? std::span<const ReturnNotification>(kAllManagersHired)
                          : std::span<const ReturnNotification>(kSomeManagersMissing);
}

}  // namespace rf
