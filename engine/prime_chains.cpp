/*
 * Multiplies out the odd parts of an A_prime term's runs where the short inline paths do not
 * suffice: numerators that the cancellation cuts, and the test whether the two leading runs may be
 * swapped. Factors are taken in a fixed order throughout, because rounding makes the double depend
 * on it once a product is no longer exact.
 */
#include "engine/prime_chains.hpp"

#include <algorithm>

#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace {

// x times the odd parts of the values 2 ... length + 1 of a run, in order, but for the values
// first ... last.
double times_run_without(double x, const Run& run, int first, int last) {
    if (last < first) {
        return odd_parts::times_run(x, 2, run.length + 1);
    }
    // With length 5 and the values 2 ... 3 taken, the first stretch is empty and the second
    // multiplies the odd parts of 4, 5, 6, which are 1, 5, 3.
    x = odd_parts::times_run(x, 2, first - 1);
    return odd_parts::times_run(x, last + 1, run.length + 1);
}

} // namespace

ShortFactorials::ShortFactorials() {
    for (int n = 0; n <= limit; ++n) {
        double* row = odd_parts[n];
        std::fill(row, row + width, 1.0);
        int slot = width; // filled from the end, the last odd part last
        // Walking down while filling from the end keeps the factors ascending: n = 5 gives 1, 1,
        // 3, 5.
        for (int v = n; v >= 2; --v) {
            const int odd = odd_parts::odd_part(v);
            if (odd > 1) {
                row[--slot] = odd;
            }
        }
    }
}

const ShortFactorials short_factorials;

bool leading_runs_commute(const PrimeTermLayout& t) {
    const int x = t.denominator[0].length + 1, y = t.denominator[1].length + 1;
    // Only where exactness is not assured are both orders multiplied out and compared as doubles.
    return odd_parts::exact_in_any_order(x, y) ||
           odd_parts::times_run(odd_parts::run(2, x), 2, y) ==
               odd_parts::times_run(odd_parts::run(2, y), 2, x);
}

bool NumeratorChains::Cut::same_as(const PrimeTermLayout& t, const PrimeCancellation& c) const {
    for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
        // The length is compared first: a fresh Cut has length -1, which matches no run, so its
        // unset first and last are not read.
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

double NumeratorChains::cut_chain(const PrimeTermLayout& t, const PrimeCancellation& c) {
    // One chain is kept, so a term with another cut replaces it.
    if (!cut_.same_as(t, c)) {
        cut_.remember(t, c);
        cut_.chain = 1.0;
        for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
            cut_.chain = times_run_without(cut_.chain, t.numerator[j], c.numerator_first[j],
                                           c.numerator_last[j]);
        }
    }
    return cut_.chain;
}

} // namespace sorvellian
