/*
 * Collects terms, each a numerator and a denominator chain of factors, and multiplies up to four
 * of them side by side. A caller obtains the thread's batch, fills the slot given by next(), and
 * calls commit(); once that returns true, or when the terms run out, multiply() delivers the
 * products and empties the batch.
 */
#include "model/term_batch.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "arithmetic/factor_lists.hpp"

namespace sorvellian {

namespace {

// Entry k holds k, so a pointer to entry a reads as the run a, a + 1, a + 2 and so on.
struct Consecutive {
    int value[Product::capacity + 2 + FactorChain::block];
    Consecutive() {
        for (int k = 0; k < static_cast<int>(sizeof value / sizeof value[0]); ++k) {
            value[k] = k;
        }
    }
};

const Consecutive consecutive_integers;

} // namespace

const int* const FactorChain::consecutive = consecutive_integers.value;

// The capacity test precedes the write, so a refused factor leaves the chain as it was.
void FactorChain::append(double factor) {
    if (float_count == float_capacity) {
        throw std::logic_error("a bracket-integral term has more floating factors than expected");
    }
    floats[float_count++] = factor;
}

// Each thread makes one batch on first use and keeps it. Resetting size_ drops terms left by a
// computation that an exception ended, but it also means that two users on one thread cannot fill
// batches at the same time.
TermBatch& TermBatch::for_this_thread() {
    static thread_local const std::unique_ptr<TermBatch> batch(new TermBatch);
    batch->size_ = 0;
    return *batch;
}

// Does not advance size_: a second call before commit() clears the same slot again. After a
// commit() that returned true there is no free slot until multiply() has run.
TermBatch::Term& TermBatch::next() {
    Term& term = terms_[size_];
    term.numerator.clear();
    term.denominator.clear();
    return term;
}

bool TermBatch::commit() {
    Term& term = terms_[size_];
    cancel_by_position(term.numerator.factors, term.numerator.count, term.denominator.factors,
                       term.denominator.count);
    return ++size_ == width;
}

// Kept scalar: eight independent chains in registers, one conversion and one rounded
// multiplication per factor.
__attribute__((optimize("no-tree-vectorize"))) void
TermBatch::multiply(double numerators[width], double denominators[width]) {
    constexpr int chains = 2 * width;
    static_assert(chains == 8, "the lockstep loop below runs eight chains");
    FactorChain* chain[chains];
    for (int t = 0; t < width; ++t) {
        if (t >= size_) { // an empty slot: two empty chains
            terms_[t].numerator.clear();
            terms_[t].denominator.clear();
        }
        chain[2 * t] = &terms_[t].numerator;
        chain[2 * t + 1] = &terms_[t].denominator;
    }
    int longest = 0;
    for (const FactorChain* c : chain) {
        longest = std::max(longest, c->count);
    }
    // Padding with the exact factor 1 lets every chain run the same number of steps.
    for (FactorChain* c : chain) {
        // With counts 5 and 3, the shorter chain gets two factors 1. Only entries past count are
        // overwritten, and count itself stays unchanged.
        std::fill(c->factors + c->count, c->factors + longest, 1);
    }
    const int *f0 = chain[0]->factors, *f1 = chain[1]->factors, *f2 = chain[2]->factors,
              *f3 = chain[3]->factors, *f4 = chain[4]->factors, *f5 = chain[5]->factors,
              *f6 = chain[6]->factors, *f7 = chain[7]->factors;
    double p0 = 1.0, p1 = 1.0, p2 = 1.0, p3 = 1.0, p4 = 1.0, p5 = 1.0, p6 = 1.0, p7 = 1.0;
    for (int k = 0; k < longest; ++k) {
        p0 *= static_cast<double>(f0[k]);
        p1 *= static_cast<double>(f1[k]);
        p2 *= static_cast<double>(f2[k]);
        p3 *= static_cast<double>(f3[k]);
        p4 *= static_cast<double>(f4[k]);
        p5 *= static_cast<double>(f5[k]);
        p6 *= static_cast<double>(f6[k]);
        p7 *= static_cast<double>(f7[k]);
    }
    double product[chains] = {p0, p1, p2, p3, p4, p5, p6, p7};
    // Floating factors follow all the integer ones, in the order they were appended; as each
    // multiplication rounds, another order could change the last bits.
    for (int c = 0; c < chains; ++c) {
        for (int k = 0; k < chain[c]->float_count; ++k) {
            product[c] *= chain[c]->floats[k];
        }
    }
    // Only committed slots are delivered, so after three commits the fourth output entries keep
    // their old values.
    for (int t = 0; t < size_; ++t) {
        numerators[t] = product[2 * t];
        denominators[t] = product[2 * t + 1];
    }
    size_ = 0;
}

} // namespace sorvellian
