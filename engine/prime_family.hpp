#pragma once

#include "engine/odd_parts.hpp"
#include "engine/prime_cancellation.hpp"
#include "engine/prime_chains.hpp"
#include "engine/prime_term_layout.hpp"
#include "engine/prime_terms.hpp"

namespace sorvellian {

// The terms (i, k, w) of one family (i, w) of A'(p, q, r), k after k, of (p, q) and, on
// request, of (q, p), from the odd parts of their runs (prime_chains). The terms of a family
// share everything but their tail k! (i-k)! w!: what the cancellation takes of the runs before
// the tail is worked out once for each denominator length (the tail takes at most two), the
// denominator's product over those runs once for each set of values the cancellation takes of
// them, and the product through k! grows with k. A term of (q, p) differs only in its leading
// runs y! x!: where these lose nothing, as x! y! do not, their powers of two lose the same and
// the two orders of their odd parts give the same product, it is the term of (p, q).
class OddPartFamily {
public:
    // Only for families that has_prime_layout.
    void start(Index p, Index q, Index r, Index i, Index w, bool with_transposed);

    // Whether each term could be formed; a term near the double range is to be multiplied out
    // literally.
    struct Made {
        bool of_pq;
        bool of_qp;
    };
    // Term k of (p, q) into `of_pq` and, with transposed terms, that of (q, p) into `of_qp`.
    Made evaluate(Index k, NumeratorChains& numerators, PrimeTerm& of_pq, PrimeTerm& of_qp);

private:
    // What the terms of one denominator length share, in each orientation.
    struct Part {
        int denominator_count;
        SharedCancellation cancellation[2];
        double shared_chain[2];
        // the numerator's chain where the tail takes none of its values, once made
        double numerator[2];
        bool numerator_made[2];
        bool transposed_alike; // the term of (q, p) is that of (p, q)
        // the shared product times the odd parts of 2 ... k, where the tail takes nothing
        double through_k[2];
        int k[2];
    };

    // The denominator's product over the runs before the fours, kept for the next part whose
    // cancellation takes the same values of them.
    class SharedChain {
    public:
        void forget() { valid_ = false; }
        double of(const PrimeTermLayout& term, const PrimeCancellation& cancelled);

    private:
        bool valid_ = false;
        int lost_[PrimeTermLayout::shared_runs];
        double chain_ = 1.0;
    };

    // The part of the current tail's denominator length, made where there is none.
    Part& part() {
        Part& last = parts_[last_part_];
        return last.denominator_count == layout_[0].denominator_count ? last : new_part();
    }
    Part& new_part();
    bool term(int orientation, Part& part, NumeratorChains& numerators, PrimeTerm& out);
    double times_whole_tail(int orientation, Part& part) const;
    static constexpr int never_multiplied = 1 << 30;

    Index i_ = 0, w_ = 0;
    bool with_transposed_ = false;
    bool commute_ = false; // the leading runs' odd parts commute
    PrimeTermLayout layout_[2];
    static constexpr int part_capacity = 2;
    Part parts_[part_capacity];
    int part_count_ = 0;
    int last_part_ = 0; // the part used last
    SharedChain shared_chains_[2]; // of each orientation
};

} // namespace sorvellian
