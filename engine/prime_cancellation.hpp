#pragma once

#include "engine/prime_term_layout.hpp"

namespace sorvellian {

// The positional cancellation of an A_prime term worked out on the pieces of its layout, as far
// as it touches odd parts and powers of two; the lists are never written. Numerator position n
// stands in block n / (D + 1) and faces denominator position n % (D + 1) there (D the
// denominator's length; the remainder D is passed over). Exact facts:
//   - Every numerator run starts in the first block, before the denominator's tail: the last
//     one starts at most at s - u + r + 2 (u = i + w <= s / 2), while the denominator's runs
//     before the fours hold at least (2r + 1) + (s + 1 - u) + (s + 1) factors.
//   - Runs all start at the value 2, so a numerator run and a denominator run are equal at a
//     position of a block only where they start at the same position of it, and then all along
//     their overlap within it; a run that goes on into the next block faces there values that
//     differ from its own by a constant. So a denominator run loses at most a leading stretch
//     2 ... m + 1, to the numerator run that starts where it starts, in the first block.
//   - The constants 8, 2, 4 and the signs have no odd part; they cancel only single values 8,
//     2 or 4 of a run of the other side, which changes both sides' powers of two alike and no
//     odd part: the 8s stand first in the numerator and face only the first block, the 2s stand
//     last and face the blocks after every run's start. A denominator position cancelled in an
//     earlier block holds 1, which cancels nothing later (a numerator 1 against it changes
//     nothing).
struct PrimeCancellation {
    int twos = 0; // the exponent of 2 of all cancelled factors, lost by each side
    // Numerator run j loses its values numerator_first[j] ... numerator_last[j] (none where
    // last < first); denominator run j before the tail loses its values 2 ...
    // denominator_lost[j] + 1 (the tail's runs lose at most their value 2, in tail_twos).
    int numerator_first[PrimeTermLayout::numerator_runs] = {0, 0, 0};
    int numerator_last[PrimeTermLayout::numerator_runs] = {-1, -1, -1};
    int denominator_lost[PrimeTermLayout::shared_runs] = {};

    // Whether it takes no values of the numerator's runs.
    bool numerator_whole() const {
        return numerator_last[0] < numerator_first[0] && numerator_last[1] < numerator_first[1] &&
               numerator_last[2] < numerator_first[2];
    }
};

// Whether denominator run y, where no numerator run starts with it, loses its value 2 to a
// numerator 2: in the first block where it faces one.
inline bool two_taken(const PrimeTail& t, const Run& y) {
    return y.length > 0 && ((y.start >= t.twos_facing_first && y.start < t.twos_facing_end) ||
                            y.start < t.twos_facing_next_end);
}

// What the cancellation takes of the runs before the tail of a term, the same for every term of
// its family but for the values 2 that face the numerator's 2s: the numerator's runs and 8s
// stand in the first block before the tail, whatever the denominator's length, and only where
// the 2s stand depends on it (the blocks). What a denominator run loses depends only on the
// values it faces; the terms of (p, q) and (q, p) differ only in the lengths of their leading
// runs x! y!, which leave all other runs where they are: those lose the same in both
// orientations.
struct SharedCancellation {
    PrimeCancellation middle; // runs 2 ... 5 and the fours, but for the 2s facing 2s
    PrimeCancellation shared; // with the leading runs 0, 1
    // The runs that lose their value 2 where it faces a numerator 2: those with values that no
    // numerator run starts with.
    bool two_open[PrimeTermLayout::shared_runs];

    // Whether the leading runs lose no values to a numerator run.
    bool leading_whole() const {
        return shared.denominator_lost[0] == 0 && shared.denominator_lost[1] == 0;
    }
    // The exponent of 2 that runs first ... end - 1 of `term` lose to the numerator's 2s, for
    // the tail `tail`.
    int twos_taken(const PrimeTermLayout& term, const PrimeTail& tail, int first, int end) const {
        int twos = 0;
        for (int d = first; d < end; ++d) {
            twos += two_open[d] && two_taken(tail, term.denominator[d]) ? 1 : 0;
        }
        return twos;
    }
};

// That of the family of `term` into `s`.
void shared_cancellation(const PrimeTermLayout& term, SharedCancellation& s);
// That of the same family of (q, p), `transposed`, from that of (p, q), into `s`.
void transposed_cancellation(const SharedCancellation& of_pq, const PrimeTermLayout& transposed,
                             SharedCancellation& s);

// The exponent of 2 that the tail runs lose: only their values 2, the numerator's runs and 8s
// all standing before the tail in the first block.
inline int tail_twos(const PrimeTail& t) {
    int twos = 0;
    for (const Run& y : t.run) {
        twos += two_taken(t, y) ? 1 : 0;
    }
    return twos;
}

} // namespace sorvellian
