/*
 * Fills the tables that split factorials and runs of integers into odd products and powers of two.
 */
#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace odd_parts {

Tables::Tables() {
    int next = 0;
    begin_of[0] = begin_of[1] = begin_of[2] = 0;
    twos_of_factorial[0] = twos_of_factorial[1] = 0;
    of_factorial[0] = of_factorial[1] = 1.0;
    for (double& one : ones) {
        one = 1.0;
    }
    for (int v = 2; v <= limit; ++v) {
        const int twos = __builtin_ctz(static_cast<unsigned>(v));
        const double odd = static_cast<double>(v >> twos);
        if (odd > 1.0) {
            sequence[next++] = odd;
        }
        // A power of two adds no entry: begin_of[4] and begin_of[5] are both 1.
        begin_of[v + 1] = next;
        twos_of_factorial[v] = twos_of_factorial[v - 1] + twos;
        of_factorial[v] = of_factorial[v - 1] * odd;
    }
}

const Tables tables;

// The header's extern declaration gives this external linkage; constexpr alone would make it
// internal.
constexpr SingleOddParts single_odd_parts;

} // namespace odd_parts

} // namespace sorvellian
