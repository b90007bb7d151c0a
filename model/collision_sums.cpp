// Collision sums: double sums over the orders (l, r) of a bracket integral times the
// rigid-sphere collision integral Omega(l, r) = W(l, r) S of one pair of molecules.
#include <algorithm>
#include <cmath>

#include "model/constants.hpp"
#include "model/factor_lists.hpp"
#include "model/mixture_model.hpp"

namespace sorvellian {

namespace {

// W(l, r) = (r+1)!/2 for odd l, (r+1)! (2 - 2/(l+1))/4 for even l.
double weight(Index l, Index r) {
    double f = 1.0;
    for (Index k = 1; k <= r + 1; ++k) {
        f *= static_cast<double>(k);
    }
    if (l % 2 != 0) {
        return f * 0.5;
    }
    return f * (0.25 * (2.0 - 2.0 / static_cast<double>(l + 1)));
}

// Exchanges M1 and M2 for orientation 21 while in scope, and back on every way out.
class MassFractionExchange {
public:
    MassFractionExchange(Sorvellian& model, int orientation)
        : model_(model), active_(orientation == 21) {
        swap();
    }
    ~MassFractionExchange() { swap(); }
    MassFractionExchange(const MassFractionExchange&) = delete;
    MassFractionExchange& operator=(const MassFractionExchange&) = delete;

private:
    void swap() {
        if (active_) {
            std::swap(model_.M1, model_.M2);
        }
    }
    Sorvellian& model_;
    bool active_;
};

} // namespace

// S12 = sigma12^2/2 sqrt(2 pi k_B T / mu12), mu12 = m0 M1 M2.
double Sorvellian::collision_factor_12() const {
    return (0.5 * (sigma12 * sigma12)) * std::sqrt((two_pi_k_B * T) / ((total_mass * M1) * M2));
}

// S_i = sigma_i^2 sqrt(pi k_B T / m_i).
double Sorvellian::collision_factor_like(int i) const {
    const double sigma = pure_diameters[i - 1];
    return (sigma * sigma) * std::sqrt((pi_k_B * T) / masses[i - 1]);
}

// H_ij(p,q) = 8 M2^(p+1/2) M1^(q+1/2) sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A(p,q,r,l) Omega12
double Sorvellian::H_ij(int p_, int q_, int ij) {
    const Index p = p_, q = q_;
    const MassFractionExchange exchange(*this, ij);
    double sum = 0.0;
    for (Index l = 1; l <= std::min(p, q) + 1; ++l) {
        for (Index r = l; r <= p + q + 2 - l; ++r) {
            const double B = A(p_, q_, static_cast<int>(r), static_cast<int>(l));
            sum = sum + ((weight(l, r) * collision_factor_12()) * B);
        }
    }
    const double P = (std::pow(M2, static_cast<double>(p) + 0.5) * 8.0) *
                     std::pow(M1, static_cast<double>(q) + 0.5);
    return sum * P;
}

// H_i(p,q) = 8 sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A'(p,q,r,l) Omega12
double Sorvellian::H_i(int p_, int q_, int ij) {
    const Index p = p_, q = q_;
    const MassFractionExchange exchange(*this, ij);
    double sum = 0.0;
    for (Index l = 1; l <= std::min(p, q) + 1; ++l) {
        for (Index r = l; r <= p + q + 2 - l; ++r) {
            const double B = A_prime(p_, q_, static_cast<int>(r), static_cast<int>(l));
            sum = sum + ((weight(l, r) * collision_factor_12()) * B);
        }
    }
    return sum * 8.0;
}

// H_simple(p,q) = 8 sum_{l even, 2 <= l <= min(p,q)+1} sum_{r=l}^{p+q+2-l} A'''(p,q,r,l) Omega
double Sorvellian::H_simple(int p_, int q_, int i) const {
    const Index p = p_, q = q_;
    double sum = 0.0;
    for (Index l = 2; l <= std::min(p, q) + 1; l += 2) {
        for (Index r = l; r <= p + q + 2 - l; ++r) {
            const double B = A_trippleprime(p_, q_, static_cast<int>(r), static_cast<int>(l));
            const double S = (i == 1 || i == 2) ? collision_factor_like(i) : collision_factor_12();
            sum = sum + ((weight(l, r) * S) * B);
        }
    }
    return sum * 8.0;
}

} // namespace sorvellian
