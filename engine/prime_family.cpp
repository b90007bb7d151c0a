#include "engine/prime_family.hpp"

#include <algorithm>

#include "engine/odd_parts.hpp"

namespace sorvellian {

void OddPartFamily::start(Index p, Index q, Index r, Index i, Index w, bool with_transposed) {
    i_ = i;
    w_ = w;
    with_transposed_ = with_transposed;
    family_layout(p, q, r, i, w, layout_[0]);
    commute_ = with_transposed && leading_runs_commute(layout_[0]);
    if (with_transposed) {
        layout_[1] = transposed_layout(layout_[0]);
    }
    part_count_ = 0;
    last_part_ = 0;
    parts_[0].denominator_count = -1; // none made
    shared_chains_[0].forget();
    shared_chains_[1].forget();
}

[[gnu::always_inline]] inline double OddPartFamily::SharedChain::of(const PrimeTermLayout& t,
                                                                    const PrimeCancellation& c) {
    constexpr int runs = PrimeTermLayout::shared_runs;
    if (!valid_ || !std::equal(c.denominator_lost, c.denominator_lost + runs, lost_)) {
        chain_ = shared_denominator_chain(t, c);
        std::copy(c.denominator_lost, c.denominator_lost + runs, lost_);
        valid_ = true;
    }
    return chain_;
}

OddPartFamily::Part& OddPartFamily::new_part() {
    const int count = layout_[0].denominator_count;
    for (int j = 0; j < part_count_; ++j) {
        if (parts_[j].denominator_count == count) {
            last_part_ = j;
            return parts_[j];
        }
    }
    last_part_ = part_count_ < part_capacity ? part_count_++ : 0;
    Part& part = parts_[last_part_];
    if (&part == &parts_[1] &&
        layout_[0].numerator_count <= std::min(count, parts_[0].denominator_count)) {
        // The numerator stands in the first block for both lengths: the cancellation of the
        // runs before the tail, which reaches no further, is the same.
        part = parts_[0];
        part.denominator_count = count;
        return part;
    }
    part.denominator_count = count;
    part.numerator_made[0] = part.numerator_made[1] = false;
    part.k[0] = part.k[1] = never_multiplied;
    shared_cancellation(layout_[0], part.cancellation[0]);
    part.shared_chain[0] = shared_chains_[0].of(layout_[0], part.cancellation[0].shared);
    if (with_transposed_) {
        transposed_cancellation(part.cancellation[0], layout_[1], part.cancellation[1]);
        const SharedCancellation& a = part.cancellation[0];
        const SharedCancellation& b = part.cancellation[1];
        part.transposed_alike = commute_ && a.leading_twos() == b.leading_twos() &&
                                a.leading_whole() && b.leading_whole();
        // alike, the two orders give the same product over the leading runs and go on alike
        part.shared_chain[1] = part.transposed_alike
                                   ? part.shared_chain[0]
                                   : shared_chains_[1].of(layout_[1], part.cancellation[1].shared);
    }
    return part;
}

// The terms of a part come in the order of k, and their tails begin with k!: the shared
// product times the odd parts of k! is kept as k grows.
[[gnu::always_inline]] inline double OddPartFamily::times_whole_tail(int orientation,
                                                                    Part& part) const {
    const Run* tail = layout_[orientation].denominator + PrimeTermLayout::shared_runs;
    double& through_k = part.through_k[orientation];
    int& k = part.k[orientation];
    if (k > tail[0].length + 1) {
        through_k = part.shared_chain[orientation];
        k = 1;
    }
    through_k = odd_parts::times_run(through_k, k + 1, tail[0].length + 1);
    k = std::max(k, tail[0].length + 1);
    const double x = odd_parts::times_run(through_k, 2, tail[1].length + 1);
    return odd_parts::times_run(x, 2, tail[2].length + 1);
}

[[gnu::always_inline]] inline bool OddPartFamily::term(int orientation, Part& part,
                                                        NumeratorChains& numerators,
                                                        PrimeTerm& out) {
    const PrimeTermLayout& t = layout_[orientation];
    const SharedCancellation& shared = part.cancellation[orientation];
    if (!part.numerator_made[orientation]) {
        part.numerator[orientation] = numerators.of(t, shared.shared);
        part.numerator_made[orientation] = true;
    }
    const double numerator = part.numerator[orientation];
    const double denominator = times_whole_tail(orientation, part);
    const int twos = shared.shared.twos + tail_twos(t);
    return scaled(numerator, t.numerator_twos - twos, t.negative, out.numerator) &&
           scaled(denominator, t.denominator_twos - twos, false, out.denominator);
}

OddPartFamily::Made OddPartFamily::evaluate(Index k, NumeratorChains& numerators,
                                            PrimeTerm& of_pq, PrimeTerm& of_qp) {
    set_tail(layout_[0], i_, k, w_);
    if (with_transposed_) {
        copy_tail(layout_[0], layout_[1]);
    }
    Part& shared = part();
    Made made{term(0, shared, numerators, of_pq), true};
    if (with_transposed_) {
        if (made.of_pq && shared.transposed_alike) {
            of_qp = of_pq;
        } else {
            made.of_qp = term(1, shared, numerators, of_qp);
        }
    }
    return made;
}

} // namespace sorvellian
