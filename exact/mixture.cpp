/*
 * Computes the mass fractions, number density, collision factors and right-hand side of a mixture
 * in MPFR, rounding each step to nearest at the requested precision. The constants are settled
 * first, then the mass fractions, from which the reduced mass follows, and the number density,
 * which delta0 divides by. pair_factor() supplies the square-root form that S12, S1, S2 and delta0
 * share.
 */
#include "exact/mixture.hpp"

namespace exact {
namespace {

constexpr double module_k_B = 1.38064852e-23;
constexpr double module_two_k_B = 2.76129704e-23;
constexpr double module_two_pi_k_B = 8.674870495243812e-23;
constexpr double module_pi_k_B = 4.337435247621906e-23;

// sigma^2 sqrt(c T / m)
Real pair_factor(double sigma, const Real& c, double T, const Real& m) {
    Real result(c.precision());
    mpfr_mul_d(result.get(), c.get(), T, MPFR_RNDN);
    mpfr_div(result.get(), result.get(), m.get(), MPFR_RNDN);
    mpfr_sqrt(result.get(), result.get(), MPFR_RNDN);
    // Two multiplications by sigma, because sigma * sigma formed in double would already be
    // rounded to 53 bits.
    mpfr_mul_d(result.get(), result.get(), sigma, MPFR_RNDN);
    mpfr_mul_d(result.get(), result.get(), sigma, MPFR_RNDN);
    return result;
}

}  // namespace

PhysicalFactors::PhysicalFactors(const Mixture& mixture, Constants constants,
                                 mpfr_prec_t precision)
    : M1(precision), M2(precision), sqrt_M1(precision), sqrt_M2(precision),
      number_density(precision), S12(precision), S1(precision), S2(precision),
      delta0(precision), k_B(precision, module_k_B), pi(precision), two_k_B(precision) {
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    // pair_factor() gives its result the precision of its constant, and the move assignments below
    // swap that precision into S12, S1, S2 and delta0; these must therefore have the full
    // precision.
    Real two_pi_k_B(precision), pi_k_B(precision);
    if (constants == Constants::module_stored) {
        mpfr_set_d(two_k_B.get(), module_two_k_B, MPFR_RNDN);
        mpfr_set_d(two_pi_k_B.get(), module_two_pi_k_B, MPFR_RNDN);
        mpfr_set_d(pi_k_B.get(), module_pi_k_B, MPFR_RNDN);
    } else {
        mpfr_mul_2ui(two_k_B.get(), k_B.get(), 1, MPFR_RNDN);
        mpfr_mul(pi_k_B.get(), pi.get(), k_B.get(), MPFR_RNDN);
        mpfr_mul_2ui(two_pi_k_B.get(), pi_k_B.get(), 1, MPFR_RNDN);
    }

    Real m0(precision, mixture.m1), m1(precision, mixture.m1), m2(precision, mixture.m2);
    // Added in MPFR, since m1 + m2 in double would round before the division.
    mpfr_add_d(m0.get(), m0.get(), mixture.m2, MPFR_RNDN);
    mpfr_div(M1.get(), m1.get(), m0.get(), MPFR_RNDN);
    mpfr_div(M2.get(), m2.get(), m0.get(), MPFR_RNDN);
    mpfr_sqrt(sqrt_M1.get(), M1.get(), MPFR_RNDN);
    mpfr_sqrt(sqrt_M2.get(), M2.get(), MPFR_RNDN);

    mpfr_mul_d(number_density.get(), k_B.get(), mixture.T, MPFR_RNDN);
    mpfr_d_div(number_density.get(), mixture.p, number_density.get(), MPFR_RNDN);

    // The reduced mass m0 M1 M2 = m1 m2 / (m1 + m2).
    Real mu(precision);
    // For masses 1 and 3 this gives 4 * 0.25 * 0.75 = 0.75.
    mpfr_mul(mu.get(), m0.get(), M1.get(), MPFR_RNDN);
    mpfr_mul(mu.get(), mu.get(), M2.get(), MPFR_RNDN);
    S12 = pair_factor(mixture.sigma12, two_pi_k_B, mixture.T, mu);
    // With equal masses m, mu is m / 2, and the halving turns sqrt(4 pi k_B T / m) into sqrt(pi
    // k_B T / m), the form of S1 and S2.
    mpfr_div_2ui(S12.get(), S12.get(), 1, MPFR_RNDN);
    S1 = pair_factor(mixture.sigma1, pi_k_B, mixture.T, m1);
    S2 = pair_factor(mixture.sigma2, pi_k_B, mixture.T, m2);

    // A sigma of 1 leaves the bare square root.
    delta0 = pair_factor(1.0, two_k_B, mixture.T, m0);
    mpfr_mul_ui(delta0.get(), delta0.get(), 3, MPFR_RNDN);
    mpfr_div(delta0.get(), delta0.get(), number_density.get(), MPFR_RNDN);
    mpfr_div_2ui(delta0.get(), delta0.get(), 1, MPFR_RNDN);
}

}  // namespace exact
