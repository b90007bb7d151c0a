#pragma once

#include "engine/term_pieces.hpp"

namespace sorvellian {

// The products of the odd parts that the cancellation leaves of a term's runs, from 1.0 in
// list order (term_pieces.hpp), kept for the terms that share them. The numerator's runs
// (p+q-2w)! (r+1)! (2(p+q-w+2))! are the same for every l, for A and A''', for (p, q) and
// (q, p) and every pair of the same p + q; the denominator's first four runs
// (p-w)! (q-w)! l! (w-l+1)! for every r. Each product is kept under all the values it is
// made of, in a table of fixed size per thread (a newer product takes the place of an older
// one), so that a kept product is the product itself.
class RunProducts {
public:
    static RunProducts& for_this_thread();

    // The product of the numerator's runs.
    double numerator(const TermPieces& t);
    // The product of the denominator's first four runs, and of all eight.
    double denominator_prefix(const TermPieces& t);
    static double denominator_from_prefix(const TermPieces& t, double prefix);

    // Entries kept: 176 kB per thread.
    static constexpr int numerator_count = 4096;
    static constexpr int prefix_count = 1024;

private:
    RunProducts();

    struct NumeratorEntry {
        TermPieces::Run run[3];
        double product;
    };
    struct PrefixEntry {
        TermPieces::Run run[4];
        int hole; // the hole among them: (its run + 1) * 4096 + its value, 0 for none
        double product;
    };
    NumeratorEntry numerators_[numerator_count];
    PrefixEntry prefixes_[prefix_count];
};

} // namespace sorvellian
