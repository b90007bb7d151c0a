// The exact engine: the order-N Sonine system of a binary hard-sphere mixture and its
// transport coefficients, evaluated without rounding error that can reach the results.
//
// Map of the folder:
//   real.hpp            the MPFR number type of the engine
//   mixture.hpp         inputs, the two sets of constants, the physical factors
//   collision_sums.hpp  the double sums over (l, r) of the collision sums, regrouped
//   pure_sums.hpp       the mass-independent ones, kept between evaluations (bounded)
//   symmetric_table.hpp a table v(p, q) = v(q, p)
//   sonine_system.hpp   the assembled matrix and right-hand side
//   central_blocks.hpp  one L D L^T factorisation solving every central block
//   double_word.hpp     pairs of doubles or long doubles, the fixed widths of the solve
//   transport.hpp       D12, k_T, alpha_T and the thermal conductivities of every order
//   precision.hpp       the working precisions (sums, solve) and their check
//   engine.hpp          this interface: results correctly rounded to double
//
// Every result is computed twice, at the working precisions of precision.hpp and at higher
// ones; it is returned only when both round to the same double and differ by less than 2^-64
// of its magnitude, and otherwise the precisions are raised until they do.
#pragma once

#include <vector>

#include "exact/check.hpp"
#include "exact/mixture.hpp"

namespace exact {

// The largest order the engine accepts: it bounds time (about N^3 operations on numbers of
// about 4N digits) and memory (about 10 N^2 numbers).
constexpr int largest_order = 200;

struct RoundedSystem {
    long precision;                          // working precision of the sums, checked [bits]
    std::vector<std::vector<double>> matrix; // (2N+1) x (2N+1), index offset + N
    std::vector<double> delta;               // 2N+1 entries, delta[N] the only non-zero one
};

// The system of order N, each entry correctly rounded to double. With
// Constants::module_stored these are the exact values of the bit-exact module's formulas.
// A precision of 0 chooses and checks the working precision; a positive one is used as it is,
// unchecked (for measuring the rounding of a given precision).
RoundedSystem rounded_system(const Mixture& mixture, int N, Constants constants,
                             const Check& check, long precision = 0);

struct RoundedTransport {
    double D12, D12_first, D12_ratio, k_T, alpha_T, lambda, lambda_prime;  // transport.hpp
};

struct Convergence {
    long precision;                        // working precision of the sums, checked [bits]
    std::vector<RoundedTransport> orders;  // orders 0 ... N
};

// Transport coefficients of the orders 0 ... N (pi exact), each correctly rounded to double.
// A precision of 0 chooses and checks the working precisions of the sums and of the solve; a
// positive one is used for both as it is, unchecked.
Convergence transport_convergence(const Mixture& mixture, int N, const Check& check,
                                  long precision = 0);

}  // namespace exact
