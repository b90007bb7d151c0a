#pragma once

#include "model/index_arithmetic.hpp"

namespace sorvellian {

enum class Bracket { A, A_trippleprime };

// Term w of A(p, q, r, l) or A_trippleprime(p, q, r, l) as the pieces of its factor lists (the
// denominator is built first, in this order; the numerator after it):
//   denominator  (p-w)! (q-w)! l! (w-l+1)! (r-w)! (p+q-r-w+1)! (2r+2)! (p+q-w+2)! 4^(p+q+1)
//   A            8^w (p+q-2w)!   (-1)^(r+l+w) (r+1)! (2(p+q-w+2))! 4^r    F
//   A'''         8^w (p+q-2w)! 2 (-1)^(r+w)   (r+1)! (2(p+q-w+2))! 2^(2r) F
// with F = F(p, q, r, l, w), and the positional cancellation worked out on these pieces. The
// product of each side, multiplied out in list order as the literal evaluation does, is
// (-1)^sign 2^twos times the product, in the same order, of the odd parts of what the
// cancellation leaves of its factorial runs (and, in the numerator, of F): the constants 8, 4,
// 2 and the signs have odd part 1.
//
// Exact facts of the cancellation on these lists (while the numerator is no longer than the
// denominator and one position, so that it runs in one block, numerator position j facing
// denominator position j):
//   - two runs 2, 3, ... hold equal values at a position only where they start at the same
//     position, and then all along their overlap: the cancellation takes the first
//     min(length) values out of both, and only runs of the two sides that start together
//     touch each other's odd parts;
//   - a constant 8, 4 or 2 facing a run cancels a power of two; a sign or a factor 1 cancels
//     nothing (the denominator's factors are at least 2);
//   - F, a single factor at the numerator's last position, cancels against the denominator's
//     factor there or not at all: no run of the numerator stands there;
//   - (r+1)! starts at position p+q-w or past it and the fifth denominator run at p+q-w at
//     the latest, so of the numerator's runs only the first can touch the first four of the
//     denominator.
// The powers of two cancelled come out of both sides alike, so twos(numerator) -
// twos(denominator) is that of the lists before cancellation.
struct TermPieces {
    // The values first ... last of a factorial's run 2 ... last that the cancellation leaves
    // (none where first > last).
    struct Run {
        int first;
        int last;
    };
    // The runs of (p+q-2w)!, (r+1)!, (2(p+q-w+2))!.
    Run numerator[3];
    // The runs of (p-w)! (q-w)! l! (w-l+1)! (r-w)! (p+q-r-w+1)! (2r+2)! (p+q-w+2)!; the value
    // `hole` of run `hole_run` was cancelled by F (hole_run -1: none was).
    Run denominator[8];
    int hole_run;
    int hole;
    // Whether the cancellation leaves of the first four denominator runs what it leaves of
    // them for every r of the term's head (TermHead), as where only the numerator's first run
    // (and not F) takes from them: the product of their odd parts is then the same for those
    // terms.
    bool prefix_as_head;
    // The odd part of F, 1 where F was cancelled, 0 for F = 0.
    double F_odd;
    bool negative;
    // The exponents of 2 in the products of the numerator and of the denominator lists, before
    // the cancellation.
    int numerator_twos;
    int denominator_twos;
};

// The term of (q, p) beside that of (p, q): its lists are the same but for the denominator's
// first two runs, (q-w)! (p-w)! for (p-w)! (q-w)!. Where neither order of them loses a factor
// to the cancellation (F cancels none of them, and the numerator's first run starts with
// neither) and the product of their odd parts is below 2^53, every partial product over them
// is exact, the same integer in either order, and the two terms have the same value.
struct Transposed {
    bool same_value;
    TermPieces pieces; // written where same_value is false
};

// Where the pieces of a term's lists stand, as positions in its lists.
struct TermLayout {
    int den_start[9]; // of the eight runs, and of 4^(p+q+1) after them
    int den_count;
    int eights;       // 8^w: w factors 8, or one factor 1 for w = 0
    int eight;        // 8, or 1 for w = 0
    int two_at;       // the factor 2 of A''' (-1 for A)
    int num_start[4]; // of the three runs, and of 4^r or 2^(2r)
    int tail_factor;  // 4 for A, 2 for A''', 1 for r = 0
    int F_at;
};

// What the terms w of (p, q, r, l) have in common for every r: the denominator's first four
// runs (p-w)! (q-w)! l! (w-l+1)! and its last (p+q-w+2)!, and the numerator's runs
// (p+q-2w)! and (2(p+q-w+2))!, laid out as far as they do not depend on r; the lengths of the
// pieces after r's runs; and F and the sign, which r changes by the same steps.
struct TermHead {
    Bracket kind;
    int p, q, l, w;
    TermPieces pieces;     // the runs above, uncancelled, and their powers of two
    // Where the first five runs start, the 8s, the 2 and (p+q-2w)! and (r+1)!, from
    // term_head; the rest, which depends on r, is that of the term term_pieces laid out last
    // (each term lays out its own over it).
    TermLayout layout;
    // The lengths of the pieces after those that depend on r, as term_pieces lays them out.
    struct Lengths {
        int last_run;    // (p+q-w+2)!: p+q-w+1 values 2 ... p+q-w+2
        int fours;       // 4^(p+q+1)
        int third_run;   // (2(p+q-w+2))!
        int tail_factor; // 4 for A, 2 for A'''
        int tail_per_r;  // the factors of 4^r or 2^(2r) for each r
    } lengths;
    bool transposed_exact; // facts of Transposed that do not depend on r
    // Whether the cancellation of (p+q-2w)! is the same for every r, as where it starts before
    // the fifth denominator run; then the first four runs' run that it cancels against (-1
    // for none), and the first value it leaves of both.
    bool first_run_settled;
    int first_run_aligned;
    int first_run_first;
    // F and the exponent of the sign -1 at r = 0: r takes w + 1 from F, and adds 1 to the
    // exponent.
    int F_of_r0;
    int sign_of_r0;
};

// The head of the terms w of (p, q, ., l); false where none of them can be taken.
bool term_head(Bracket kind, Index p, Index q, Index l, Index w, TermHead& head);

// The pieces of term w of (p, q, r, l) from its head; false for the terms they cannot stand
// for, which are left to the literal lists: those with floating factors (negative powers),
// with runs past odd_parts::limit or lists past Product::capacity, and those whose
// cancellation runs in more than two blocks. (Within the tables every index is below 1,000,
// so F stays far inside 32 bits, and the term's lists would not throw either.) With
// `transposed`, where it returns true, also the term of (q, p) into it. The term's layout is
// laid out in head.layout.
bool term_pieces(TermHead& head, Index r, TermPieces& t, Transposed* transposed = nullptr);

// x times the odd parts that the cancellation leaves of the numerator's runs, or of the
// denominator's runs first ... end - 1, one at a time in list order: the same double as a
// run's own product multiplied on at once where the chain stays below 2^53 (x an integer).
double times_numerator_runs(const TermPieces& t, double x);
double times_denominator_runs(const TermPieces& t, int first, int end, double x);

// The term's value from the products, from 1.0 in list order, of the odd parts that the
// cancellation leaves: `numerator_runs` of the numerator's runs (F not included),
// `denominator_runs` of the denominator's. False where the literal products or the quotient
// could leave the range of normal doubles (the exact facts then need not hold).
bool term_value(const TermPieces& t, double numerator_runs, double denominator_runs,
                double& value);

} // namespace sorvellian
