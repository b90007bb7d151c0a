#pragma once

#include "model/index_arithmetic.hpp"
#include "model/term_batch.hpp"

namespace sorvellian {

// A term of a bracket integral of the pair (p, q) and the same term of (q, p) have the same
// numerator list; their denominators begin with x! y! and y! x! respectively (x and y being p
// and q less the term's indices) and go on alike. The two terms have the same value when
//   - x! y! < 2^53, so that both orders multiply out exactly, to the same number, whatever the
//     cancellation leaves of them, and
//   - the positional cancellation takes the same factors out of x! y! and out of y! x!: the
//     same values, and values other than powers of two at the same numerator positions.
// Powers of two taken out at different numerator positions then have the same total exponent,
// and scale the numerator's product exactly alike: its factors are at least 1 in size (but for
// a last factor 0), so it cannot underflow, and where one order overflows the other does too.
// Everything past x! y! is compared and multiplied alike in both terms.
//
// `numerator` is the term's numerator list before cancellation, `denominator_count` the length
// of its denominator list; x, y >= 0.
bool same_when_transposed(const FactorChain& numerator, int denominator_count, Index x, Index y);

} // namespace sorvellian
