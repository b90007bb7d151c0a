#pragma once

// The linear system of the order-N expansion. Rows and columns are labelled by offsets p, q in
// -N ... N (stored at p + N, q + N); positive offsets belong to component 1, negative ones to
// component 2. The collision sums always receive |p|, |q| and the component as species or
// orientation.
#include <cmath>

#include "model/constants.hpp"
#include "model/interruption.hpp"

namespace sorvellian {

// Fills model.A_matrix (its lower triangle, mirrored) and model.delta_vector from the model's
// collision sums and fields; `Model` is the mixture model or its literal reference. Polls for an
// interruption before each entry.
template <class Model> void assemble_linear_system(Model& model) {
    const int N = model.order;
    // The collision sums leave the fields as they found them.
    const double M1 = model.M1, M2 = model.M2, x1 = model.x1, x2 = model.x2;
    for (int p = -N; p <= N; ++p) {
        for (int q = -N; q <= p; ++q) {
            poll_interruption();
            double v;
            if (p == 0 && q == 0) {
                v = model.H_i(0, 0, 12) * ((M1 * x1) * x2);
            } else if (p == 0) {
                v = (-std::pow(M2, 0.5) * x1 * x2) * model.H_i(0, -q, 21);
            } else if (p > 0 && q == 0) {
                v = (std::pow(M1, 0.5) * x1 * x2) * model.H_i(p, 0, 12);
            } else if (p > 0 && q > 0) {
                const double like = (x1 * x1) * model.H_simple(p, q, 1);
                const double unlike = (x1 * x2) * model.H_i(p, q, 12);
                v = like + unlike;
            } else if (p > 0) {
                v = (x1 * x2) * model.H_ij(p, -q, 12);
            } else {
                const double like = (x2 * x2) * model.H_simple(-p, -q, 2);
                const double unlike = (x1 * x2) * model.H_i(-p, -q, 21);
                v = like + unlike;
            }
            model.A_matrix[p + N][q + N] = v;
            model.A_matrix[q + N][p + N] = model.A_matrix[p + N][q + N];
        }
    }
    // delta_0 = 3/(2n) sqrt(2 k_B T / m0)
    model.delta_vector[N] = (3.0 / (model.number_density + model.number_density)) *
                            std::sqrt((two_k_B * model.T) / model.total_mass);
}

} // namespace sorvellian
