#include "model/bracket_sums.hpp"
#include "model/mixture_model.hpp"

namespace sorvellian {

double Sorvellian::A(int p, int q, int r, int l) const {
    return sum_A(p, q, {{r, l}})[0];
}

double Sorvellian::A_prime(int p, int q, int r, int l) const {
    const Index k = l;
    const auto lower = prime_terms(p, q, r, r, k - 1);
    const auto upper = prime_terms(p, q, r, r, k);
    return sum_A_prime(p, q, r, l, lower[0], upper[0], MassFractionPowers(M1, M2, -1));
}

double Sorvellian::A_trippleprime(int p, int q, int r, int l) const {
    return sum_A_trippleprime(p, q, {{r, l}})[0];
}

} // namespace sorvellian
