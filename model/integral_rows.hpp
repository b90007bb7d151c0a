#pragma once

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

// Rows are kept in the store of model/integral_store.hpp, which charges each row its values,
// its owner and its node (about 200 bytes beyond the values). A construction of the reference
// mixture keeps 332 rows in 0.14 MB at N = 10, 1,262 rows in 1.29 MB at N = 20.

} // namespace sorvellian
