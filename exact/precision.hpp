// The working precision of an evaluation of order N, and the check that it suffices.
//
// The sums of the system cancel: the sum of the magnitudes of their terms exceeds the magnitude
// of the result by a factor that grows geometrically with the order, and the solve loses
// digits to the conditioning of the matrix in the same way. The starting precision covers the
// measured growth of both with a margin (docs/exact_evaluation.md has the measurements); the
// evaluation is then repeated at a higher precision, and a result is accepted only where both
// agree far below the last bit of a double.
#pragma once

#include <mpfr.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "exact/real.hpp"

namespace exact {

inline mpfr_prec_t starting_precision(int N) { return 96 + 3 * static_cast<mpfr_prec_t>(N); }
inline mpfr_prec_t checking_precision(mpfr_prec_t precision) { return precision + precision / 2 + 64; }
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

// Evaluates at `precision` and at its checking precision, raising both until every value
// agrees; returns the values of the higher precision, and in `accepted` the lower one (the
// working precision the check found sufficient).
template <class Evaluate>
std::vector<Real> checked_values(mpfr_prec_t precision, const Evaluate& evaluate,
                                 mpfr_prec_t& accepted) {
    std::vector<Real> low = evaluate(precision);
    while (true) {
        const mpfr_prec_t higher = checking_precision(precision);
        if (higher > largest_precision)
            throw std::overflow_error("the evaluation did not settle below the largest precision");
        std::vector<Real> high = evaluate(higher);
        bool settled = true;
        for (std::size_t k = 0; k < low.size() && settled; ++k) settled = agree(low[k], high[k]);
        if (settled) {
            accepted = precision;
            return high;
        }
        precision = higher;
        low = std::move(high);
    }
}

}  // namespace exact
