/*
 * Builds the factorials, index bound, polynomial and shared denominator of the bracket integral
 * terms, keeping products as factor lists rather than multiplying them out.
 */
#include "model/factor_lists.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace sorvellian {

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

// For p = 3, q = 2, r = 5 the last argument decides: 3 + 2 + 1 - 5 = 1.
Index last_index(Index p, Index q, Index r) {
    return std::min(std::min(std::min(q, r), p), p + q + 1 - r);
}

Index polynomial_F(Index p, Index q, Index r, Index l, Index w) {
    return (w - l + 1) * (p + q - r - w + 1) - l * (r - w);
}

Product common_denominator(Index p, Index q, Index r, Index l, Index w) {
    // w must lie in l - 1 ... last_index(p, q, r), which keeps these arguments nonnegative;
    // factorial would clamp a negative one to 0 without an error.
    return factorial(p - w) * factorial(q - w) * factorial(l) * factorial(w - l + 1) *
           factorial(r - w) * factorial(p + q - r - w + 1) * factorial(2 * r + 2) *
           factorial(p + q - w + 2) * ipow(4, p + q + 1);
}

} // namespace sorvellian
