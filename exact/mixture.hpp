// The inputs of a binary hard-sphere mixture and the physical factors built from them.
//
// Every input is taken as the exact value of its double; the mass fractions are the rationals
// m1 / (m1 + m2) and m2 / (m1 + m2) at the working precision, not the rounded doubles. The
// constants come in two sets: the values the bit-exact module stores (k_B, 2 k_B, and 2 pi k_B,
// pi k_B formed with pi = 3.14159265359), so that its own formulas can be evaluated exactly, or
// the same k_B with pi itself, for transport coefficients whose first approximation is exact.
#pragma once

#include <mpfr.h>

#include "exact/real.hpp"

namespace exact {

struct Mixture {
    double m1, m2;                     // molecular masses [kg]
    double sigma1, sigma2, sigma12;    // collision diameters of the pairs 11, 22, 12 [m]
    double x1, x2;                     // mole fractions
    double T;                          // temperature [K]
    double p;                          // pressure [Pa]
};

enum class Constants { module_stored, exact_pi };

// The quantities of the assembled system at one working precision.
struct PhysicalFactors {
    PhysicalFactors(const Mixture& mixture, Constants constants, mpfr_prec_t precision);

    Real M1, M2;              // mass fractions
    Real sqrt_M1, sqrt_M2;
    Real number_density;      // n = p / (k_B T) [1/m^3]
    Real S12, S1, S2;         // collision-integral factors of the pairs 12, 11, 22 [m^3/s]
    Real delta0;              // the right-hand side, 3 / (2 n) sqrt(2 k_B T / m0)
    Real k_B, pi;             // [J/K]; pi exact in both sets (the stored set never uses it)
    Real two_k_B;             // 2 k_B as the set holds it [J/K]
};

}  // namespace exact
