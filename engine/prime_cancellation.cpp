#include "engine/prime_cancellation.hpp"

#include <algorithm>

#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace {

// The numerator run of some values that starts at denominator position `start` in the first
// block, or numerator_runs where none does. The numerator's runs stand in the order of their
// starts, so none does before the first or after the last; and no two start together (the
// sign stands between the first two, and the second, (r+1)!, has values).
int numerator_run_at(const PrimeTermLayout& t, int start) {
    constexpr int runs = PrimeTermLayout::numerator_runs;
    if (start < t.numerator[0].start || start > t.numerator[runs - 1].start) {
        return runs;
    }
    for (int j = 0; j < runs; ++j) {
        if (t.numerator[j].start == start) {
            return t.numerator[j].length > 0 ? j : runs;
        }
    }
    return runs;
}

// What denominator runs first ... end - 1 lose, added to `c`, but for their values 2 that face
// numerator 2s: `two_open` tells which runs lose those. A run that a numerator run starts with
// loses their common stretch in the first block (and so neither its value 8, which faces a run
// value there, nor its value 2, cancelled with the stretch); another run may lose its value 8 to
// a numerator 8 in the first block and its value 2 to a numerator 2.
void cancel_runs(const PrimeTermLayout& t, int first, int end, PrimeCancellation& c,
                 bool* two_open) {
    for (int d = first; d < end; ++d) {
        const Run& y = t.denominator[d];
        two_open[d] = false;
        if (y.length == 0) {
            continue;
        }
        const int j = numerator_run_at(t, y.start);
        if (j < PrimeTermLayout::numerator_runs) {
            // both runs end within the first block: y before the fours, the numerator run
            // before the 2s
            const int overlap = std::min(t.numerator[j].length, y.length);
            c.twos += odd_parts::twos_of_factorial(overlap + 1); // the values 2 ... overlap + 1
            c.numerator_first[j] = 2;
            c.numerator_last[j] = overlap + 1;
            c.denominator_lost[d] = overlap;
            continue;
        }
        if (t.eights && y.length > 6 && y.start + 6 < t.eight_count) {
            c.twos += 3;
        }
        two_open[d] = true;
    }
}

// The values 4 of the numerator runs, in the first block, where they face the fours: none where
// that of the last run stands before them (the runs stand in the order of their starts).
void cancel_fours(const PrimeTermLayout& t, PrimeCancellation& c) {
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

} // namespace

void shared_cancellation(const PrimeTermLayout& term, SharedCancellation& s) {
    s.middle = PrimeCancellation{};
    cancel_runs(term, 2, PrimeTermLayout::shared_runs, s.middle, s.two_open);
    cancel_fours(term, s.middle);
    s.shared = s.middle;
    cancel_runs(term, 0, 2, s.shared, s.two_open);
}

void transposed_cancellation(const SharedCancellation& of_pq, const PrimeTermLayout& transposed,
                             SharedCancellation& s) {
    s.middle = of_pq.middle;
    s.shared = of_pq.middle;
    std::copy(of_pq.two_open + 2, of_pq.two_open + PrimeTermLayout::shared_runs, s.two_open + 2);
    cancel_runs(transposed, 0, 2, s.shared, s.two_open);
}

} // namespace sorvellian
