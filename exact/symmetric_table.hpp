// A table of values v(p, q) = v(q, p) for 0 <= p, q <= N, stored as its lower triangle.
#pragma once

#include <mpfr.h>

#include <utility>
#include <vector>

#include "exact/real.hpp"

namespace exact {

class SymmetricTable {
public:
    SymmetricTable(int N, mpfr_prec_t precision)
        : values_(static_cast<std::size_t>(N + 1) * (N + 2) / 2, Real(precision)) {}

    Real& at(int p, int q) { return values_[index(p, q)]; }
    const Real& at(int p, int q) const { return values_[index(p, q)]; }

private:
    static std::size_t index(int p, int q) {
        if (p < q) std::swap(p, q);
        return static_cast<std::size_t>(p) * (p + 1) / 2 + q;
    }
    std::vector<Real> values_;
};

}  // namespace exact
