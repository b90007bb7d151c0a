#include "model/transposition.hpp"

#include <algorithm>
#include <cstdint>

#include "arithmetic/factor_lists.hpp"

namespace sorvellian {

namespace {

// 18! is the largest factorial below 2^53.
constexpr Index largest_exact_factorial = 18;
constexpr int region_capacity = 2 * (largest_exact_factorial - 1);

struct Factorials {
    double value[largest_exact_factorial + 1];
    Factorials() {
        value[0] = 1.0;
        for (int n = 1; n <= largest_exact_factorial; ++n) {
            value[n] = value[n - 1] * n;
        }
    }
};

const Factorials exact_factorials;

// x! y! < 2^53. The product of two exact doubles rounds to 2^53 or more exactly when it is 2^53
// or more, so the test on the rounded product is exact.
bool exact_product(Index x, Index y) {
    return x <= largest_exact_factorial && y <= largest_exact_factorial &&
           exact_factorials.value[x] * exact_factorials.value[y] < 9007199254740992.0;
}

int factor_count(Index n) {
    return n >= 2 ? static_cast<int>(n - 1) : 0;
}

// What the cancellation takes out of the leading factorials a! b! of a denominator: the
// numerator positions and values of the factors that cancel, in position order.
struct Removals {
    int count = 0;
    int position[region_capacity];
    int value[region_capacity];
};

Removals removals(const FactorChain& numerator, int denominator_count, Index a, Index b) {
    const int first = factor_count(a);
    const int length = first + factor_count(b);
    std::uint64_t cancelled = 0; // region positions j, by bit j
    Removals out;
    for_each_block(numerator.count, denominator_count, [&](int start, int block) {
        const int* n = numerator.factors + start;
        auto compare = [&](int from, int to, int value_at_from) {
            for (int j = from; j < to; ++j) {
                if (n[j] == j - from + value_at_from && !(cancelled >> j & 1)) {
                    cancelled |= std::uint64_t(1) << j;
                    out.position[out.count] = start + j;
                    out.value[out.count] = n[j];
                    ++out.count;
                }
            }
        };
        const int end = std::min(block, length);
        compare(0, std::min(end, first), 2); // 2 ... a
        compare(first, end, 2);              // 2 ... b
    });
    return out;
}

bool power_of_two(int v) {
    return (v & (v - 1)) == 0;
}

// The same values, and the same positions for values other than powers of two.
bool same_removals(const Removals& a, const Removals& b) {
    if (a.count == b.count && std::equal(a.position, a.position + a.count, b.position) &&
        std::equal(a.value, a.value + a.count, b.value)) {
        return true;
    }
    // Otherwise: the odd-valued removals in the same places, and as many of each power of two
    // (values are at most 18: 2^1 ... 2^4).
    int twos[5] = {0, 0, 0, 0, 0};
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
    return std::all_of(twos, twos + 5, [](int c) { return c == 0; });
}

} // namespace

bool same_when_transposed(const FactorChain& numerator, int denominator_count, Index x, Index y) {
    return exact_product(x, y) && same_removals(removals(numerator, denominator_count, x, y),
                                                removals(numerator, denominator_count, y, x));
}

} // namespace sorvellian
