#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "arithmetic/product.hpp"

namespace sorvellian {

// One side of a bracket-integral term: its integer factors in list order, then its few floating
// factors. Has the list interface of arithmetic/factor_lists.hpp and the capacity of a Product.
struct FactorChain {
    static constexpr int float_capacity = 4;
    // Runs are written in whole blocks of `block` factors; the slack takes the overhang.
    static constexpr int block = 4;

    // Factors 1 stand before the first factor, so that a chain shorter than the longest of a
    // lockstep can start that many steps late, at one of them, and end with the others.
    static constexpr int leading_ones = Product::capacity;

    // The integer factors whose doubles are looked up in a table rather than converted: those
    // no larger in size than the factors of the factorials a list can hold.
    static constexpr int tabled_limit = Product::capacity + 1;
    static bool is_tabled(std::int64_t factor) {
        return factor >= -tabled_limit && factor <= tabled_limit;
    }

    int count = 0;
    int float_count = 0;
    double floats[float_capacity];
    bool tabled = true; // every integer factor is_tabled

    FactorChain() { std::fill_n(slots_, leading_ones, 1); }
    // The integer factors; factors()[-leading_ones ... -1] are 1.
    int* factors() { return slots_ + leading_ones; }
    const int* factors() const { return slots_ + leading_ones; }

    void clear() {
        count = float_count = 0;
        tabled = true;
    }
    // A copy of `other`'s factors.
    void assign(const FactorChain& other) {
        count = other.count;
        float_count = other.float_count;
        tabled = other.tabled;
        std::memcpy(factors(), other.factors(), sizeof(int) * static_cast<std::size_t>(count));
        std::memcpy(floats, other.floats, sizeof floats); // all, a fixed size: no call
    }

    void append(int factor) {
        if (count == Product::capacity) {
            throw_list_full("integer");
        }
        factors()[count++] = factor;
        tabled = tabled && is_tabled(factor);
    }
    void append(double factor);
    // The factors first, first + 1, ..., last.
    void append_run(std::int64_t first, std::int64_t last) {
        if (last - first >= Product::capacity - count) {
            throw_list_full("integer");
        }
        const int n = static_cast<int>(last - first) + 1;
        int* out = factors() + count;
        if (first >= 0 && first <= 2) {
            // The run of a factorial: it ends below first + capacity, within the integers of
            // the table and among the tabled factors.
            const int* in = consecutive + first;
            for (int k = 0; k < n; k += block) {
                std::memcpy(out + k, in + k, sizeof(int) * block);
            }
        } else {
            tabled = tabled && is_tabled(first) && is_tabled(last);
            for (int k = 0; k < n; ++k) {
                out[k] = static_cast<int>(first + k);
            }
        }
        count += n;
    }
    void append_repeated(int factor, std::int64_t times) {
        if (times > Product::capacity - count) {
            throw_list_full("integer");
        }
        fill(factor, static_cast<int>(times));
        count += static_cast<int>(times);
        tabled = tabled && is_tabled(factor);
    }
private:
    int slots_[leading_ones + Product::capacity + block];

    // `times` copies of factor after the last factor, written in whole blocks.
    void fill(int factor, int times) {
        int pattern[block];
        std::fill_n(pattern, block, factor);
        int* out = factors() + count;
        for (int k = 0; k < times; k += block) {
            std::memcpy(out + k, pattern, sizeof pattern);
        }
    }
    // The integers 0, 1, 2, ..., from which runs of consecutive factors are copied.
    static constexpr int consecutive_size = Product::capacity + 2 + block;
    static const int* const consecutive;
};

// cancel_equal of arithmetic/factor_lists.hpp for the factors of two chains, four positions at a
// time; the last, partial block is masked to the positions below count, and the up to three
// positions past count that it reads (next factors or the chain's slack) are written back
// unchanged.
inline void cancel_equal_in_blocks(int* n, int* d, int count) {
    static_assert(FactorChain::block == 4, "four positions a step");
    using Four = int __attribute__((vector_size(4 * sizeof(int))));
    const auto cancel = [&](int j, Four mask) {
        Four a, b;
        std::memcpy(&a, n + j, sizeof a);
        std::memcpy(&b, d + j, sizeof b);
        const Four equal = (a == b) & mask; // all bits set where cancelled
        a = (a & ~equal) | (1 & equal);
        b = (b & ~equal) | (1 & equal);
        std::memcpy(n + j, &a, sizeof a);
        std::memcpy(d + j, &b, sizeof b);
    };
    const int whole = count & ~3;
    for (int j = 0; j < whole; j += 4) {
        cancel(j, Four{-1, -1, -1, -1});
    }
    if (whole < count) {
        const Four position = {0, 1, 2, 3};
        cancel(whole, position < count - whole);
    }
}

// Evaluates up to `width` terms at once. Each added term is cancelled by position as a Frac is;
// multiply() then forms both sides' products exactly as Product::eval() does: 1.0 times the
// integer factors in list order, then times the floating factors. The multiplications of all
// sides run in lockstep, so that their long dependent chains overlap; the doubles of the factors
// are looked up in a table where every chain allows it (the same values as converted).
class TermBatch {
public:
    static constexpr int width = 8;

    struct Term {
        FactorChain numerator;
        FactorChain denominator;
    };

    // This thread's batch, emptied. It holds up to some 145 kB of factor lists (16 kB a term,
    // made at its first use), which are kept rather than made anew for every integral.
    static TermBatch& for_this_thread();
    // Room for the factors that a family of terms shares, copied into each term.
    Term& family() { return made(family_); }
    // The next term to build, holding the family's lists as they stand (not copied); the
    // family's room is left with undefined contents, to be built anew.
    Term& next_from_family() {
        std::swap(terms_[size_], family_);
        return made(terms_[size_]);
    }

    // The next term to build, emptied.
    Term& next();
    // Cancels the term just built; true when the batch is full.
    bool commit();
    // Takes the term just built as it is, its lists already cancelled; true when full.
    bool commit_cancelled() { return ++size_ == width; }
    // Term t of the batch: its lists stay as they were built after multiply() until the slot
    // is built anew.
    Term& term(int t) { return made(terms_[t]); }
    int size() const { return size_; }
    // The products of both sides of each committed term, in commit order; empties the batch.
    void multiply(double numerators[width], double denominators[width]);

private:
    TermBatch() = default;

    // The term at `place`, made there if it is not yet.
    Term& made(Term*& place);

    std::unique_ptr<Term> storage_[width + 1]; // made at first use
    int made_count_ = 0;
    Term* terms_[width] = {}; // where in storage_ the terms stand, or null
    Term* family_ = nullptr;  // and where the family does
    int size_ = 0;
};

} // namespace sorvellian
