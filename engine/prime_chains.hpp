#pragma once

#include <cmath>
#include <vector>

#include "engine/odd_parts.hpp"
#include "engine/prime_cancellation.hpp"
#include "engine/prime_terms.hpp"

namespace sorvellian {

// The two products of an A_prime term from the odd parts that its cancellation leaves: each
// side is (-1)^sign 2^twos times the product of the odd parts of its runs' remaining values,
// in list order. Exact fact: the literal products grow with every factor (all are at least 1
// in size), so where the scaled product is below 2^1023 none of the literal partial products
// overflowed, and each was 2^(its twos) times the partial product of the odd parts.

// The numerators' odd-part chains of the A_prime terms: 2..A | 2..(r+1) | 2..C, with
// A = s - 2i - w and C = 2(s + 2 - i - w) = 2(A + i + 2). A chain that the cancellation takes none
// of is a function of its three runs' lengths alone, whatever the pair (p, q), its orientation
// and r: the terms of the pairs of one s share most of them (991 chains serve 6,976 families at
// N = 10, 6,699 serve 162,911 at N = 20). So those chains are kept, for the life of the thread,
// by the lengths of the first two runs and, for those, by i: the chain of i continues that of
// i - 1 by the two values 2(A + i + 1) + 1 and 2(A + i + 2) (C larger by 2). A chain that the
// cancellation cut is made afresh: the families rarely share one (2,514 chains for 3,902
// families at N = 10), and each keeps its own for all its terms. What is kept is bounded (about
// 0.4 MB at N = 20): past `max_places` chains or `max_kept` pairs of first two runs, a chain is
// made afresh from its runs, the same double, and not kept.
class NumeratorChains {
public:
    // At most 2^17 chains (1 MB) and 2^16 pairs of first two runs (1 MB) are kept by default.
    static constexpr std::size_t default_max_places = std::size_t(1) << 17;
    static constexpr std::size_t default_max_kept = std::size_t(1) << 16;
    explicit NumeratorChains(std::size_t max_places = default_max_places,
                             std::size_t max_kept = default_max_kept)
        : max_places_(max_places), max_kept_(max_kept) {}

    // inline: it is asked once for each part of every family
    [[gnu::always_inline]] inline double of(const PrimeTermLayout& term,
                                            const PrimeCancellation& cancelled);
    // The chains kept, and the room of their pairs of first two runs, for the memory they take.
    std::size_t places() const { return chains_.size(); }
    std::size_t kept_pairs() const { return kept_.size(); }

private:
    // The chain where the cancellation takes some of its values.
    static double cut_chain(const PrimeTermLayout& term, const PrimeCancellation& cancelled);
    // The whole chain of the runs 2 ... first + 1, 2 ... second + 1, 2 ... third + 1.
    static double whole_chain(int first, int second, int third);

    // The chains of one first and one second run: at place j that of i = j, for j = 0, 1, ...
    // as far as made (for a first run of no values that of A = 0, which is that of A = 1 and
    // i = j - 1), in chains_[begin ...], with room for `room` of them.
    struct alignas(16) Kept { // 16 bytes: its place is found by a shift
        int begin = 0, made = 0, room = 0;
    };
    // Chain `at` of `kept`, made and kept where it is not yet (made afresh, `third` its last
    // run's length, where the kept chains would pass max_places_).
    double made(Kept& kept, int first, int second, int least, int at, int third);
    // Lays kept_ out anew, as it is, for first runs up to `first` and second runs up to `second`
    // long too; false, leaving it as it is, where it would pass max_kept_ pairs.
    bool widen(int first, int second);
    std::size_t max_places_, max_kept_;
    // By the lengths of the second run and of the first, at second * firsts_ + first.
    std::vector<Kept> kept_;
    int firsts_ = 0, seconds_ = 0; // the lengths it has room for: below these
    std::vector<double> chains_; // those of every Kept
    // Room reserved at once, so that the chains seldom move (its pages are taken only as they
    // are written): those that the pairs up to N = 20 keep take about 14,000 places, with the
    // holes that a Kept leaves where it moved.
    static constexpr std::size_t first_reserve = 1 << 15;
};

inline double NumeratorChains::of(const PrimeTermLayout& t, const PrimeCancellation& c) {
    if (!c.numerator_whole()) {
        return cut_chain(t, c);
    }
    const int first = t.numerator[0].length, second = t.numerator[1].length;
    if ((first >= firsts_ || second >= seconds_) && !widen(first, second)) {
        return whole_chain(first, second, t.numerator[2].length);
    }
    Kept& kept = kept_[static_cast<std::size_t>(second * firsts_ + first)];
    // The third run is C - 1 long, C = 2(A + i + 2): 2A + 5 + 2i for a first run A - 1 >= 1
    // long; for one of no values (A = 0 or 1) those of A = 0, 3 + 2i, cover both.
    const int least = first == 0 ? 3 : 2 * first + 5;
    const int at = (t.numerator[2].length - least) >> 1; // of a non-negative difference
    return at < kept.made ? chains_[static_cast<std::size_t>(kept.begin + at)]
                          : made(kept, first, second, least, at, t.numerator[2].length);
}

// The odd parts above 1 of 2 ... n for n <= 15, each list after as many 1.0 as make `width`:
// those of n <= 7 (at most four: 3, 5, 3, 7) stand in the last four places, those of n <= 15
// (at most eleven) in the last eleven.
struct ShortFactorials {
    static constexpr int limit = 15, width = 16;
    static constexpr int few_limit = 7, few = 4, many = 11;
    double odd_parts[limit + 1][width];
    ShortFactorials();
};
extern const ShortFactorials short_factorials;

// x times the odd parts above 1 of 2 ... n, one at a time in order, for 1 <= n <=
// odd_parts::limit: none where n <= 2, as for most of the tails' (i-k)! and w! at N = 10. Where
// n <= 15 these are four multiplications whatever n from 3 to 7, eleven whatever n from 8 to 15,
// the first ones by 1.0 (exact), with no branch on n within those: the tails of a family's terms
// vary in length from term to term, and a loop over them would end unforeseen.
inline double times_factorial(double x, int n) {
    using F = ShortFactorials;
    if (n <= 2) {
        return x;
    }
    if (n <= F::few_limit) {
        const double* f = short_factorials.odd_parts[n] + (F::width - F::few);
        return x * f[0] * f[1] * f[2] * f[3];
    }
    if (n <= F::limit) {
        const double* f = short_factorials.odd_parts[n] + (F::width - F::many);
        return x * f[0] * f[1] * f[2] * f[3] * f[4] * f[5] * f[6] * f[7] * f[8] * f[9] * f[10];
    }
    return odd_parts::times_run(x, 2, n);
}

// Whether the odd parts of the leading runs x! y! of the denominator multiply to the same
// double in the order of y! x!: always where their product is below 2^53 (every partial
// product is then exact).
bool leading_runs_commute(const PrimeTermLayout& term);

// The product of the odd parts of the denominator's runs before the fours, but for the values
// that the cancellation takes (inline: once for most parts of every family).
[[gnu::always_inline]] inline double shared_denominator_chain(const PrimeTermLayout& t,
                                                              const PrimeCancellation& c) {
    double x = odd_parts::run(c.denominator_lost[0] + 2, t.denominator[0].length + 1);
    for (int j = 1; j < PrimeTermLayout::shared_runs; ++j) {
        x = odd_parts::times_run_exact_while_small(x, c.denominator_lost[j] + 2,
                                                   t.denominator[j].length + 1);
    }
    return x;
}

// (-1)^negative 2^twos chain, exactly, for chain >= 1 and twos >= -1022; false where that could
// reach 2^1023, where the literal products may overflow. Past twos = 1022 it does; below, the
// product is exact where it stays below 2^1023, and inf where it would pass the double range.
// The sign comes with the power of two, with no branch: it changes from family to family.
inline bool scaled(double chain, int twos, bool negative, double& out) {
    if (twos > 1022) {
        return false;
    }
    const double x = odd_parts::times_two_to(chain, twos, negative);
    if (!(std::fabs(x) < 0x1p1023)) { // also where chain is inf or NaN
        return false;
    }
    out = x;
    return true;
}

} // namespace sorvellian
