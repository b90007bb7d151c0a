// Collision sums: double sums over the orders (l, r) of a bracket integral times the
// rigid-sphere collision integral Omega(l, r) = W(l, r) S of one pair of molecules.
#include <algorithm>
#include <cmath>

#include "engine/integral_rows.hpp"
#include "model/mixture_model.hpp"
#include "model/pair_factors.hpp"

namespace sorvellian {

namespace {

// (r+1)!, multiplied out in increasing order from 1.0; from 171! on the product is infinite.
double factorial_of_r_plus_1(Index r) {
    static const struct Factorials {
        double value[171]; // value[r] = (r+1)!, r = 0 ... 170
        Factorials() {
            value[0] = 1.0;
            for (int r = 1; r < 171; ++r) {
                value[r] = value[r - 1] * static_cast<double>(r + 1);
            }
        }
    } factorials;
    return r < 170 ? factorials.value[r] : factorials.value[170];
}

// The factor of (r+1)! in W(l, r): 1/2 for odd l, (2 - 2/(l+1))/4 for even l.
double W_factor_of_l(Index l) {
    return l % 2 != 0 ? 0.5 : 0.25 * (2.0 - 2.0 / static_cast<double>(l + 1));
}

// sum over l = first, first + step, ... <= min(p,q)+1 and r = l ... p+q+2-l of (W(l,r) S) B(l,r),
// added in that order, with B the row of the bracket integral and W(l, r) = (r+1)! W_factor(l);
// the factor of l is made once for its orders.
double collision_sum(Index p, Index q, Index first, Index step, double S, const Row& B) {
    double sum = 0.0;
    std::size_t n = 0;
    Index factor_l = first - 1;
    double factor = 0.0;
    for_each_order(p, q, first, step, [&](Index l, Index r) {
        if (l != factor_l) {
            factor_l = l;
            factor = W_factor_of_l(l);
        }
        const double W = factorial_of_r_plus_1(r) * factor;
        sum = sum + ((W * S) * (*B)[n++]);
    });
    return sum;
}

} // namespace

// H_ij(p,q) = 8 M2^(p+1/2) M1^(q+1/2) sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A(p,q,r,l) Omega12
double Sorvellian::H_ij(int p_, int q_, int ij) {
    const Index p = p_, q = q_;
    const MassFractionExchange<Sorvellian> exchange(*this, ij);
    double sum = 0.0;
    if (std::min(p, q) >= 0) {
        const Row B = A_row(p, q);
        sum = collision_sum(p, q, 1, 1, collision_factor_12(*this), B);
    }
    return sum * cross_sum_prefactor(*this, p, q);
}

// H_i(p,q) = 8 sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A'(p,q,r,l) Omega12
double Sorvellian::H_i(int p_, int q_, int ij) {
    const Index p = p_, q = q_;
    const MassFractionExchange<Sorvellian> exchange(*this, ij);
    if (std::min(p, q) < 0) {
        return 0.0 * 8.0;
    }
    const Row B = A_prime_row(M1, M2, p, q);
    return collision_sum(p, q, 1, 1, collision_factor_12(*this), B) * 8.0;
}

// H_simple(p,q) = 8 sum_{l even, 2 <= l <= min(p,q)+1} sum_{r=l}^{p+q+2-l} A'''(p,q,r,l) Omega
double Sorvellian::H_simple(int p_, int q_, int i) const {
    const Index p = p_, q = q_;
    if (std::min(p, q) < 1) {
        return 0.0 * 8.0;
    }
    const Row B = A_trippleprime_row(p, q);
    return collision_sum(p, q, 2, 2, collision_factor_of_species(*this, i), B) * 8.0;
}

} // namespace sorvellian
