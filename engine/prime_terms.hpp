#pragma once

#include <algorithm>
#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

// A_prime is a sum over terms (i, k, w) with k = l - 1 and k = l; a term's integer factors do
// not depend on l or on the mass fractions, so the terms of one k serve the integrals of order
// l = k and l = k + 1 and every pair of mass fractions. A term keeps the products of its two
// sides as the literal evaluation forms them before it reaches the mass-fraction factors.
struct PrimeTerm {
    double numerator;   // integer factors, then the floating factors of negative powers
    double denominator; // all factors
};

// The terms of one k, for i = k ... g and, for each i, w = 0 ... w_bound - i, in that order
// (g = last_index(p, q, r), w_bound = prime_w_bound(p, q, r)): the run of each i is
// w_bound - i + 1 terms long.
using PrimeTermList = std::vector<PrimeTerm>;

// min(p, q, p + q + 1 - r): w runs up to it less i.
inline Index prime_w_bound(Index p, Index q, Index r) {
    return std::min(std::min(p, q), p + q + 1 - r);
}

// The terms of A'(p, q, r, .) with index k = k_first ... k_last: list k - k_first holds those of
// k. Lists past the last k that has a term are left out. With `transposed`, the terms of
// A'(q, p, r, .) too, in lists of the same layout: most of them are those of (p, q), which are
// then not made again.
std::vector<PrimeTermList> prime_terms(Index p, Index q, Index r, Index k_first, Index k_last,
                                       std::vector<PrimeTermList>* transposed = nullptr);

// terms[r - 1][k]: the A' terms of (p, q) of index k for r = 1 ... p + q + 1, for every k
// that a row's orders need, k = 0 ... min(min(p, q) + 1, r, p + q + 2 - r) (fewer lists where
// no term has that k).
using PrimeTermsOfPair = std::vector<std::vector<PrimeTermList>>;

// Those of (p, q), and with `transposed` those of (q, p) too.
PrimeTermsOfPair prime_terms_of_pair(Index p, Index q, PrimeTermsOfPair* transposed);

} // namespace sorvellian
