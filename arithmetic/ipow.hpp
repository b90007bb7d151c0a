#pragma once

#include <cstdint>

#include "arithmetic/factor_lists.hpp"
#include "arithmetic/product.hpp"

namespace sorvellian {

// base^power as a Product (see append_power). The exponent is 64-bit so that callers can pass
// sums of 32-bit indices without overflow.
inline Product ipow(int base, std::int64_t power) {
    Product result;
    append_power(result, base, power);
    return result;
}

} // namespace sorvellian
