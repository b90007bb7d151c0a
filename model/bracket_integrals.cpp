// The bracket integrals of the model: A and A_trippleprime depend on their arguments alone,
// A_prime on the model's mass fractions as they stand.
#include "engine/integral_rows.hpp"
#include "model/mixture_model.hpp"

namespace sorvellian {

double Sorvellian::A(int p, int q, int r, int l) const {
    return A_value(p, q, r, l);
}

double Sorvellian::A_prime(int p, int q, int r, int l) const {
    return A_prime_value(M1, M2, p, q, r, l);
}

double Sorvellian::A_trippleprime(int p, int q, int r, int l) const {
    return A_trippleprime_value(p, q, r, l);
}

} // namespace sorvellian
