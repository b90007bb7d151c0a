#include "engine/odd_parts.hpp"

namespace sorvellian {

OddParts::OddParts() {
    odd_[0] = 0.0;
    from_one_[0] = from_one_[1] = 1.0;
    twos_[0] = 0;
    for (int v = 1; v <= limit; ++v) {
        const int t = __builtin_ctz(static_cast<unsigned>(v));
        odd_[v] = static_cast<double>(v >> t);
        twos_[v] = twos_[v - 1] + t;
        if (v >= 2) {
            from_one_[v] = from_one_[v - 1] * odd_[v];
        }
    }
}

} // namespace sorvellian
