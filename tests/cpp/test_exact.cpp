// The exact engine under the sanitizers: known values, the order limit, and an evaluation
// interrupted through its check callback, which must unwind without leaking.
#include <gtest/gtest.h>

#include <stdexcept>

#include "exact/engine.hpp"
#include "exact/pure_sums.hpp"

namespace {

const exact::Mixture identical{6.63e-26, 6.63e-26, 3.6e-10, 3.6e-10, 3.6e-10, 0.3, 0.7,
                               300.0, 1e5};

TEST(ExactEngine, SecondApproximationOfSelfDiffusion) {
    const exact::Convergence c = exact::transport_convergence(identical, 2, [] {});
    EXPECT_EQ(c.orders[0].D12_ratio, 1.0);
    EXPECT_EQ(c.orders[1].D12_ratio, 59.0 / 58.0);
    EXPECT_EQ(c.orders[2].alpha_T, 0.0);
}

TEST(ExactEngine, SystemIsSymmetric) {
    const exact::Mixture m{1.0, 40.0, 1.0, 3.5, 2.0, 0.2, 0.8, 300.0, 1e5};
    const exact::RoundedSystem s =
        exact::rounded_system(m, 6, exact::Constants::module_stored, [] {});
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 13; ++j) EXPECT_EQ(s.matrix[i][j], s.matrix[j][i]);
}

TEST(ExactEngine, OrdersOutsideTheLimitAreRefused) {
    EXPECT_THROW(exact::transport_convergence(identical, -1, [] {}), std::invalid_argument);
    EXPECT_THROW(exact::transport_convergence(identical, exact::largest_order + 1, [] {}),
                 std::invalid_argument);
}

TEST(ExactEngine, StoreOfPureSumsStaysBounded) {
    // Every order evaluates its pure sums at two precisions: six orders would need twelve.
    for (int N = 1; N <= 6; ++N) exact::transport_convergence(identical, N, [] {});
    EXPECT_EQ(exact::stored_pure_sums(), exact::kept_pure_sums);
}

struct Interrupted {};

TEST(ExactEngine, CheckCallbackInterruptsAndUnwinds) {
    int calls = 0;
    auto check = [&calls] {
        if (++calls == 50) throw Interrupted{};
    };
    EXPECT_THROW(exact::transport_convergence(identical, 40, check), Interrupted);
    EXPECT_EQ(calls, 50);
}

}  // namespace
