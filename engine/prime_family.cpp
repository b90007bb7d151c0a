#include "engine/prime_family.hpp"

#include <cstring>

#include "engine/prime_chains.hpp"

namespace sorvellian {

void OddPartFamily::start(Index p, Index q, Index r, Index i, Index w, bool with_transposed) {
    i_ = i;
    w_ = w;
    with_transposed_ = with_transposed;
    Orientation& pq = of_[0];
    family_layout(p, q, r, i, w, pq.layout);
    shared_cancellation(pq.layout, pq.cancellation);
    pq.shared_chain = shared_denominator_chain(pq.layout, pq.cancellation.shared);
    pq.numerator_made = false;
    if (with_transposed) {
        Orientation& qp = of_[1];
        transposed_layout(pq.layout, qp.layout);
        transposed_cancellation(pq.cancellation, qp.layout, qp.cancellation);
        chains_alike_ = pq.cancellation.leading_whole() && qp.cancellation.leading_whole() &&
                        leading_runs_commute(pq.layout);
        // alike, the two orders give the same product over the leading runs and go on alike
        qp.shared_chain = chains_alike_
                              ? pq.shared_chain
                              : shared_denominator_chain(qp.layout, qp.cancellation.shared);
        qp.numerator_made = false;
    } else {
        // its lanes in new_part lose no 2s
        int* qp_leading = of_[1].cancellation.open_start;
        qp_leading[0] = qp_leading[1] = SharedCancellation::no_start;
    }
    part_count_ = 0;
    last_part_ = 0;
    parts_[0].denominator_count = -1; // none made
}

OddPartFamily::Part& OddPartFamily::new_part() {
    const int count = tail_.denominator_count;
    for (int j = 0; j < part_count_; ++j) {
        if (parts_[j].denominator_count == count) {
            last_part_ = j;
            return parts_[j];
        }
    }
    last_part_ = part_count_ < part_capacity ? part_count_++ : 0;
    Part& part = parts_[last_part_];
    part.denominator_count = count;
    part.k[0] = part.k[1] = never_multiplied;
    // Which runs lose their value 2 to a numerator 2, -1 in the lanes where one does: runs
    // 2 ... 5, which stand and lose alike in both orientations, then the leading runs of (p, q)
    // in lanes 0, 1 and of (q, p) (none without transposed terms) in lanes 2, 3; the sums of
    // (p, q) come to lane 0, those of (q, p) to lane 2.
    const SharedCancellation& pq = of_[0].cancellation;
    const SharedCancellation& qp = of_[1].cancellation;
    FourStarts middle;
    std::memcpy(&middle, pq.open_start + 2, sizeof middle);
    const FourStarts leading = {pq.open_start[0], pq.open_start[1], qp.open_start[0],
                                qp.open_start[1]};
    FourStarts taken = faces_a_two(tail_, middle);
    taken += __builtin_shuffle(taken, FourStarts{2, 3, 0, 1}) + faces_a_two(tail_, leading);
    taken += __builtin_shuffle(taken, FourStarts{1, 0, 3, 2});
    part.twos[0] = pq.shared.twos - taken[0];
    if (with_transposed_) {
        part.twos[1] = qp.shared.twos - taken[2];
        part.transposed_alike = chains_alike_ && part.twos[0] == part.twos[1];
    }
    return part;
}

} // namespace sorvellian
