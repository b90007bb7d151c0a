// Single values of the bracket integrals, made by the same sums as the rows.
#include "engine/integral_rows.hpp"
#include "engine/mass_fraction_powers.hpp"
#include "engine/prime_sums.hpp"
#include "engine/prime_terms.hpp"
#include "engine/sums_over_w.hpp"

#include <vector>

namespace sorvellian {

double A_value(Index p, Index q, Index r, Index l) {
    return sum_A(p, q, {{r, l}})[0];
}

double A_trippleprime_value(Index p, Index q, Index r, Index l) {
    return sum_A_trippleprime(p, q, {{r, l}})[0];
}

double A_prime_value(double M1, double M2, Index p, Index q, Index r, Index l) {
    const PrimeTermLists terms = prime_terms(p, q, r, l - 1, l);
    const MassFractionPowers masses(M1, M2, -1);
    double sums[3] = {0.0, 0.0, 0.0}; // of l - 1, l, l + 1
    sum_A_prime_of_r(p, q, r, l - 1, terms.group(0), masses, sums);
    return sums[1];
}

} // namespace sorvellian
