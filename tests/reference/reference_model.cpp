#include "tests/reference/reference_model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "arithmetic/frac.hpp"
#include "arithmetic/ipow.hpp"
#include "model/assembly.hpp"
#include "model/constants.hpp"
#include "model/construction_steps.hpp"
#include "model/pair_factors.hpp"

namespace sorvellian::reference {

using Index = std::int64_t;

Product factorial(Index n) {
    // Past capacity + 1 the list overflows whatever n is; clamping keeps n in int range.
    const Index clamped = std::clamp<Index>(n, 0, Product::capacity + 2);
    return Product(Fac(static_cast<int>(clamped)));
}

int integer_factor(Index value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw std::overflow_error("an integer factor of a bracket integral term exceeds 32 bits");
    }
    return static_cast<int>(value);
}

Index last_index(Index p, Index q, Index r) {
    return std::min(std::min(std::min(q, r), p), p + q + 1 - r);
}

Index polynomial_F(Index p, Index q, Index r, Index l, Index w) {
    return (w - l + 1) * (p + q - r - w + 1) - l * (r - w);
}

Product common_denominator(Index p, Index q, Index r, Index l, Index w) {
    return factorial(p - w) * factorial(q - w) * factorial(l) * factorial(w - l + 1) *
           factorial(r - w) * factorial(p + q - r - w + 1) * factorial(2 * r + 2) *
           factorial(p + q - w + 2) * ipow(4, p + q + 1);
}

// The three bracket integrals of the hard-sphere mixture. Every term is a Frac of two factor
// lists, built piece by piece in a fixed order (the positional cancellation of Frac::eval sees
// that order), evaluated once and added to a double sum in loop order.

// A(p,q,r,l) = sum_{w=l-1}^{g} F(w) 8^w (p+q-2w)! (-1)^(r+l+w) (r+1)! (2(p+q-w+2))! 4^r
//                                 / [common denominator]
double ReferenceModel::A(int p_, int q_, int r_, int l_) const {
    const Index p = p_, q = q_, r = r_, l = l_;
    double sum = 0.0;
    for (Index w = l - 1; w <= last_index(p, q, r); ++w) {
        const Product denominator = common_denominator(p, q, r, l, w);
        const Product numerator = ipow(8, w) * factorial(p + q - 2 * w) * ipow(-1, r + l + w) *
                                  factorial(r + 1) * factorial(2 * (p + q - w + 2)) * ipow(4, r);
        sum += ((numerator / denominator) * integer_factor(polynomial_F(p, q, r, l, w))).eval();
    }
    return sum;
}

// A'''(p,q,r,l) = 0.5^(p+q+1) sum_{w=l-1}^{g} F(w) 8^w (p+q-2w)! 2 (-1)^(r+w) (r+1)!
//                                 (2(p+q-w+2))! 2^(2r) / [common denominator]
// and 0 when p = 0, q = 0 or l is odd.
double ReferenceModel::A_trippleprime(int p_, int q_, int r_, int l_) const {
    const Index p = p_, q = q_, r = r_, l = l_;
    if (p == 0 || q == 0 || l % 2 != 0) {
        return 0.0;
    }
    double sum = 0.0;
    for (Index w = l - 1; w <= last_index(p, q, r); ++w) {
        const Product denominator = common_denominator(p, q, r, l, w);
        const Product numerator = ipow(8, w) * factorial(p + q - 2 * w) * Product(2) *
                                  ipow(-1, r + w) * factorial(r + 1) *
                                  factorial(2 * (p + q - w + 2)) * ipow(2, 2 * r) *
                                  Product(integer_factor(polynomial_F(p, q, r, l, w)));
        sum += (numerator / denominator).eval();
    }
    return std::pow(0.5, static_cast<double>(p + q + 1)) * sum;
}

// A'(p,q,r,l) = sum_i sum_k sum_w 8^i (p+q-2i-w)! (-1)^(i+r) (r+1)! (2(p+q+2-i-w))! 2^(2r)
//                 Phi^(i-k) Gamma^w 2^(2w-1) M1^i M2^(p+q-i-w) 2 mu
//               / [(p-i-w)! (q-i-w)! (r-i)! (p+q+1-i-r-w)! (2r+2)! (p+q+2-i-w)! 4^(p+q+1)
//                  k! (i-k)! w!]
// with Phi = (M1^2 + M2^2) / (2 M1 M2), Gamma = (M1 - M2) / M2 and
// mu = (p+q+1-r-i-w) M1 for k = l, -(r-i) M2 for k = l-1.
double ReferenceModel::A_prime(int p_, int q_, int r_, int l_) const {
    const Index p = p_, q = q_, r = r_, l = l_;
    const double Phi = (M1 * M1 + M2 * M2) / ((M1 + M1) * M2);
    const double Gamma = (M1 - M2) / M2;
    double sum = 0.0;
    for (Index i = l - 1; i <= last_index(p, q, r); ++i) {
        for (Index k = l - 1; k <= std::min(l, i); ++k) {
            const Index w_last = std::min(std::min(p, q), p + q + 1 - r) - i;
            for (Index w = 0; w <= w_last; ++w) {
                const double X = static_cast<double>(p + q + 1 - r - i - w);
                const double Y = static_cast<double>(r - i);
                const double mu =
                    (X * M1) * (k == l ? 1.0 : 0.0) - (Y * M2) * (k == l - 1 ? 1.0 : 0.0);
                const Product numerator =
                    ipow(8, i) * factorial(p + q - 2 * i - w) * ipow(-1, i + r) * factorial(r + 1) *
                    factorial(2 * (p + q + 2 - i - w)) * ipow(2, 2 * r) *
                    Product(std::pow(Phi, static_cast<double>(i - k))) *
                    Product(std::pow(Gamma, static_cast<double>(w))) * ipow(2, 2 * w - 1) *
                    Product(std::pow(M1, static_cast<double>(i))) *
                    Product(std::pow(M2, static_cast<double>(p + q - i - w))) * Product(2) *
                    Product(mu);
                const Product denominator = factorial(p - i - w) * factorial(q - i - w) *
                                            factorial(r - i) * factorial(p + q + 1 - i - r - w) *
                                            factorial(2 * r + 2) * factorial(p + q + 2 - i - w) *
                                            ipow(4, p + q + 1) * factorial(k) * factorial(i - k) *
                                            factorial(w);
                sum = (numerator / denominator).eval() + sum;
            }
        }
    }
    return sum;
}

// Collision sums: double sums over the orders (l, r) of a bracket integral times the
// rigid-sphere collision integral Omega(l, r) = W(l, r) S of one pair of molecules.

namespace {

// W(l, r) = (r+1)!/2 for odd l, (r+1)! (2 - 2/(l+1))/4 for even l.
double weight(Index l, Index r) {
    double f = 1.0;
    for (Index k = 1; k <= r + 1; ++k) {
        f *= static_cast<double>(k);
    }
    if (l % 2 != 0) {
        return f * 0.5;
    }
    return f * (0.25 * (2.0 - 2.0 / static_cast<double>(l + 1)));
}

// sum over l = first, first + step, ... <= min(p,q)+1 and r = l ... p+q+2-l of
// (W(l,r) S) B(r, l), term by term, with the pair factor S and the integral B evaluated anew for
// every term.
template <class PairFactor, class Integral>
double literal_collision_sum(Index p, Index q, Index first, Index step, PairFactor S, Integral B) {
    double sum = 0.0;
    for (Index l = first; l <= std::min(p, q) + 1; l += step) {
        for (Index r = l; r <= p + q + 2 - l; ++r) {
            const double b = B(static_cast<int>(r), static_cast<int>(l));
            sum = sum + ((weight(l, r) * S()) * b);
        }
    }
    return sum;
}

} // namespace

// H_ij(p,q) = 8 M2^(p+1/2) M1^(q+1/2) sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A(p,q,r,l) Omega12
double ReferenceModel::H_ij(int p, int q, int ij) {
    const MassFractionExchange<ReferenceModel> exchange(*this, ij);
    const double sum = literal_collision_sum(
        p, q, 1, 1, [&] { return collision_factor_12(*this); },
        [&](int r, int l) { return A(p, q, r, l); });
    return sum * cross_sum_prefactor(*this, p, q);
}

// H_i(p,q) = 8 sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A'(p,q,r,l) Omega12
double ReferenceModel::H_i(int p, int q, int ij) {
    const MassFractionExchange<ReferenceModel> exchange(*this, ij);
    const double sum = literal_collision_sum(
        p, q, 1, 1, [&] { return collision_factor_12(*this); },
        [&](int r, int l) { return A_prime(p, q, r, l); });
    return sum * 8.0;
}

// H_simple(p,q) = 8 sum_{l even, 2 <= l <= min(p,q)+1} sum_{r=l}^{p+q+2-l} A'''(p,q,r,l) Omega
double ReferenceModel::H_simple(int p, int q, int i) const {
    const double sum = literal_collision_sum(
        p, q, 2, 2, [&] { return collision_factor_of_species(*this, i); },
        [&](int r, int l) { return A_trippleprime(p, q, r, l); });
    return sum * 8.0;
}

void ReferenceModel::assemble() {
    assemble_linear_system(*this);
}

ReferenceModel::ReferenceModel(std::vector<double> masses_,
                               std::vector<std::vector<double>> diameters_,
                               std::vector<double> mole_fractions_, double T_, double p, int N)
    : masses(std::move(masses_)), diameters(std::move(diameters_)),
      mole_fractions(std::move(mole_fractions_)), order(N), T(T_) {

    sum_components(*this);
    derive_state(*this, p);
    assemble();
}

} // namespace sorvellian::reference
