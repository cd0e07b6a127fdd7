#include <gtest/gtest.h>

#include "numbers/LargeNumber.h"

namespace rf {
namespace {

struct NormaliseCase {
    double value;
    double coefficient;
    int magnitude;
};

class LargeNumberNormalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(LargeNumberNormalise, StoresNormalisedPair) {
    const auto& c = GetParam();
    const LargeNumber n(c.value);
    EXPECT_DOUBLE_EQ(n.coefficient, c.coefficient);
    EXPECT_EQ(n.magnitude, c.magnitude);
}

INSTANTIATE_TEST_SUITE_P(Values, LargeNumberNormalise,
                         ::testing::Values(NormaliseCase{1500, 1.5, 1}, NormaliseCase{0.002, 2, -1},
                                           NormaliseCase{-2500, -2.5, 1}, NormaliseCase{0, 0, 0}));

}  // namespace
}  // namespace rf
