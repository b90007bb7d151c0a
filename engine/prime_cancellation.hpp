#pragma once

#include <algorithm>

#include "engine/odd_parts.hpp"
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

// The starts of four runs, one a lane.
using FourStarts = int __attribute__((vector_size(4 * sizeof(int))));

// Whether denominator runs that start at `start`, where no numerator run starts with them, lose
// their value 2 to a numerator 2: in the first block where they face one (all bits set in the
// lanes of those that do).
inline FourStarts faces_a_two(const PrimeTail& t, FourStarts start) {
    return (start >= t.twos_facing_first && start < t.twos_facing_end) ||
           start < t.twos_facing_next_end;
}

// What the cancellation takes of the runs before the tail of a term, the same for every term of
// its family but for the values 2 that face the numerator's 2s: the numerator's runs and 8s
// stand in the first block before the tail, whatever the denominator's length, and only where
// the 2s stand depends on it (the blocks). What a denominator run loses depends only on the
// values it faces; the terms of (p, q) and (q, p) differ only in the lengths of their leading
// runs x! y!, which leave all other runs where they are: those lose the same in both
// orientations.
struct SharedCancellation {
    // A start past every list, which no numerator 2 faces.
    static constexpr int no_start = 1 << 30;

    PrimeCancellation middle; // runs 2 ... 5 and the fours, but for the 2s facing 2s
    PrimeCancellation shared; // with the leading runs 0, 1
    // The starts of the runs that lose their value 2 where it faces a numerator 2 (faces_a_two):
    // those with values that no numerator run starts with; no_start for the others. Runs 2 ... 5
    // stand and lose alike in both orientations: their middle and open starts are made for (p, q)
    // only (transposed_cancellation).
    int open_start[PrimeTermLayout::shared_runs];

    // Whether the leading runs lose no values to a numerator run.
    bool leading_whole() const {
        return shared.denominator_lost[0] == 0 && shared.denominator_lost[1] == 0;
    }
};

// The exponent of 2 that the tail runs lose: only their values 2, the numerator's runs and 8s
// all standing before the tail in the first block. The three runs are tested in the lanes of one
// register, with no branch: which of them lose a 2 changes from term to term.
inline int tail_twos(const PrimeTail& t) {
    const Run* y = t.run;
    const FourStarts start = {y[0].start, y[1].start, y[2].start, 0};
    const FourStarts length = {y[0].length, y[1].length, y[2].length, 0};
    const FourStarts taken = faces_a_two(t, start) & (length > 0); // -1 where a 2 is lost
    return -(taken[0] + taken[1] + taken[2]);
}

// The steps of shared_cancellation and transposed_cancellation.
namespace prime_cancellation {

// The numerator run of some values that starts at denominator position `start` in the first
// block, or numerator_runs where none does (no two start together: the sign stands between the
// first two, and the second, (r+1)!, has values). Each run is compared, with no branch: which
// run a denominator run meets changes from family to family.
inline int numerator_run_at(const PrimeTermLayout& t, int start) {
    constexpr int runs = PrimeTermLayout::numerator_runs;
    int at = runs;
    for (int j = 0; j < runs; ++j) {
        const Run& x = t.numerator[j];
        at = x.start == start && x.length > 0 ? j : at;
    }
    return at;
}

// What denominator runs first ... end - 1 lose, added to `c`, but for their values 2 that face
// numerator 2s: `open_start` gives the starts of the runs that lose those. A run that a numerator
// run starts with loses their common stretch in the first block (and so neither its value 8,
// which faces a run value there, nor its value 2, cancelled with the stretch); another run of
// some values may lose its value 8 to a numerator 8 in the first block (cancel_eights) and its
// value 2 to a numerator 2.
inline void cancel_runs(const PrimeTermLayout& t, int first, int end, PrimeCancellation& c,
                        int* open_start) {
    constexpr int runs = PrimeTermLayout::numerator_runs;
    for (int d = first; d < end; ++d) {
        const Run& y = t.denominator[d];
        const int j = y.length > 0 ? numerator_run_at(t, y.start) : runs;
        open_start[d] = y.length > 0 && j == runs ? y.start : SharedCancellation::no_start;
        if (j < runs) {
            // both runs end within the first block: y before the fours, the numerator run
            // before the 2s
            const int overlap = std::min(t.numerator[j].length, y.length);
            c.twos += odd_parts::twos_of_factorial(overlap + 1); // the values 2 ... overlap + 1
            c.numerator_first[j] = 2;
            c.numerator_last[j] = overlap + 1;
            c.denominator_lost[d] = overlap;
        }
    }
}

// The values 8 of denominator runs first ... end - 1 that no numerator run starts with, where
// they face the numerator's 8s: a run's value 8 stands 6 past its start, the 8s at positions
// 0 ... eight_count - 1 where there are any (else position 0 holds a 1), so none faces one for
// i <= 6.
inline void cancel_eights(const PrimeTermLayout& t, int first, int end, PrimeCancellation& c,
                          const int* open_start) {
    if (t.eight_count <= 6) {
        return;
    }
    for (int d = first; d < end; ++d) {
        if (open_start[d] + 6 < t.eight_count && t.denominator[d].length > 6) {
            c.twos += 3;
        }
    }
}

// The values 4 of the numerator runs, in the first block, where they face the fours: none where
// that of the last run stands before them (the runs stand in the order of their starts).
inline void cancel_fours(const PrimeTermLayout& t, PrimeCancellation& c) {
    if (t.numerator[PrimeTermLayout::numerator_runs - 1].start + 2 < t.fours_start) {
        return;
    }
    for (const Run& x : t.numerator) {
        const int at = x.start + 2;
        if (x.length >= 3 && at >= t.fours_start && at < t.fours_start + t.fours_count) {
            c.twos += 2;
        }
    }
}

} // namespace prime_cancellation

// That of the family of `term` into `s` (inline: once for every family).
inline void shared_cancellation(const PrimeTermLayout& term, SharedCancellation& s) {
    s.middle = PrimeCancellation{};
    prime_cancellation::cancel_runs(term, 2, PrimeTermLayout::shared_runs, s.middle,
                                    s.open_start);
    prime_cancellation::cancel_eights(term, 2, PrimeTermLayout::shared_runs, s.middle,
                                      s.open_start);
    prime_cancellation::cancel_fours(term, s.middle);
    s.shared = s.middle;
    prime_cancellation::cancel_runs(term, 0, 2, s.shared, s.open_start);
    prime_cancellation::cancel_eights(term, 0, 2, s.shared, s.open_start);
}

// That of the same family of (q, p), `transposed`, from that of (p, q), into `s`: its shared
// and the open starts of its leading runs; runs 2 ... 5 stand and lose alike, and their middle
// and open starts are read from those of (p, q) only.
inline void transposed_cancellation(const SharedCancellation& of_pq,
                                    const PrimeTermLayout& transposed, SharedCancellation& s) {
    s.shared = of_pq.middle;
    prime_cancellation::cancel_runs(transposed, 0, 2, s.shared, s.open_start);
    prime_cancellation::cancel_eights(transposed, 0, 2, s.shared, s.open_start);
}

} // namespace sorvellian
