#include "engine/term_batch.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "arithmetic/factor_lists.hpp"

namespace sorvellian {

namespace {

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

void FactorChain::append(double factor) {
    if (float_count == float_capacity) {
        throw std::logic_error("a bracket-integral term has more floating factors than expected");
    }
    floats[float_count++] = factor;
}

TermBatch::TermBatch() : family_(&storage_[width]) {
    for (int t = 0; t < width; ++t) {
        terms_[t] = &storage_[t];
    }
}

TermBatch& TermBatch::for_this_thread() {
    static thread_local const std::unique_ptr<TermBatch> batch(new TermBatch);
    batch->size_ = 0;
    return *batch;
}

TermBatch::Term& TermBatch::next() {
    Term& term = *terms_[size_];
    term.numerator.clear();
    term.denominator.clear();
    return term;
}

bool TermBatch::commit() {
    Term& term = *terms_[size_];
    cancel_by_position(term.numerator.factors, term.numerator.count, term.denominator.factors,
                       term.denominator.count);
    return ++size_ == width;
}

// Kept scalar: eight independent chains in registers, one conversion and one rounded
// multiplication per factor; padding with the exact factor 1 lets every chain run the same
// number of steps.
__attribute__((optimize("no-tree-vectorize"))) void
TermBatch::multiply_in_lockstep(FactorChain* const chain[lockstep], double product[lockstep]) {
    static_assert(lockstep == 8, "the loop below runs eight chains");
    int longest = 0;
    for (int c = 0; c < lockstep; ++c) {
        longest = std::max(longest, chain[c]->count);
    }
    for (int c = 0; c < lockstep; ++c) {
        chain[c]->pad(longest);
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
    product[0] = p0, product[1] = p1, product[2] = p2, product[3] = p3;
    product[4] = p4, product[5] = p5, product[6] = p6, product[7] = p7;
    for (int c = 0; c < lockstep; ++c) {
        for (int k = 0; k < chain[c]->float_count; ++k) {
            product[c] *= chain[c]->floats[k];
        }
    }
}

// The numerators of all terms run together and then the denominators: the sides of terms
// built one after the other have nearly the same lengths, so little padding is multiplied.
void TermBatch::multiply(double numerators[width], double denominators[width]) {
    static_assert(width == lockstep, "one lockstep run takes every term's numerator");
    FactorChain* numerator[width];
    FactorChain* denominator[width];
    for (int t = 0; t < width; ++t) {
        if (t >= size_) { // an empty slot: two empty chains
            terms_[t]->numerator.clear();
            terms_[t]->denominator.clear();
        }
        numerator[t] = &terms_[t]->numerator;
        denominator[t] = &terms_[t]->denominator;
    }
    multiply_in_lockstep(numerator, numerators);
    multiply_in_lockstep(denominator, denominators);
    size_ = 0;
}

} // namespace sorvellian
