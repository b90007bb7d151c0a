#pragma once

#include <vector>

#include "engine/mass_fraction_powers.hpp"
#include "engine/prime_terms.hpp"
#include "model/index_arithmetic.hpp"

namespace sorvellian {

// The sums A'(p, q, r, l) for l = k_first ... k_first + lists.lists, into
// sums[l - k_first], from `lists`, the terms of A'(p, q, r, .) of index k = k_first, ... (as
// prime_terms makes them), at the mass fractions of `masses`; sums holds lists.lists + 1
// values. The terms of list k serve the orders l = k and l = k + 1; a sum whose order has no
// terms of both k = l - 1 and k = l is left incomplete (the row and the single value read only
// complete ones).
void sum_A_prime_of_r(Index p, Index q, Index r, Index k_first,
                      const PrimeTermGroup& lists, const MassFractionPowers& masses,
                      double* sums);

// The row of A'(p, q, ., .) at the mass fractions of `masses` (integral_rows.hpp), from the
// terms of the pair.
std::vector<double> A_prime_row_values(const PrimeTermsOfPair& terms, Index p, Index q,
                                       const MassFractionPowers& masses);

} // namespace sorvellian
