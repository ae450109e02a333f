// Order statistics of the bench's samples.
#include <gtest/gtest.h>

#include "stats.hpp"

namespace {

// An empty set gives 0. The even count {4, 1, 3, 2} sorts to 1 2 3 4 and averages 2 and 3 to 2.5.
TEST(Stats, MedianOfOddAndEvenCounts) {
    EXPECT_EQ(median({}), 0.0);
    EXPECT_EQ(median({3}), 3.0);
    EXPECT_EQ(median({5, 1, 3}), 3.0);
    EXPECT_EQ(median({4, 1, 3, 2}), 2.5);
}

// The samples are in descending order, so sorting is exercised. The rank is ceil(p): p0 gives 0,
// clamped to 1; p99.5 gives 100. For {7, 2} at p90, ceil(1.8) = 2 picks 7.
TEST(Stats, NearestRankPercentiles) {
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    const double cases[][2] = {{0, 1}, {1, 1}, {50, 50}, {90, 90}, {99, 99}, {99.5, 100}, {100, 100}};
    for (const auto& c : cases) EXPECT_EQ(percentile(hundred, c[0]), c[1]) << "p" << c[0];
    EXPECT_EQ(percentile({7, 2}, 90), 7.0);
    EXPECT_EQ(percentile({}, 50), 0.0);
    EXPECT_EQ(maximum({2, 9, 4}), 9.0);
}

}  // namespace
