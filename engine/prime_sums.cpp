// The mass-dependent part of A_prime: the floating factors of its terms and their sums. The
// integer parts of the terms (prime_terms.hpp) are the same for every pair of mass fractions.
//
// A'(p,q,r,l) = sum_{i=l-1}^{g} sum_{k=l-1}^{min(l,i)} sum_{w=0}^{min(p,q,p+q+1-r)-i} term(i,k,w)
//   times Phi^(i-k) Gamma^w 2^(2w-1) M1^i M2^(p+q-i-w) mu, with
//   mu = (X M1) [k = l] - (Y M2) [k = l - 1], X = p+q+1-r-i-w, Y = r-i.
// The numerator of a term is multiplied out as the literal evaluation multiplies it: its
// integer factors (the kept product), then Phi^(i-k), Gamma^w, 0.5 at w = 0, M1^i,
// M2^(p+q-i-w), mu, in that order; then it is divided by the kept denominator. Everything but
// mu is the same for the two orders l = k and l = k + 1 that use a term.
//
// The sums of all l at one r are made together, walking i ascending and, for each i, k
// ascending: the terms of (i, k) go to the sum of l = k + 1 (as k = l - 1) and then, after
// those of (i, k - 1), to that of l = k (as k = l), so every sum receives its terms in the
// literal loop order.
//
// The rows of (p, q) at (M1, M2) and of (q, p) at (M2, M1) have terms of the same indices
// (i, k, w), so one walk makes both: each step works on a register of two doubles, one lane
// for each row, and each lane is rounded as the scalar operation would be.
#include "engine/prime_sums.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "model/interruption.hpp"

namespace sorvellian {

namespace {

// Two doubles in one register: the values of a step for the row of each lane.
typedef double Pair __attribute__((vector_size(16)));

// The powers of the two lanes' mass fractions, each from its own tables (TabledPowers, read
// without a check, or const MassFractionPowers&). Held and passed by value, so that the writes
// of the walk, which cannot reach them, leave them in registers.
template <class Powers> struct LanePowers {
    Powers of_a;
    Powers of_b;
    Pair M1, M2;
    Pair Phi_to(Index e) const { return Pair{of_a.Phi_to(e), of_b.Phi_to(e)}; }
    Pair Gamma_to(Index e) const { return Pair{of_a.Gamma_to(e), of_b.Gamma_to(e)}; }
    Pair M1_to(Index e) const { return Pair{of_a.M1_to(e), of_b.M1_to(e)}; }
    Pair M2_to(Index e) const { return Pair{of_a.M2_to(e), of_b.M2_to(e)}; }
};

// The lists of one r of the two lanes: those of (p, q) and of (q, p), or the same lists twice.
// Both are laid out alike, so that their lists stand at the same places of their blocks.
struct LaneLists {
    PrimeTermGroup a, b;
};

// The factors of term w of a run of i that do not depend on k, in both lanes: Gamma^w,
// M2^(p+q-i-w), and mu as a lower and as an upper term.
struct StepFactors {
    Pair Gamma_to_w;
    Pair M2_power;
    Pair mu_in_lower;
    Pair mu_in_upper;
};

// Room for the factors of `length` steps w = 0, 1, ..., with Gamma^w in each (it depends on w
// alone, so that it is set once for the walk over every r and i).
template <class Powers>
void room_for_steps(Index length, const LanePowers<Powers> M, std::vector<StepFactors>& steps) {
    for (Index w = static_cast<Index>(steps.size()); w < length; ++w) {
        steps.push_back(StepFactors{M.Gamma_to(w), Pair{}, Pair{}, Pair{}});
    }
}

// The factors of w = 0 ... w_bound - i but Gamma^w, into steps[w].
template <class Powers>
void step_factors(Index p, Index q, Index r, Index i, Index w_bound, const LanePowers<Powers> M,
                  StepFactors* steps) {
    const Pair Y_M2 = static_cast<double>(r - i) * M.M2;
    // (Y M2) [k = l - 1] as a lower and as an upper term
    const Pair Y_M2_in_lower = Y_M2 * 1.0, Y_M2_in_upper = Y_M2 * 0.0;
    for (Index w = 0; w <= w_bound - i; ++w) {
        const Pair XM1 = static_cast<double>(p + q + 1 - r - i - w) * M.M1;
        steps[w].M2_power = M.M2_to(p + q - i - w);
        // mu = (X M1) [k = l] - (Y M2) [k = l - 1]
        steps[w].mu_in_lower = XM1 * 0.0 - Y_M2_in_lower;
        steps[w].mu_in_upper = XM1 * 1.0 - Y_M2_in_upper;
    }
}

// The run of list k at index i, its `length` terms w = 0, 1, ... from `a` and `b` (one per
// lane), with the factors `steps` of its w: its values added to `lower`, the sums of
// l = k + 1, and to `upper`, those of l = k.
inline void add_run(const PrimeTerm* a, const PrimeTerm* b, Index length, Pair Phi_to_i_minus_k,
                    Pair M1_to_i, const StepFactors* steps, Pair& lower, Pair& upper) {
    // term w of the run, with the factor 0.5 at w = 0
    auto add = [&](const StepFactors& step, bool first) {
        Pair t = Pair{a->numerator, b->numerator} * Phi_to_i_minus_k;
        t *= step.Gamma_to_w;
        if (first) {
            t *= 0.5;
        }
        t *= M1_to_i;
        t *= step.M2_power;
        const Pair denominator = {a->denominator, b->denominator};
        lower = (t * step.mu_in_lower) / denominator + lower;
        upper = (t * step.mu_in_upper) / denominator + upper;
        ++a;
        ++b;
    };
    add(steps[0], true);
    for (Index w = 1; w < length; ++w) {
        add(steps[w], false);
    }
}

// The lists of both lanes have the layout of their indices: list k holds the runs of
// i = k ... g, and the run of i is w_bound - i + 1 terms long.
void expect_layout(Index p, Index q, Index r, Index k_first, const LaneLists& lists) {
    const Index g = last_index(p, q, r), w_bound = prime_w_bound(p, q, r);
    bool laid_out = lists.a.lists == lists.b.lists;
    // The terms of list k_first: of the runs i = k_first ... g, n of them (where there are
    // lists, n and the run lengths are below a list's capacity).
    const Index n = lists.a.lists == 0 ? 0 : g + 1 - k_first;
    Index expected = n * (w_bound + 1) - n * (k_first + g) / 2;
    for (std::size_t j = 0; laid_out && j < lists.a.lists; ++j) {
        const Index k = k_first + static_cast<Index>(j);
        laid_out = static_cast<Index>(lists.a.list_size(j)) == (k > g ? 0 : expected) &&
                   lists.b.list_size(j) == lists.a.list_size(j);
        expected -= w_bound - k + 1; // list k + 1 lacks the run of i = k
    }
    if (!laid_out) {
        throw std::logic_error("an A_prime term list does not match its indices");
    }
}

// The sums of both lanes for l = k_first ... k_first + lists, into sums[l - k_first], from lists
// of the layout of their indices (expect_layout). `steps` is room for the step factors of a run
// at these mass fractions (room_for_steps), grown when needed.
template <class Powers>
void sum_of_r(Index p, Index q, Index r, Index k_first, const LaneLists lists,
              const LanePowers<Powers> M, std::vector<StepFactors>& steps, Pair* sums) {
    const Index g = last_index(p, q, r), w_bound = prime_w_bound(p, q, r);
    const Index lists_count = static_cast<Index>(lists.a.lists);
    // before_i: the terms of a list before the run of i (the runs i' = k_first ... i - 1);
    // before_k: those of the runs that list k has and list k_first ... k - 1 have not
    Index before_i = 0;
    for (Index i = k_first; i <= g && lists_count > 0; before_i += w_bound - i + 1, ++i) {
        const Index runs = std::min(lists_count, i - k_first + 1);
        const Index length = w_bound - i + 1; // of each run
        room_for_steps(length, M, steps);
        step_factors(p, q, r, i, w_bound, M, steps.data());
        const Pair M1_to_i = M.M1_to(i);
        // The lower sums of run j are the upper ones of run j + 1: carried from one to the next.
        Pair upper = sums[0];
        Index before_k = 0;
        for (Index j = 0; j < runs; ++j) {
            const Index k = k_first + j;
            const std::size_t at = lists.a.start[j] + static_cast<std::size_t>(before_i - before_k);
            Pair lower = sums[j + 1];
            add_run(lists.a.terms + at, lists.b.terms + at, length, M.Phi_to(i - k), M1_to_i,
                    steps.data(), lower, upper);
            sums[j] = upper;
            upper = lower;
            before_k += w_bound - k + 1;
        }
        sums[runs] = upper;
    }
}

} // namespace

void sum_A_prime_of_r(Index p, Index q, Index r, Index k_first,
                      const PrimeTermGroup& lists, const MassFractionPowers& masses,
                      double* sums) {
    const LanePowers<const MassFractionPowers&> M{masses, masses, Pair{masses.M1, masses.M1},
                                                  Pair{masses.M2, masses.M2}};
    std::vector<Pair> lane_sums(lists.lists + 1);
    for (std::size_t j = 0; j < lane_sums.size(); ++j) {
        lane_sums[j] = Pair{sums[j], sums[j]};
    }
    const LaneLists both{lists, lists};
    expect_layout(p, q, r, k_first, both);
    std::vector<StepFactors> steps;
    sum_of_r(p, q, r, k_first, both, M, steps, lane_sums.data());
    for (std::size_t j = 0; j < lane_sums.size(); ++j) {
        sums[j] = lane_sums[j][0];
    }
}

std::pair<std::vector<double>, std::vector<double>>
A_prime_row_values(const PrimeTermsOfPair& of_pq, const PrimeTermsOfPair& of_qp, Index p, Index q,
                   const MassFractionPowers& masses, const MassFractionPowers& exchanged) {
    // The lists of every r are laid out as their indices ask (prime_terms_of_pair), in both lanes.
    if (!of_pq.laid_out_for_pair(p, q) || !of_qp.laid_out_for_pair(p, q)) {
        throw std::logic_error("the A_prime terms are not laid out as those of (p, q), (q, p)");
    }
    const Index c = std::min(p, q) + 1;
    const std::size_t orders = order_count(p, q, 1, 1);
    std::pair<std::vector<double>, std::vector<double>> rows(orders, orders);
    std::size_t most_lists = 0;
    for (std::size_t r = 0; r < of_pq.groups(); ++r) {
        most_lists = std::max(most_lists, of_pq.group(r).lists);
    }
    std::vector<Pair> sums(most_lists + 1);
    std::vector<StepFactors> steps;
    steps.reserve(static_cast<std::size_t>(std::max<Index>(c, 0)));
    // In a row every exponent lies in 0 ... p + q (i - k, w, i >= 0 and i + w <= min(p, q)),
    // so that tables of that size serve every term.
    const bool tabled = p + q <= std::min(masses.tabled(), exchanged.tabled());
    const TabledPowers tables = masses.tables(), exchanged_tables = exchanged.tables();
    const Pair M1 = {masses.M1, exchanged.M1}, M2 = {masses.M2, exchanged.M2};
    for (Index r = 1; r <= static_cast<Index>(of_pq.groups()); ++r) {
        poll_interruption();
        const std::size_t group = static_cast<std::size_t>(r - 1);
        const LaneLists lists{of_pq.group(group), of_qp.group(group)};
        std::fill(sums.begin(), sums.begin() + lists.a.lists + 1, Pair{0.0, 0.0});
        if (tabled) {
            sum_of_r(p, q, r, 0, lists, LanePowers<TabledPowers>{tables, exchanged_tables, M1, M2},
                     steps, sums.data());
        } else {
            sum_of_r(p, q, r, 0, lists,
                     LanePowers<const MassFractionPowers&>{masses, exchanged, M1, M2}, steps,
                     sums.data());
        }
        // The orders (l, r) with l <= r <= p + q + 2 - l; no terms where l passes the lists.
        // (l + 1, r) stands p + q + 2 - 2 l places past (l, r) in the row: the orders of l from
        // r on, then those of l + 1 before r.
        const Index l_last = std::min(std::min(c, r), p + q + 2 - r);
        const Index l_with_terms = std::min(l_last, static_cast<Index>(lists.a.lists));
        std::size_t at = static_cast<std::size_t>(r - 1);
        for (Index l = 1; l <= l_last; at += static_cast<std::size_t>(p + q + 2 - 2 * l), ++l) {
            const Pair sum = l <= l_with_terms ? sums[l] : Pair{0.0, 0.0};
            rows.first[at] = sum[0];
            rows.second[at] = sum[1];
        }
    }
    return rows;
}

} // namespace sorvellian
