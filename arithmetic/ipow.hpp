#pragma once

#include <cstdint>

#include "arithmetic/product.hpp"

namespace sorvellian {

// base^power as a list of factors:
//   power = 0             -> integer factors [1]
//   power < 0             -> one floating factor pow(base, power)
//   base = -1, power > 0  -> integer factor +1 or -1
//   otherwise             -> `power` integer factors equal to base
// The exponent is 64-bit so that callers can pass sums of 32-bit indices without overflow.
Product ipow(int base, std::int64_t power);

} // namespace sorvellian
