#pragma once

#include "engine/prime_term_layout.hpp"

namespace sorvellian {

// The positional cancellation of an A_prime term worked out on the pieces of its layout, as far
// as it touches odd parts and powers of two; the lists are never written. Exact facts:
//   - Runs all start at the value 2, so a numerator run and a denominator run are equal at a
//     position of a block only where they start at the same position of it, and then all along
//     their overlap (within the block); a run that goes on into the next block faces there
//     values that differ from its own by a constant. A denominator run thus loses a leading
//     stretch, 2 ... m + 1, and a numerator run, which starts in one block only, at most one
//     stretch of values (what its denominator run had not lost in earlier blocks).
//   - The constants 8, 2, 4 and the signs have no odd part; they cancel only single values 8,
//     2 or 4 of a run of the other side, which changes both sides' powers of two alike and no
//     odd part. A denominator position cancelled in an earlier block holds 1, which cancels
//     nothing later (a numerator 1 against it changes nothing).
struct PrimeCancellation {
    int twos = 0; // the exponent of 2 of all cancelled factors, lost by each side
    // Numerator run j loses its values numerator_first[j] ... numerator_last[j] (none where
    // last < first); denominator run j loses its values 2 ... denominator_lost[j] + 1.
    int numerator_first[PrimeTermLayout::numerator_runs] = {0, 0, 0};
    int numerator_last[PrimeTermLayout::numerator_runs] = {-1, -1, -1};
    int denominator_lost[PrimeTermLayout::denominator_runs] = {};

    // Whether it takes no values of the numerator's runs.
    bool numerator_whole() const {
        return numerator_last[0] < numerator_first[0] && numerator_last[1] < numerator_first[1] &&
               numerator_last[2] < numerator_first[2];
    }
};

// The blocks of a term: numerator position n stands in block n / (D + 1) and faces
// denominator position n % (D + 1) there (D the denominator's length; the remainder D is
// passed over). Where the numerator runs start, and where their values 4 stand.
struct NumeratorBlocks {
    int stride; // D + 1
    int block[PrimeTermLayout::numerator_runs];
    int at[PrimeTermLayout::numerator_runs];      // -1 for an empty run
    int four_at[PrimeTermLayout::numerator_runs]; // -1 for a run without a 4

    NumeratorBlocks() = default;
    explicit NumeratorBlocks(const PrimeTermLayout& t);
};

// What the cancellation takes of the runs before the tail of a term, the same for every term of
// its family with the same denominator length (the blocks). What a denominator run loses
// depends only on the values it faces; the terms of (p, q) and (q, p) differ only in the lengths
// of their leading runs x! y!, which leave all other runs where they are: those lose the same in
// both orientations.
struct SharedCancellation {
    NumeratorBlocks blocks;
    PrimeCancellation leading; // runs 0, 1
    PrimeCancellation middle;  // runs 2 ... 5 and the fours
    PrimeCancellation shared;  // both
    // The tail runs can lose only their values 2: no numerator run starts where they stand in
    // its block, no 8 faces them.
    bool simple_tail;
};

// That of `term`, whose tail is set, into `s`.
void shared_cancellation(const PrimeTermLayout& term, SharedCancellation& s);
// That of the same term of (q, p), `transposed`, from that of (p, q), into `s`.
void transposed_cancellation(const SharedCancellation& of_pq, const PrimeTermLayout& transposed,
                             SharedCancellation& s);
// The whole cancellation of `term` (tail set) from its shared part.
PrimeCancellation cancellation_of(const PrimeTermLayout& term, const SharedCancellation& shared);
// Where the tail is simple: the exponent of 2 that the tail runs lose.
inline int simple_tail_twos(const PrimeTermLayout& term, const SharedCancellation& shared) {
    int twos = 0;
    for (int d = PrimeTermLayout::shared_runs; d < PrimeTermLayout::denominator_runs; ++d) {
        const Run& y = term.denominator[d];
        if (y.length > 0) {
            int n = y.start; // the numerator position it faces, block after block
            while (n < term.twos_start) {
                n += shared.blocks.stride;
            }
            twos += n < term.numerator_count ? 1 : 0;
        }
    }
    return twos;
}

} // namespace sorvellian
