// The terms of A_prime without their mass-fraction factors, evaluated in groups that share
// most of their factor lists.
#include "engine/prime_terms.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "arithmetic/factor_lists.hpp"
#include "arithmetic/product.hpp"
#include "engine/odd_parts.hpp"
#include "engine/prime_family.hpp"
#include "engine/term_batch.hpp"
#include "engine/transposition.hpp"
#include "model/interruption.hpp"

namespace sorvellian {

namespace {

// Term (i, k, w) of A'(p, q, r, l), built without its mass-fraction factors (numerator first):
//   8^i (p+q-2i-w)! (-1)^(i+r) (r+1)! (2(p+q+2-i-w))! 2^(2r) [2^(2w-1)] 2
//   / (p-i-w)! (q-i-w)! (r-i)! (p+q+1-i-r-w)! (2r+2)! (p+q+2-i-w)! 4^(p+q+1) | k! (i-k)! w!
// The power 2^(2w-1) contributes its integer factors for w >= 1; at w = 0 it is the floating
// factor 0.5, which stands between Gamma^w and M1^i and is applied with them. All but the last
// three factorials are the same for every k, so they are built once for the terms of all k.
void build_prime_family(Index p, Index q, Index r, Index i, Index w, TermBatch::Term& t) {
    FactorChain& n = t.numerator;
    append_power(n, 8, i);
    append_factorial(n, p + q - 2 * i - w);
    append_power(n, -1, i + r);
    append_factorial(n, r + 1);
    append_factorial(n, 2 * (p + q + 2 - i - w));
    append_power(n, 2, 2 * r);
    if (w >= 1) {
        append_power(n, 2, 2 * w - 1);
    }
    n.append(2);

    FactorChain& d = t.denominator;
    append_factorial(d, p - i - w);
    append_factorial(d, q - i - w);
    append_factorial(d, r - i);
    append_factorial(d, p + q + 1 - i - r - w);
    append_factorial(d, 2 * r + 2);
    append_factorial(d, p + q + 2 - i - w);
    append_power(d, 4, p + q + 1);
}

void append_prime_tail(Index i, Index k, Index w, FactorChain& d) {
    append_factorial(d, k);
    append_factorial(d, i - k);
    append_factorial(d, w);
}

// The number of factors of k! (i-k)! w!.
Index tail_length(Index i, Index k, Index w) {
    return factorial_length(k) + factorial_length(i - k) + factorial_length(w);
}

// The terms of one family whose positional cancellations run in the same blocks: their
// denominators, which share the first P factors, have the same length D, or none is shorter
// than the numerator (one block). A comparison against a shared denominator position is the
// same for all of them (the two kinds of comparison touch different positions, so their order
// does not matter); so those comparisons are made once, and both sides' products are formed
// once, the numerator's whole and the denominator's over the shared factors. Each term then
// compares only the numerator positions that face its own last factors, and continues the
// shared denominator product with them. Where those comparisons cancel numerator factors,
// these are almost always powers of two, which scale the shared numerator product exactly; a
// term for which that does not hold is evaluated alone, the ordinary way.
struct TermGroup {
    int prefix; // P
    // The floating factors of both sides, applied after all integer factors.
    int numerator_floats;
    int denominator_floats;
    double numerator_float[FactorChain::float_capacity];
    double denominator_float[FactorChain::float_capacity];
    std::size_t first_target; // the group's terms: targets[first_target ... end_target - 1]
    std::size_t end_target;
};

struct Target {
    Index i;
    Index k;
    Index w;
    std::size_t place; // in the block of the lists, of (p, q) and (q, p) alike
    Pairs to;             // which lists it goes to
};

// The working lists of an evaluation and its family state, kept by each thread so that they
// are made once rather than for every integral (the lists hold a few hundred entries at
// N = 20).
struct Scratch {
    std::vector<Target> targets, alone, members;
    std::vector<Index> group_keys, group_starts;
    std::vector<std::size_t> next; // the next free place of each list
    NumeratorChains numerators; // those made so far, of every pair
    OddPartFamily odd_part_family; // set afresh for each family

    // This thread's lists, emptied.
    static Scratch& for_this_thread() {
        static thread_local Scratch scratch;
        for (auto* list : {&scratch.targets, &scratch.alone, &scratch.members}) {
            list->clear();
        }
        scratch.group_keys.clear();
        scratch.group_starts.clear();
        scratch.next.clear();
        return scratch;
    }
};

// The comparisons against the shared denominator positions 0 ... P - 1, in every block of a
// denominator of `length` factors.
void cancel_shared(FactorChain& num, FactorChain& den, int length) {
    for_each_block(num.count, length, [&](int start, int block) {
        cancel_equal_in_blocks(num.factors() + start, den.factors(), std::min(block, den.count));
    });
}

// The comparisons of numerator positions against denominator positions P ... D - 1, in place
// on the denominator; the numerator is left as it is. A cancelled numerator factor 2^e only
// halves the numerator's product e times, exactly (nothing overflows where the product is
// finite, and nothing underflows, the factors being at least 1 in size): `twos` sums those e,
// and `odd` tells whether any other factor cancelled (1 against 1 changes nothing).
struct OwnCancellation {
    int twos = 0;
    bool odd = false;
};

OwnCancellation cancel_own(const FactorChain& num, FactorChain& den, int prefix) {
    OwnCancellation result;
    for_each_block(num.count, den.count, [&](int start, int block) {
        for (int j = prefix; j < block; ++j) {
            const int a = num.factors()[start + j];
            if (a == den.factors()[j] && a != 1) {
                den.factors()[j] = 1;
                if (a > 1 && (a & (a - 1)) == 0) {
                    result.twos += __builtin_ctz(static_cast<unsigned>(a));
                } else {
                    result.odd = true;
                }
            }
        }
    });
    return result;
}


[[noreturn]] void throw_past_lists() {
    throw std::logic_error("an A_prime term lies past its lists");
}

// The largest e for which 2^-e is normal.
constexpr int max_twos = 1022;

// The terms of A'(p, q, r, .), and optionally of A'(q, p, r, .), set in place in group `group`
// of their lists (laid out and with room made), built family by family (i, w) and evaluated
// group by group, a batch of groups at a time. Each group's terms are finished
// when its batch is multiplied; the terms that a group cannot finish are evaluated alone
// after that batch.
class PrimeTermEvaluation {
public:
    PrimeTermEvaluation(Index p, Index q, Index r, Index k_first, Index k_last,
                        PrimeTermLists& terms, PrimeTermLists* transposed, std::size_t group)
        : p_(p), q_(q), r_(r), k_first_(k_first), k_last_(k_last),
          w_bound_(prime_w_bound(p, q, r)),
          odd_part_layouts_(every_family_has_prime_layout(p, q, r, k_first)), terms_(terms),
          transposed_(transposed), lists_(terms.group(group)),
          scratch_(Scratch::for_this_thread()),
          targets_(scratch_.targets), alone_(scratch_.alone), members_(scratch_.members),
          group_keys_(scratch_.group_keys), group_starts_(scratch_.group_starts),
          next_(scratch_.next), odd_part_family_(scratch_.odd_part_family),
          numerators_(scratch_.numerators) {
        next_.assign(lists_.start, lists_.start + lists_.lists);
        targets_.reserve(2 * lists_.lists * TermBatch::width); // groups of (p, q) and (q, p)
    }

    void evaluate() {
        for (Index i = k_first_; i <= last_index(p_, q_, r_); ++i) {
            poll_interruption(); // the families of one i take at most a few ms at N = 82
            for (Index w = 0; w <= w_bound_ - i; ++w) {
                add_family(i, w);
            }
        }
        if (batch_ || !alone_.empty()) {
            finish_batch();
        }
        expect_filled();
    }

private:
    void add_family(Index i, Index w);
    void add_family_from_odd_parts(Index i, Index w);
    void add_odd_part_term(Index i, Index k, Index w, bool follows);
    std::size_t place(Index k);
    void expect_filled() const;
    void add_members(Index i, Index w, Index first_k, Index key);
    Index denominator_length(Index i, Index k, Index w) const;
    Index blocks_key(Index i, Index k, Index w) const;
    std::size_t add_targets(Pairs to);
    void open_group(const TermBatch::Term& built, TermBatch::Term& lists, std::size_t first_target,
                    Index length);
    void finish_batch();
    void finish_group(const TermGroup& group, TermBatch::Term& lists, double numerator,
                      double shared_denominator);
    void evaluate_alone();
    void build_family(const Target& t, TermBatch::Term& lists) const;
    void store(const Target& t, double numerator, double denominator);
    // This thread's batch, taken at the first term that needs lists (most rows have none).
    TermBatch& batch() {
        if (!batch_) {
            batch_ = &TermBatch::for_this_thread();
        }
        return *batch_;
    }

    const Index p_, q_, r_, k_first_, k_last_, w_bound_;
    const bool odd_part_layouts_; // every family has the layout of the odd-part evaluation
    PrimeTermLists& terms_;
    PrimeTermLists* const transposed_;
    const PrimeTermGroup lists_; // of r, in the block of terms_
    TermBatch* batch_ = nullptr;
    Scratch& scratch_;
    TermGroup groups_[TermBatch::width]; // of the batch's terms
    std::vector<Target>& targets_;       // of the batch's groups
    // Terms whose own cancellations change their numerator in a way that the shared product
    // cannot follow: evaluated alone, the ordinary way, once the batch's groups are done.
    std::vector<Target>& alone_;
    // The family being added: the terms of the group being opened, and the k that start its
    // groups with their keys; its lists' lengths.
    std::vector<Target>& members_;
    std::vector<Index>& group_keys_;
    std::vector<Index>& group_starts_;
    std::vector<std::size_t>& next_; // the next free place of each list
    int prefix_ = 0;
    int numerator_count_ = 0;
    OddPartFamily& odd_part_family_; // the family being added, from the odd parts of its runs
    NumeratorChains& numerators_;
};

// The length of the denominator of term (i, k, w) of the family being added.
Index PrimeTermEvaluation::denominator_length(Index i, Index k, Index w) const {
    return prefix_ + tail_length(i, k, w);
}

// Terms share their blocks when their denominators have the same length, or when none is
// shorter than the numerator (then there is one block).
Index PrimeTermEvaluation::blocks_key(Index i, Index k, Index w) const {
    const Index length = denominator_length(i, k, w);
    return length >= numerator_count_ ? Index(-1) : length;
}

// Family (i, w), from the odd parts of its runs where its lists have their layout, else from the
// lists (inline into evaluate(), its one caller, which asks for every family).
[[gnu::always_inline]] inline void PrimeTermEvaluation::add_family(Index i, Index w) {
    if (odd_part_layouts_ || has_prime_layout(p_, q_, r_, i, w, k_first_, std::min(k_last_, i))) {
        add_family_from_odd_parts(i, w);
        return;
    }
    TermBatch::Term& family = batch().family();
    family.numerator.clear();
    family.denominator.clear();
    build_prime_family(p_, q_, r_, i, w, family);
    prefix_ = family.denominator.count;
    numerator_count_ = family.numerator.count;
    // The k that start a group: those whose blocks no earlier k has (for k >= 0 the tail
    // lengths take at most two values).
    const Index k_end = std::min(k_last_, i);
    group_keys_.clear();
    group_starts_.clear();
    for (Index k = k_first_; k <= k_end; ++k) {
        const Index key = blocks_key(i, k, w);
        if (std::find(group_keys_.begin(), group_keys_.end(), key) == group_keys_.end()) {
            group_keys_.push_back(key);
            group_starts_.push_back(k);
        }
    }
    for (std::size_t g = 0; g < group_starts_.size(); ++g) {
        const Index k = group_starts_[g];
        // A denominator longer than a list can hold fails when its tail is built.
        const Index length = std::min<Index>(denominator_length(i, k, w), Product::capacity + 1);
        const bool shared =
            transposed_ && same_when_transposed(family.numerator, static_cast<int>(length),
                                                p_ - i - w, q_ - i - w);
        add_members(i, w, k, group_keys_[g]);
        // The group of (q, p) first, made from the family's lists while they are not cancelled.
        if (transposed_ && !shared) {
            TermBatch::Term& of_qp = batch().next();
            transposed_lists(family, p_ - i - w, q_ - i - w, of_qp);
            open_group(of_qp, of_qp, add_targets(Pairs::of_qp), length);
        }
        // The family's last group takes its lists as they are; the others copy them.
        TermBatch& batch = this->batch();
        TermBatch::Term& lists =
            g + 1 == group_starts_.size() ? batch.next_from_family() : batch.term(batch.size());
        open_group(family, lists, add_targets(shared ? Pairs::both : Pairs::of_pq), length);
    }
}

// The terms of family (i, w) from the odd parts of their runs, of (p, q) and of (q, p) alike;
// those near the double range are left to be evaluated alone.
[[gnu::always_inline]] inline void PrimeTermEvaluation::add_family_from_odd_parts(Index i,
                                                                                 Index w) {
    odd_part_family_.start(p_, q_, r_, i, w, transposed_ != nullptr);
    const Index k_end = std::min(k_last_, i);
    if (k_first_ <= k_end) {
        add_odd_part_term(i, k_first_, w, false);
    }
    for (Index k = k_first_ + 1; k <= k_end; ++k) {
        add_odd_part_term(i, k, w, true);
    }
}

// Term (i, k, w) of the family being added (`follows`: as in OddPartFamily::evaluate).
[[gnu::always_inline]] inline void PrimeTermEvaluation::add_odd_part_term(Index i, Index k,
                                                                          Index w, bool follows) {
    PrimeTerm unused;
    const std::size_t at = place(k);
    PrimeTerm& of_qp = transposed_ ? (*transposed_)[at] : unused;
    const unsigned failed =
        odd_part_family_.evaluate(k, follows, numerators_, terms_[at], of_qp);
    if (failed & OddPartFamily::of_pq_failed) {
        alone_.push_back(Target{i, k, w, at, Pairs::of_pq});
    }
    if (failed & OddPartFamily::of_qp_failed) {
        alone_.push_back(Target{i, k, w, at, Pairs::of_qp});
    }
}

// The place of the next term of index k in the lists of (p, q) and (q, p) alike, taken now.
std::size_t PrimeTermEvaluation::place(Index k) {
    const std::size_t list = static_cast<std::size_t>(k - k_first_);
    if (list >= lists_.lists || next_[list] == lists_.start[list + 1]) {
        throw_past_lists();
    }
    return next_[list]++;
}

// Every place of the lists taken: the block then holds no term left unset.
void PrimeTermEvaluation::expect_filled() const {
    for (std::size_t j = 0; j < lists_.lists; ++j) {
        if (next_[j] != lists_.start[j + 1]) {
            throw std::logic_error("an A_prime term list was not filled");
        }
    }
}

// The terms of the group of family (i, w) that starts at `first_k`: their places in the lists,
// made now.
void PrimeTermEvaluation::add_members(Index i, Index w, Index first_k, Index key) {
    members_.clear();
    for (Index k = first_k; k <= std::min(k_last_, i); ++k) {
        if (blocks_key(i, k, w) == key) {
            members_.push_back(Target{i, k, w, place(k), Pairs::of_pq});
        }
    }
}

// The group's terms as targets of the values `to`; returns the first one's place.
std::size_t PrimeTermEvaluation::add_targets(Pairs to) {
    const std::size_t first = targets_.size();
    for (Target t : members_) {
        t.to = to;
        targets_.push_back(t);
    }
    return first;
}

// Opens a group for the targets from `first_target` on, in `lists`, the next term of the
// batch, from the family lists `built` (copied unless they are the same lists).
void PrimeTermEvaluation::open_group(const TermBatch::Term& built, TermBatch::Term& lists,
                                     std::size_t first_target, Index length) {
    TermGroup& group = groups_[batch().size()];
    group.prefix = built.denominator.count;
    group.numerator_floats = built.numerator.float_count;
    group.denominator_floats = built.denominator.float_count;
    // all slots, a fixed size, copied inline; those past the counts are not read
    std::memcpy(group.numerator_float, built.numerator.floats, sizeof group.numerator_float);
    std::memcpy(group.denominator_float, built.denominator.floats,
                sizeof group.denominator_float);
    group.first_target = first_target;
    group.end_target = targets_.size();
    if (&lists != &built) {
        lists.numerator.assign(built.numerator);
        lists.denominator.assign(built.denominator);
    }
    lists.numerator.float_count = 0;
    lists.denominator.float_count = 0;
    cancel_shared(lists.numerator, lists.denominator, static_cast<int>(length));
    if (batch().commit_cancelled()) {
        finish_batch();
    }
}

// Multiplies the batch's shared products, then finishes each group's terms.
void PrimeTermEvaluation::finish_batch() {
    double numerator[TermBatch::width], shared_denominator[TermBatch::width];
    const int count = batch().size();
    batch().multiply(numerator, shared_denominator);
    for (int g = 0; g < count; ++g) {
        finish_group(groups_[g], batch().term(g), numerator[g], shared_denominator[g]);
    }
    targets_.clear();
    evaluate_alone();
}

void PrimeTermEvaluation::finish_group(const TermGroup& group, TermBatch::Term& lists,
                                       double numerator, double shared_denominator) {
    FactorChain& den = lists.denominator;
    for (std::size_t t = group.first_target; t < group.end_target; ++t) {
        const Target& target = targets_[t];
        den.count = group.prefix;
        den.float_count = 0;
        append_prime_tail(target.i, target.k, target.w, den);
        const OwnCancellation own = cancel_own(lists.numerator, den, group.prefix);
        if (own.odd || own.twos > max_twos || (own.twos != 0 && !std::isfinite(numerator))) {
            alone_.push_back(target);
            continue;
        }
        double n = numerator * odd_parts::two_to(-own.twos);
        double d = shared_denominator;
        for (int j = group.prefix; j < den.count; ++j) {
            d *= static_cast<double>(den.factors()[j]);
        }
        for (int k = 0; k < group.numerator_floats; ++k) {
            n *= group.numerator_float[k];
        }
        for (int k = 0; k < group.denominator_floats; ++k) {
            d *= group.denominator_float[k];
        }
        store(target, n, d);
    }
}

void PrimeTermEvaluation::evaluate_alone() {
    for (std::size_t first = 0; first < alone_.size(); first += TermBatch::width) {
        const std::size_t end = std::min(alone_.size(), first + TermBatch::width);
        for (std::size_t t = first; t < end; ++t) {
            TermBatch::Term& term = batch().next();
            build_family(alone_[t], term);
            append_prime_tail(alone_[t].i, alone_[t].k, alone_[t].w, term.denominator);
            batch().commit();
        }
        double numerator[TermBatch::width], denominator[TermBatch::width];
        batch().multiply(numerator, denominator);
        for (std::size_t t = first; t < end; ++t) {
            store(alone_[t], numerator[t - first], denominator[t - first]);
        }
    }
    alone_.clear();
}

// The family (i, w) of (p, q), or of (q, p) for the terms that go to those lists alone.
void PrimeTermEvaluation::build_family(const Target& t, TermBatch::Term& lists) const {
    if (t.to == Pairs::of_qp) {
        build_prime_family(q_, p_, r_, t.i, t.w, lists);
    } else {
        build_prime_family(p_, q_, r_, t.i, t.w, lists);
    }
}

void PrimeTermEvaluation::store(const Target& t, double numerator, double denominator) {
    if (goes_to_pq(t.to)) {
        terms_[t.place] = PrimeTerm{numerator, denominator};
    }
    if (goes_to_qp(t.to)) {
        (*transposed_)[t.place] = PrimeTerm{numerator, denominator};
    }
}

} // namespace

namespace {

// The lengths of the lists of A'(p, q, r, .) of index k = k_first ... k_last, passed to `f` in
// the order of k: list k holds term (i, k, w) for i = k ... g and w = 0 ... w_bound - i. Lists
// past the last k that has a term are left out, and so are all where the index ranges are too
// long for any term to be built.
template <class F>
void for_each_list_length(Index p, Index q, Index r, Index k_first, Index k_last, F f) {
    const Index g = last_index(p, q, r);
    const Index w_bound = prime_w_bound(p, q, r);
    const Index k_end = std::min(k_last, g);
    if (k_end < k_first || g - k_first >= Product::capacity ||
        w_bound - k_first >= Product::capacity) {
        return;
    }
    // The length of list k, the sum of w_bound - i + 1 over i = k ... g (g <= w_bound): list
    // k + 1 lacks the run of i = k.
    const Index runs = g - k_first + 1;
    Index length = runs * (w_bound - k_first + 1) - runs * (runs - 1) / 2;
    for (Index k = k_first; k <= k_end; length -= w_bound - k + 1, ++k) {
        f(static_cast<std::size_t>(length));
    }
}

// The lists of the orders of r, k = 0 ... k_last(r), in a pair's terms.
Index pair_k_last(Index p, Index q, Index r) {
    return std::min(std::min(std::min(p, q) + 1, r), p + q + 2 - r);
}

// The number of lists of a pair's terms (prime_terms_of_pair).
std::size_t pair_list_count(Index p, Index q) {
    std::size_t lists = 0;
    for (Index r = 1; r <= p + q + 1; ++r) {
        for_each_list_length(p, q, r, 0, pair_k_last(p, q, r), [&](std::size_t) { ++lists; });
    }
    return lists;
}

} // namespace

void PrimeTermLists::reserve(std::size_t groups, std::size_t lists) {
    group_start_.reserve(groups + 1);
    list_start_.reserve(lists + 1);
}

void PrimeTermLists::lay_out(Index p, Index q, Index r, Index k_first, Index k_last) {
    // As prime_terms_of_pair lays them out: the lists of the next r, k = 0 ... pair_k_last, of
    // the pair of the groups before.
    of_pair_ = (groups() == 0 || (of_pair_ && pair_p_ == p && pair_q_ == q)) &&
               r == static_cast<Index>(groups()) + 1 && k_first == 0 &&
               k_last == pair_k_last(p, q, r);
    pair_p_ = p;
    pair_q_ = q;
    if (list_start_.empty()) { // the start of the first list and of the first group
        list_start_.push_back(0);
        group_start_.push_back(0);
    }
    for_each_list_length(p, q, r, k_first, k_last, [&](std::size_t length) {
        list_start_.push_back(list_start_.back() + length);
    });
    group_start_.push_back(list_start_.size() - 1);
}

PrimeTermLists prime_terms(Index p, Index q, Index r, Index k_first, Index k_last,
                           PrimeTermLists* transposed) {
    PrimeTermLists terms;
    terms.lay_out(p, q, r, k_first, k_last);
    terms.make_room();
    if (transposed) {
        *transposed = terms;
    }
    PrimeTermEvaluation(p, q, r, k_first, k_last, terms, transposed, 0).evaluate();
    return terms;
}

PrimeTermsOfPair prime_terms_of_pair(Index p, Index q, PrimeTermsOfPair* transposed) {
    PrimeTermsOfPair terms;
    // The lists of r, for (p, q) and alike for (q, p), which has the same index ranges.
    auto lay_out = [&](PrimeTermLists& of, Index r) {
        of.lay_out(p, q, r, 0, pair_k_last(p, q, r));
    };
    // All lists at once where terms can be built. Past p + q + 1 = Product::capacity every
    // numerator, with (2(p + q + 2 - i - w))! and i + w <= min(p, q), is too long: there the
    // lists are laid out r by r, up to the first term, which fails.
    const bool at_once = p + q + 1 <= Product::capacity;
    if (at_once) {
        terms.reserve(static_cast<std::size_t>(std::max<Index>(p + q + 1, 0)),
                      pair_list_count(p, q));
        for (Index r = 1; r <= p + q + 1; ++r) {
            lay_out(terms, r);
        }
        if (transposed) {
            *transposed = terms;
            transposed->make_room();
        }
        terms.make_room();
    }
    for (Index r = 1; r <= p + q + 1; ++r) {
        for (PrimeTermLists* of : {&terms, transposed}) {
            if (of && !at_once) {
                lay_out(*of, r);
                of->make_room();
            }
        }
        PrimeTermEvaluation(p, q, r, 0, pair_k_last(p, q, r), terms, transposed,
                            static_cast<std::size_t>(r - 1))
            .evaluate();
    }
    return terms;
}

} // namespace sorvellian
