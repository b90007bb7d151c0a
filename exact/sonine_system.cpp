#include "exact/sonine_system.hpp"

#include <memory>

#include "exact/collision_sums.hpp"
#include "exact/pure_sums.hpp"

namespace exact {

namespace {

// The unlike sums U(p, q) with the mass fractions `first`, `second` in this order, at the
// precision their orientation needs.
SymmetricTable oriented_unlike_sums(int N, const Real& first, const Real& second,
                                    const Precisions& precisions, const SymmetricTable& weight,
                                    const Check& check) {
    if (mpfr_cmp(first.get(), second.get()) < 0)
        return unlike_sums(N, first, second, weight, check);
    Real heavy(precisions.heavy_first), light(precisions.heavy_first);
    mpfr_set(heavy.get(), first.get(), MPFR_RNDN);
    mpfr_set(light.get(), second.get(), MPFR_RNDN);
    return unlike_sums(N, heavy, light, weight, check);
}

}  // namespace

SonineSystem::SonineSystem(const Mixture& mixture, int N, Constants constants,
                           const Precisions& precisions, const Check& check)
    : N_(N), factors_(mixture, constants, precisions.sums),
      entries_(static_cast<std::size_t>(2 * N + 1) * (2 * N + 1), Real(precisions.sums)) {
    const mpfr_prec_t precision = precisions.sums;
    const PhysicalFactors& f = factors_;
    const std::shared_ptr<const PureSums> pure = pure_sums(N, precision, check);
    const SymmetricTable& C = pure->cross;
    const SymmetricTable& L = pure->like;
    const SymmetricTable U12 = oriented_unlike_sums(N, f.M1, f.M2, precisions, pure->weight, check);
    const SymmetricTable U21 = oriented_unlike_sums(N, f.M2, f.M1, precisions, pure->weight, check);

    // The factors 8 S12 x1 x2, 8 S1 x1^2, 8 S2 x2^2 and sqrt(M1 M2).
    Real unlike(precision), like1(precision), like2(precision), root(precision);
    mpfr_mul_d(unlike.get(), f.S12.get(), mixture.x1, MPFR_RNDN);
    mpfr_mul_d(unlike.get(), unlike.get(), mixture.x2, MPFR_RNDN);
    mpfr_mul_2ui(unlike.get(), unlike.get(), 3, MPFR_RNDN);
    mpfr_mul_d(like1.get(), f.S1.get(), mixture.x1, MPFR_RNDN);
    mpfr_mul_d(like1.get(), like1.get(), mixture.x1, MPFR_RNDN);
    mpfr_mul_2ui(like1.get(), like1.get(), 3, MPFR_RNDN);
    mpfr_mul_d(like2.get(), f.S2.get(), mixture.x2, MPFR_RNDN);
    mpfr_mul_d(like2.get(), like2.get(), mixture.x2, MPFR_RNDN);
    mpfr_mul_2ui(like2.get(), like2.get(), 3, MPFR_RNDN);
    mpfr_mul(root.get(), f.sqrt_M1.get(), f.sqrt_M2.get(), MPFR_RNDN);

    Real term(precision), M1_power(precision), M2_power(precision, 1.0);
    mpfr_mul(term.get(), unlike.get(), U12.at(0, 0).get(), MPFR_RNDN);
    mpfr_mul(term.get(), term.get(), f.M1.get(), MPFR_RNDN);
    set(0, 0, term);
    for (int p = 1; p <= N; ++p) {
        check();
        mpfr_mul(term.get(), unlike.get(), U12.at(p, 0).get(), MPFR_RNDN);
        mpfr_mul(term.get(), term.get(), f.sqrt_M1.get(), MPFR_RNDN);
        set(p, 0, term);
        mpfr_mul(term.get(), unlike.get(), U21.at(p, 0).get(), MPFR_RNDN);
        mpfr_mul(term.get(), term.get(), f.sqrt_M2.get(), MPFR_RNDN);
        mpfr_neg(term.get(), term.get(), MPFR_RNDN);
        set(-p, 0, term);
        mpfr_mul(M2_power.get(), M2_power.get(), f.M2.get(), MPFR_RNDN);
        mpfr_set_d(M1_power.get(), 1.0, MPFR_RNDN);
        for (int q = 1; q <= N; ++q) {
            mpfr_mul(M1_power.get(), M1_power.get(), f.M1.get(), MPFR_RNDN);
            mpfr_mul(term.get(), unlike.get(), C.at(p, q).get(), MPFR_RNDN);
            mpfr_mul(term.get(), term.get(), root.get(), MPFR_RNDN);
            mpfr_mul(term.get(), term.get(), M2_power.get(), MPFR_RNDN);
            mpfr_mul(term.get(), term.get(), M1_power.get(), MPFR_RNDN);
            set(p, -q, term);
            if (q > p) continue;
            mpfr_mul(term.get(), unlike.get(), U12.at(p, q).get(), MPFR_RNDN);
            mpfr_fma(term.get(), like1.get(), L.at(p, q).get(), term.get(), MPFR_RNDN);
            set(p, q, term);
            mpfr_mul(term.get(), unlike.get(), U21.at(p, q).get(), MPFR_RNDN);
            mpfr_fma(term.get(), like2.get(), L.at(p, q).get(), term.get(), MPFR_RNDN);
            set(-p, -q, term);
        }
    }
}

}  // namespace exact
