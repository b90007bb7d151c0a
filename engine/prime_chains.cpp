#include "engine/prime_chains.hpp"

#include <algorithm>

#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace {

// x times the odd parts of the values 2 ... length + 1 of a run, in order, but for the values
// first ... last.
double times_run(double x, const Run& run, int first, int last) {
    const OddParts& odd = OddParts::tables();
    if (last < first) {
        return odd.times_odd_parts(x, 2, run.length + 1);
    }
    x = odd.times_odd_parts(x, 2, first - 1);
    return odd.times_odd_parts(x, last + 1, run.length + 1);
}

} // namespace

bool leading_runs_commute(const PrimeTermLayout& t) {
    const OddParts& odd = OddParts::tables();
    const int x = t.denominator[0].length + 1, y = t.denominator[1].length + 1;
    const double in_order = odd.odd_parts(2, x), transposed = odd.odd_parts(2, y);
    constexpr double exact_below = 9007199254740992.0; // 2^53
    if (in_order * transposed < exact_below) {
        return true;
    }
    return odd.times_odd_parts(in_order, 2, y) == odd.times_odd_parts(transposed, 2, x);
}

bool NumeratorChains::Cut::same_as(const PrimeTermLayout& t, const PrimeCancellation& c) const {
    for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
        if (length[j] != t.numerator[j].length || first[j] != c.numerator_first[j] ||
            last[j] != c.numerator_last[j]) {
            return false;
        }
    }
    return true;
}

void NumeratorChains::Cut::remember(const PrimeTermLayout& t, const PrimeCancellation& c) {
    for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
        length[j] = t.numerator[j].length;
        first[j] = c.numerator_first[j];
        last[j] = c.numerator_last[j];
    }
}

double NumeratorChains::of(const PrimeTermLayout& t, const PrimeCancellation& c) {
    constexpr int runs = PrimeTermLayout::numerator_runs;
    if (!c.numerator_whole()) {
        if (!cut_.same_as(t, c)) {
            cut_.remember(t, c);
            cut_.chain = 1.0;
            for (int j = 0; j < runs; ++j) {
                cut_.chain = times_run(cut_.chain, t.numerator[j], c.numerator_first[j],
                                       c.numerator_last[j]);
            }
        }
        return cut_.chain;
    }
    const OddParts& odd = OddParts::tables();
    const std::size_t first = static_cast<std::size_t>(t.numerator[0].length);
    const int last = t.numerator[2].length;
    if (kept_.size() <= first) {
        kept_.resize(first + 1);
    }
    Kept& kept = kept_[first];
    if (kept.through < 0 || kept.through > last) {
        kept.chain = odd.odd_parts(2, t.numerator[0].length + 1);
        kept.chain = odd.times_odd_parts(kept.chain, 2, t.numerator[1].length + 1);
        kept.through = 0;
    }
    kept.chain = odd.times_odd_parts(kept.chain, kept.through + 2, last + 1);
    kept.through = last;
    return kept.chain;
}

double shared_denominator_chain(const PrimeTermLayout& t, const PrimeCancellation& c) {
    const OddParts& odd = OddParts::tables();
    double x = odd.odd_parts(c.denominator_lost[0] + 2, t.denominator[0].length + 1);
    for (int j = 1; j < PrimeTermLayout::shared_runs; ++j) {
        x = odd.times_odd_parts(x, c.denominator_lost[j] + 2, t.denominator[j].length + 1);
    }
    return x;
}

} // namespace sorvellian
