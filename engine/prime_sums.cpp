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
#include "engine/prime_sums.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "model/interruption.hpp"

namespace sorvellian {

namespace {

// Two doubles in one register, for the two values of a term: each lane of an operation is
// rounded as the same scalar operation would be, so the pair is divided by the denominator in
// one instruction.
typedef double Pair __attribute__((vector_size(16)));

// The run of list k at index i, w = 0 ... w_bound - i: its values added to `to_lower`, the sum
// of l = k + 1, and to `to_upper`, that of l = k.
template <class Powers>
void add_run(Index p, Index q, Index r, Index i, Index k, Index w_bound, const PrimeTerm* term,
             const Powers& M, double& to_lower, double& to_upper) {
    const Pair as_lower = {1.0, 0.0}, as_upper = {0.0, 1.0};
    const double Phi = M.Phi_to(i - k), M1_to_i = M.M1_to(i);
    const double Y_M2 = static_cast<double>(r - i) * M.M2;
    const Pair YM2 = Pair{Y_M2, Y_M2} * as_lower;
    Pair sums = {to_lower, to_upper}; // held in a register while the run is added
    // term w of the run, with the factor 0.5 at w = 0
    auto add = [&](Index w, bool first) {
        double a = term->numerator * Phi;
        a *= M.Gamma_to(w);
        if (first) {
            a *= 0.5;
        }
        a *= M1_to_i;
        a *= M.M2_to(p + q - i - w);
        const double XM1 = static_cast<double>(p + q + 1 - r - i - w) * M.M1;
        // mu = (X M1) [k = l] - (Y M2) [k = l - 1], as a lower and as an upper term
        const Pair mu = Pair{XM1, XM1} * as_upper - YM2;
        const Pair v = (Pair{a, a} * mu) / Pair{term->denominator, term->denominator};
        sums = v + sums;
        ++term;
    };
    add(0, true);
    for (Index w = 1; w <= w_bound - i; ++w) {
        add(w, false);
    }
    to_lower = sums[0];
    to_upper = sums[1];
}

// The powers of a row's terms looked up without a check, or with one.
struct RowPowers {
    TabledPowers tables;
    double M1, M2;
    double Phi_to(Index e) const { return tables.Phi_to(e); }
    double Gamma_to(Index e) const { return tables.Gamma_to(e); }
    double M1_to(Index e) const { return tables.M1_to(e); }
    double M2_to(Index e) const { return tables.M2_to(e); }
};

template <class Powers>
void sum_of_r(Index p, Index q, Index r, Index k_first, const PrimeTermGroup& lists,
              const Powers& M, double* sums) {
    const Index g = last_index(p, q, r), w_bound = prime_w_bound(p, q, r);
    // The terms of the runs i' = k_first ... x - 1: a run is w_bound - i' + 1 terms long.
    auto runs_up_to = [&](Index x) {
        const Index n = x - k_first;
        return n * (w_bound + 1) - n * (k_first + x - 1) / 2;
    };
    const Index lists_count = static_cast<Index>(lists.lists);
    for (Index j = 0; j < lists_count; ++j) {
        const Index k = k_first + j;
        const Index expected = k > g ? 0 : runs_up_to(g + 1) - runs_up_to(k);
        if (static_cast<Index>(lists.list_size(static_cast<std::size_t>(j))) != expected) {
            throw std::logic_error("an A_prime term list does not match its indices");
        }
    }
    // runs_up_to(i) and, in the walk over k, runs_up_to(k), kept as running sums
    Index before_i = 0;
    for (Index i = k_first; i <= g; before_i += w_bound - i + 1, ++i) {
        Index before_k = 0;
        for (Index j = 0; j < lists_count && k_first + j <= i; ++j) {
            const Index k = k_first + j;
            const PrimeTerm* run = lists.list(static_cast<std::size_t>(j)) + (before_i - before_k);
            add_run(p, q, r, i, k, w_bound, run, M, sums[j + 1], sums[j]);
            before_k += w_bound - k + 1;
        }
    }
}

} // namespace

void sum_A_prime_of_r(Index p, Index q, Index r, Index k_first,
                      const PrimeTermGroup& lists, const MassFractionPowers& masses,
                      double* sums) {
    sum_of_r(p, q, r, k_first, lists, masses, sums);
}

std::vector<double> A_prime_row_values(const PrimeTermsOfPair& terms, Index p, Index q,
                                       const MassFractionPowers& masses) {
    const Index c = std::min(p, q) + 1;
    // Where the orders of l begin in the row: after those of l' = 1 ... l - 1, of which there
    // are p + q + 3 - 2 l' each.
    auto first = [&](Index l) { return static_cast<std::size_t>((l - 1) * (p + q + 3 - l)); };
    std::vector<double> row(order_count(p, q, 1, 1));
    std::vector<double> sums;
    sums.reserve(static_cast<std::size_t>(std::max<Index>(c, 0)) + 2); // lists of k <= c
    // In a row every exponent lies in 0 ... p + q (i - k, w, i >= 0 and i + w <= min(p, q)),
    // so that tables of that size serve every term.
    const bool tabled = p + q <= masses.tabled();
    const RowPowers tables{masses.tables(), masses.M1, masses.M2};
    for (Index r = 1; r <= static_cast<Index>(terms.groups()); ++r) {
        poll_interruption();
        const PrimeTermGroup lists = terms.group(static_cast<std::size_t>(r - 1));
        sums.assign(lists.lists + 1, 0.0);
        if (tabled) {
            sum_of_r(p, q, r, 0, lists, tables, sums.data());
        } else {
            sum_of_r(p, q, r, 0, lists, masses, sums.data());
        }
        // The orders (l, r) with l <= r <= p + q + 2 - l; no terms where l passes the lists.
        for (Index l = 1; l <= std::min(std::min(c, r), p + q + 2 - r); ++l) {
            const std::size_t j = static_cast<std::size_t>(l);
            row[first(l) + static_cast<std::size_t>(r - l)] = j < sums.size() ? sums[j] : 0.0;
        }
    }
    return row;
}

} // namespace sorvellian
