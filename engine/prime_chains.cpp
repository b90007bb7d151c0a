#include "engine/prime_chains.hpp"

#include <algorithm>

#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace {

// x times the odd parts of the values 2 ... length + 1 of a run, in order, but for the values
// first ... last (the cancellation takes a leading stretch: first = 2).
double times_run_without(double x, const Run& run, int first, int last) {
    if (last < first) {
        return odd_parts::times_run_exact_while_small(x, 2, run.length + 1);
    }
    if (first > 2) {
        x = odd_parts::times_run_exact_while_small(x, 2, first - 1);
    }
    return odd_parts::times_run_exact_while_small(x, last + 1, run.length + 1);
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

double NumeratorChains::whole_chain(int first, int second, int third) {
    const double chain = odd_parts::run(2, first + 1);
    return odd_parts::times_run(odd_parts::times_run(chain, 2, second + 1), 2, third + 1);
}

bool NumeratorChains::widen(int first, int second) {
    // a few lengths more than asked, which the pairs that come next mostly reach
    const int firsts = std::max(firsts_, first + 8), seconds = std::max(seconds_, second + 8);
    const std::size_t pairs = static_cast<std::size_t>(firsts) * static_cast<std::size_t>(seconds);
    if (pairs > max_kept_) {
        return false;
    }
    std::vector<Kept> kept(pairs);
    for (int b = 0; b < seconds_; ++b) {
        std::copy_n(kept_.begin() + b * firsts_, firsts_, kept.begin() + b * firsts);
    }
    kept_.swap(kept);
    firsts_ = firsts;
    seconds_ = seconds;
    return true;
}

double NumeratorChains::made(Kept& kept, int first, int second, int least, int at, int third) {
    if (at >= kept.room) { // moved to the end, with room for the chain of at and a few more
        const int room = std::max(2 * kept.room, at + 4);
        const std::size_t begin = chains_.size();
        if (begin + static_cast<std::size_t>(room) > max_places_) {
            return whole_chain(first, second, third);
        }
        if (chains_.capacity() == 0) {
            chains_.reserve(std::min(first_reserve, max_places_));
        }
        chains_.resize(begin + static_cast<std::size_t>(room));
        std::copy_n(chains_.begin() + kept.begin, kept.made, chains_.begin() + begin);
        kept.begin = static_cast<int>(begin);
        kept.room = room;
    }
    double* const chains = chains_.data() + kept.begin;
    if (kept.made == 0) {
        chains[0] = whole_chain(first, second, least);
        kept.made = 1;
    }
    for (; kept.made <= at; ++kept.made) {
        const int through = least + 2 * (kept.made - 1); // the last run of the chain before
        chains[kept.made] =
            odd_parts::times_each_odd_part(chains[kept.made - 1], through + 2, through + 3);
    }
    return chains[at];
}

double NumeratorChains::cut_chain(const PrimeTermLayout& t, const PrimeCancellation& c) {
    double chain = 1.0;
    for (int j = 0; j < PrimeTermLayout::numerator_runs; ++j) {
        chain = times_run_without(chain, t.numerator[j], c.numerator_first[j], c.numerator_last[j]);
    }
    return chain;
}

} // namespace sorvellian
