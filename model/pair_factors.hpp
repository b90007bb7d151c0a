#pragma once

// Pieces of the collision sums that depend on the model's fields: the pair factors S of the
// rigid-sphere collision integrals and the temporary exchange of the mass fractions.
// `Model` is the mixture model or its literal reference.
#include <cmath>
#include <utility>

#include "model/constants.hpp"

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
