#include "tests/reference/reference_model.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "arithmetic/frac.hpp"
#include "arithmetic/ipow.hpp"

namespace sorvellian::reference {

using Index = std::int64_t;

// The constants as the model stores them; the two with pi were formed with pi = 3.14159265359.
// Written out here rather than taken from the model, so that neither side can drift alone.
constexpr double k_B = 1.38064852e-23;
constexpr double two_k_B = 2.76129704e-23;
constexpr double two_pi_k_B = 8.674870495243812e-23;
constexpr double pi_k_B = 4.337435247621906e-23;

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

// Orientation 21 exchanges M1 and M2 for the call, and back on every way out (a factor list
// that overflows throws).
class Exchanged {
public:
    Exchanged(double& M1, double& M2, int ij) : M1_(M1), M2_(M2), active_(ij == 21) {
        if (active_) {
            std::swap(M1_, M2_);
        }
    }
    ~Exchanged() {
        if (active_) {
            std::swap(M1_, M2_);
        }
    }
    Exchanged(const Exchanged&) = delete;
    Exchanged& operator=(const Exchanged&) = delete;

private:
    double& M1_;
    double& M2_;
    bool active_;
};

} // namespace

// S12 = sigma12^2/2 sqrt(2 pi k_B T / (m0 M1 M2))
double ReferenceModel::S12() const {
    return (0.5 * (sigma12 * sigma12)) * std::sqrt((two_pi_k_B * T) / ((total_mass * M1) * M2));
}

// S_i = sigma_i^2 sqrt(pi k_B T / m_i) for species 1 and 2; S12 for any other value.
double ReferenceModel::S_of_species(int i) const {
    if (i != 1 && i != 2) {
        return S12();
    }
    const double sigma = pure_diameters[i - 1];
    return (sigma * sigma) * std::sqrt((pi_k_B * T) / masses[i - 1]);
}

// H_ij(p,q) = 8 M2^(p+1/2) M1^(q+1/2) sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A(p,q,r,l) Omega12
double ReferenceModel::H_ij(int p, int q, int ij) {
    const Exchanged exchange(M1, M2, ij);
    const double sum = literal_collision_sum(p, q, 1, 1, [&] { return S12(); },
                                             [&](int r, int l) { return A(p, q, r, l); });
    const double outer = (std::pow(M2, static_cast<double>(p) + 0.5) * 8.0) *
                         std::pow(M1, static_cast<double>(q) + 0.5);
    return sum * outer;
}

// H_i(p,q) = 8 sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A'(p,q,r,l) Omega12
double ReferenceModel::H_i(int p, int q, int ij) {
    const Exchanged exchange(M1, M2, ij);
    const double sum = literal_collision_sum(p, q, 1, 1, [&] { return S12(); },
                                             [&](int r, int l) { return A_prime(p, q, r, l); });
    return sum * 8.0;
}

// H_simple(p,q) = 8 sum_{l even, 2 <= l <= min(p,q)+1} sum_{r=l}^{p+q+2-l} A'''(p,q,r,l) Omega
double ReferenceModel::H_simple(int p, int q, int i) const {
    const double sum = literal_collision_sum(
        p, q, 2, 2, [&] { return S_of_species(i); },
        [&](int r, int l) { return A_trippleprime(p, q, r, l); });
    return sum * 8.0;
}

// The entry (p, q), q <= p, of the matrix: mole-fraction prefactors times collision sums of
// |p|, |q|; component 1 owns the positive offsets, component 2 the negative ones.
double ReferenceModel::entry(int p, int q) {
    if (p == 0 && q == 0) {
        return H_i(0, 0, 12) * ((M1 * x1) * x2);
    }
    if (p == 0) {
        return (-std::pow(M2, 0.5) * x1 * x2) * H_i(0, -q, 21);
    }
    if (q == 0) {
        return (std::pow(M1, 0.5) * x1 * x2) * H_i(p, 0, 12);
    }
    if (q > 0) {
        return (x1 * x1) * H_simple(p, q, 1) + (x1 * x2) * H_i(p, q, 12);
    }
    if (p > 0) {
        return (x1 * x2) * H_ij(p, -q, 12);
    }
    return (x2 * x2) * H_simple(-p, -q, 2) + (x1 * x2) * H_i(-p, -q, 21);
}

ReferenceModel::ReferenceModel(std::vector<double> masses_,
                               std::vector<std::vector<double>> diameters_,
                               std::vector<double> mole_fractions_, double T_, double p, int N)
    : masses(std::move(masses_)), diameters(std::move(diameters_)),
      mole_fractions(std::move(mole_fractions_)), order(N), T(T_) {
    const std::size_t size = 2 * static_cast<std::size_t>(N) + 1;
    A_matrix.assign(size, std::vector<double>(size, 0.0));
    delta_vector.assign(size, 0.0);
    // The component count comes from the rows of the diameter matrix.
    total_mass = 0.0;
    for (std::size_t i = 0; i < diameters.size(); ++i) {
        pure_diameters.push_back(diameters[i][i]);
        total_mass += masses[i];
    }
    number_density = p / (T * k_B);
    x1 = mole_fractions[0];
    x2 = mole_fractions[1];
    sigma1 = pure_diameters[0];
    sigma2 = pure_diameters[1];
    sigma12 = diameters[0][1];
    M1 = masses[0] / total_mass;
    M2 = masses[1] / total_mass;
    // The lower triangle row by row, each entry mirrored at once.
    for (int row = -N; row <= N; ++row) {
        for (int column = -N; column <= row; ++column) {
            A_matrix[row + N][column + N] = entry(row, column);
            A_matrix[column + N][row + N] = A_matrix[row + N][column + N];
        }
    }
    // delta_0 = 3/(2n) sqrt(2 k_B T / m0)
    delta_vector[N] =
        (3.0 / (number_density + number_density)) * std::sqrt((two_k_B * T) / total_mass);
}

} // namespace sorvellian::reference
