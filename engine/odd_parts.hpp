#pragma once

#include <cstdint>

#include "arithmetic/product.hpp"

namespace sorvellian {

// The odd parts of the integers up to the largest factor of a factorial that a factor list can
// hold, and the exact facts that let a product of integer factors be formed from them:
//   - v = 2^e o with o odd, and fl(x 2^e o) = 2^e fl(x o) while nothing overflows or
//     underflows; so a product of integers, multiplied out in order from 1.0, is 2^E times the
//     product of their odd parts multiplied out in the same order, E the sum of the e;
//   - an odd part 1 multiplies exactly, so only the odd parts above 1 are multiplied.
namespace odd_parts {

// Factorial arguments up to `limit` are tabled.
constexpr int limit = Product::capacity + 2;

struct Tables {
    double sequence[limit];      // the odd parts above 1 of 2, 3, ..., limit in order
    int begin_of[limit + 2];     // where those of v, v + 1, ... begin in it
    int twos_of_factorial[limit + 1]; // v2(v!)
    double odd_factorial[limit + 1];  // the odd part of v!, exact, or 2^53 past it
    Tables();
};

extern const Tables tables;

// x times the odd parts above 1 of first, first + 1, ..., last, one at a time in that order
// (x for last < first); 2 <= first, last <= limit.
inline double times_run(double x, int first, int last) {
    const double* f = tables.sequence + tables.begin_of[first];
    const double* const end = tables.sequence + tables.begin_of[last + 1];
    for (; f < end; ++f) {
        x *= *f;
    }
    return x;
}

// v2(n!), the exponent of 2 in n!, for 0 <= n <= limit.
inline int twos_of_factorial(int n) {
    return tables.twos_of_factorial[n];
}

// The odd part of n!, for 0 <= n <= limit, where it is below 2^53 (and so exact); 2^53 past it.
inline double odd_factorial(int n) {
    return tables.odd_factorial[n];
}

} // namespace odd_parts

} // namespace sorvellian
