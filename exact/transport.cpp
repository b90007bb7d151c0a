/*
 * Turns the inverse block of each expansion order into transport coefficients, one result per
 * block and in the same order. Factors that do not depend on the order are formed once before the
 * loop. Inside it, the first block column gives the diffusion solution d, the other two give the
 * heat solution a, and contractions of d and a with the thermal speeds give the coefficients.
 * Conductivity at zero flux needs both solutions, so it comes last. Arithmetic stays in MPFR at
 * the precision of the mass fraction M1.
 */
#include "exact/transport.hpp"

namespace exact {
namespace {

// x sqrt(c T / m)
Real thermal_speed(double x, const Real& c, double T, double m) {
    // The result takes the precision of c. The double arguments enter one at a time, so no product
    // of them is first rounded to 53 bits.
    Real v(c.precision());
    mpfr_mul_d(v.get(), c.get(), T, MPFR_RNDN);
    mpfr_div_d(v.get(), v.get(), m, MPFR_RNDN);
    mpfr_sqrt(v.get(), v.get(), MPFR_RNDN);
    mpfr_mul_d(v.get(), v.get(), x, MPFR_RNDN);
    return v;
}

// sum += term, where a sum that cancels to within the rounding of its parts, which carry
// `resolved` bits, is exactly zero (identical species have k_T = 0: the two parts are equal
// and opposite).
void cancelled_sum(Real& sum, const Real& term, mpfr_prec_t resolved) {
    // The scale must be taken before the addition overwrites sum. With resolved = 256 the
    // threshold is 2^-224 of |sum| + |term|, so 32 bits are left as a margin for accumulated
    // rounding. resolved must exceed 32: at 32 or below the threshold reaches the scale itself and
    // every sum becomes zero.
    Real scale(sum.precision()), t(sum.precision());
    mpfr_abs(scale.get(), sum.get(), MPFR_RNDN);
    mpfr_abs(t.get(), term.get(), MPFR_RNDN);
    mpfr_add(scale.get(), scale.get(), t.get(), MPFR_RNDN);
    mpfr_add(sum.get(), sum.get(), term.get(), MPFR_RNDN);
    mpfr_mul_2si(scale.get(), scale.get(), 32 - static_cast<long>(resolved), MPFR_RNDN);
    if (mpfr_cmpabs(sum.get(), scale.get()) <= 0) mpfr_set_zero(sum.get(), 1);
}

}  // namespace

std::vector<TransportValues> transport_sequence(const Mixture& mixture,
                                                const SonineSystem& system,
                                                const std::vector<BlockInverse>& blocks) {
    const PhysicalFactors& f = system.factors();
    const mpfr_prec_t precision = f.M1.precision();
    // The masses are added in MPFR, since a double sum could already lose bits.
    Real m0(precision, mixture.m1);
    mpfr_add_d(m0.get(), m0.get(), mixture.m2, MPFR_RNDN);

    // [D12]_1 = 3 / (8 n sigma12^2) sqrt(k_B T m0 / (2 pi m1 m2))
    Real first(precision), x(precision);
    mpfr_mul_d(first.get(), f.k_B.get(), mixture.T, MPFR_RNDN);
    mpfr_mul(first.get(), first.get(), m0.get(), MPFR_RNDN);
    mpfr_div(first.get(), first.get(), f.pi.get(), MPFR_RNDN);
    mpfr_div_2ui(first.get(), first.get(), 1, MPFR_RNDN);
    mpfr_div_d(first.get(), first.get(), mixture.m1, MPFR_RNDN);
    mpfr_div_d(first.get(), first.get(), mixture.m2, MPFR_RNDN);
    mpfr_sqrt(first.get(), first.get(), MPFR_RNDN);
    // 3 and the shift by 2^3 give the factor 3/8 after the root. Dividing twice by sigma12 avoids
    // squaring it in double.
    mpfr_mul_ui(first.get(), first.get(), 3, MPFR_RNDN);
    mpfr_div_2ui(first.get(), first.get(), 3, MPFR_RNDN);
    mpfr_div(first.get(), first.get(), f.number_density.get(), MPFR_RNDN);
    mpfr_div_d(first.get(), first.get(), mixture.sigma12, MPFR_RNDN);
    mpfr_div_d(first.get(), first.get(), mixture.sigma12, MPFR_RNDN);

    // 1/2 x1 x2 sqrt(2 k_B T / m0) = x1 x2 n delta0 / 3
    Real diffusion_factor(precision);
    // delta0 already contains 3/(2n), so multiplying by n/3 leaves the 1/2 of the formula and
    // saves a second square root.
    mpfr_mul_d(diffusion_factor.get(), f.delta0.get(), mixture.x1, MPFR_RNDN);
    mpfr_mul_d(diffusion_factor.get(), diffusion_factor.get(), mixture.x2, MPFR_RNDN);
    mpfr_mul(diffusion_factor.get(), diffusion_factor.get(), f.number_density.get(), MPFR_RNDN);
    mpfr_div_ui(diffusion_factor.get(), diffusion_factor.get(), 3, MPFR_RNDN);

    // These speeds serve twice: in the right-hand side alpha and again in the contraction that
    // gives both conductivities.
    const Real v1 = thermal_speed(mixture.x1, f.two_k_B, mixture.T, mixture.m1);
    const Real v2 = thermal_speed(mixture.x2, f.two_k_B, mixture.T, mixture.m2);
    // alpha_i = -15 / (4 n) v_i
    Real alpha1(precision), alpha2(precision), conduction_factor(precision);
    mpfr_mul_si(alpha1.get(), v1.get(), -15, MPFR_RNDN);
    mpfr_div_2ui(alpha1.get(), alpha1.get(), 2, MPFR_RNDN);
    mpfr_div(alpha1.get(), alpha1.get(), f.number_density.get(), MPFR_RNDN);
    mpfr_mul_si(alpha2.get(), v2.get(), -15, MPFR_RNDN);
    mpfr_div_2ui(alpha2.get(), alpha2.get(), 2, MPFR_RNDN);
    mpfr_div(alpha2.get(), alpha2.get(), f.number_density.get(), MPFR_RNDN);
    // -5/4 k_B n
    mpfr_mul(conduction_factor.get(), f.k_B.get(), f.number_density.get(), MPFR_RNDN);
    mpfr_mul_si(conduction_factor.get(), conduction_factor.get(), -5, MPFR_RNDN);
    mpfr_div_2ui(conduction_factor.get(), conduction_factor.get(), 2, MPFR_RNDN);

    std::vector<TransportValues> sequence;
    for (std::size_t n = 0; n < blocks.size(); ++n) {
        const BlockInverse& Q = blocks[n];
        TransportValues values(precision);
        // d_a = delta0 Q_a0
        Real d0(precision), d1(precision), d2(precision);
        // Block indices 0, 1, 2 stand for the offsets 0, +1, -1. The right-hand side is delta0
        // times a unit vector, so one column of the inverse is the whole solution. All three
        // entries are read before the test for n = 0, so the block of order 0 must answer for them
        // too.
        mpfr_mul(d0.get(), f.delta0.get(), Q.at(0, 0).get(), MPFR_RNDN);
        mpfr_mul(d1.get(), f.delta0.get(), Q.at(1, 0).get(), MPFR_RNDN);
        mpfr_mul(d2.get(), f.delta0.get(), Q.at(2, 0).get(), MPFR_RNDN);
        mpfr_mul(values.D12.get(), diffusion_factor.get(), d0.get(), MPFR_RNDN);
        values.D12_first = first;
        mpfr_div(values.D12_ratio.get(), values.D12.get(), first.get(), MPFR_RNDN);
        // Order 0 has no offsets +1 and -1, so only the diffusion values mean anything there.
        if (n == 0) {
            mpfr_set_nan(values.k_T.get());
            mpfr_set_nan(values.alpha_T.get());
            mpfr_set_nan(values.lambda.get());
            mpfr_set_nan(values.lambda_prime.get());
            sequence.push_back(values);
            continue;
        }
        // k_T = -5/2 (x1 d1 / sqrt(M1) + x2 d2 / sqrt(M2)) / d0
        mpfr_mul_d(values.k_T.get(), d1.get(), mixture.x1, MPFR_RNDN);
        mpfr_div(values.k_T.get(), values.k_T.get(), f.sqrt_M1.get(), MPFR_RNDN);
        mpfr_mul_d(x.get(), d2.get(), mixture.x2, MPFR_RNDN);
        mpfr_div(x.get(), x.get(), f.sqrt_M2.get(), MPFR_RNDN);
        // The parts are as precise as the solve that gave them.
        cancelled_sum(values.k_T, x, Q.at(0, 0).precision());
        mpfr_div(values.k_T.get(), values.k_T.get(), d0.get(), MPFR_RNDN);
        mpfr_mul_si(values.k_T.get(), values.k_T.get(), -5, MPFR_RNDN);
        mpfr_div_2ui(values.k_T.get(), values.k_T.get(), 1, MPFR_RNDN);
        // Multiplying the positive zero of a cancelled sum by -5 gives -0. The sign is reset here,
        // before alpha_T is derived, so that neither value carries it.
        if (mpfr_zero_p(values.k_T.get())) mpfr_set_zero(values.k_T.get(), 1);
        // Both mole fractions must be nonzero: MPFR answers a division by zero with an infinity or
        // NaN, not an error.
        mpfr_div_d(values.alpha_T.get(), values.k_T.get(), mixture.x1, MPFR_RNDN);
        mpfr_div_d(values.alpha_T.get(), values.alpha_T.get(), mixture.x2, MPFR_RNDN);

        // a_a = alpha1 Q_a1 + alpha2 Q_a2
        Real a[3] = {Real(precision), Real(precision), Real(precision)};
        for (int i = 0; i < 3; ++i) {
            // alpha is nonzero at two offsets only, so two columns suffice. The fused step rounds
            // once and may use a[i] as both addend and result.
            mpfr_mul(a[i].get(), alpha1.get(), Q.at(i, 1).get(), MPFR_RNDN);
            mpfr_fma(a[i].get(), alpha2.get(), Q.at(i, 2).get(), a[i].get(), MPFR_RNDN);
        }
        mpfr_ptr lambda_prime = values.lambda_prime.get();
        mpfr_mul(lambda_prime, v1.get(), a[1].get(), MPFR_RNDN);
        mpfr_fma(lambda_prime, v2.get(), a[2].get(), lambda_prime, MPFR_RNDN);
        mpfr_mul(lambda_prime, lambda_prime, conduction_factor.get(), MPFR_RNDN);
        // a' = a - (a0 / d0) d, at the offsets +1 and -1
        Real ratio(precision), b1(precision), b2(precision);
        // The ratio makes a'_0 = a_0 - ratio d_0 vanish, which is the condition of zero diffusion
        // flux. With a_0 = 2, d_0 = 4, a_{+1} = 3 and d_{+1} = 2 it is 0.5, and b1 = 3 - 1 = 2.
        // Only b1 and b2 are formed, since the contraction does not use offset 0.
        mpfr_div(ratio.get(), a[0].get(), d0.get(), MPFR_RNDN);
        mpfr_mul(b1.get(), ratio.get(), d1.get(), MPFR_RNDN);
        mpfr_sub(b1.get(), a[1].get(), b1.get(), MPFR_RNDN);
        mpfr_mul(b2.get(), ratio.get(), d2.get(), MPFR_RNDN);
        mpfr_sub(b2.get(), a[2].get(), b2.get(), MPFR_RNDN);
        mpfr_mul(values.lambda.get(), v1.get(), b1.get(), MPFR_RNDN);
        mpfr_fma(values.lambda.get(), v2.get(), b2.get(), values.lambda.get(), MPFR_RNDN);
        mpfr_mul(values.lambda.get(), values.lambda.get(), conduction_factor.get(), MPFR_RNDN);
        sequence.push_back(values);
    }
    return sequence;
}

}  // namespace exact
