#pragma once

#include <cstdint>
#include <utility>

#include "engine/term_pieces.hpp"

namespace sorvellian {

// The products of the odd parts that the cancellation leaves of the numerator's runs
// (p+q-2w)! (r+1)! (2(p+q-w+2))!, from 1.0 in list order (term_pieces.hpp), kept for the terms
// that share them: the terms of every l, of A and A''', of (p, q) and (q, p) and of every pair
// of the same p + q. Each product is kept under the runs it is made of, in a table per thread
// of sets of two entries: the runs pick a set, which keeps the two of its products made or found
// most recently (a product found in the earlier entry becomes the recent one; a new product takes
// the recent entry, which moves to the earlier one, whose product leaves), so that a kept product
// is the product itself. At N = 10 the runs of 2,417 products are asked for 11,877 times: the
// sets make 2,570 of them, one entry per place 2,873. The table starts at half its size and
// takes the whole once it has made as many products as the half has entries: a small model
// touches only the memory of the half (each fresh page of memory costs a page fault, ~2.5 us, on
// its first use).
class RunProducts {
public:
    static RunProducts& for_this_thread();

    // The product of the numerator's runs.
    double numerator(const TermPieces& t) {
        const std::uint64_t key = key_of(t);
        Set& s = set(key);
        if (s.recent.key == key) {
            return s.recent.product;
        }
        if (s.earlier.key == key) {
            std::swap(s.recent, s.earlier);
            return s.recent.product;
        }
        return make(s, key, t);
    }

    // Entries kept at most: 128 kB per thread.
    static constexpr int count = 8192;

private:
    RunProducts();

    struct Entry {
        std::uint64_t key; // key_of the runs; 0 for an entry that holds nothing
        double product;
    };
    struct Set {
        Entry recent;  // the more recently made or found
        Entry earlier; // the other
        // Keeps `e` as the recent entry, the recent one becoming the earlier.
        void keep(const Entry& e) {
            earlier = recent;
            recent = e;
        }
    };
    // The first and last values of the three runs, 10 bits each.
    static std::uint64_t key_of(const TermPieces& t) {
        const TermPieces::Run* run = t.numerator;
        return static_cast<std::uint64_t>(run[0].first) |
               static_cast<std::uint64_t>(run[0].last) << 10 |
               static_cast<std::uint64_t>(run[1].first) << 20 |
               static_cast<std::uint64_t>(run[1].last) << 30 |
               static_cast<std::uint64_t>(run[2].first) << 40 |
               static_cast<std::uint64_t>(run[2].last) << 50;
    }
    // The set of `key` among those in use: the top bits of its hash, so that in the table of
    // twice the size the entries of set i move to set 2i or 2i + 1.
    Set& set(std::uint64_t key) { return sets_[key * 0x9e3779b97f4a7c15u >> shift_]; }
    // The product of `t`'s runs, made and kept in `s` under `key`.
    double make(Set& s, std::uint64_t key, const TermPieces& t);
    // Takes the whole table, each kept product moving to its set in it.
    void grow();

    int in_use_;   // the sets in use, the first ones
    int shift_;    // 64 less the bits of an index among them
    int made_ = 0; // the products made
    Set sets_[count / 2];
};

} // namespace sorvellian
