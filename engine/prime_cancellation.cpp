#include "engine/prime_cancellation.hpp"

#include <algorithm>

#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace {

constexpr int never = 1 << 30;

// What denominator runs first ... end - 1 lose, added to `c`. A denominator run y, in order of
// its blocks:
//   - loses its value 8 in block 0 where it faces a numerator 8 there (nothing can cancel it
//     earlier: the 8s stand first);
//   - loses its value 2 in the first block where it faces a numerator 2 (the 2s stand last),
//     if no stretch took it before;
//   - loses a stretch to each numerator run that starts where y starts, less what it lost
//     before (numerator runs start in the order of their blocks); the 2 and the 8 it lost to
//     constants are 1 by then and do not cancel again.
void cancel_runs(const PrimeTermLayout& t, const NumeratorBlocks& b, int first, int end,
                 PrimeCancellation& c) {
    const OddParts& odd = OddParts::tables();
    const bool eights = t.eights && t.eight_count > 6;
    for (int d = first; d < end; ++d) {
        const Run& y = t.denominator[d];
        if (y.length == 0) {
            continue;
        }
        const bool eight_taken = eights && y.length > 6 && y.start + 6 < t.eight_count;
        c.twos += eight_taken ? 3 : 0;
        int n = y.start, two_block = 0; // the numerator position it faces, block after block
        for (; n < t.twos_start; n += b.stride) {
            ++two_block;
        }
        if (n >= t.numerator_count) {
            two_block = never;
        }
        bool two_taken = false;
        int lost = 0;
        for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
            if (b.at[j] != y.start) {
                continue;
            }
            if (two_block < b.block[j]) { // the 2 faced a numerator 2 first
                two_taken = lost == 0;
                c.twos += two_taken ? 1 : 0;
                two_block = never;
            }
            const int block_end = std::min(t.denominator_count,
                                           t.numerator_count - b.block[j] * b.stride);
            const int overlap =
                std::min(std::min(t.numerator[j].length, y.length), block_end - y.start);
            if (overlap <= lost) {
                continue;
            }
            // values lost + 2 ... overlap + 1 but for the 2 and the 8 that constants took
            c.twos += odd.twos_of_factorial(overlap + 1) - odd.twos_of_factorial(lost + 1);
            c.twos -= two_taken && lost == 0 ? 1 : 0;
            c.twos -= eight_taken && lost <= 6 && overlap > 6 ? 3 : 0;
            c.numerator_first[j] = lost + 2;
            c.numerator_last[j] = overlap + 1;
            lost = overlap;
        }
        if (two_block != never && lost == 0) {
            c.twos += 1;
        }
        c.denominator_lost[d] = lost;
    }
}

// The values 4 of the numerator runs where they face fours not taken before.
void cancel_fours(const PrimeTermLayout& t, const NumeratorBlocks& b, PrimeCancellation& c) {
    for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
        const int at = b.four_at[j];
        bool taken_before = false;
        for (int e = 0; e < j; ++e) {
            taken_before = taken_before || b.four_at[e] == at;
        }
        if (at >= t.fours_start && at < t.fours_start + t.fours_count && !taken_before) {
            c.twos += 2;
        }
    }
}

// `others`, the cancellation of other denominator runs, added to `c`.
void add(const PrimeCancellation& others, PrimeCancellation& c) {
    c.twos += others.twos;
    for (int d = 0; d < PrimeTermLayout::denominator_runs; ++d) {
        c.denominator_lost[d] += others.denominator_lost[d]; // one of them is 0
    }
    // a numerator run starts at one denominator run at most
    for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
        if (others.numerator_last[j] >= others.numerator_first[j]) {
            c.numerator_first[j] = others.numerator_first[j];
            c.numerator_last[j] = others.numerator_last[j];
        }
    }
}

} // namespace

NumeratorBlocks::NumeratorBlocks(const PrimeTermLayout& t)
    : stride(t.denominator_count + 1) {
    for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
        const Run& x = t.numerator[j];
        block[j] = 0;
        at[j] = x.length > 0 ? x.start : -1;
        for (; at[j] >= stride; at[j] -= stride) {
            ++block[j];
        }
        four_at[j] = x.length >= 3 ? (x.start + 2) % stride : -1;
    }
}

void shared_cancellation(const PrimeTermLayout& term, SharedCancellation& s) {
    s.blocks = NumeratorBlocks(term);
    s.leading = PrimeCancellation{};
    s.middle = PrimeCancellation{};
    cancel_runs(term, s.blocks, 0, 2, s.leading);
    cancel_runs(term, s.blocks, 2, PrimeTermLayout::shared_runs, s.middle);
    cancel_fours(term, s.blocks, s.middle);
    s.shared = s.middle;
    add(s.leading, s.shared);
    const int tail_start = term.fours_start + term.fours_count;
    s.simple_tail = !(term.eights && tail_start + 6 < term.eight_count);
    for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
        s.simple_tail = s.simple_tail && s.blocks.at[j] < tail_start;
    }
}

void transposed_cancellation(const SharedCancellation& of_pq, const PrimeTermLayout& transposed,
                             SharedCancellation& s) {
    s.blocks = of_pq.blocks;
    s.simple_tail = of_pq.simple_tail;
    s.leading = PrimeCancellation{};
    cancel_runs(transposed, s.blocks, 0, 2, s.leading);
    s.shared = of_pq.middle;
    add(s.leading, s.shared);
}

PrimeCancellation cancellation_of(const PrimeTermLayout& term, const SharedCancellation& s) {
    PrimeCancellation c = s.shared;
    cancel_runs(term, s.blocks, PrimeTermLayout::shared_runs, PrimeTermLayout::denominator_runs,
                c);
    return c;
}

} // namespace sorvellian
