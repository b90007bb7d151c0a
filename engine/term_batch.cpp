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

// The doubles of the tabled factors, -limit ... limit: double_of[f].
struct TabledDoubles {
    static constexpr int limit = FactorChain::tabled_limit;
    double value[2 * limit + 1];
    TabledDoubles() {
        for (int f = -limit; f <= limit; ++f) {
            value[f + limit] = static_cast<double>(f);
        }
    }
};

const TabledDoubles tabled_doubles;
const double* const double_of = tabled_doubles.value + TabledDoubles::limit;

} // namespace

const int* const FactorChain::consecutive = consecutive_integers.value;

void FactorChain::append(double factor) {
    if (float_count == float_capacity) {
        throw std::logic_error("a bracket-integral term has more floating factors than expected");
    }
    floats[float_count++] = factor;
}

namespace {

// Stands for both chains of the empty slots of a batch that is not full.
const FactorChain empty_chain;

} // namespace

TermBatch::Term& TermBatch::made(Term*& place) {
    if (!place) { // each of the width + 1 places holds a different term
        storage_[made_count_] = std::make_unique<Term>();
        place = storage_[made_count_++].get();
    }
    return *place;
}

TermBatch& TermBatch::for_this_thread() {
    static thread_local const std::unique_ptr<TermBatch> batch(new TermBatch);
    batch->size_ = 0;
    return *batch;
}

TermBatch::Term& TermBatch::next() {
    Term& term = made(terms_[size_]);
    term.numerator.clear();
    term.denominator.clear();
    return term;
}

bool TermBatch::commit() {
    Term& term = *terms_[size_];
    int* num = term.numerator.factors();
    int* den = term.denominator.factors();
    for_each_block(term.numerator.count, term.denominator.count, [&](int start, int length) {
        cancel_equal_in_blocks(num + start, den, length);
    });
    return ++size_ == width;
}

namespace {

// How a factor becomes a double: converted, or looked up (one load instead of a conversion).
struct Converted {
    double operator()(int f) const { return static_cast<double>(f); }
};
struct LookedUp {
    double operator()(int f) const { return double_of[f]; }
};

// Kept scalar: `lanes` independent chains in registers, one double and one rounded
// multiplication per factor, four factors of every chain a step; a shorter chain starts among
// the factors 1 before its first factor (exact), so that every chain runs the same steps.
template <int lanes, class Double>
__attribute__((optimize("no-tree-vectorize"))) void
multiply_in_lockstep(const FactorChain* const chain[], double product[], Double double_of_factor) {
    int longest = 0;
    for (int c = 0; c < lanes; ++c) {
        longest = std::max(longest, chain[c]->count);
    }
    static_assert(Product::capacity % 4 == 0 && FactorChain::leading_ones >= Product::capacity,
                  "a length rounded up to four needs no more leading factors 1 than there are");
    longest = (longest + 3) / 4 * 4; // four steps at a time
    const int* factors[lanes];
    double p[lanes];
    for (int c = 0; c < lanes; ++c) {
        factors[c] = chain[c]->factors() + (chain[c]->count - longest);
        p[c] = 1.0;
    }
    for (int k = 0; k < longest; k += 4) {
        for (int step = 0; step < 4; ++step) {
#pragma GCC unroll 8
            for (int c = 0; c < lanes; ++c) {
                p[c] *= double_of_factor(factors[c][k + step]);
            }
        }
    }
    for (int c = 0; c < lanes; ++c) {
        for (int k = 0; k < chain[c]->float_count; ++k) {
            p[c] *= chain[c]->floats[k];
        }
        product[c] = p[c];
    }
}

template <int lanes> void multiply_in_lanes(const FactorChain* const chain[], double product[]) {
    if (std::all_of(chain, chain + lanes, [](const FactorChain* c) { return c->tabled; })) {
        multiply_in_lockstep<lanes>(chain, product, LookedUp());
    } else {
        multiply_in_lockstep<lanes>(chain, product, Converted());
    }
}

// The chains of a batch of `count` terms, in as few lanes as hold them: a batch that is not
// full (the last of an integral) multiplies no empty chains beyond the next power of two.
void multiply_chains(const FactorChain* const chain[], int count, double product[]) {
    static_assert(TermBatch::width == 8, "the lanes below hold up to eight chains");
    if (count > 4) {
        multiply_in_lanes<8>(chain, product);
    } else if (count > 2) {
        multiply_in_lanes<4>(chain, product);
    } else if (count > 0) {
        multiply_in_lanes<2>(chain, product);
    }
}

} // namespace

// The numerators of all terms run together and then the denominators: the sides of terms
// built one after the other have nearly the same lengths, so few leading factors 1 are
// multiplied.
void TermBatch::multiply(double numerators[width], double denominators[width]) {
    const FactorChain* numerator[width];
    const FactorChain* denominator[width];
    for (int t = 0; t < width; ++t) {
        numerator[t] = t < size_ ? &terms_[t]->numerator : &empty_chain;
        denominator[t] = t < size_ ? &terms_[t]->denominator : &empty_chain;
    }
    multiply_chains(numerator, size_, numerators);
    multiply_chains(denominator, size_, denominators);
    size_ = 0;
}

} // namespace sorvellian
