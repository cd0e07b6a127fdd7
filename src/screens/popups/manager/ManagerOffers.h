#pragma once

#include "screens/ManagerInfo.h"

namespace rf {

class IMinerGenerator;
class Purchases;

// The manager offers the world's manager spots hand to the popup. Each price
// is the purchase's own quote and each hire action its buy, so the price the
// popup shows is the price the hire takes. `onHired` (may be empty) runs
// after a hire went through, for the spot to show its manager at work.
// The purchases (and the line) must outlive the offer.
class ManagerOffers {
public:
    static ManagerInfo ForLine(Purchases& purchases, IMinerGenerator& line, std::function<void()> onHired = {});
    static ManagerInfo ForLift(Purchases& purchases, std::function<void()> onHired = {});
    static ManagerInfo ForShop(Purchases& purchases, std::function<void()> onHired = {});
};

}  // namespace rf
