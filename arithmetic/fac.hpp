#pragma once

#include <cstdint>

namespace sorvellian {

// n!, kept unevaluated so that its factors 2 ... n can be cancelled before anything is
// multiplied out.
struct Fac {
    int n;

    explicit Fac(int n) : n(n) {}

    // n! in 64-bit integers; 1 for n < 2. Throws std::overflow_error for n > 20, where n! no
    // longer fits.
    std::int64_t eval() const;
};

} // namespace sorvellian
