#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace sorvellian {

// Index arithmetic of the bracket integrals runs in 64 bits, so that sums of 32-bit arguments
// cannot overflow; the factor lists themselves hold 32-bit integers.
using Index = std::int64_t;

// g = min(p, q, r, p + q + 1 - r), the last value of the outer summation index of all three
// bracket integrals; their sums start at l - 1.
inline Index last_index(Index p, Index q, Index r) {
    return std::min(std::min(std::min(q, r), p), p + q + 1 - r);
}

// F(w) = (w - l + 1)(p + q - r - w + 1) - l (r - w), the polynomial of A and A_trippleprime.
inline Index polynomial_F(Index p, Index q, Index r, Index l, Index w) {
    return (w - l + 1) * (p + q - r - w + 1) - l * (r - w);
}

// The orders (l, r) of a collision sum of (p, q), in its loop order, to f(l, r): l = first,
// first + step, ... <= min(p, q) + 1, and for each l, r = l ... p + q + 2 - l.
template <class F> void for_each_order(Index p, Index q, Index first, Index step, F f) {
    for (Index l = first; l <= std::min(p, q) + 1; l += step) {
        for (Index r = l; r <= p + q + 2 - l; ++r) {
            f(l, r);
        }
    }
}

// The number of orders for_each_order visits.
inline std::size_t order_count(Index p, Index q, Index first, Index step) {
    std::size_t count = 0;
    for (Index l = first; l <= std::min(p, q) + 1; l += step) {
        count += static_cast<std::size_t>(std::max<Index>(p + q + 3 - 2 * l, 0));
    }
    return count;
}

// A computed integer factor; throws std::overflow_error when it does not fit in 32 bits.
inline int integer_factor(Index value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw std::overflow_error("an integer factor of a bracket integral term exceeds 32 bits");
    }
    return static_cast<int>(value);
}

} // namespace sorvellian
