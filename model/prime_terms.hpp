#pragma once

#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

// A_prime is a sum over terms (i, k, w) with k = l - 1 and k = l; a term's integer factors do
// not depend on l or on the mass fractions, so the terms of one k serve the integrals of order
// l = k and l = k + 1 and every pair of mass fractions.
struct PrimeTerm {
    Index i;
    Index w;
    double numerator;   // integer factors, then the floating factors of negative powers
    double denominator; // all factors
};

// The terms of A'(p, q, r, .) with index k = k_first ... k_last: list k - k_first holds those of
// k, i = k ... g and w = 0 ... min(p, q, p + q + 1 - r) - i, in that order. Lists past the
// last k that has a term are left out. With `transposed`, the terms of A'(q, p, r, .) too,
// in lists of the same layout: most of them are those of (p, q), which are then not made again.
std::vector<std::vector<PrimeTerm>>
prime_terms(Index p, Index q, Index r, Index k_first, Index k_last,
            std::vector<std::vector<PrimeTerm>>* transposed = nullptr);

} // namespace sorvellian
