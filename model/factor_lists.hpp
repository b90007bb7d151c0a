#pragma once

#include <cstdint>

#include "arithmetic/ipow.hpp"
#include "arithmetic/product.hpp"

namespace sorvellian {

// Index arithmetic of the bracket integrals runs in 64 bits, so that sums of 32-bit arguments
// cannot overflow; the factor lists themselves hold 32-bit integers.
using Index = std::int64_t;

// n! as a factor list 2, 3, ..., n. Arguments below 2 give no factor; arguments too large for
// the list throw std::length_error.
Product factorial(Index n);

// A computed integer factor; throws std::overflow_error when it does not fit in 32 bits.
int integer_factor(Index value);

// g = min(p, q, r, p + q + 1 - r), the last value of the summation index of the bracket
// integrals; the sums run from l - 1 up to it.
Index last_index(Index p, Index q, Index r);

// F(w) = (w - l + 1)(p + q - r - w + 1) - l (r - w), the polynomial of A and A_trippleprime.
Index polynomial_F(Index p, Index q, Index r, Index l, Index w);

// Denominator shared by the terms of A and A_trippleprime:
//   (p-w)! (q-w)! l! (w-l+1)! (r-w)! (p+q-r-w+1)! (2r+2)! (p+q-w+2)! 4^(p+q+1)
Product common_denominator(Index p, Index q, Index r, Index l, Index w);

} // namespace sorvellian
