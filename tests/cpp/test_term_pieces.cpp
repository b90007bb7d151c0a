// The odd-part evaluation of single A and A''' terms against their literal factor lists: where
// term_pieces and term_value take a term, its value is the double that the lists give, bit for
// bit, for every term of the pairs up to 12 (and of a few pairs large enough to overflow), in
// both orientations; the sums over w, which keep the product of the first four denominator
// runs for the terms of one head, are the literal integrals; and the kept products of
// RunProducts are the products themselves.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/frac.hpp"
#include "arithmetic/ipow.hpp"
#include "engine/odd_parts.hpp"
#include "engine/run_products.hpp"
#include "engine/sums_over_w.hpp"
#include "engine/term_pieces.hpp"
#include "tests/reference/reference_model.hpp"

namespace sorvellian {
namespace {

Product factorial(Index n) {
    return Product(Fac(static_cast<int>(std::max<Index>(n, 0))));
}

// Term w as the literal evaluation forms it: both lists built piece by piece, cancelled by
// position, multiplied out and divided.
double literal_term(Bracket kind, Index p, Index q, Index r, Index l, Index w) {
    const Index s = p + q;
    const Product denominator = factorial(p - w) * factorial(q - w) * factorial(l) *
                                factorial(w - l + 1) * factorial(r - w) *
                                factorial(s - r - w + 1) * factorial(2 * r + 2) *
                                factorial(s - w + 2) * ipow(4, s + 1);
    Product numerator = ipow(8, w) * factorial(s - 2 * w);
    if (kind == Bracket::A) {
        numerator *= ipow(-1, r + l + w);
    } else {
        numerator *= Product(2) * ipow(-1, r + w);
    }
    numerator *= factorial(r + 1) * factorial(2 * (s - w + 2));
    numerator *= kind == Bracket::A ? ipow(4, r) : ipow(2, 2 * r);
    numerator *= Product(static_cast<int>(polynomial_F(p, q, r, l, w)));
    return (numerator / denominator).eval();
}

double numerator_runs(const TermPieces& t) {
    return times_numerator_runs(t, 1.0);
}

double denominator_runs(const TermPieces& t) {
    return times_denominator_runs(t, 0, 8, 1.0);
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Count {
    long terms = 0;
    long taken = 0;
    long same = 0; // terms of (q, p) taken as those of (p, q)
};

const char* kind_name(Bracket kind) {
    return kind == Bracket::A ? "A" : "A'''";
}

// Every term of (p, q) with -1 <= l <= min(p, q) + 1, l <= r <= p + q + 2, l - 1 <= w <= g.
void check_pair(Bracket kind, Index p, Index q, Count& count) {
    for (Index l = -1; l <= std::min(p, q) + 1; ++l) {
        for (Index r = std::max<Index>(l, 0); r <= p + q + 2; ++r) {
            for (Index w = l - 1; w <= last_index(p, q, r); ++w) {
                TermHead head;
                TermPieces t;
                Transposed u;
                ++count.terms;
                if (!term_head(kind, p, q, l, w, head) || !term_pieces(head, r, t, &u)) {
                    continue;
                }
                double value;
                if (!term_value(t, numerator_runs(t), denominator_runs(t), value)) {
                    continue;
                }
                ++count.taken;
                ASSERT_TRUE(same_bits(value, literal_term(kind, p, q, r, l, w)))
                    << kind_name(kind) << " p " << p << " q " << q << " r " << r << " l " << l
                    << " w " << w << ": " << value;
                // The term of (q, p): the same value, or one from its own pieces.
                if (!u.same_value && !term_value(u.pieces, numerator_runs(u.pieces),
                                                 denominator_runs(u.pieces), value)) {
                    continue;
                }
                ++count.taken;
                count.same += u.same_value;
                ASSERT_TRUE(same_bits(value, literal_term(kind, q, p, r, l, w)))
                    << kind_name(kind) << " p " << q << " q " << p << " r " << r << " l " << l
                    << " w " << w << ": " << value << (u.same_value ? " (as of (p, q))" : "");
            }
        }
    }
}

TEST(TermPieces, TermsAreTheLiteralDoublesUpToTwelve) {
    for (Bracket kind : {Bracket::A, Bracket::A_trippleprime}) {
        Count count;
        for (Index p = 0; p <= 12; ++p) {
            for (Index q = 0; q <= 12; ++q) {
                check_pair(kind, p, q, count);
            }
        }
        // Most terms are taken, in both orientations (two values a term), and many of those
        // of (q, p) as those of (p, q).
        EXPECT_GT(count.taken, count.terms);
        EXPECT_GT(count.same, count.terms / 4);
    }
}

// Pairs whose products pass 2^1023 (the literal values turn infinite or NaN) or whose
// quotients fall below the normal doubles: only finite literal values may be taken.
TEST(TermPieces, TermsNearTheEndsOfTheDoublesAreTheLiteralDoubles) {
    for (Bracket kind : {Bracket::A, Bracket::A_trippleprime}) {
        Count count;
        const std::vector<std::pair<Index, Index>> pairs{{40, 40}, {80, 3}, {60, 59}};
        for (const auto& [p, q] : pairs) {
            check_pair(kind, p, q, count);
        }
        EXPECT_GT(count.taken, 0);
        EXPECT_LT(count.taken, 2 * count.terms);
    }
}

// What the cancellation does to the first four denominator runs of a term, which decides
// whether the sums over w take their product from the one kept for the head.
enum class PrefixCase {
    untouched,       // nothing taken from them: the kept product
    first_run,       // the numerator's first run takes from one, alike for every r: kept
    unsettled,       // the numerator's first run starts past them: made for the term
    F_cancels_there, // F cancels one of their values: made for the term
};

PrefixCase prefix_case(const TermHead& head, const TermPieces& t) {
    if (t.hole_run >= 0 && t.hole_run < 4) {
        return PrefixCase::F_cancels_there;
    }
    if (!head.first_run_settled) {
        return PrefixCase::unsettled;
    }
    for (int j = 0; j < 4; ++j) {
        if (t.denominator[j].first != 2) {
            return PrefixCase::first_run;
        }
    }
    return PrefixCase::untouched;
}

// The sums of the whole rows of (p, q) and (q, p) against the literal integrals.
void check_rows(Bracket kind, Index p, Index q, const reference::ReferenceModel& literal) {
    std::vector<Order> orders;
    for_each_order(p, q, 1, 1, [&](Index l, Index r) { orders.push_back({r, l}); });
    std::vector<double> of_qp;
    const std::vector<double> of_pq = kind == Bracket::A ? sum_A(p, q, orders, &of_qp)
                                                         : sum_A_trippleprime(p, q, orders, &of_qp);
    const auto integral = [&](Index x, Index y, const Order& o) {
        const int X = static_cast<int>(x), Y = static_cast<int>(y);
        const int r = static_cast<int>(o.r), l = static_cast<int>(o.l);
        return kind == Bracket::A ? literal.A(X, Y, r, l) : literal.A_trippleprime(X, Y, r, l);
    };
    for (std::size_t o = 0; o < orders.size(); ++o) {
        EXPECT_TRUE(same_bits(of_pq[o], integral(p, q, orders[o])))
            << kind_name(kind) << " p " << p << " q " << q << " order " << o;
        EXPECT_TRUE(same_bits(of_qp[o], integral(q, p, orders[o])))
            << kind_name(kind) << " p " << q << " q " << p << " order " << o;
    }
}

// Adds to `cases` the terms of the rows of (p, q) of each PrefixCase: of the kept ones, those
// after the first of their head (which find the product kept). The pieces say that they keep
// the head's product in the first two cases alone, and no later numerator run starts before
// the fifth denominator run (head.layout holds where term_pieces laid them out).
void count_prefix_cases(Bracket kind, Index p, Index q, long cases[4]) {
    for (Index l = 1; l <= std::min(p, q) + 1; ++l) {
        for (Index w = l - 1; w <= std::min(p, q); ++w) {
            TermHead head;
            bool kept_before = false;
            for (Index r = std::max(l, w); term_head(kind, p, q, l, w, head) && r <= p + q + 2 - l;
                 ++r) {
                TermPieces t;
                if (w <= last_index(p, q, r) && term_pieces(head, r, t)) {
                    const PrefixCase c = prefix_case(head, t);
                    EXPECT_EQ(t.prefix_as_head,
                              c == PrefixCase::untouched || c == PrefixCase::first_run)
                        << kind_name(kind) << " p " << p << " q " << q << " r " << r << " l "
                        << l << " w " << w;
                    EXPECT_GE(head.layout.num_start[1], head.layout.den_start[4]);
                    cases[static_cast<int>(c)] += !t.prefix_as_head || kept_before;
                    kept_before = kept_before || t.prefix_as_head;
                }
            }
        }
    }
}

// The sums of whole rows, in both orientations, against the literal integrals, for the pairs
// up to 10; every case of the first four runs occurs among their terms (F cancels one of
// their values only in A''' terms, whose numerator can pass the denominator's length), the
// kept ones in heads of several terms.
TEST(TermPieces, SumsOverWKeepingTheFirstRunsProductAreTheLiteralIntegrals) {
    const reference::ReferenceModel literal({5.5, 10.1}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7},
                                            300.0, 1e5, 0);
    long cases[4] = {0, 0, 0, 0};
    for (Bracket kind : {Bracket::A, Bracket::A_trippleprime}) {
        for (Index p = 1; p <= 10; ++p) {
            for (Index q = 1; q <= 10; ++q) {
                check_rows(kind, p, q, literal);
                count_prefix_cases(kind, p, q, cases);
            }
        }
    }
    for (long count : cases) {
        EXPECT_GT(count, 0);
    }
}

// The products found in a thread's table of run products (it starts at half its size and
// grows once it has made as many products as the half has entries): those of the terms of the
// pairs (p, 30), p <= 10, kept before the table grows, looked up again after it has grown,
// and those of the pairs up to (60, 30), more than the whole table holds, are each the
// product of its runs.
TEST(TermPieces, KeptRunProductsAreTheProducts) {
    std::set<std::array<int, 6>> runs; // of the numerators that passed through
    long wrong = 0;
    const auto visit = [&](RunProducts& kept, Index p) {
        for (Index w = 0; w <= std::min<Index>(p, 30); ++w) {
            TermHead head;
            if (!term_head(Bracket::A, p, 30, 1, w, head)) {
                continue;
            }
            for (Index r = w; r <= p + 31 - w; ++r) {
                TermPieces t;
                if (term_pieces(head, r, t)) {
                    const TermPieces::Run* n = t.numerator;
                    runs.insert({n[0].first, n[0].last, n[1].first, n[1].last, n[2].first,
                                 n[2].last});
                    wrong += !same_bits(kept.numerator(t), numerator_runs(t));
                }
            }
        }
    };
    std::size_t before_growth = 0, after_growth = 0;
    std::thread fresh([&] {
        RunProducts& kept = RunProducts::for_this_thread();
        for (Index p = 0; p <= 10; ++p) {
            visit(kept, p);
        }
        before_growth = runs.size();
        Index p = 11;
        for (; runs.size() <= RunProducts::count / 2; ++p) {
            visit(kept, p);
        }
        after_growth = runs.size();
        for (Index small = 0; small <= 10; ++small) {
            visit(kept, small);
        }
        for (; p <= 60; ++p) {
            visit(kept, p);
        }
    });
    fresh.join();
    EXPECT_LT(before_growth, static_cast<std::size_t>(RunProducts::count / 2));
    EXPECT_LT(after_growth, static_cast<std::size_t>(RunProducts::count));
    EXPECT_GT(runs.size(), static_cast<std::size_t>(RunProducts::count));
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace sorvellian
