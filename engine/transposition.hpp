#pragma once

#include "model/index_arithmetic.hpp"
#include "engine/term_batch.hpp"

namespace sorvellian {

// A term of a bracket integral of the pair (p, q) and the same term of (q, p) have the same
// numerator list; their denominators begin with x! y! and y! x! respectively (x and y being p
// and q less the term's indices) and go on alike. The two terms have the same value when
//   - the positional cancellation takes the same factors out of x! y! and out of y! x!: the
//     same values, and values other than powers of two at the same numerator positions, and
//   - what it leaves of x! y! and of y! x!, multiplied out in order, gives the same double.
//     It does whenever x! y! < 2^53, every partial product being exact; otherwise both are
//     multiplied out and compared.
// Powers of two taken out at different numerator positions then have the same total exponent,
// and scale the numerator's product exactly alike: its factors are at least 1 in size (but for
// a last factor 0), so it cannot underflow, and where one order overflows the other does too.
// Everything past x! y! is compared alike in both terms, and multiplied alike from the same
// partial products.
//
// `numerator` is the term's numerator list before cancellation, `denominator_count` the length
// of its denominator list; x! for x < 0 is empty, as in the lists. Leading factorials of more
// than 64 factors in all are not compared: such terms are taken as different.
bool same_when_transposed(const FactorChain& numerator, int denominator_count, Index x, Index y);

// The lists of the term of (q, p) from those of the same term of (p, q), before they are
// cancelled: the same numerator, and the same denominator but for its leading factorials x! y!,
// which become y! x! (of the same length).
void transposed_lists(const TermBatch::Term& of_pq, Index x, Index y, TermBatch::Term& out);

// Which integrals a term's value goes to: that of (p, q), that of (q, p), or both.
enum class Pairs { of_pq, of_qp, both };

inline bool goes_to_pq(Pairs to) {
    return to != Pairs::of_qp;
}
inline bool goes_to_qp(Pairs to) {
    return to != Pairs::of_pq;
}

} // namespace sorvellian
