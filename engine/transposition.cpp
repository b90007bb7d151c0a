#include "engine/transposition.hpp"

#include <algorithm>
#include <cstdint>

#include "arithmetic/factor_lists.hpp"
#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace {

constexpr int region_capacity = 64; // factors of x! y!, one bit each

int factor_count(Index n) {
    return static_cast<int>(factorial_length(n));
}

// The factor at position j of a! b!: 2 ... a, then 2 ... b.
int region_factor(int first, int j) {
    return j < first ? j + 2 : j - first + 2;
}

// What the cancellation takes out of the leading factorials a! b! of a denominator: the
// positions of a! b! that cancel (bit j for position j), and the numerator positions and values
// of the factors they cancel, in position order.
struct Removals {
    std::uint64_t cancelled = 0;
    int count = 0;
    int position[region_capacity];
    int value[region_capacity];

    // Numerator factor `factor` at numerator position `at` faces position j of a! b!, which
    // holds `facing`.
    void compare(int factor, int facing, int j, int at) {
        if (factor == facing && !(cancelled >> j & 1)) {
            cancelled |= std::uint64_t(1) << j;
            position[count] = at;
            value[count] = factor;
            ++count;
        }
    }
};

// The removals from x! y! and from y! x! at positions from ... to - 1 of the two regions, in
// one walk over the numerator positions that face them (both regions have the same length).
void removals(const FactorChain& numerator, int denominator_count, Index x, Index y, int from,
              int to, Removals& xy, Removals& yx) {
    const int x_count = factor_count(x);
    const int y_count = factor_count(y);
    for_each_block(numerator.count, denominator_count, [&](int start, int block) {
        const int* n = numerator.factors() + start;
        const int end = std::min(block, to);
        for (int j = from; j < end; ++j) {
            xy.compare(n[j], region_factor(x_count, j), j, start + j);
            yx.compare(n[j], region_factor(y_count, j), j, start + j);
        }
    });
}

bool power_of_two(int v) {
    return (v & (v - 1)) == 0;
}

// The same values, and the same positions for values other than powers of two (the values
// are factors of a! b!, so at least 2).
bool same_removals(const Removals& a, const Removals& b) {
    if (a.count == b.count && std::equal(a.position, a.position + a.count, b.position) &&
        std::equal(a.value, a.value + a.count, b.value)) {
        return true;
    }
    int twos[8] = {0, 0, 0, 0, 0, 0, 0, 0}; // of a, less those of b, by exponent (values <= 65)
    int k = 0, m = 0;
    while (k < a.count || m < b.count) {
        if (k < a.count && power_of_two(a.value[k])) {
            ++twos[__builtin_ctz(static_cast<unsigned>(a.value[k++]))];
        } else if (m < b.count && power_of_two(b.value[m])) {
            --twos[__builtin_ctz(static_cast<unsigned>(b.value[m++]))];
        } else if (k < a.count && m < b.count && a.position[k] == b.position[m] &&
                   a.value[k] == b.value[m]) {
            ++k, ++m;
        } else {
            return false;
        }
    }
    return std::all_of(twos, twos + 8, [](int c) { return c == 0; });
}

// x! y! < 2^53, with n! = 1 for n < 0 as the factor lists have it. The product of two exact
// doubles rounds to 2^53 or more exactly when it is 2^53 or more, so the test on the rounded
// product is exact.
bool exact_product(Index x, Index y) {
    static const struct Factorials {
        double value[19]; // 18! is the largest factorial below 2^53
        Factorials() {
            value[0] = 1.0;
            for (int n = 1; n < 19; ++n) {
                value[n] = value[n - 1] * n;
            }
        }
    } factorials;
    if (x >= 19 || y >= 19) {
        return false;
    }
    const double x_factorial = factorials.value[std::max<Index>(x, 0)];
    const double y_factorial = factorials.value[std::max<Index>(y, 0)];
    return x_factorial * y_factorial < odd_parts::two_to_53;
}

// What the cancellation leaves of a! b!, multiplied out in order from 1.0.
double left_product(Index a, Index b, std::uint64_t cancelled) {
    const int first = factor_count(a);
    const int length = first + factor_count(b);
    double product = 1.0;
    for (int j = 0; j < length; ++j) {
        if (!(cancelled >> j & 1)) {
            product *= static_cast<double>(region_factor(first, j));
        }
    }
    return product;
}

} // namespace

bool same_when_transposed(const FactorChain& numerator, int denominator_count, Index x, Index y) {
    if (factorial_length(x) + factorial_length(y) > region_capacity) {
        return false;
    }
    // Both regions begin with 2 ... min(x, y): there the two cancellations remove the same
    // factors at the same positions, so they are compared past it, and walked only when what
    // is left has to be multiplied out.
    const int common = static_cast<int>(std::min(factorial_length(x), factorial_length(y)));
    const int length = factor_count(x) + factor_count(y);
    Removals xy, yx;
    removals(numerator, denominator_count, x, y, common, length, xy, yx);
    if (!same_removals(xy, yx)) {
        return false;
    }
    if (exact_product(x, y)) {
        return true;
    }
    Removals in_common, unused;
    removals(numerator, denominator_count, x, y, 0, common, in_common, unused);
    return left_product(x, y, xy.cancelled | in_common.cancelled) ==
           left_product(y, x, yx.cancelled | in_common.cancelled);
}

void transposed_lists(const TermBatch::Term& of_pq, Index x, Index y, TermBatch::Term& out) {
    out.numerator.assign(of_pq.numerator);
    out.denominator.assign(of_pq.denominator);
    int* f = out.denominator.factors();
    for (Index v = 2; v <= y; ++v) {
        *f++ = static_cast<int>(v);
    }
    for (Index v = 2; v <= x; ++v) {
        *f++ = static_cast<int>(v);
    }
}

} // namespace sorvellian
