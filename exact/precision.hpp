// The working precisions of an evaluation of order N, and the check that they suffice.
//
// The sums of the system cancel: the sum of the magnitudes of their terms exceeds the magnitude
// of the result by a factor that grows geometrically with the order. The starting precision of
// the sums covers the measured growth with a margin (docs/exact_evaluation.md has the
// measurements). The solve loses far less: with the entries exact, its results lose at most
// 8 bits at every order measured, so it runs at a precision of its own, far below that of the
// sums: in pairs of doubles (106 bits). The evaluation is then repeated with the sums 64 bits
// higher and the solve in pairs of long doubles (128 bits), and a result is accepted only
// where both evaluations agree far below the last bit of a double; where they do not, both
// precisions are raised by half (the solve then in MPFR) and the check repeated.
#pragma once

#include <mpfr.h>

#include <stdexcept>
#include <vector>

#include "exact/double_word.hpp"
#include "exact/real.hpp"

namespace exact {

// The precisions of one evaluation [bits]: of the sums, of the unlike sums whose first mass
// fraction is the larger one, and of the solve.
struct Precisions {
    mpfr_prec_t sums, heavy_first, solve;
};

// The solve starts in pairs of doubles and is checked in pairs of long doubles where these are
// wider (x87: 128 bits), else in MPFR 64 bits higher; a raised solve runs in MPFR.
constexpr mpfr_prec_t double_word_solve = DoubleWord<double>::bits;
constexpr mpfr_prec_t checking_solve(mpfr_prec_t solve) {
    return solve == double_word_solve && DoubleWord<long double>::bits > double_word_solve
               ? DoubleWord<long double>::bits
               : solve + 64;
}

// The unlike sums with the heavier component first (Gamma >= 0 in collision_sums.hpp) hardly
// cancel: they lose at most 8 bits up to N = 200, for every mass ratio measured, where the
// other orientation loses up to 2.4 N bits.
constexpr mpfr_prec_t heavy_first_sums = 128;

inline Precisions starting_precisions(int N) {
    return {96 + 3 * static_cast<mpfr_prec_t>(N), heavy_first_sums, double_word_solve};
}
inline Precisions checking_precisions(Precisions p) {
    return {p.sums + 64, p.heavy_first + 64, checking_solve(p.solve)};
}
inline Precisions raised_precisions(Precisions p) {
    auto raised = [](mpfr_prec_t bits) { return bits + bits / 2 + 64; };
    return {raised(p.sums), raised(p.heavy_first), raised(p.solve)};
}
constexpr mpfr_prec_t largest_precision = 1 << 16;

// True when `low` and `high` round to the same double and differ by at most 2^-64 |high|
// (NaN agrees with NaN).
inline bool agree(const Real& low, const Real& high) {
    if (mpfr_nan_p(low.get()) || mpfr_nan_p(high.get()))
        return mpfr_nan_p(low.get()) && mpfr_nan_p(high.get());
    if (low.to_double() != high.to_double()) return false;
    Real difference(high.precision());
    mpfr_sub(difference.get(), high.get(), low.get(), MPFR_RNDN);
    mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
    mpfr_mul_2si(difference.get(), difference.get(), 64, MPFR_RNDN);
    return mpfr_cmpabs(difference.get(), high.get()) <= 0;
}

// Evaluates at `precisions` and at their checking precisions, raising both until every value
// agrees; returns the values of the higher precisions, and in `accepted` the lower ones (the
// working precisions the check found sufficient).
template <class Evaluate>
std::vector<Real> checked_values(Precisions precisions, const Evaluate& evaluate,
                                 Precisions& accepted) {
    while (true) {
        const Precisions higher = checking_precisions(precisions);
        if (higher.sums > largest_precision || higher.heavy_first > largest_precision ||
            higher.solve > largest_precision)
            throw std::overflow_error("the evaluation did not settle below the largest precision");
        const std::vector<Real> low = evaluate(precisions);
        std::vector<Real> high = evaluate(higher);
        bool settled = true;
        for (std::size_t k = 0; k < low.size() && settled; ++k) settled = agree(low[k], high[k]);
        if (settled) {
            accepted = precisions;
            return high;
        }
        precisions = raised_precisions(precisions);
    }
}

}  // namespace exact
