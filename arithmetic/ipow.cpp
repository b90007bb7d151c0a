/*
 * Turns an integer power into a list of factors, so that equal bases can later cancel in a
 * quotient.
 */
#include "arithmetic/ipow.hpp"

#include <cmath>

namespace sorvellian {

Product ipow(int base, std::int64_t power) {
    if (power == 0) {
        return Product(1);
    }
    if (power < 0) {
        return Product(std::pow(static_cast<double>(base), static_cast<double>(power)));
    }
    // (-1)^5 becomes the single factor -1, where the loop would append five.
    if (base == -1) {
        return Product(power % 2 == 0 ? 1 : -1);
    }
    Product result;
    for (std::int64_t k = 0; k < power; ++k) {
        result.append(base);
    }
    return result;
}

} // namespace sorvellian
