#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace odd_parts {

Tables::Tables() {
    int next = 0;
    begin_of[0] = begin_of[1] = begin_of[2] = 0;
    twos_of_factorial[0] = twos_of_factorial[1] = 0;
    odd_factorial[0] = odd_factorial[1] = 1.0;
    constexpr double exact_below = 9007199254740992.0; // 2^53
    for (int v = 2; v <= limit; ++v) {
        const int twos = __builtin_ctz(static_cast<unsigned>(v));
        if ((v >> twos) > 1) {
            sequence[next++] = static_cast<double>(v >> twos);
        }
        begin_of[v + 1] = next;
        twos_of_factorial[v] = twos_of_factorial[v - 1] + twos;
        const double odd = odd_factorial[v - 1] * static_cast<double>(v >> twos);
        odd_factorial[v] = odd < exact_below ? odd : exact_below;
    }
}

const Tables tables;

} // namespace odd_parts

} // namespace sorvellian
