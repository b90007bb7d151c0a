// The cross and like sums C(p, q) and L(p, q) of collision_sums.hpp and the factorial weights
// of all three sums, kept between evaluations.
//
// They are pure numbers: they depend on neither the masses nor any other input, only on the
// order N and the working precision. A sweep over mass ratios (or any other input) at one order
// therefore evaluates them once per precision and reuses them. The store keeps the tables of
// the `kept_pure_sums` most recently used pairs (N, precision), which bounds its memory: at
// most 3 kept_pure_sums (N + 1)(N + 2) / 2 numbers, about 36 MB at N = 200.
#pragma once

#include <mpfr.h>

#include <cstddef>
#include <memory>

#include "exact/check.hpp"
#include "exact/symmetric_table.hpp"

namespace exact {

struct PureSums {
    SymmetricTable weight, cross, like;  // 1 / (a! b!), C(p, q), L(p, q)
};

// Two pairs serve one checked evaluation (its two precisions), so that a sweep at one order
// finds both; the other two keep a second order or a raised precision.
constexpr std::size_t kept_pure_sums = 4;

// The sums of order N at `precision`: from the store, or evaluated and stored. The values are
// those of a fresh evaluation bit for bit. Safe to call from several threads.
std::shared_ptr<const PureSums> pure_sums(int N, mpfr_prec_t precision, const Check& check);

// The number of pairs (N, precision) the store holds (at most kept_pure_sums).
std::size_t stored_pure_sums();

}  // namespace exact
