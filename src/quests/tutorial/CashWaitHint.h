#pragma once

#include <optional>

#include "quests/tutorial/ArrowPosition.h"
#include "world/tutorial/TutorialTargets.h"

namespace rf {

class TutorialContext;

// While a manager step of the free phase waits for the cash, his spot shows
// with its price and an arrow that blocks nothing points along the cash's
// way at what earns it next.
class CashWaitHint {
public:
    explicit CashWaitHint(TutorialContext& context) : _c(context) {}
    CashWaitHint(const CashWaitHint&) = delete;
    CashWaitHint& operator=(const CashWaitHint&) = delete;

    void Update();

private:
    Node* NextTapWhileEarning(ArrowPosition& side) const;

    TutorialContext& _c;
    std::optional<TutorialTarget> _pricedSpot;
    Node* _hintTarget = nullptr;
    ArrowPosition _hintWanted = ArrowPosition::right;
    ArrowPosition _hintSide = ArrowPosition::right;
};

}  // namespace rf
