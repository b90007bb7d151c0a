#include "exact/central_blocks.hpp"

#include <stdexcept>
#include <string>

#include "exact/double_word.hpp"

namespace exact {
namespace {

// The offset at position k of the order 0, +1, -1, +2, -2, ...
int offset_at(int k) { return k % 2 == 1 ? (k + 1) / 2 : -(k / 2); }

// The arithmetic of the factorisation, in MPFR at a given precision or in double words. Each
// operation writes into its first argument.
struct MpfrArithmetic {
    using Number = Real;
    mpfr_prec_t precision;
    Number zero() const { return Real(precision); }
    Number one() const { return Real(precision, 1.0); }
    Number from(const Real& value) const {
        Real x(precision);
        mpfr_set(x.get(), value.get(), MPFR_RNDN);
        return x;
    }
    void to(Real& destination, const Number& x) const {
        mpfr_set(destination.get(), x.get(), MPFR_RNDN);
    }
    static void multiply(Number& z, const Number& x, const Number& y) {
        mpfr_mul(z.get(), x.get(), y.get(), MPFR_RNDN);
    }
    // z = sum_k x[k] y[k] over k < n
    static void dot(Number& z, const Number* x, const Number* y, int n) {
        mpfr_set_zero(z.get(), 1);
        for (int k = 0; k < n; ++k) mpfr_fma(z.get(), x[k].get(), y[k].get(), z.get(), MPFR_RNDN);
    }
    static void add(Number& z, const Number& x, const Number& y) {
        mpfr_add(z.get(), x.get(), y.get(), MPFR_RNDN);
    }
    static void subtract(Number& z, const Number& x, const Number& y) {
        mpfr_sub(z.get(), x.get(), y.get(), MPFR_RNDN);
    }
    static void divide(Number& z, const Number& x, const Number& y) {
        mpfr_div(z.get(), x.get(), y.get(), MPFR_RNDN);
    }
    static bool is_zero(const Number& x) { return mpfr_zero_p(x.get()) != 0; }
};

template <class T>
struct DoubleWordArithmetic {
    using Number = DoubleWord<T>;
    static Number zero() { return {}; }
    static Number one() { return {1, 0}; }
    static Number from(const Real& value) { return to_double_word<T>(value.get()); }
    static void to(Real& destination, const Number& x) { set_from<T>(destination.get(), x); }
    static void multiply(Number& z, const Number& x, const Number& y) { z = x * y; }
    // z = sum_k x[k] y[k] over k < n, in four running sums that do not wait on each other.
    static void dot(Number& z, const Number* x, const Number* y, int n) {
        Number part[4] = {};
        int k = 0;
        for (; k + 4 <= n; k += 4)
            for (int m = 0; m < 4; ++m) part[m] = accumulate(part[m], x[k + m] * y[k + m]);
        for (; k < n; ++k) part[0] = accumulate(part[0], x[k] * y[k]);
        z = (part[0] + part[1]) + (part[2] + part[3]);
    }
    static void add(Number& z, const Number& x, const Number& y) { z = x + y; }
    static void subtract(Number& z, const Number& x, const Number& y) { z = x - y; }
    static void divide(Number& z, const Number& x, const Number& y) { z = x / y; }
    static bool is_zero(const Number& x) { return x.hi == 0; }
};

// The lower triangle of a symmetric matrix of the given size, row by row.
template <class Number>
class LowerTriangle {
public:
    LowerTriangle(int size, const Number& zero)
        : values_(static_cast<std::size_t>(size) * (size + 1) / 2, zero) {}
    Number& at(int i, int j) { return values_[index(i, j)]; }
    const Number& at(int i, int j) const { return values_[index(i, j)]; }

private:
    static std::size_t index(int i, int j) { return static_cast<std::size_t>(i) * (i + 1) / 2 + j; }
    std::vector<Number> values_;
};

// The exponent e_k of the scaling 2^-e_k of row and column k that brings the diagonal near 1:
// the scaled matrix is that of S A S, S = diag(2^-e_k), exactly, and its entries lie in the
// range of a double whatever the units of the system.
std::vector<long> scaling_exponents(const SonineSystem& system) {
    const int size = 2 * system.order() + 1;
    std::vector<long> e(size);
    for (int k = 0; k < size; ++k) {
        const Real& diagonal = system.at(offset_at(k), offset_at(k));
        e[k] = mpfr_regular_p(diagonal.get()) ? mpfr_get_exp(diagonal.get()) / 2 : 0;
    }
    return e;
}

// A = L D L^T of the scaled matrix, L overwriting it below its diagonal.
template <class Arithmetic>
struct Factors {
    using Number = typename Arithmetic::Number;
    LowerTriangle<Number> L;
    std::vector<Number> D;
};

template <class Arithmetic>
Factors<Arithmetic> factorised(const SonineSystem& system, const std::vector<long>& e,
                               const Arithmetic& arithmetic, const Check& check) {
    using Number = typename Arithmetic::Number;
    const int size = static_cast<int>(e.size());
    Factors<Arithmetic> f{LowerTriangle<Number>(size, arithmetic.zero()),
                          std::vector<Number>(size, arithmetic.zero())};
    Real scaled(system.at(0, 0).precision());
    for (int i = 0; i < size; ++i)
        for (int j = 0; j <= i; ++j) {
            mpfr_mul_2si(scaled.get(), system.at(offset_at(i), offset_at(j)).get(),
                         -e[i] - e[j], MPFR_RNDN);
            f.L.at(i, j) = arithmetic.from(scaled);
        }
    std::vector<Number> LD(size, arithmetic.zero());
    Number sum = arithmetic.zero(), term = arithmetic.zero();
    for (int j = 0; j < size; ++j) {
        check();
        for (int k = 0; k < j; ++k) Arithmetic::multiply(LD[k], f.L.at(j, k), f.D[k]);
        Arithmetic::dot(sum, &f.L.at(j, 0), LD.data(), j);
        Arithmetic::subtract(f.D[j], f.L.at(j, j), sum);
        if (Arithmetic::is_zero(f.D[j]))
            throw std::invalid_argument("the Sonine system of order " +
                                        std::to_string((j + 1) / 2) + " is singular");
        for (int i = j + 1; i < size; ++i) {
            Arithmetic::dot(sum, &f.L.at(i, 0), LD.data(), j);
            Arithmetic::subtract(term, f.L.at(i, j), sum);
            Arithmetic::divide(f.L.at(i, j), term, f.D[j]);
        }
    }
    return f;
}

// y_a = L^-1 e_a for the offsets 0, +1, -1 (positions 0, 1, 2), by forward substitution.
template <class Arithmetic>
std::vector<std::vector<typename Arithmetic::Number>> unit_solutions(
    const Factors<Arithmetic>& f, const Arithmetic& arithmetic) {
    using Number = typename Arithmetic::Number;
    const int size = static_cast<int>(f.D.size());
    const int units = size < 3 ? size : 3;
    std::vector<std::vector<Number>> y(units, std::vector<Number>(size, arithmetic.zero()));
    Number sum = arithmetic.zero();
    for (int a = 0; a < units; ++a) {
        y[a][a] = arithmetic.one();
        for (int k = a + 1; k < size; ++k) {
            Arithmetic::dot(sum, &f.L.at(k, a), &y[a][a], k - a);
            Arithmetic::subtract(y[a][k], arithmetic.zero(), sum);
        }
    }
    return y;
}

template <class Arithmetic>
std::vector<BlockInverse> inverses(const SonineSystem& system, const Arithmetic& arithmetic,
                                   mpfr_prec_t precision, const Check& check) {
    using Number = typename Arithmetic::Number;
    const std::vector<long> e = scaling_exponents(system);
    const Factors<Arithmetic> f = factorised(system, e, arithmetic, check);
    const std::vector<std::vector<Number>> y = unit_solutions(f, arithmetic);
    const int units = static_cast<int>(y.size());

    // The prefix sums of y_a[k] y_b[k] / D_k, then the scaling undone: Q_ab = 2^-(e_a+e_b) Q'_ab.
    std::vector<BlockInverse> blocks;
    std::vector<Number> running(9, arithmetic.zero());
    BlockInverse block(precision);
    Number term = arithmetic.zero();
    for (std::size_t k = 0; k < e.size(); ++k) {
        for (int a = 0; a < units; ++a)
            for (int b = 0; b < units; ++b) {
                Arithmetic::multiply(term, y[a][k], y[b][k]);
                Arithmetic::divide(term, term, f.D[k]);
                Arithmetic::add(running[3 * a + b], running[3 * a + b], term);
            }
        if (k % 2 != 0) continue;
        for (int a = 0; a < units; ++a)
            for (int b = 0; b < units; ++b) {
                arithmetic.to(block.at(a, b), running[3 * a + b]);
                mpfr_mul_2si(block.at(a, b).get(), block.at(a, b).get(), -e[a] - e[b],
                             MPFR_RNDN);
            }
        blocks.push_back(block);
    }
    return blocks;
}

}  // namespace

std::vector<BlockInverse> central_block_inverses(const SonineSystem& system, mpfr_prec_t precision,
                                                const Check& check) {
    if (precision == DoubleWord<double>::bits)
        return inverses(system, DoubleWordArithmetic<double>{}, precision, check);
    if (precision == DoubleWord<long double>::bits)
        return inverses(system, DoubleWordArithmetic<long double>{}, precision, check);
    return inverses(system, MpfrArithmetic{precision}, precision, check);
}

}  // namespace exact
