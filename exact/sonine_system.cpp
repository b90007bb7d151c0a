/*
 * Assembles the symmetric matrix of the system from the unlike, cross and like sums, each scaled
 * by the physical factors. The constructor needs factors_ first, then takes the pure tables from
 * the store, evaluates the unlike sums for both orders of the mass fractions, and fills the stored
 * triangle in one pass over p and q. Entries are built up in place at the precision of the sums.
 */
#include "exact/sonine_system.hpp"

#include <memory>
#include <vector>

#include "exact/collision_sums.hpp"
#include "exact/pure_sums.hpp"

namespace exact {

namespace {

// The unlike sums U(p, q) with the mass fractions `first`, `second` in this order, at the
// precision their orientation needs.
SymmetricTable oriented_unlike_sums(int N, const Real& first, const Real& second,
                                    const Precisions& precisions, const SymmetricTable& weight,
                                    const Check& check) {
    // Equal mass fractions take the second branch. With N = 100 from the starting precisions, M1 =
    // 0.25 and M2 = 0.75, U12 is given fractions of 396 bits and U21 fractions of 128.
    if (mpfr_cmp(first.get(), second.get()) < 0)
        return unlike_sums(N, first, second, weight, check);
    // New numbers are needed here: a copied Real would keep the wider precision, while mpfr_set
    // rounds to that of its destination.
    Real heavy(precisions.heavy_first), light(precisions.heavy_first);
    mpfr_set(heavy.get(), first.get(), MPFR_RNDN);
    mpfr_set(light.get(), second.get(), MPFR_RNDN);
    return unlike_sums(N, heavy, light, weight, check);
}

// 8 S xa xb, at the precision of S.
Real collision_factor(const Real& S, double xa, double xb) {
    Real factor(S.precision());
    mpfr_mul_d(factor.get(), S.get(), xa, MPFR_RNDN);
    mpfr_mul_d(factor.get(), factor.get(), xb, MPFR_RNDN);
    mpfr_mul_2ui(factor.get(), factor.get(), 3, MPFR_RNDN);
    return factor;
}

}  // namespace

SonineSystem::SonineSystem(const Mixture& mixture, int N, Constants constants,
                           const Precisions& precisions, const Check& check)
    : N_(N), factors_(mixture, constants, precisions.sums),
      entries_(static_cast<std::size_t>(2 * N + 1) * (2 * N + 2) / 2, Real(precisions.sums)) {
    const mpfr_prec_t precision = precisions.sums;
    const PhysicalFactors& f = factors_;
    // Holding the pointer keeps C and L valid even if another thread pushes these tables out of
    // the store.
    const std::shared_ptr<const PureSums> pure = pure_sums(N, precision, check);
    const SymmetricTable& C = pure->cross;
    const SymmetricTable& L = pure->like;
    const SymmetricTable U12 = oriented_unlike_sums(N, f.M1, f.M2, precisions, pure->weight, check);
    const SymmetricTable U21 = oriented_unlike_sums(N, f.M2, f.M1, precisions, pure->weight, check);

    // The factors 8 S12 x1 x2, 8 S1 x1^2, 8 S2 x2^2 and sqrt(M1 M2).
    const Real unlike = collision_factor(f.S12, mixture.x1, mixture.x2);
    const Real like1 = collision_factor(f.S1, mixture.x1, mixture.x1);
    const Real like2 = collision_factor(f.S2, mixture.x2, mixture.x2);
    Real root(precision);
    mpfr_mul(root.get(), f.sqrt_M1.get(), f.sqrt_M2.get(), MPFR_RNDN);

    // The cross entries (p, -q) are (8 S12 x1 x2 sqrt(M1 M2) M2^p) M1^q C(p, q).
    std::vector<Real> M1_power(N + 1, Real(precision, 1.0));
    // Power 0 is the initial 1. The powers of M2 need no table, as cross_row gathers them row by
    // row.
    for (int q = 1; q <= N; ++q)
        mpfr_mul(M1_power[q].get(), M1_power[q - 1].get(), f.M1.get(), MPFR_RNDN);
    Real cross_row(precision);
    // This is the value for p = 0; the loop multiplies by M2 before it uses row p.
    mpfr_mul(cross_row.get(), unlike.get(), root.get(), MPFR_RNDN);

    mpfr_mul(entry(0, 0).get(), unlike.get(), U12.at(0, 0).get(), MPFR_RNDN);
    mpfr_mul(entry(0, 0).get(), entry(0, 0).get(), f.M1.get(), MPFR_RNDN);
    for (int p = 1; p <= N; ++p) {
        // Once per row; if it throws, the constructor is left and no partly filled system exists.
        check();
        Real& p0 = entry(p, 0);
        mpfr_mul(p0.get(), unlike.get(), U12.at(p, 0).get(), MPFR_RNDN);
        mpfr_mul(p0.get(), p0.get(), f.sqrt_M1.get(), MPFR_RNDN);
        Real& minus_p0 = entry(-p, 0);
        mpfr_mul(minus_p0.get(), unlike.get(), U21.at(p, 0).get(), MPFR_RNDN);
        mpfr_mul(minus_p0.get(), minus_p0.get(), f.sqrt_M2.get(), MPFR_RNDN);
        // Component 2 couples to offset 0 with the opposite sign to component 1.
        mpfr_neg(minus_p0.get(), minus_p0.get(), MPFR_RNDN);
        // Exactly one factor of M2 per row, so p must rise in steps of one from 1.
        mpfr_mul(cross_row.get(), cross_row.get(), f.M2.get(), MPFR_RNDN);
        for (int q = 1; q <= N; ++q) {
            // Needed for every q, so it stands before the test on q > p: (p, -q) and (q, -p) are
            // different entries. With N = 2, (1, -2) is stored at 6 and (2, -1) at 11.
            Real& cross = entry(p, -q);
            mpfr_mul(cross.get(), cross_row.get(), M1_power[q].get(), MPFR_RNDN);
            mpfr_mul(cross.get(), cross.get(), C.at(p, q).get(), MPFR_RNDN);
            // Here (p, q) and (q, p) share one place, which row q fills when its own turn comes.
            if (q > p) continue;
            Real& pq = entry(p, q);
            mpfr_mul(pq.get(), unlike.get(), U12.at(p, q).get(), MPFR_RNDN);
            // Adds the like part to the unlike part already in the entry, with a single rounding
            // for product and sum.
            mpfr_fma(pq.get(), like1.get(), L.at(p, q).get(), pq.get(), MPFR_RNDN);
            Real& minus_pq = entry(-p, -q);
            mpfr_mul(minus_pq.get(), unlike.get(), U21.at(p, q).get(), MPFR_RNDN);
            mpfr_fma(minus_pq.get(), like2.get(), L.at(p, q).get(), minus_pq.get(), MPFR_RNDN);
        }
    }
}

}  // namespace exact
