#pragma once

#include <cstdint>

#include "engine/term_pieces.hpp"

namespace sorvellian {

// The products of the odd parts that the cancellation leaves of the numerator's runs
// (p+q-2w)! (r+1)! (2(p+q-w+2))!, from 1.0 in list order (term_pieces.hpp), kept for the terms
// that share them: the terms of every l, of A and A''', of (p, q) and (q, p) and of every pair
// of the same p + q. Each product is kept under the runs it is made of, in a table of fixed
// size per thread (a newer product takes the place of an older one), so that a kept product
// is the product itself.
class RunProducts {
public:
    static RunProducts& for_this_thread();

    // The product of the numerator's runs.
    double numerator(const TermPieces& t);

    // Entries kept: 128 kB per thread.
    static constexpr int count = 8192;

private:
    RunProducts();

    struct Entry {
        std::uint64_t key; // the first and last values of the three runs, 10 bits each; 0 for
                           // an entry that holds nothing
        double product;
    };
    Entry entries_[count];
};

} // namespace sorvellian
