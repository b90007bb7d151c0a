#pragma once

#include <cstddef>
#include <vector>

#include "engine/mass_fraction_powers.hpp"
#include "engine/prime_terms.hpp"
#include "model/index_arithmetic.hpp"

namespace sorvellian {

// The values of the terms of one k of A'(p, q, r, .) at given mass fractions, as the orders
// l = k + 1 (`as_lower`, where k = l - 1) and l = k (`as_upper`) add them; in the layout of
// PrimeTermList.
struct PrimeTermValues {
    std::vector<double> as_lower;
    std::vector<double> as_upper;
};

// The values of the terms `terms` of index k.
PrimeTermValues prime_term_values(Index p, Index q, Index r, Index k, const PrimeTermList& terms,
                                  const MassFractionPowers& masses);

// A'(p, q, r, l) from the values of the terms of k = l - 1 (`lower`, read as_lower) and
// k = l (`upper`, read as_upper); `lower_count` and `upper_count` are their numbers.
double sum_A_prime(Index p, Index q, Index r, Index l, const double* lower,
                   std::size_t lower_count, const double* upper, std::size_t upper_count);

// The row of A'(p, q, ., .) at the mass fractions of `masses` (integral_rows.hpp), from the
// terms of the pair.
std::vector<double> A_prime_row_values(const PrimeTermsOfPair& terms, Index p, Index q,
                                       const MassFractionPowers& masses);

} // namespace sorvellian
