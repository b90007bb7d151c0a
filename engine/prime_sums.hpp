#pragma once

#include <utility>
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

// The rows of A'(p, q, ., .) at the mass fractions of `masses` and of A'(q, p, ., .) at those
// of `exchanged` (integral_rows.hpp), from the terms of the two pairs (on the diagonal, the same
// terms twice) as prime_terms_of_pair lays them out; other lists throw std::logic_error. A model
// needs them together, as the orientations 12 and 21 of its collision sums, with `exchanged` the
// powers of (M2, M1).
std::pair<std::vector<double>, std::vector<double>>
A_prime_row_values(const PrimeTermsOfPair& of_pq, const PrimeTermsOfPair& of_qp, Index p, Index q,
                   const MassFractionPowers& masses, const MassFractionPowers& exchanged);

} // namespace sorvellian
