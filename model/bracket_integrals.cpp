#include "model/bracket_sums.hpp"
#include "model/mixture_model.hpp"

namespace sorvellian {

double Sorvellian::A(int p, int q, int r, int l) const {
    return sum_A(p, q, {{r, l}})[0];
}

double Sorvellian::A_prime(int p, int q, int r, int l) const {
    const Index k = l;
    auto terms = prime_terms(p, q, r, k - 1, k);
    terms.resize(2);
    const MassFractionPowers masses(M1, M2, -1);
    return sum_A_prime(p, q, r, l, weigh_prime_terms(p, q, k - 1, terms[0], masses),
                       weigh_prime_terms(p, q, k, terms[1], masses), masses);
}

double Sorvellian::A_trippleprime(int p, int q, int r, int l) const {
    return sum_A_trippleprime(p, q, {{r, l}})[0];
}

} // namespace sorvellian
