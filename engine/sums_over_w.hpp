#pragma once

#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

// The order (l, r) of a collision integral, as the bracket integrals take it.
struct Order {
    Index r;
    Index l;
};

// A(p, q, r, l) for each of `orders`, in that order; with `transposed`, also A(q, p, r, l)
// for each into it. The orders of one l stand one after the other, r ascending (as in a row):
// the terms w of their sums are made together.
std::vector<double> sum_A(Index p, Index q, const std::vector<Order>& orders,
                          std::vector<double>* transposed = nullptr);

// A_trippleprime(p, q, r, l) for each of `orders`, likewise.
std::vector<double> sum_A_trippleprime(Index p, Index q, const std::vector<Order>& orders,
                                       std::vector<double>* transposed = nullptr);

} // namespace sorvellian
