#include "engine/prime_term_layout.hpp"

#include <algorithm>

#include "arithmetic/factor_lists.hpp"
#include "arithmetic/product.hpp"
#include "engine/odd_parts.hpp"

namespace sorvellian {

bool has_prime_layout(Index p, Index q, Index r, Index i, Index w, Index k_first, Index k_last) {
    const Index s = p + q, u = i + w;
    if (k_first < 0 || k_last < k_first || i < k_first || w < 0 || r < 1 || p - u < 0 ||
        q - u < 0 || r - i < 0 || s + 1 - r - u < 0) {
        return false;
    }
    // Both lists, with the longest tail, within a factor list's capacity: their runs then stay
    // within the tables too.
    const Index numerator = std::max<Index>(i, 1) + factorial_length(s - 2 * i - w) + 1 + r +
                            factorial_length(2 * (s + 2 - u)) + 2 * r +
                            std::max<Index>(2 * w - 1, 0) + 1;
    const Index denominator = factorial_length(p - u) + factorial_length(q - u) +
                              factorial_length(r - i) + factorial_length(s + 1 - r - u) +
                              factorial_length(2 * r + 2) + factorial_length(s + 2 - u) + s + 1 +
                              i + w;
    static_assert(Product::capacity < odd_parts::limit, "runs within the tables");
    return numerator <= Product::capacity && denominator <= Product::capacity;
}

bool every_family_has_prime_layout(Index p, Index q, Index r, Index k_first) {
    // The families of the sums, i = k_first ... g and w = 0 ... min(p, q, s + 1 - r) - i, have
    // no negative factorial; their lists are at most this long.
    const Index s = p + q, c = std::min(p, q);
    const Index numerator = (c + 1) + s + 1 + r + 2 * (s + 2) + 2 * r + 2 * c + 1;
    const Index denominator = p + q + r + (s + 1) + (2 * r + 2) + (s + 2) + (s + 1) + 2 * c;
    return k_first >= 0 && r >= 1 && p >= 0 && q >= 0 && s + 1 - r >= 0 &&
           numerator <= Product::capacity && denominator <= Product::capacity;
}

} // namespace sorvellian
