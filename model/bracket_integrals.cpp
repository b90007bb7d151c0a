// The three bracket integrals of the hard-sphere mixture. Every term is a Frac of two factor
// lists, built piece by piece in a fixed order (the positional cancellation of Frac::eval sees
// that order), evaluated once and added to a double sum in loop order.
#include <algorithm>
#include <cmath>

#include "arithmetic/frac.hpp"
#include "model/factor_lists.hpp"
#include "model/mixture_model.hpp"

namespace sorvellian {

// A(p,q,r,l) = sum_{w=l-1}^{g} F(w) 8^w (p+q-2w)! (-1)^(r+l+w) (r+1)! (2(p+q-w+2))! 4^r
//                                 / [common denominator]
double Sorvellian::A(int p_, int q_, int r_, int l_) const {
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
double Sorvellian::A_trippleprime(int p_, int q_, int r_, int l_) const {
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
double Sorvellian::A_prime(int p_, int q_, int r_, int l_) const {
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

} // namespace sorvellian
