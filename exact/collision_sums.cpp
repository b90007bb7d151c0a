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
    for (int k = 1; k <= n; ++k) mpfr_mul(table[k].get(), table[k - 1].get(), base.get(), MPFR_RNDN);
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

// sum_j G(p + q, j) / ((p - j)! (q - j)!) over j = 0 ... min(p, q), for every p >= q.
SymmetricTable combine(int N, const std::vector<Row>& G, const SymmetricTable& weight,
                       const Check& check) {
    const mpfr_prec_t precision = G[0][0].precision();
    SymmetricTable table(N, precision);
    for (int p = 0; p <= N; ++p) {
        check();
        for (int q = 0; q <= p; ++q) {
            Real& sum = table.at(p, q);
            for (int j = 0; j <= q; ++j)
                mpfr_fma(sum.get(), G[p + q][j].get(), weight.at(p - j, q - j).get(), sum.get(),
                         MPFR_RNDN);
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

// With Phi = (M1^2 + M2^2) / (2 M1 M2), Gamma = (M1 - M2) / M2, t = s - j and d = s - 2j,
//   G(s, j) = (-1)^t M2^t [(t + 3/2) X(d, j) + Y(d, j)],
//   X(d, j) = sum_{k=0}^{j} (1/2)_(d+k) Gamma^k / k! alpha_(j-k),  Y(d, j) the same with beta,
//   alpha_i = (-2 M1)^i (i + 1)! M1 K1(i),  beta_i = (-2 M1)^i (i + 1)! (i + 2) M2 K2(i),
//   K1(i)   = sum_{k=1}^{i} c_k Phi^(i-k) / (k! (i - k)!),
//   K2(i)   = sum_{k=0}^{i} c_{k+1} Phi^(i-k) / (k! (i - k)!).
// As a power series in z over j, X(d, .) is (1/2)_d (1 + Gamma z)^(1/2 - d) times the series
// of alpha, so X(d + 1, .) = (1/2 - d) X(d, .) / (1 + Gamma z): one division by a linear
// factor, V(j) = X(d, j) - Gamma V(j - 1), gives the next d in O(N) operations, and the whole
// table G in O(N^2).
SymmetricTable unlike_sums(int N, const Real& M1, const Real& M2, const SymmetricTable& weight,
                           const Check& check) {
    const mpfr_prec_t precision = M1.precision();
    const Row inverse_factorial = inverse_factorials(N, precision);
    const Row factorial = factorials(N + 1, precision);

    Real Phi(precision), Gamma(precision), x(precision), y(precision);
    mpfr_sqr(x.get(), M1.get(), MPFR_RNDN);
    mpfr_sqr(y.get(), M2.get(), MPFR_RNDN);
    mpfr_add(Phi.get(), x.get(), y.get(), MPFR_RNDN);
    mpfr_mul(x.get(), M1.get(), M2.get(), MPFR_RNDN);
    mpfr_mul_2ui(x.get(), x.get(), 1, MPFR_RNDN);
    mpfr_div(Phi.get(), Phi.get(), x.get(), MPFR_RNDN);
    mpfr_sub(Gamma.get(), M1.get(), M2.get(), MPFR_RNDN);
    mpfr_div(Gamma.get(), Gamma.get(), M2.get(), MPFR_RNDN);
    Real minus_two_M1(precision);
    mpfr_mul_si(minus_two_M1.get(), M1.get(), -2, MPFR_RNDN);

    const Row Phi_power = powers(Phi, N);
    const Row minus_two_M1_power = powers(minus_two_M1, N);
    const Row M2_power = powers(M2, 2 * N);
    Row c(N + 2, Real(precision));
    for (int k = 1; k <= N + 1; ++k) c[k] = order_weight(k, precision);

    Row alpha(N + 1, Real(precision)), beta(N + 1, Real(precision));
    Real term(precision), K1(precision), K2(precision);
    for (int i = 0; i <= N; ++i) {
        mpfr_set_zero(K1.get(), 1);
        mpfr_set_zero(K2.get(), 1);
        for (int k = 0; k <= i; ++k) {
            mpfr_mul(term.get(), Phi_power[i - k].get(), inverse_factorial[k].get(), MPFR_RNDN);
            mpfr_mul(term.get(), term.get(), inverse_factorial[i - k].get(), MPFR_RNDN);
            if (k >= 1) mpfr_fma(K1.get(), term.get(), c[k].get(), K1.get(), MPFR_RNDN);
            mpfr_fma(K2.get(), term.get(), c[k + 1].get(), K2.get(), MPFR_RNDN);
        }
        mpfr_mul(x.get(), minus_two_M1_power[i].get(), factorial[i + 1].get(), MPFR_RNDN);
        mpfr_mul(alpha[i].get(), x.get(), M1.get(), MPFR_RNDN);
        mpfr_mul(alpha[i].get(), alpha[i].get(), K1.get(), MPFR_RNDN);
        mpfr_mul_ui(beta[i].get(), x.get(), i + 2, MPFR_RNDN);
        mpfr_mul(beta[i].get(), beta[i].get(), M2.get(), MPFR_RNDN);
        mpfr_mul(beta[i].get(), beta[i].get(), K2.get(), MPFR_RNDN);
    }

    // X(0, j) and Y(0, j): the series of (1 + Gamma z)^(1/2) times those of alpha and beta.
    Row binomial(N + 1, Real(precision, 1.0));  // (1/2)_k Gamma^k / k!
    for (int k = 1; k <= N; ++k) {
        mpfr_mul(binomial[k].get(), binomial[k - 1].get(), Gamma.get(), MPFR_RNDN);
        mpfr_mul_si(binomial[k].get(), binomial[k].get(), 3 - 2 * k, MPFR_RNDN);
        mpfr_div_ui(binomial[k].get(), binomial[k].get(), 2 * k, MPFR_RNDN);
    }
    Row X(N + 1, Real(precision)), Y(N + 1, Real(precision));
    for (int j = 0; j <= N; ++j)
        for (int k = 0; k <= j; ++k) {
            mpfr_fma(X[j].get(), binomial[k].get(), alpha[j - k].get(), X[j].get(), MPFR_RNDN);
            mpfr_fma(Y[j].get(), binomial[k].get(), beta[j - k].get(), Y[j].get(), MPFR_RNDN);
        }

    std::vector<Row> G(2 * N + 1);
    for (int s = 0; s <= 2 * N; ++s) G[s].assign(std::min(N, s / 2) + 1, Real(precision));
    for (int d = 0; d <= 2 * N; ++d) {
        check();
        const int j_max = std::min(N, (2 * N - d) / 2);
        for (int j = 0; j <= j_max; ++j) {
            const int t = d + j;
            Real& g = G[d + 2 * j][j];
            mpfr_mul_ui(g.get(), X[j].get(), 2 * t + 3, MPFR_RNDN);
            mpfr_div_2ui(g.get(), g.get(), 1, MPFR_RNDN);
            mpfr_add(g.get(), g.get(), Y[j].get(), MPFR_RNDN);
            mpfr_mul(g.get(), g.get(), M2_power[t].get(), MPFR_RNDN);
            if (t % 2 != 0) mpfr_neg(g.get(), g.get(), MPFR_RNDN);
        }
        // X(d + 1, .) = (1/2 - d) X(d, .) / (1 + Gamma z), and the same for Y.
        const int next_j_max = std::min(N, (2 * N - d - 1) / 2);
        for (Row* row : {&X, &Y}) {
            Row& v = *row;
            for (int j = 1; j <= next_j_max; ++j) {
                mpfr_mul(term.get(), Gamma.get(), v[j - 1].get(), MPFR_RNDN);
                mpfr_sub(v[j].get(), v[j].get(), term.get(), MPFR_RNDN);
            }
            for (int j = 0; j <= next_j_max; ++j) {
                mpfr_mul_si(v[j].get(), v[j].get(), 1 - 2 * d, MPFR_RNDN);
                mpfr_div_2ui(v[j].get(), v[j].get(), 1, MPFR_RNDN);
            }
        }
    }
    return combine(N, G, weight, check);
}

}  // namespace exact
