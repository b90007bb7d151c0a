#pragma once

// Steps of the construction of a model, in order; `Model` is the mixture model or its literal
// reference. Validation, where there is any, comes between them.
#include <cstddef>
#include <vector>

#include "model/constants.hpp"

namespace sorvellian {

// pure_diameters and total_mass. The component count comes from the rows of the diameter matrix.
template <class Model> void sum_components(Model& m) {
    m.total_mass = 0.0;
    for (std::size_t i = 0; i < m.diameters.size(); ++i) {
        m.pure_diameters.push_back(m.diameters[i][i]);
        m.total_mass += m.masses[i];
    }
}

// The zero system of order N and the derived scalars; n = p / (T k_B).
template <class Model> void derive_state(Model& m, double p) {
    const std::size_t size = 2 * static_cast<std::size_t>(m.order) + 1;
    m.A_matrix.assign(size, std::vector<double>(size, 0.0));
    m.delta_vector.assign(size, 0.0);

    m.number_density = p / (m.T * k_B);
    m.x1 = m.mole_fractions[0];
    m.x2 = m.mole_fractions[1];
    m.sigma1 = m.pure_diameters[0];
    m.sigma2 = m.pure_diameters[1];
    m.sigma12 = m.diameters[0][1];
    m.M1 = m.masses[0] / m.total_mass;
    m.M2 = m.masses[1] / m.total_mass;
}

} // namespace sorvellian
