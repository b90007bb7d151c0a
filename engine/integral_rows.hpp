#pragma once

// The fast evaluation of the bracket integrals: the values of an integral for a pair (p, q),
// at given mass fractions, to the same bits as the literal evaluation of every term's factor
// lists (tests/reference/), which the tests compare it against.
//
// Files
//   integral_rows          this interface: rows of values, kept in the store, and single values
//   single_integrals       the single values, from the same sums as the rows
//   integral_store         the bounded store of rows and of A_prime terms, kept between models
//   sums_over_w            A and A_trippleprime: their terms evaluated and summed over w
//   term_pieces            an A or A_trippleprime term as the pieces of its lists, cancelled
//   odd_parts              the odd parts of the integers, and the products of runs of them
//   run_products           the products of a numerator's runs, kept for the terms that share them
//   prime_terms            the A_prime terms without their mass-fraction factors, a pair's
//                          in one block of lists
//   prime_term_layout      where the factorial runs and powers of an A_prime term's lists stand
//   prime_cancellation     what the positional cancellation takes of those runs, in closed form
//   prime_chains           an A_prime term's two products from the odd parts of its runs
//   prime_family           the terms of one family (i, w), sharing what does not depend on k
//   prime_sums             the mass-fraction factors of the A_prime terms, and their sums
//   mass_fraction_powers   the floating powers of one pair of mass fractions, tabled
//   term_batch             the factor lists of eight terms, cancelled and multiplied together
//   transposition          when a term of (q, p) has the value of the same term of (p, q)
//   parallel_rows          the rows of a construction made ahead in several threads, on request
//
// From a term's indices to a row of values. The literal evaluation of a term builds its
// numerator and denominator lists, cancels equal integer factors position by position, and
// multiplies each side out from 1.0: the integer factors in list order, then the floating
// factors in list order; then it divides and adds the quotient to the sum.
//   1. A, A_trippleprime (sums_over_w): no lists are built. A term's lists are laid out as pieces
//      (term_pieces): the runs 2 ... n of its factorials, its constants 8, 4, 2, its sign and its
//      last factor F; the cancellation is worked out on the pieces, since two runs cancel only
//      where they start at the same position (their common first values) and F only against the
//      factor it faces. Exact fact (odd_parts): while nothing overflows or underflows, a product of
//      integers multiplied out in list order is 2^E times the product of their odd parts above 1 in
//      the same order; so each side is a product over ranges of a table of odd parts, and the term
//      is their quotient times 2^E, E = v2(numerator) - v2(denominator) from v2(n!) in closed form
//      (the cancellation takes the same power of two out of both sides); a run whose whole odd part
//      keeps the product below 2^53 is multiplied on at once (every partial product of those
//      integers is exact, in any order). The terms w of one l are made together for every r: the
//      denominator's first four runs (p-w)! (q-w)! l! (w-l+1)! and the numerator's first run are
//      laid out once (a TermHead), and the product of those four runs is made once for the terms
//      whose cancellation leaves the same values of them; the numerator's runs depend on p + q, w
//      and r alone (and what the cancellation takes from them), and run_products keeps their
//      products for the terms of other l, of both brackets and orientations, and of other pairs.
//      The terms of one order still reach its sum w by w, in loop order (where a term cannot be
//      made, the sums are made again in loop order, so that it throws as the first failing term
//      does). A term of (q, p) is made with that of (p, q); their denominators differ only in the
//      order of the first two runs. Where the cancellation takes nothing from those and their odd
//      parts multiply to less than 2^53 (every partial product exact), the two terms have the same
//      value; else where the products of the first four runs are the same double and the runs after
//      them the same, so are the denominators' products. Terms the pieces cannot stand for
//      (negative powers, a cancellation in more than two blocks, products near the ends of the
//      double range) have their lists built, cancelled and multiplied in a TermBatch (term_batch:
//      the lists of eight terms in lockstep, each with exactly the literal sequence of roundings),
//      as are the A_prime families that the odd parts do not cover.
//   2. A_prime (prime_terms, prime_family): no factor lists. A term's lists are runs 2..n of
//      factorials and powers 8, 2, 4, -1 (prime_term_layout). Exact facts (prime_cancellation):
//      runs that start at the same position of a block cancel over their common stretch, nowhere
//      else, and every numerator run starts in the first block, before the tail; the powers cancel
//      only single values 2, 4, 8 of runs, which have no odd part. So the cancellation follows from
//      the runs' start positions, and a side's product is (-1)^sign 2^twos times the product of the
//      odd parts of its runs' remaining values, in list order (prime_chains): multiplying by 2^t is
//      exact while no literal partial product overflows, which holds where the scaled product stays
//      below 2^1023 (the products grow with every factor). Shared (prime_family): the numerator
//      2..A | 2..(r+1) | 2..C, where the cancellation takes none of it, depends on its runs'
//      lengths alone: kept by each thread (to 1 MB) for every pair (p, q) of either orientation and
//      every r, and for one A and r the chain of i continues that of i - 1 (C larger by 2); what
//      the cancellation takes of the runs before the tail, and the denominator's product over them,
//      serve all terms of the family in both orientations (a denominator length adds only the 2s
//      that face the numerator's 2s), and the product through k! grows with k; a first run is a
//      lookup of 1.0 times the odd parts of 3..v, and a later run whose whole odd part keeps the
//      chain below 2^53 is multiplied on at once (every partial product of those integers is exact,
//      in any order). A term of (q, p) differs only in its leading runs y! x!: where these lose
//      nothing and their odd parts multiply to the same double in both orders, it has the odd-part
//      products of the term of (p, q), and is that term where its runs lose as many 2s. Families
//      whose lists would pass a list's capacity, and terms that come near the double range, are
//      built as lists and evaluated in groups: the terms (i, k, w) of one family share their
//      numerator and the first seven pieces of their denominator, built, compared and multiplied
//      once for a group whose cancellation runs in the same blocks (term_batch, transposition).
//   3. The integer parts from 2 do not depend on the masses: the products of both sides are
//      kept per pair (p, q) in the store, from the second mass ratio that asks for them on
//      (a single model does not keep them). Exact fact: the floating factors stand after all
//      integer factors in the literal chains, so the kept integer product is the literal
//      chain's own partial product.
//   4. At given mass fractions (prime_sums): each kept numerator times Phi^(i-k), Gamma^w,
//      [0.5], M1^i, M2^(p+q-i-w) in list order (shared by the orders l = k and l = k + 1),
//      times mu, over its denominator. The rows of (p, q) at (M1, M2) and of (q, p) at
//      (M2, M1), which a model needs together, have terms of the same indices: one walk makes
//      both, each step in the two lanes of one register, one lane per row (each lane rounds as
//      alone). The walk over the terms of an r (i ascending, then k ascending) adds each value
//      to its sum in the literal loop order, for all l at once; the factors that do not depend
//      on k (Gamma^w, M2^(p+q-i-w), mu) are made once per (i, w) for every k.
//   5. Transposed pairs: a term of (q, p) has the same numerator as that of (p, q), and its
//      denominator differs only in its first two factorials. Steps 1 and 2 decide from the
//      runs when the two values are the same double; for terms evaluated from their lists,
//      transposition decides it, so one evaluation serves both rows. Both orders x! y! and
//      y! x! begin with 2 ... min(x, y), where the cancellation removes the same factors
//      alike, so only the positions past it are compared (one walk for both orders).
//   6. Rows are kept in the store under their pair (and mass fractions for A_prime); a row of
//      (p, q) is made together with that of (q, p). A long construction can look for an
//      interruption between the pieces of orders of an A or A_trippleprime row
//      (for_orders_of_row) and between the values of r of the A_prime terms of a pair
//      (prime_terms_of_pair): each piece takes well under a millisecond up to N = 20.
//   7. With SORVELLIAN_NUM_THREADS > 1 (parallel_rows) a construction first makes the rows
//      of term_work_ahead in several threads; each row is the same function of its pair in
//      any thread, so the assembly finds in the store the values it would have made.
#include <functional>
#include <memory>
#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

// The values of one bracket integral at every order (l, r) that the collision sum of (p, q)
// visits, in the sum's loop order: l ascending, and for each l, r = l ... p + q + 2 - l.
// A and A_prime rows run over l = 1 ... min(p, q) + 1, A_trippleprime rows over the even l.
using Row = std::shared_ptr<const std::vector<double>>;

Row A_row(Index p, Index q);
Row A_trippleprime_row(Index p, Index q);
// The A_prime row for the mass fractions (M1, M2).
Row A_prime_row(double M1, double M2, Index p, Index q);

// Single values, for any 64-bit indices (the rows keep nothing of them). They throw
// std::length_error where a term's factor list would exceed Product::capacity and
// std::overflow_error where an integer factor exceeds 32 bits.
double A_value(Index p, Index q, Index r, Index l);
double A_trippleprime_value(Index p, Index q, Index r, Index l);
double A_prime_value(double M1, double M2, Index p, Index q, Index r, Index l);

// The rows that a model of order N with the mass fractions (M1, M2) asks for and that need
// terms the store does not keep yet (A and A_trippleprime rows of the pairs 1 ... N, the
// A_prime terms of the pairs 0 ... N with the rows of both orientations made from them), each
// as a job that makes and keeps them; the jobs of the largest p + q, which take longest,
// first. Rows made from kept terms (a new pair of mass fractions) take little work each and
// are left to the model.
std::vector<std::function<void()>> term_work_ahead(double M1, double M2, Index N);

// Rows are kept in the store of integral_store.hpp, which charges each row its values, its
// owner and its node (about 200 bytes beyond the values). A construction of the reference
// mixture keeps 332 rows in 0.14 MB at N = 10, 1,262 rows in 1.29 MB at N = 20.

} // namespace sorvellian
