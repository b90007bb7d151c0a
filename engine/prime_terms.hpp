#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

// A_prime is a sum over terms (i, k, w) with k = l - 1 and k = l; a term's integer factors do
// not depend on l or on the mass fractions, so the terms of one k serve the integrals of order
// l = k and l = k + 1 and every pair of mass fractions. A term keeps the products of its two
// sides as the literal evaluation forms them before it reaches the mass-fraction factors.
struct PrimeTerm {
    // Left unset: the room made for a block of terms is not cleared, every term being set in
    // place once evaluated.
    PrimeTerm() {}
    PrimeTerm(double n, double d) : numerator(n), denominator(d) {}
    double numerator;   // integer factors, then the floating factors of negative powers
    double denominator; // all factors
};

// min(p, q, p + q + 1 - r): w runs up to it less i.
inline Index prime_w_bound(Index p, Index q, Index r) {
    return std::min(std::min(p, q), p + q + 1 - r);
}

// The lists of one r, as held in PrimeTermLists: list j holds the terms of k = k_first + j, for
// i = k ... g and, for each i, w = 0 ... w_bound - i, in that order (g = last_index(p, q, r),
// w_bound = prime_w_bound(p, q, r)): the run of each i is w_bound - i + 1 terms long.
struct PrimeTermGroup {
    const PrimeTerm* terms;   // of the whole block
    const std::size_t* start; // list j: terms[start[j] ... start[j + 1] - 1], in the block
    std::size_t lists;

    const PrimeTerm* list(std::size_t j) const { return terms + start[j]; }
    std::size_t list_size(std::size_t j) const { return start[j + 1] - start[j]; }
};

// A' terms in lists, all of them in one block, one list after the other: the lists of one r
// form a group. Groups are laid out, then room is made for their terms, which are then set in
// place.
class PrimeTermLists {
public:
    // Room for the starts of `groups` groups of `lists` lists in all, so that laying them out
    // moves no block.
    void reserve(std::size_t groups, std::size_t lists);
    // Lays out, as the next group, the lists of A'(p, q, r, .) of index k = k_first ... k_last:
    // term (i, k, w) exists for i = max(k, k_first) ... g and w = 0 ... w_bound - i. Lists
    // past the last k that has a term are left out, and so are all where the index ranges are
    // too long for any term to be built (those fail on their first term).
    void lay_out(Index p, Index q, Index r, Index k_first, Index k_last);
    // The room for the terms of the groups laid out since the last call.
    void make_room() { terms_.resize(list_start_.empty() ? 0 : list_start_.back()); }

    std::size_t groups() const { return group_start_.empty() ? 0 : group_start_.size() - 1; }
    // Whether the groups are those that prime_terms_of_pair lays out for (p, q), or for (q, p),
    // which has the same index ranges: group r - 1 for r = 1 ... p + q + 1, each with the lists
    // of every k that a row's orders need.
    bool laid_out_for_pair(Index p, Index q) const {
        return of_pair_ && ((pair_p_ == p && pair_q_ == q) || (pair_p_ == q && pair_q_ == p)) &&
               groups() == static_cast<std::size_t>(p + q + 1);
    }
    PrimeTermGroup group(std::size_t g) const {
        return {terms_.data(), list_start_.data() + group_start_[g],
                group_start_[g + 1] - group_start_[g]};
    }
    // Term n of the block.
    PrimeTerm& operator[](std::size_t n) { return terms_[n]; }

    // The blocks that hold the lists, for the heap they take.
    const std::vector<PrimeTerm>& terms() const { return terms_; }
    const std::vector<std::size_t>& list_starts() const { return list_start_; }
    const std::vector<std::size_t>& group_starts() const { return group_start_; }

private:
    // Both start empty and take their first start with the first group, so that lists that are
    // only made to be assigned to take no memory.
    std::vector<PrimeTerm> terms_;
    std::vector<std::size_t> list_start_;  // of every list, then the end of the last
    std::vector<std::size_t> group_start_; // the first list of every group, then the end
    // Whether the groups laid out so far are, in order, those of r = 1, 2, ... of the pair
    // (pair_p_, pair_q_) as prime_terms_of_pair lays them out.
    bool of_pair_ = false;
    Index pair_p_ = 0;
    Index pair_q_ = 0;
};

// The terms of A'(p, q, r, .) with index k = k_first ... k_last, in one group: list
// k - k_first holds those of k. With `transposed`, the terms of A'(q, p, r, .) too, in lists of
// the same layout: most of them are those of (p, q), which are then not made again.
PrimeTermLists prime_terms(Index p, Index q, Index r, Index k_first, Index k_last,
                           PrimeTermLists* transposed = nullptr);

// The A' terms of (p, q) for r = 1 ... p + q + 1, group r - 1 for r, with the lists of every k
// that a row's orders need, k = 0 ... min(min(p, q) + 1, r, p + q + 2 - r) (fewer lists where
// no term has that k).
using PrimeTermsOfPair = PrimeTermLists;

// Those of (p, q), and with `transposed` those of (q, p) too.
PrimeTermsOfPair prime_terms_of_pair(Index p, Index q, PrimeTermsOfPair* transposed);

} // namespace sorvellian
