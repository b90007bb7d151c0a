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

// The cancellations of the terms of one family, k after k, of (p, q) and of (q, p). What a
// denominator run loses depends only on the values it faces. The terms of the two orientations
// differ only in the lengths of their leading runs x! and y!, which leave all other runs where
// they are: so these lose the same in both. Of those, the runs before the fours depend on k
// only through the denominator's length (which sets the blocks), and what they lose is kept for
// the next k of that length, as is what the leading runs lose; the tail runs are worked out for
// every k.
class FamilyCancellation {
public:
    void start_family() {
        kept_count_ = 0;
        last_ = nullptr;
    }
    // The cancellation of term k (its layout with its tail set) in orientation 0 (p, q) or 1
    // (q, p), written into `c`; returns what its two leading runs lose.
    const PrimeCancellation& of(const PrimeTermLayout& term, int orientation, PrimeCancellation& c);
    // What the two leading runs of `term` lose.
    const PrimeCancellation& leading(const PrimeTermLayout& term, int orientation);

private:
    static constexpr int kept_capacity = 2; // the tail takes two lengths
    struct Kept {
        int denominator_count;
        NumeratorBlocks blocks;
        PrimeCancellation middle; // runs 2 ... 5 and the fours
        bool tail_stretches;      // a numerator run may start where a tail run does
        bool leading_made[2];
        PrimeCancellation leading[2];
    };

    // What is kept for the denominator length of `term`, made where there is none.
    Kept& kept(const PrimeTermLayout& term) {
        return last_ && last_->denominator_count == term.denominator_count ? *last_
                                                                           : find_or_make(term);
    }
    Kept& find_or_make(const PrimeTermLayout& term);

    Kept kept_[kept_capacity];
    int kept_count_ = 0;
    Kept* last_ = nullptr; // the one used last
};

} // namespace sorvellian
