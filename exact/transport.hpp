// Transport coefficients of every order n = 0 ... N from the central blocks of one system.
//
// With the solution d of A d = delta0 e_0 (diffusion) and a of A a = alpha (heat conduction,
// alpha_{+1} = -15/(4n) x1 sqrt(2 k_B T / m1), alpha_{-1} = -15/(4n) x2 sqrt(2 k_B T / m2), zero
// elsewhere), docs/exact_evaluation.md gives
//
//   D12     = 1/2 x1 x2 sqrt(2 k_B T / m0) d_0,
//   [D12]_1 = 3 / (8 n sigma12^2) sqrt(k_B T / (2 pi mu12)),
//   k_T     = -5/2 (x1 d_{+1} / sqrt(M1) + x2 d_{-1} / sqrt(M2)) / d_0,   alpha_T = k_T / (x1 x2),
//   lambda' = -5/4 k_B n (v1 a_{+1} + v2 a_{-1}),   v_i = x_i sqrt(2 k_B T / m_i),
//   lambda  = -5/4 k_B n (v1 a'_{+1} + v2 a'_{-1}), a' = a - (a_0 / d_0) d,
//
// lambda the conductivity at zero diffusion flux, lambda' the one at zero diffusion driving
// force. k_T, alpha_T and the conductivities need n >= 1 and are NaN at n = 0.
#pragma once

#include <vector>

#include "exact/central_blocks.hpp"
#include "exact/mixture.hpp"
#include "exact/real.hpp"
#include "exact/sonine_system.hpp"

namespace exact {

struct TransportValues {
    explicit TransportValues(mpfr_prec_t precision)
        : D12(precision), D12_first(precision), D12_ratio(precision), k_T(precision),
          alpha_T(precision), lambda(precision), lambda_prime(precision) {}
    Real D12;           // [m^2/s]
    Real D12_first;     // [D12]_1 [m^2/s]
    Real D12_ratio;     // D12 / [D12]_1
    Real k_T;           // thermal diffusion ratio
    Real alpha_T;       // thermal diffusion factor
    Real lambda;        // thermal conductivity at zero diffusion flux [W/(m K)]
    Real lambda_prime;  // thermal conductivity at zero diffusion driving force [W/(m K)]
};

std::vector<TransportValues> transport_sequence(const Mixture& mixture,
                                                const SonineSystem& system,
                                                const std::vector<BlockInverse>& blocks);

}  // namespace exact
