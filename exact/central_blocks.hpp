// The solutions of every central block of the Sonine system from one factorisation.
//
// An entry of the system does not depend on N, so the system of order n is the central
// (2n+1) x (2n+1) block of any larger one. Ordered as 0, +1, -1, +2, -2, ..., the central blocks
// become the leading blocks, and one factorisation A = L D L^T (without pivoting; the matrix of
// a bracket is definite) factorises all of them at once. For the unit vectors e_a, e_b of the
// offsets a, b in {0, +1, -1} the forms
//
//   Q_ab(n) = e_a^T A_n^-1 e_b = sum_{k < 2n+1} y_a[k] y_b[k] / D_k,   y_a = L^-1 e_a,
//
// are prefix sums, so the solutions at offsets 0, +1, -1 for every order n = 0 ... N cost little
// beyond the factorisation: the right-hand sides of diffusion and of heat conduction have
// entries only at these offsets.
#pragma once

#include <vector>

#include "exact/check.hpp"
#include "exact/real.hpp"
#include "exact/sonine_system.hpp"

namespace exact {

// Q_ab(n) for a, b in {0, +1, -1}, indexed 0, 1, 2 in that order.
struct BlockInverse {
    explicit BlockInverse(mpfr_prec_t precision) : Q(9, Real(precision)) {}
    const Real& at(int a, int b) const { return Q[3 * a + b]; }
    Real& at(int a, int b) { return Q[3 * a + b]; }
    std::vector<Real> Q;
};

// The forms of the central blocks of orders 0 ... N, factorised at `precision` (the entries
// rounded to it; the solve loses few bits, see precision.hpp): at 106 bits in pairs of doubles,
// at 128 bits in pairs of x87 long doubles (double_word.hpp), at any other precision in MPFR.
// Rows and columns are first scaled by powers of two that bring the diagonal near 1, which is
// exact and keeps every entry in the range of a double. Throws std::invalid_argument when a
// block is singular (a zero pivot).
std::vector<BlockInverse> central_block_inverses(const SonineSystem& system, mpfr_prec_t precision,
                                                const Check& check);

}  // namespace exact
