// The double sums over the orders (l, r) under the three collision sums, for 0 <= p, q <= N:
//
//   cross_sums:  C(p, q) = sum_{l, r} W(l, r) A(p, q, r, l)                 (under H_ij)
//   like_sums:   L(p, q) = sum_{l even, r} W(l, r) A'''(p, q, r, l)         (under H_simple)
//   unlike_sums: U(p, q) = sum_{l, r} W(l, r) A'(p, q, r, l; M1, M2)        (under H_i)
//
// with W(l, r) = c_l (r + 1)!, c_l = 1/2 for odd l and l / (2 (l + 1)) for even l. C and L are
// pure numbers; U depends on the masses only through the mass fractions M1, M2 (for the
// orientation 21 call it with the two exchanged). All three are evaluated in regrouped form
// (docs/exact_evaluation.md derives it): the sum over r of every integral is a finite difference
// with a closed form, after which each entry is one short sum over the index shared by the
// factorials (p - j)! (q - j)!, whose weights 1 / ((p - j)! (q - j)!) are a table of their own
// (factorial_weights, a pure number like C and L). The cost of a table is O(N^3) operations
// at the working precision.
#pragma once

#include <mpfr.h>

#include "exact/check.hpp"
#include "exact/real.hpp"
#include "exact/symmetric_table.hpp"

namespace exact {

// 1 / (a! b!) for 0 <= a, b <= N, at `precision`; the sums take their precision from it.
SymmetricTable factorial_weights(int N, mpfr_prec_t precision);

SymmetricTable cross_sums(int N, const SymmetricTable& weight, const Check& check);
SymmetricTable like_sums(int N, const SymmetricTable& weight, const Check& check);
SymmetricTable unlike_sums(int N, const Real& M1, const Real& M2, const SymmetricTable& weight,
                           const Check& check);

}  // namespace exact
