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

} // namespace sorvellian
