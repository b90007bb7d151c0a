// Every A_prime term of the pairs up to 12, as the engine forms its two products (from the odd
// parts of its runs, with the powers of two and the sign applied at the end), against the term's
// literal factor lists cancelled by position and multiplied out: bit for bit, in both
// orientations. The sums over the terms are compared with the literal model elsewhere; here
// each exact fact the engine relies on is checked term by term, where a slip cannot hide in a
// sum.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "arithmetic/factor_lists.hpp"
#include "arithmetic/fac.hpp"
#include "arithmetic/ipow.hpp"
#include "arithmetic/product.hpp"
#include "engine/mass_fraction_powers.hpp"
#include "engine/prime_cancellation.hpp"
#include "engine/prime_chains.hpp"
#include "engine/prime_sums.hpp"
#include "engine/prime_term_layout.hpp"
#include "engine/prime_terms.hpp"

namespace {

using sorvellian::Fac;
using sorvellian::Index;
using sorvellian::ipow;
using sorvellian::PrimeTerm;
using sorvellian::Product;

Product factorial(Index n) {
    return Product(Fac(static_cast<int>(n < 0 ? 0 : n)));
}

// The integer lists of term (i, k, w) of A'(p, q, r) as the literal evaluation builds them
// (without the floating factors, which the engine applies later), cancelled by position and
// multiplied out from 1.0.
PrimeTerm literal_term(Index p, Index q, Index r, Index i, Index k, Index w) {
    const Index s = p + q;
    Product numerator = ipow(8, i) * factorial(s - 2 * i - w) * ipow(-1, i + r) *
                        factorial(r + 1) * factorial(2 * (s + 2 - i - w)) * ipow(2, 2 * r);
    if (w >= 1) {
        numerator *= ipow(2, 2 * w - 1);
    }
    numerator *= 2;
    Product denominator = factorial(p - i - w) * factorial(q - i - w) * factorial(r - i) *
                          factorial(s + 1 - i - r - w) * factorial(2 * r + 2) *
                          factorial(s + 2 - i - w) * ipow(4, s + 1) * factorial(k) *
                          factorial(i - k) * factorial(w);
    sorvellian::cancel_by_position(numerator.int_factors, numerator.int_count,
                                   denominator.int_factors, denominator.int_count);
    return {numerator.eval(), denominator.eval()};
}

// Every term of the lists of A'(p, q, .) (layout of prime_terms_of_pair) against the literal one.
void expect_literal_terms(Index p, Index q, const sorvellian::PrimeTermsOfPair& terms) {
    ASSERT_EQ(terms.groups(), static_cast<std::size_t>(p + q + 1));
    for (Index r = 1; r <= p + q + 1; ++r) {
        const sorvellian::PrimeTermGroup of_r = terms.group(static_cast<std::size_t>(r - 1));
        const Index g = sorvellian::last_index(p, q, r);
        const Index w_bound = sorvellian::prime_w_bound(p, q, r);
        for (Index k = 0; k < static_cast<Index>(of_r.lists); ++k) {
            std::size_t position = 0;
            for (Index i = k; i <= g; ++i) {
                for (Index w = 0; w <= w_bound - i; ++w, ++position) {
                    ASSERT_LT(position, of_r.list_size(static_cast<std::size_t>(k)));
                    const PrimeTerm& fast = of_r.list(static_cast<std::size_t>(k))[position];
                    const PrimeTerm literal = literal_term(p, q, r, i, k, w);
                    const std::string term = "(p, q, r, i, k, w) = (" + std::to_string(p) +
                                             ", " + std::to_string(q) + ", " + std::to_string(r) +
                                             ", " + std::to_string(i) + ", " + std::to_string(k) +
                                             ", " + std::to_string(w) + ")";
                    ASSERT_EQ(fast.numerator, literal.numerator) << term;
                    ASSERT_EQ(fast.denominator, literal.denominator) << term;
                }
            }
            ASSERT_EQ(position, of_r.list_size(static_cast<std::size_t>(k)));
        }
    }
}

TEST(PrimeTerms, EveryTermOfThePairsUpTo12IsTheLiteralOne) {
    for (Index p = 0; p <= 12; ++p) {
        for (Index q = 0; q <= p; ++q) {
            sorvellian::PrimeTermsOfPair transposed;
            const sorvellian::PrimeTermsOfPair terms =
                sorvellian::prime_terms_of_pair(p, q, &transposed);
            expect_literal_terms(p, q, terms);
            expect_literal_terms(q, p, transposed);
        }
    }
}

// The numerators' chains are kept by each thread for every later pair, and the chains of one
// pair of first runs are made from i = 0 up, whatever i asks first: a thread that begins with
// any pair, and goes on to pairs of the same p + q or of others in any order, makes every term
// the literal one. Each order starts in a thread of its own, which has no chains yet.
TEST(PrimeTerms, TermsAreTheLiteralOnesWhateverPairsTheThreadMadeBefore) {
    using Pair = std::pair<Index, Index>;
    const std::vector<std::vector<Pair>> orders = {
        {{12, 12}, {3, 2}, {20, 4}, {5, 0}},  // the largest i first, then smaller ones
        {{0, 10}, {5, 5}, {4, 6}, {10, 0}},   // one p + q, from the pair with the fewest i
        {{7, 1}, {1, 7}, {2, 2}, {9, 9}},     // both orientations, then a small pair
    };
    for (const std::vector<Pair>& order : orders) {
        std::thread([&order] {
            for (const Pair& pq : order) {
                sorvellian::PrimeTermsOfPair transposed;
                const sorvellian::PrimeTermsOfPair terms =
                    sorvellian::prime_terms_of_pair(pq.first, pq.second, &transposed);
                expect_literal_terms(pq.first, pq.second, terms);
                expect_literal_terms(pq.second, pq.first, transposed);
            }
        }).join();
    }
}

// Pairs whose terms come near the double range and past it: the odd-part products are scaled
// only where no literal partial product can overflow; the others are multiplied out literally.
TEST(PrimeTerms, TermsNearAndPastTheDoubleRangeAreTheLiteralOnes) {
    for (const auto& pq : {std::pair<Index, Index>{24, 24}, {28, 27}, {40, 2}}) {
        sorvellian::PrimeTermsOfPair transposed;
        const sorvellian::PrimeTermsOfPair terms =
            sorvellian::prime_terms_of_pair(pq.first, pq.second, &transposed);
        expect_literal_terms(pq.first, pq.second, terms);
        expect_literal_terms(pq.second, pq.first, transposed);
    }
}

// A pair's terms know the pair they are laid out for, in either order, and the A_prime rows are
// summed only from the terms of their own pair: those of another pair, or the lists of a single
// r, are refused.
TEST(PrimeTerms, RowsAreSummedOnlyFromTheTermsOfTheirPair) {
    const sorvellian::MassFractionPowers masses(0.35, 0.65, 20), exchanged(0.65, 0.35, 20);
    for (const auto& pq : {std::pair<Index, Index>{3, 2}, {5, 5}, {6, 0}}) {
        const Index p = pq.first, q = pq.second;
        sorvellian::PrimeTermsOfPair transposed;
        const sorvellian::PrimeTermsOfPair terms =
            sorvellian::prime_terms_of_pair(p, q, &transposed);
        const sorvellian::PrimeTermsOfPair& of_qp = p == q ? terms : transposed;
        EXPECT_TRUE(terms.laid_out_for_pair(p, q) && terms.laid_out_for_pair(q, p));
        EXPECT_TRUE(of_qp.laid_out_for_pair(p, q));
        for (const auto& other : {std::pair<Index, Index>{p + 1, q}, {p, q + 1}, {p + 1, q - 1}}) {
            EXPECT_FALSE(terms.laid_out_for_pair(other.first, other.second));
            EXPECT_THROW(sorvellian::A_prime_row_values(terms, of_qp, other.first, other.second,
                                                        masses, exchanged),
                         std::logic_error);
        }
        const sorvellian::PrimeTermLists of_r = sorvellian::prime_terms(p, q, 2, 0, 2);
        EXPECT_FALSE(of_r.laid_out_for_pair(p, q));
        EXPECT_THROW(sorvellian::A_prime_row_values(of_r, of_r, p, q, masses, exchanged),
                     std::logic_error);
        EXPECT_NO_THROW(sorvellian::A_prime_row_values(terms, of_qp, p, q, masses, exchanged));
    }
}

// The numerator chain of a family that the cancellation leaves whole, multiplied out literally:
// 1.0 times the odd parts of 2 ... n of each of its three runs, one integer at a time.
double literal_odd_chain(const sorvellian::PrimeTermLayout& t) {
    double chain = 1.0;
    for (const sorvellian::Run& run : t.numerator) {
        for (int v = 2; v <= run.length + 1; ++v) {
            int odd = v;
            while (odd % 2 == 0) {
                odd /= 2;
            }
            chain *= odd;
        }
    }
    return chain;
}

// The kept numerator chains are the literal ones, and where the kept ones would pass their
// bound (here a few chains and pairs of first runs) the others are made afresh, to the same
// bits, and not kept.
TEST(PrimeTerms, KeptNumeratorChainsAreBoundedAndLiteral) {
    sorvellian::NumeratorChains unbounded, bounded(16, 200);
    int whole = 0;
    for (Index p = 0; p <= 12; ++p) {
        for (Index q = 0; q <= 12; ++q) {
            for (Index r = 1; r <= p + q + 1; ++r) {
                for (Index i = 0; i <= sorvellian::last_index(p, q, r); ++i) {
                    for (Index w = 0; w <= sorvellian::prime_w_bound(p, q, r) - i; ++w) {
                        if (!sorvellian::has_prime_layout(p, q, r, i, w, 0, i)) {
                            continue;
                        }
                        sorvellian::PrimeTermLayout t;
                        sorvellian::SharedCancellation c;
                        sorvellian::family_layout(p, q, r, i, w, t);
                        sorvellian::shared_cancellation(t, c);
                        if (!c.shared.numerator_whole()) {
                            continue;
                        }
                        ++whole;
                        const double expected = literal_odd_chain(t);
                        EXPECT_EQ(unbounded.of(t, c.shared), expected) << p << q << r << i << w;
                        EXPECT_EQ(bounded.of(t, c.shared), expected) << p << q << r << i << w;
                    }
                }
            }
        }
    }
    EXPECT_GT(whole, 1000);
    EXPECT_GT(unbounded.places(), 16u);
    EXPECT_GT(unbounded.kept_pairs(), 200u);
    EXPECT_LE(bounded.places(), 16u);
    EXPECT_LE(bounded.kept_pairs(), 200u);
    EXPECT_GT(bounded.places(), 0u);
}

} // namespace
