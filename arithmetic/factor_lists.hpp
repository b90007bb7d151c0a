#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sorvellian {

// How factorials and integer powers become factor lists. `Factors` is any list type with
// append(int) for an integer factor, append(double) for a floating factor, and the bulk forms
// append_run(first, last) for the integer factors first, first + 1, ..., last and
// append_repeated(factor, times).

// n! appends 2, 3, ..., n; nothing for n < 2.
template <class Factors> void append_factorial(Factors& out, std::int64_t n) {
    if (n >= 2) {
        out.append_run(2, n);
    }
}

// The number of factors that n! appends.
inline std::int64_t factorial_length(std::int64_t n) {
    return n >= 2 ? n - 1 : 0;
}

// pow(base, power) for power < 0: only calls from Python with l <= 0 need it.
[[gnu::cold]] inline double negative_power(int base, std::int64_t power) {
    return std::pow(static_cast<double>(base), static_cast<double>(power));
}

// base^power:
//   power = 0             -> integer factor 1
//   power < 0             -> one floating factor pow(base, power)
//   base = -1, power > 0  -> integer factor +1 or -1
//   otherwise             -> `power` integer factors equal to base
template <class Factors> inline void append_power(Factors& out, int base, std::int64_t power) {
    if (power > 0 && base != -1) {
        out.append_repeated(base, power);
    } else if (power == 0) {
        out.append(1);
    } else if (power < 0) {
        out.append(negative_power(base, power));
    } else {
        out.append(power % 2 == 0 ? 1 : -1);
    }
}

// Compares n[j] with d[j] for j < count and replaces both by 1 where they are equal. Written
// as a bitwise blend, without branches, so that it vectorises.
inline void cancel_equal(int* __restrict n, int* __restrict d, int count) {
    for (int j = 0; j < count; ++j) {
        const int a = n[j], b = d[j];
        const int equal = -static_cast<int>(a == b); // all bits set where equal
        n[j] = (a & ~equal) | (1 & equal);
        d[j] = (b & ~equal) | (1 & equal);
    }
}

// The blocks of the positional cancellation of a numerator of `num_count` factors against a
// denominator of `den_count`: f(start, length) for each block, in order, in which numerator
// positions start ... start + length - 1 face denominator positions 0 ... length - 1. After
// each block one numerator position is passed over before the next block starts again at the
// denominator's first position.
template <class F> void for_each_block(int num_count, int den_count, F f) {
    for (int start = 0; start < num_count; ++start) {
        const int length = std::min(den_count, num_count - start);
        f(start, length);
        start += length;
    }
}

// Cancels equal factors at corresponding positions of two lists, replacing both by 1, block by
// block.
template <class T> void cancel_by_position(T* num, int num_count, T* den, int den_count) {
    for_each_block(num_count, den_count,
                   [&](int start, int length) { cancel_equal(num + start, den, length); });
}

} // namespace sorvellian
