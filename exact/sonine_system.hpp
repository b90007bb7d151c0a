// The linear system of the order-N Sonine expansion, A d = delta, at the working precision.
//
// Rows and columns are labelled by offsets p, q in -N ... N (negative: component 2, positive:
// component 1, 0 shared); the right-hand side has the single entry delta0 at offset 0. The
// entries are those of the bit-exact module, evaluated without its rounding:
//
//   (0, 0)      x1 x2 M1 8 S12 U12(0, 0)
//   (0, -q)     -sqrt(M2) x1 x2 8 S12 U21(0, q)
//   (p, 0)      sqrt(M1) x1 x2 8 S12 U12(p, 0)
//   (p, q)      x1^2 8 S1 L(p, q) + x1 x2 8 S12 U12(p, q)
//   (p, -q)     x1 x2 8 M2^(p+1/2) M1^(q+1/2) S12 C(p, q)
//   (-p, -q)    x2^2 8 S2 L(p, q) + x1 x2 8 S12 U21(p, q)
//
// for p, q >= 1, with C, L, U the sums of collision_sums.hpp (U21: the mass fractions
// exchanged) and the factors of mixture.hpp.
#pragma once

#include <utility>
#include <vector>

#include "exact/check.hpp"
#include "exact/mixture.hpp"
#include "exact/precision.hpp"
#include "exact/real.hpp"

namespace exact {

class SonineSystem {
public:
    // The entries at precisions.sums; the unlike sums with the heavier component first at
    // precisions.heavy_first (precision.hpp).
    SonineSystem(const Mixture& mixture, int N, Constants constants, const Precisions& precisions,
                 const Check& check);

    int order() const { return N_; }
    const Real& at(int p, int q) const { return entries_[index(p, q)]; }
    const PhysicalFactors& factors() const { return factors_; }

private:
    // The matrix is symmetric: its lower triangle, in rows and columns p + N, q + N.
    std::size_t index(int p, int q) const {
        std::size_t i = static_cast<std::size_t>(p + N_), j = static_cast<std::size_t>(q + N_);
        if (i < j) std::swap(i, j);
        return i * (i + 1) / 2 + j;
    }
    Real& entry(int p, int q) { return entries_[index(p, q)]; }
    int N_;
    PhysicalFactors factors_;
    std::vector<Real> entries_;
};

}  // namespace exact
