// A number held as the unevaluated sum hi + lo of two floating-point numbers of type T, with
// |lo| <= ulp(hi) / 2: about twice the significand of T at a few times the cost of T.
//
// The solve runs in it at two widths: pairs of doubles (106 bits) and pairs of x87 long
// doubles (128 bits), far cheaper than MPFR at the same precision. The algorithms are those of
// Joldes, Muller and Popescu, "Tight and rigorous error bounds for basic building blocks of
// double-word arithmetic", ACM Trans. Math. Softw. 44 (2017) 15 (the sum of their Algorithm 6,
// the product and quotient of Algorithms 11 and 17 with the exact product by Dekker's
// splitting, so that no fused multiply-add is needed): with u the unit roundoff of T, the
// relative error of each operation is a small multiple of u^2. The code must be compiled
// without contraction of a * b + c into a fused multiply-add, which would break the exact
// transformations.
#pragma once

#include <mpfr.h>

#include <limits>

namespace exact {

template <class T>
struct DoubleWord {
    static constexpr int digits = std::numeric_limits<T>::digits;
    static constexpr mpfr_prec_t bits = 2 * digits;
    T hi = 0, lo = 0;
};

namespace double_word {

// s + e = a + b exactly (Knuth's TwoSum).
template <class T>
DoubleWord<T> two_sum(T a, T b) {
    const T s = a + b;
    const T b_virtual = s - a;
    const T a_virtual = s - b_virtual;
    return {s, (a - a_virtual) + (b - b_virtual)};
}

// s + e = a + b exactly, given |a| >= |b| or a = 0 (Dekker's Fast2Sum).
template <class T>
DoubleWord<T> fast_two_sum(T a, T b) {
    const T s = a + b;
    return {s, b - (s - a)};
}

// p + e = a b exactly (Dekker's product, with Veltkamp's splitting into halves).
template <class T>
DoubleWord<T> two_product(T a, T b) {
    constexpr T splitter = static_cast<T>((1ULL << ((DoubleWord<T>::digits + 1) / 2)) + 1);
    const T ca = splitter * a, cb = splitter * b;
    const T a_high = ca - (ca - a), b_high = cb - (cb - b);
    const T a_low = a - a_high, b_low = b - b_high;
    const T p = a * b;
    return {p, ((a_high * b_high - p) + a_high * b_low + a_low * b_high) + a_low * b_low};
}

}  // namespace double_word

template <class T>
DoubleWord<T> operator+(DoubleWord<T> x, DoubleWord<T> y) {
    using namespace double_word;
    const DoubleWord<T> s = two_sum(x.hi, y.hi);
    const DoubleWord<T> t = two_sum(x.lo, y.lo);
    const DoubleWord<T> v = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(v.hi, t.lo + v.lo);
}

// x + y with an error of a few u^2 (|x| + |y|) instead of u^2 |x + y| (Dekker's addition):
// cheaper, and enough for the running sums of a dot product, whose error is bounded in terms
// of the sum of the magnitudes of its terms anyway.
template <class T>
DoubleWord<T> accumulate(DoubleWord<T> x, DoubleWord<T> y) {
    using namespace double_word;
    const DoubleWord<T> s = two_sum(x.hi, y.hi);
    return fast_two_sum(s.hi, s.lo + (x.lo + y.lo));
}

template <class T>
DoubleWord<T> operator-(DoubleWord<T> x) {
    return {-x.hi, -x.lo};
}

template <class T>
DoubleWord<T> operator-(DoubleWord<T> x, DoubleWord<T> y) {
    return x + -y;
}

template <class T>
DoubleWord<T> operator*(DoubleWord<T> x, DoubleWord<T> y) {
    using namespace double_word;
    const DoubleWord<T> c = two_product(x.hi, y.hi);
    const T cross = x.lo * y.hi + (x.hi * y.lo + x.lo * y.lo);
    return fast_two_sum(c.hi, c.lo + cross);
}

template <class T>
DoubleWord<T> operator/(DoubleWord<T> x, DoubleWord<T> y) {
    using namespace double_word;
    const T quotient = x.hi / y.hi;
    // r = y * quotient as a double word, then x - r carries the correction.
    const DoubleWord<T> c = two_product(y.hi, quotient);
    const DoubleWord<T> r = fast_two_sum(c.hi, c.lo + y.lo * quotient);
    const T remainder = (x.hi - r.hi) + (x.lo - r.lo);
    return fast_two_sum(quotient, remainder / y.hi);
}

// The double word nearest to an MPFR number (hi its value rounded to T, lo the rest), and
// back. T = double or long double.
template <class T>
DoubleWord<T> to_double_word(mpfr_srcptr value);

template <class T>
void set_from(mpfr_ptr destination, DoubleWord<T> x);

template <>
inline DoubleWord<double> to_double_word<double>(mpfr_srcptr value) {
    const double hi = mpfr_get_d(value, MPFR_RNDN);
    mpfr_t rest;
    mpfr_init2(rest, mpfr_get_prec(value));
    mpfr_sub_d(rest, value, hi, MPFR_RNDN);
    const double lo = mpfr_get_d(rest, MPFR_RNDN);
    mpfr_clear(rest);
    return {hi, lo};
}

template <>
inline DoubleWord<long double> to_double_word<long double>(mpfr_srcptr value) {
    const long double hi = mpfr_get_ld(value, MPFR_RNDN);
    mpfr_t rest;
    mpfr_init2(rest, mpfr_get_prec(value));
    mpfr_set_ld(rest, hi, MPFR_RNDN);
    mpfr_sub(rest, value, rest, MPFR_RNDN);
    const long double lo = mpfr_get_ld(rest, MPFR_RNDN);
    mpfr_clear(rest);
    return {hi, lo};
}

template <>
inline void set_from<double>(mpfr_ptr destination, DoubleWord<double> x) {
    mpfr_set_d(destination, x.hi, MPFR_RNDN);
    mpfr_add_d(destination, destination, x.lo, MPFR_RNDN);
}

template <>
inline void set_from<long double>(mpfr_ptr destination, DoubleWord<long double> x) {
    mpfr_t lo;
    mpfr_init2(lo, DoubleWord<long double>::digits);
    mpfr_set_ld(lo, x.lo, MPFR_RNDN);
    mpfr_set_ld(destination, x.hi, MPFR_RNDN);
    mpfr_add(destination, destination, lo, MPFR_RNDN);
    mpfr_clear(lo);
}

}  // namespace exact
