#pragma once

#include "arithmetic/product.hpp"

namespace sorvellian {

// A quotient of two unevaluated products.
struct Frac {
    Product numerator;
    Product denominator;

    // Cancels equal integer factors at corresponding positions (both become 1), then multiplies
    // each side out in list order and divides once. The cancellation runs in blocks: numerator
    // position k against denominator position k, and after each block one numerator position is
    // passed over before the next block starts again at the denominator's first position.
    // Changes the integer lists of this Frac, not its value.
    double eval();
};

Frac operator/(const Product& numerator, const Product& denominator);
Frac operator/(const Product& numerator, double d);
Frac operator/(double d, const Product& denominator);

// Scaling appends the number as the numerator's last factor of its kind.
Frac operator*(const Frac& f, int i);
Frac operator*(const Frac& f, double d);

} // namespace sorvellian
