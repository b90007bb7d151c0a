/*
 * Multiplies n! out exactly, checking the range before the loop.
 */
#include "arithmetic/fac.hpp"

#include <stdexcept>

namespace sorvellian {

std::int64_t Fac::eval() const {
    // 20! is about 2.4e18, under the limit of 9.2e18; 21! is about 5.1e19.
    if (n > 20) {
        throw std::overflow_error("n! does not fit in a signed 64-bit integer for n > 20");
    }
    std::int64_t result = 1;
    for (int k = 2; k <= n; ++k) {
        result *= k;
    }
    return result;
}

} // namespace sorvellian
