// The exact engine under the sanitizers: known values, the order limit, and an evaluation
// interrupted through its check callback, which must unwind without leaking.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "exact/central_blocks.hpp"
#include "exact/collision_sums.hpp"
#include "exact/engine.hpp"
#include "exact/pure_sums.hpp"
#include "exact/sonine_system.hpp"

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

// The solve in pairs of doubles (106 bits) and of long doubles (128 bits) against MPFR at 600
// bits, every form of every order, for disparate masses (m2/m1 = 1e9): within the bits the solve
// loses (at most 8) below its width.
TEST(ExactEngine, DoubleWordSolvesAgreeWithMpfr) {
    const exact::Mixture m{6.646e-27, 6.646e-18, 2.18e-10, 3.64e-10, 2.91e-10, 0.3, 0.7,
                           300.0, 101325.0};
    const exact::SonineSystem system(m, 40, exact::Constants::exact_pi, {600, 600, 600}, [] {});
    const auto reference = exact::central_block_inverses(system, 600, [] {});
    for (const mpfr_prec_t width : {106, 128}) {
        const auto blocks = exact::central_block_inverses(system, width, [] {});
        ASSERT_EQ(blocks.size(), reference.size());
        for (std::size_t n = 0; n < blocks.size(); ++n)
            for (std::size_t k = 0; k < blocks[n].Q.size(); ++k) {
                // The forms of order 0 beyond Q_00 are zero, in every width.
                if (mpfr_zero_p(reference[n].Q[k].get())) {
                    EXPECT_TRUE(mpfr_zero_p(blocks[n].Q[k].get()));
                    continue;
                }
                exact::Real error(600);
                mpfr_sub(error.get(), blocks[n].Q[k].get(), reference[n].Q[k].get(), MPFR_RNDN);
                mpfr_div(error.get(), error.get(), reference[n].Q[k].get(), MPFR_RNDN);
                const double bits_lost = width + std::log2(std::fabs(error.to_double()));
                EXPECT_LE(bits_lost, 8.0) << "width " << width << ", order " << n;
            }
    }
}

// The rule's premise for the unlike sums with the heavier component first: at 128 bits they
// lose at most a few bits (measured: 8 up to N = 200), here against 1000 bits at N = 60 for
// mass ratios from equal to 1e12.
TEST(ExactEngine, HeavierFirstUnlikeSumsHardlyCancel) {
    const int N = 60;
    auto sums = [N](double ratio, mpfr_prec_t precision) {
        exact::Real heavy(precision, ratio), light(precision, 1.0), total(precision, 1.0 + ratio);
        mpfr_div(heavy.get(), heavy.get(), total.get(), MPFR_RNDN);
        mpfr_div(light.get(), light.get(), total.get(), MPFR_RNDN);
        return exact::unlike_sums(N, heavy, light, exact::factorial_weights(N, precision),
                                  [] {});
    };
    for (const double ratio : {1.0, 1.5, 10.0, 1e3, 1e12}) {
        const exact::SymmetricTable low = sums(ratio, 128), high = sums(ratio, 1000);
        for (int p = 0; p <= N; ++p)
            for (int q = 0; q <= p; ++q) {
                exact::Real error(1000);
                mpfr_sub(error.get(), low.at(p, q).get(), high.at(p, q).get(), MPFR_RNDN);
                mpfr_div(error.get(), error.get(), high.at(p, q).get(), MPFR_RNDN);
                if (mpfr_zero_p(error.get())) continue;
                EXPECT_LE(128 + mpfr_get_exp(error.get()), 12)
                    << "m_heavy/m_light " << ratio << ", (p, q) = (" << p << ", " << q << ")";
            }
    }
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
