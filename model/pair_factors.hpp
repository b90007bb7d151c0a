#pragma once

// Pieces of the collision sums that depend on the model's fields: the pair factors S of the
// rigid-sphere collision integrals, the outer factor of the cross sum and the temporary
// exchange of the mass fractions.
// `Model` is the mixture model or its literal reference.
#include <cmath>
#include <utility>

#include "model/constants.hpp"
#include "model/index_arithmetic.hpp"

namespace sorvellian {

// S12 = sigma12^2/2 sqrt(2 pi k_B T / mu12), mu12 = m0 M1 M2.
template <class Model> double collision_factor_12(const Model& m) {
    return (0.5 * (m.sigma12 * m.sigma12)) *
           std::sqrt((two_pi_k_B * m.T) / ((m.total_mass * m.M1) * m.M2));
}

// S_i = sigma_i^2 sqrt(pi k_B T / m_i), for species i = 1 or 2.
template <class Model> double collision_factor_like(const Model& m, int i) {
    const double sigma = m.pure_diameters[i - 1];
    return (sigma * sigma) * std::sqrt((pi_k_B * m.T) / m.masses[i - 1]);
}

// S of H_simple: S_i for species i = 1 or 2, S12 for any other value.
template <class Model> double collision_factor_of_species(const Model& m, int i) {
    return (i == 1 || i == 2) ? collision_factor_like(m, i) : collision_factor_12(m);
}

// The outer factor of H_ij: (M2^(p+1/2) 8) M1^(q+1/2), with the mass fractions as they stand.
template <class Model> double cross_sum_prefactor(const Model& m, Index p, Index q) {
    return (std::pow(m.M2, static_cast<double>(p) + 0.5) * 8.0) *
           std::pow(m.M1, static_cast<double>(q) + 0.5);
}

// Exchanges M1 and M2 for orientation 21 while in scope, and back on every way out.
template <class Model> class MassFractionExchange {
public:
    MassFractionExchange(Model& model, int orientation)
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
    Model& model_;
    bool active_;
};

} // namespace sorvellian
