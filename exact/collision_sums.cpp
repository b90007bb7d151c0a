#include "exact/collision_sums.hpp"

#include <algorithm>
#include <vector>

namespace exact {
namespace {

using Row = std::vector<Real>;

// 1/k! for k = 0 ... n.
Row inverse_factorials(int n, mpfr_prec_t precision) {
    Row table(n + 1, Real(precision, 1.0));
    for (int k = 1; k <= n; ++k) mpfr_div_ui(table[k].get(), table[k - 1].get(), k, MPFR_RNDN);
    return table;
}

// k! for k = 0 ... n.
Row factorials(int n, mpfr_prec_t precision) {
    Row table(n + 1, Real(precision, 1.0));
    for (int k = 1; k <= n; ++k) mpfr_mul_ui(table[k].get(), table[k - 1].get(), k, MPFR_RNDN);
    return table;
}

// The falling factorial (1/2)(1/2 - 1)...(1/2 - m + 1) for m = 0 ... n.
Row half_falling_factorials(int n, mpfr_prec_t precision) {
    Row table(n + 1, Real(precision, 1.0));
    for (int m = 0; m < n; ++m) {
        mpfr_mul_si(table[m + 1].get(), table[m].get(), 1 - 2 * m, MPFR_RNDN);
        mpfr_div_2ui(table[m + 1].get(), table[m + 1].get(), 1, MPFR_RNDN);
    }
    return table;
}

// base^k for k = 0 ... n.
Row powers(const Real& base, int n) {
    Row table(n + 1, Real(base.precision(), 1.0));
    for (int k = 1; k <= n; ++k)
        mpfr_mul(table[k].get(), table[k - 1].get(), base.get(), MPFR_RNDN);
    return table;
}

// The weight c_l of the collision integral of order l: W(l, r) = c_l (r + 1)!.
Real order_weight(int l, mpfr_prec_t precision) {
    Real c(precision, 0.5);
    if (l % 2 == 0) {
        mpfr_mul_ui(c.get(), c.get(), l, MPFR_RNDN);
        mpfr_div_ui(c.get(), c.get(), l + 1, MPFR_RNDN);
    }
    return c;
}

// The sum over l of the cross and like sums at one w, after the sum over r:
//   first(w)  = sum_{l=1}^{w}     (-1)^l c_l / (l! (w - l)!)
//   second(w) = sum_{l=1}^{w + 1} (-1)^l c_l / ((l - 1)! (w + 1 - l)!)
// over all l, or over the even l only.
struct OrderCoefficients {
    Row first, second;
};

OrderCoefficients order_coefficients(int N, bool even_only, const Row& inverse_factorial) {
    const mpfr_prec_t precision = inverse_factorial[0].precision();
    OrderCoefficients result{Row(N + 1, Real(precision)), Row(N + 1, Real(precision))};
    Real term(precision);
    for (int w = 0; w <= N; ++w) {
        for (int l = 1; l <= w + 1; ++l) {
            if (even_only && l % 2 != 0) continue;
            Real c = order_weight(l, precision);
            if (l % 2 != 0) mpfr_neg(c.get(), c.get(), MPFR_RNDN);
            if (l <= w) {
                mpfr_mul(term.get(), c.get(), inverse_factorial[l].get(), MPFR_RNDN);
                mpfr_mul(term.get(), term.get(), inverse_factorial[w - l].get(), MPFR_RNDN);
                mpfr_add(result.first[w].get(), result.first[w].get(), term.get(), MPFR_RNDN);
            }
            mpfr_mul(term.get(), c.get(), inverse_factorial[l - 1].get(), MPFR_RNDN);
            mpfr_mul(term.get(), term.get(), inverse_factorial[w + 1 - l].get(), MPFR_RNDN);
            mpfr_add(result.second[w].get(), result.second[w].get(), term.get(), MPFR_RNDN);
        }
    }
    return result;
}

// sum_j G(p + q, j) / ((p - j)! (q - j)!) over j = 0 ... min(p, q), for every p >= q, as
//   1 / (p! q!) sum_j G(p + q, j) p (p - 1) ... (p - j + 1) q (q - 1) ... (q - j + 1)
// by Horner's rule: each step multiplies by the integer (p - j)(q - j), far cheaper than by a
// number of the working precision.
SymmetricTable combine(int N, const std::vector<Row>& G, const SymmetricTable& weight,
                       const Check& check) {
    const mpfr_prec_t precision = G[0][0].precision();
    SymmetricTable table(N, precision);
    for (int p = 0; p <= N; ++p) {
        check();
        for (int q = 0; q <= p; ++q) {
            const Row& g = G[p + q];
            Real& sum = table.at(p, q);
            mpfr_set(sum.get(), g[q].get(), MPFR_RNDN);
            for (int j = q - 1; j >= 0; --j) {
                mpfr_mul_ui(sum.get(), sum.get(), static_cast<unsigned long>(p - j) * (q - j),
                            MPFR_RNDN);
                mpfr_add(sum.get(), sum.get(), g[j].get(), MPFR_RNDN);
            }
            mpfr_mul(sum.get(), sum.get(), weight.at(p, q).get(), MPFR_RNDN);
        }
    }
    return table;
}

// The cross sums (all l) and the like sums before their factor 2^-(p+q) (even l):
//   E(s, w) = (-1)^s 2^w (1/2)_(s-2w) (w + 1)! [first(w) (2s + 3 - 2w)/2 + second(w) (w + 2)],
// the falling factorial (1/2)_(m) standing for the closed form of the sum over r.
std::vector<Row> cross_terms(int N, bool even_only, mpfr_prec_t precision) {
    const Row inverse_factorial = inverse_factorials(N, precision);
    const Row factorial = factorials(N + 1, precision);
    const Row half_falling = half_falling_factorials(2 * N, precision);
    const OrderCoefficients c = order_coefficients(N, even_only, inverse_factorial);
    std::vector<Row> E(2 * N + 1);
    Real a(precision), b(precision);
    for (int s = 0; s <= 2 * N; ++s) {
        const int w_max = std::min(N, s / 2);
        E[s].assign(w_max + 1, Real(precision));
        for (int w = 0; w <= w_max; ++w) {
            mpfr_mul_ui(a.get(), c.first[w].get(), 2 * s + 3 - 2 * w, MPFR_RNDN);
            mpfr_div_2ui(a.get(), a.get(), 1, MPFR_RNDN);
            mpfr_mul_ui(b.get(), c.second[w].get(), w + 2, MPFR_RNDN);
            mpfr_add(a.get(), a.get(), b.get(), MPFR_RNDN);
            mpfr_mul(a.get(), a.get(), factorial[w + 1].get(), MPFR_RNDN);
            mpfr_mul(a.get(), a.get(), half_falling[s - 2 * w].get(), MPFR_RNDN);
            mpfr_mul_2ui(E[s][w].get(), a.get(), w, MPFR_RNDN);
            if (s % 2 != 0) mpfr_neg(E[s][w].get(), E[s][w].get(), MPFR_RNDN);
        }
    }
    return E;
}

// The truncated Cauchy product: c_j = sum_{k=0}^{j} a_k b_(j-k), j = 0 ... size - 1.
Row series_product(const Row& a, const Row& b) {
    Row c(a.size(), Real(a[0].precision()));
    for (std::size_t j = 0; j < c.size(); ++j)
        for (std::size_t k = 0; k <= j; ++k)
            mpfr_fma(c[j].get(), a[k].get(), b[j - k].get(), c[j].get(), MPFR_RNDN);
    return c;
}

// The mass-dependent series alpha and beta of unlike_sums, i = 0 ... N.
struct MassSeries {
    Row alpha, beta;
};

MassSeries mass_series(int N, const Real& M1, const Real& M2) {
    const mpfr_prec_t precision = M1.precision();
    const Row inverse_factorial = inverse_factorials(N, precision);
    const Row factorial = factorials(N + 1, precision);
    Real mu(precision), psi(precision), x(precision);
    mpfr_mul(mu.get(), M1.get(), M2.get(), MPFR_RNDN);
    mpfr_mul_si(mu.get(), mu.get(), -2, MPFR_RNDN);
    mpfr_sqr(psi.get(), M1.get(), MPFR_RNDN);
    mpfr_sqr(x.get(), M2.get(), MPFR_RNDN);
    mpfr_add(psi.get(), psi.get(), x.get(), MPFR_RNDN);
    mpfr_neg(psi.get(), psi.get(), MPFR_RNDN);

    // u1_k = c_k mu^k / k!, u2_k = c_{k+1} mu^k / k!, phi_m = psi^m / m!: K1 = u1 phi and
    // K2 = u2 phi as series.
    const Row mu_power = powers(mu, N), psi_power = powers(psi, N);
    Row u1(N + 1, Real(precision)), u2(N + 1, Real(precision)), phi(N + 1, Real(precision));
    for (int k = 0; k <= N; ++k) {
        mpfr_mul(x.get(), mu_power[k].get(), inverse_factorial[k].get(), MPFR_RNDN);
        if (k >= 1) mpfr_mul(u1[k].get(), x.get(), order_weight(k, precision).get(), MPFR_RNDN);
        mpfr_mul(u2[k].get(), x.get(), order_weight(k + 1, precision).get(), MPFR_RNDN);
        mpfr_mul(phi[k].get(), psi_power[k].get(), inverse_factorial[k].get(), MPFR_RNDN);
    }
    MassSeries series{series_product(u1, phi), series_product(u2, phi)};
    for (int i = 0; i <= N; ++i) {
        mpfr_mul(x.get(), factorial[i + 1].get(), M1.get(), MPFR_RNDN);
        mpfr_mul(series.alpha[i].get(), series.alpha[i].get(), x.get(), MPFR_RNDN);
        mpfr_mul_ui(x.get(), factorial[i + 1].get(), i + 2, MPFR_RNDN);
        mpfr_mul(x.get(), x.get(), M2.get(), MPFR_RNDN);
        mpfr_mul(series.beta[i].get(), series.beta[i].get(), x.get(), MPFR_RNDN);
    }
    return series;
}

// The series of (1 + delta z)^(1/2): (1/2)_k delta^k / k!, k = 0 ... N.
Row square_root_series(int N, const Real& minus_delta) {
    Row binomial(N + 1, Real(minus_delta.precision(), 1.0));
    for (int k = 1; k <= N; ++k) {
        mpfr_mul(binomial[k].get(), binomial[k - 1].get(), minus_delta.get(), MPFR_RNDN);
        mpfr_mul_si(binomial[k].get(), binomial[k].get(), 2 * k - 3, MPFR_RNDN);
        mpfr_div_ui(binomial[k].get(), binomial[k].get(), 2 * k, MPFR_RNDN);
    }
    return binomial;
}

// The table G(s, j) of unlike_sums from X(0, .) and Y(0, .), taking d to d + 1 by the
// division V(j) = X(d, j) - delta V(j - 1).
std::vector<Row> unlike_terms(int N, Row X, Row Y, const Real& M2, const Real& minus_delta,
                              const Check& check) {
    const mpfr_prec_t precision = M2.precision();
    const Row half_falling = half_falling_factorials(2 * N, precision);
    const Row M2_power = powers(M2, 2 * N);
    std::vector<Row> G(2 * N + 1);
    for (int s = 0; s <= 2 * N; ++s) G[s].assign(std::min(N, s / 2) + 1, Real(precision));
    Real factor(precision);
    for (int d = 0; d <= 2 * N; ++d) {
        check();
        mpfr_mul(factor.get(), half_falling[d].get(), M2_power[d].get(), MPFR_RNDN);
        const int j_max = std::min(N, (2 * N - d) / 2);
        for (int j = 0; j <= j_max; ++j) {
            const int t = d + j;
            Real& g = G[d + 2 * j][j];
            mpfr_mul_ui(g.get(), X[j].get(), 2 * t + 3, MPFR_RNDN);
            mpfr_div_2ui(g.get(), g.get(), 1, MPFR_RNDN);
            mpfr_add(g.get(), g.get(), Y[j].get(), MPFR_RNDN);
            mpfr_mul(g.get(), g.get(), factor.get(), MPFR_RNDN);
            if (t % 2 != 0) mpfr_neg(g.get(), g.get(), MPFR_RNDN);
        }
        const int next_j_max = std::min(N, (2 * N - d - 1) / 2);
        for (Row* row : {&X, &Y}) {
            Row& v = *row;
            for (int j = 1; j <= next_j_max; ++j)
                mpfr_fma(v[j].get(), minus_delta.get(), v[j - 1].get(), v[j].get(), MPFR_RNDN);
        }
    }
    return G;
}

}  // namespace

SymmetricTable factorial_weights(int N, mpfr_prec_t precision) {
    const Row inverse_factorial = inverse_factorials(N, precision);
    SymmetricTable weight(N, precision);
    for (int a = 0; a <= N; ++a)
        for (int b = 0; b <= a; ++b)
            mpfr_mul(weight.at(a, b).get(), inverse_factorial[a].get(), inverse_factorial[b].get(),
                     MPFR_RNDN);
    return weight;
}

SymmetricTable cross_sums(int N, const SymmetricTable& weight, const Check& check) {
    return combine(N, cross_terms(N, false, weight.at(0, 0).precision()), weight, check);
}

SymmetricTable like_sums(int N, const SymmetricTable& weight, const Check& check) {
    SymmetricTable table =
        combine(N, cross_terms(N, true, weight.at(0, 0).precision()), weight, check);
    for (int p = 0; p <= N; ++p)
        for (int q = 0; q <= p; ++q)
            mpfr_div_2ui(table.at(p, q).get(), table.at(p, q).get(), p + q, MPFR_RNDN);
    return table;
}

// With delta = M1 - M2, t = s - j and d = s - 2j,
//   G(s, j) = (-1)^t (1/2)_d M2^d [(t + 3/2) X(d, j) + Y(d, j)],
//   X(d, j) = [z^j] (1 + delta z)^(1/2 - d) A(z),   A(z) = sum_i alpha_i z^i,
//   alpha_i = (i + 1)! M1 K1(i),  K1(i) = sum_{k=1}^{i} c_k mu^k psi^(i-k) / (k! (i - k)!),
// and Y the same with beta_i = (i + 1)! (i + 2) M2 K2(i), K2(i) = sum_{k=0}^{i} c_{k+1} mu^k
// psi^(i-k) / (k! (i - k)!), where mu = -2 M1 M2 and psi = -(M1^2 + M2^2). (This is the sum
// over i of docs/exact_evaluation.md, with Phi = -psi / mu and Gamma = delta / M2, expanded
// as a power series: the powers of M2 taken into the series, the falling factorial out.)
// Since X(d + 1, .) = X(d, .) / (1 + delta z), one division by a linear factor gives the
// next d in O(N) operations and the whole table G in O(N^2); the sums over l and r are all in
// the pure numbers c_k and (1/2)_d.
SymmetricTable unlike_sums(int N, const Real& M1, const Real& M2, const SymmetricTable& weight,
                           const Check& check) {
    Real minus_delta(M1.precision());
    mpfr_sub(minus_delta.get(), M2.get(), M1.get(), MPFR_RNDN);
    const MassSeries series = mass_series(N, M1, M2);
    const Row root = square_root_series(N, minus_delta);
    return combine(N,
                   unlike_terms(N, series_product(root, series.alpha),
                                series_product(root, series.beta), M2, minus_delta, check),
                   weight, check);
}

}  // namespace exact
