#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

// The values of one bracket integral at every order (l, r) that the collision sum of (p, q)
// visits, in the sum's loop order: l ascending, and for each l, r = l ... p + q + 2 - l.
// A and A_prime rows run over l = 1 ... min(p, q) + 1, A_trippleprime rows over the even l.
using Row = std::shared_ptr<const std::vector<double>>;

Row A_row(Index p, Index q);
Row A_trippleprime_row(Index p, Index q);
// The A_prime row for the mass fractions (M1, M2).
Row A_prime_row(double M1, double M2, Index p, Index q);

// Rows are kept between calls and between models, since sweeps over composition and temperature
// need the same integrals again. The store holds at most row_cache_capacity() values (by default
// 2^22 values, 32 MB) and is emptied whenever a new row would exceed that; rows in use stay
// valid. A construction at N holds about 3 (N + 1)^4 / 4 values: 0.15 MB at N = 20.
constexpr std::size_t default_row_cache_capacity = std::size_t(1) << 22;
std::size_t row_cache_size();
std::size_t row_cache_capacity();
// Changes the bound (and empties the store); for tests and memory-tight uses.
void set_row_cache_capacity(std::size_t values);

} // namespace sorvellian
