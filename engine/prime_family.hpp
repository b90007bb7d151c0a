#pragma once

#include <algorithm>

#include "engine/odd_parts.hpp"
#include "engine/prime_cancellation.hpp"
#include "engine/prime_chains.hpp"
#include "engine/prime_term_layout.hpp"
#include "engine/prime_terms.hpp"

namespace sorvellian {

// The terms (i, k, w) of one family (i, w) of A'(p, q, r), k after k, of (p, q) and, on
// request, of (q, p), from the odd parts of their runs (prime_chains). The terms of a family
// share everything but their tail k! (i-k)! w!: what the cancellation takes of the runs before
// the tail, but for their 2s facing 2s, the denominator's product over those runs and the
// numerator's product are made once for the family; the 2s that those runs lose once for each
// denominator length (the tail takes at most two), and the product through k! grows with k;
// where the denominator keeps its length, a term's tail follows from that of the term before.
// A term of (q, p) differs only in its leading runs y! x!: where these lose nothing, as x! y!
// do not, and the two orders of their odd parts give the same product, both sides have the odd
// parts of the term of (p, q) (the numerator loses the same values); where their powers of two
// lose the same too, it is the term of (p, q).
class OddPartFamily {
public:
    // Only for families that has_prime_layout.
    void start(Index p, Index q, Index r, Index i, Index w, bool with_transposed);

    // The bits of the terms that could not be formed: those near the double range, to be
    // multiplied out literally.
    static constexpr unsigned of_pq_failed = 1, of_qp_failed = 2;
    // Term k of (p, q) into `of_pq` and, with transposed terms, that of (q, p) into `of_qp`;
    // returns the bits of those not formed, 0 where all were. `follows`: the term evaluated
    // last was that of k - 1 of this family.
    // (inline: called once for every term, with `follows` known where it is called)
    unsigned evaluate(Index k, bool follows, NumeratorChains& numerators, PrimeTerm& of_pq,
                      PrimeTerm& of_qp);

private:
    // What the terms of one orientation share.
    struct Orientation {
        PrimeTermLayout layout;
        SharedCancellation cancellation;
        double shared_chain;
        // the numerator's chain where the tail takes none of its values, once made
        double numerator;
        bool numerator_made;
    };
    // What the terms of one denominator length share, in each orientation.
    struct Part {
        int denominator_count;
        int twos[2]; // the exponent of 2 that the runs before the tail lose
        bool transposed_alike; // the term of (q, p) is that of (p, q)
        // the shared product times the odd parts of 2 ... k, where the tail takes nothing
        double through_k[2];
        int k[2];
    };

    // The part of the current tail's denominator length, made where there is none.
    Part& part() {
        Part& last = parts_[last_part_];
        return last.denominator_count == tail_.denominator_count ? last : new_part();
    }
    Part& new_part();
    // The products of the odd parts of a term's two sides.
    struct Chains {
        double numerator;
        double denominator;
    };
    // Those of the current term in `orientation`.
    Chains chains(int orientation, Part& part, NumeratorChains& numerators);
    // The current term from its chains, with the powers of two and sign of `orientation`;
    // false where it could come near the double range. `tail_twos`: the exponent of 2 that the
    // tail loses, alike in both orientations.
    bool term(const Chains& chains, int orientation, const Part& part, int tail_twos,
              PrimeTerm& out) const;
    double times_whole_tail(int orientation, Part& part) const;
    void next_tail(Index k);
    static constexpr int never_multiplied = 1 << 30;

    Index i_ = 0, w_ = 0;
    bool with_transposed_ = false;
    // The leading runs' odd parts commute and lose nothing in either orientation: the shared
    // products of both are the same.
    bool chains_alike_ = false;
    Orientation of_[2];
    PrimeTail tail_; // of the current term, in both orientations
    static constexpr int part_capacity = 2;
    Part parts_[part_capacity];
    int part_count_ = 0;
    int last_part_ = 0; // the part used last
};

// The tail of term k from that of term k - 1, for 2 <= k < i: k! gains a position, the value k,
// and (i-k)! loses one, the value i-k+1 >= 2, so the denominator keeps its length: (i-k)! starts
// where k! now ends, w! stands where it stood and the 2s face the same positions.
[[gnu::always_inline]] inline void OddPartFamily::next_tail(Index k) {
    Run* run = tail_.run;
    run[0].length = static_cast<int>(k) - 1;
    run[1] = Run{run[0].start + run[0].length, static_cast<int>(i_ - k) - 1};
    // v2(k!) = v2((k-1)!) + v2(k) and v2((i-k)!) = v2((i-k+1)!) - v2(i-k+1)
    tail_.denominator_twos += __builtin_ctzll(static_cast<unsigned long long>(k)) -
                              __builtin_ctzll(static_cast<unsigned long long>(i_ - k + 1));
}

// The terms of a part come in the order of k, and their tails begin with k!: the shared
// product times the odd parts of k! is kept as k grows.
[[gnu::always_inline]] inline double OddPartFamily::times_whole_tail(int orientation,
                                                                    Part& part) const {
    const Run* tail = tail_.run;
    double& through_k = part.through_k[orientation];
    int& k = part.k[orientation];
    const int last = tail[0].length + 1; // k, or 1 for k! = 0! and 1!
    if (k > last) {
        through_k = of_[orientation].shared_chain;
        k = 1;
    }
    // mostly the one value k
    through_k = odd_parts::times_each_odd_part(through_k, k + 1, last);
    k = last;
    const double x = times_factorial(through_k, tail[1].length + 1);
    return times_factorial(x, tail[2].length + 1);
}

[[gnu::always_inline]] inline OddPartFamily::Chains
OddPartFamily::chains(int orientation, Part& part, NumeratorChains& numerators) {
    Orientation& o = of_[orientation];
    if (!o.numerator_made) {
        o.numerator = numerators.of(o.layout, o.cancellation.shared);
        o.numerator_made = true;
    }
    return {o.numerator, times_whole_tail(orientation, part)};
}

[[gnu::always_inline]] inline bool OddPartFamily::term(const Chains& chains, int orientation,
                                                        const Part& part, int tail_twos,
                                                        PrimeTerm& out) const {
    const PrimeTermLayout& layout = of_[orientation].layout;
    const int twos = part.twos[orientation] + tail_twos;
    return scaled(chains.numerator, layout.numerator_twos - twos, layout.negative,
                  out.numerator) &&
           scaled(chains.denominator, tail_.denominator_twos - twos, false, out.denominator);
}

[[gnu::always_inline]] inline unsigned OddPartFamily::evaluate(Index k, bool follows,
                                                                NumeratorChains& numerators,
                                                                PrimeTerm& of_pq,
                                                                PrimeTerm& of_qp) {
    // where 2 <= k < i, the denominator keeps the length of that of k - 1, and its part: the
    // two bounds tested together, in one branch that turns twice in a family
    const bool same_length = follows && ((k >= 2) & (k < i_));
    if (same_length) {
        next_tail(k);
    } else {
        set_tail(of_[0].layout, i_, k, w_, tail_);
    }
    Part& shared = same_length ? parts_[last_part_] : part();
    const int tail = tail_twos(tail_);
    // made in a local, which is stored to both lists alike (copying a stored term would read
    // it back before its two halves have reached memory)
    PrimeTerm value(1.0, 1.0);
    const Chains pq_chains = chains(0, shared, numerators);
    const bool made = term(pq_chains, 0, shared, tail, value);
    of_pq = value;
    unsigned failed = made ? 0 : of_pq_failed;
    if (with_transposed_) {
        if (made && shared.transposed_alike) {
            of_qp = value;
        } else if (!term(chains_alike_ ? pq_chains : chains(1, shared, numerators), 1, shared,
                         tail, of_qp)) {
            failed |= of_qp_failed;
        }
    }
    return failed;
}

} // namespace sorvellian
