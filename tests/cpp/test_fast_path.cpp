// The model's evaluation (batched factor lists, cached integral rows) against the literal
// term-by-term evaluation with Product and Frac: every double must be the same, bit for bit,
// NaN where the literal one is NaN, and bad arguments must fail alike.
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/integral_store.hpp"
#include "model/mixture_model.hpp"
#include "tests/reference/reference_model.hpp"

using sorvellian::Sorvellian;
using sorvellian::reference::ReferenceModel;

namespace {

struct Mixture {
    const char* name;
    std::vector<double> masses;
    std::vector<std::vector<double>> diameters;
    std::vector<double> mole_fractions;
    double T, p;
};

const std::vector<Mixture> mixtures = {
    {"reference", {5.5, 10.1}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7}, 300.0, 1e5},
    {"equal masses", {4.0, 4.0}, {{3.0, 3.2}, {3.2, 3.4}}, {0.5, 0.5}, 500.0, 2e5},
    {"helium-xenon",
     {6.6e-27, 2.18e-25},
     {{2.2e-10, 3.3e-10}, {3.3e-10, 4.4e-10}},
     {1e-6, 1.0 - 1e-6},
     1000.0,
     101325.0},
    {"heavy first", {1000.0, 1.0}, {{1.0, 1.5}, {1.5, 2.0}}, {1.0 - 1e-9, 1e-9}, 250.0, 5e4},
};

bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// The outcome of a call: its value, or the type and message of what it threw.
struct Outcome {
    double value = 0.0;
    std::string error;
};

template <class F> Outcome outcome(F f) {
    Outcome o;
    try {
        o.value = f();
    } catch (const std::length_error& e) {
        o.error = std::string("length_error: ") + e.what();
    } catch (const std::overflow_error& e) {
        o.error = std::string("overflow_error: ") + e.what();
    }
    return o;
}

void expect_same(const Outcome& fast, const Outcome& literal, const std::string& call) {
    EXPECT_EQ(fast.error, literal.error) << call;
    if (fast.error.empty()) {
        EXPECT_TRUE(same(fast.value, literal.value))
            << call << ": " << fast.value << " != " << literal.value;
    }
}

Sorvellian fast_model(const Mixture& m, int N) {
    return Sorvellian(m.masses, m.diameters, m.mole_fractions, m.T, m.p, N);
}

ReferenceModel literal_model(const Mixture& m, int N) {
    return ReferenceModel(m.masses, m.diameters, m.mole_fractions, m.T, m.p, N);
}

// The three bracket integrals, each with its fast and its literal evaluation.
struct Integral {
    const char* name;
    double (Sorvellian::*fast)(int, int, int, int) const;
    double (ReferenceModel::*literal)(int, int, int, int) const;
};

const Integral integrals[] = {
    {"A", &Sorvellian::A, &ReferenceModel::A},
    {"A_prime", &Sorvellian::A_prime, &ReferenceModel::A_prime},
    {"A_trippleprime", &Sorvellian::A_trippleprime, &ReferenceModel::A_trippleprime}};

// Every bracket integral at (p, q, r, l) gives the same value or the same error both ways.
void expect_integrals_agree(const Sorvellian& fast, const ReferenceModel& literal, int p, int q,
                            int r, int l, const std::string& where) {
    const std::string call = where + "(" + std::to_string(p) + ", " + std::to_string(q) + ", " +
                             std::to_string(r) + ", " + std::to_string(l) + ")";
    for (const Integral& integral : integrals) {
        expect_same(outcome([&] { return (fast.*integral.fast)(p, q, r, l); }),
                    outcome([&] { return (literal.*integral.literal)(p, q, r, l); }),
                    integral.name + call);
    }
}

} // namespace

TEST(FastPath, LinearSystemsAreBitIdentical) {
    for (const Mixture& m : mixtures) {
        for (int N = 0; N <= 12; ++N) {
            const Sorvellian fast = fast_model(m, N);
            const ReferenceModel literal = literal_model(m, N);
            for (int a = 0; a <= 2 * N; ++a) {
                EXPECT_TRUE(same(fast.delta_vector[a], literal.delta_vector[a]));
                for (int b = 0; b <= 2 * N; ++b) {
                    ASSERT_TRUE(same(fast.A_matrix[a][b], literal.A_matrix[a][b]))
                        << m.name << " N = " << N << " entry " << a << ", " << b;
                }
            }
        }
    }
}

// A sweep over mass ratios 0.01 ... 100, with x1 and T varying: every model after the first
// takes the integer parts of its A_prime terms from those kept, and must still be the literal
// model, bit for bit.
TEST(FastPath, MassSweepIsBitIdentical) {
    const int N = 7, count = 9;
    for (int k = 0; k < count; ++k) {
        const double s = static_cast<double>(k) / (count - 1);
        const double x1 = 0.05 + 0.9 * s;
        const Mixture m{"mass sweep", {5.5, 5.5 * std::pow(10.0, -2.0 + 4.0 * s)},
                        {{1.5, 2.0}, {2.0, 2.5}}, {x1, 1.0 - x1}, 200.0 + 1800.0 * s, 1e5};
        const Sorvellian fast = fast_model(m, N);
        const ReferenceModel literal = literal_model(m, N);
        for (int a = 0; a <= 2 * N; ++a) {
            for (int b = 0; b <= 2 * N; ++b) {
                ASSERT_TRUE(same(fast.A_matrix[a][b], literal.A_matrix[a][b]))
                    << "m2/m1 = " << m.masses[1] / m.masses[0] << " entry " << a << ", " << b;
            }
        }
    }
}

// Arguments over the model's domain and the corners only Python reaches: l <= 0, negative
// indices (negative powers become floating factors), empty ranges.
TEST(FastPath, BracketIntegralsAreBitIdentical) {
    for (const Mixture& m : {mixtures[0], mixtures[1], mixtures[3]}) {
        const Sorvellian fast = fast_model(m, 0);
        const ReferenceModel literal = literal_model(m, 0);
        for (int p = -3; p <= 8; ++p) {
            for (int q = -3; q <= 8; ++q) {
                for (int r = -3; r <= 18; ++r) {
                    for (int l = -3; l <= 7; ++l) {
                        expect_integrals_agree(fast, literal, p, q, r, l,
                                               std::string(" ") + m.name + " ");
                    }
                }
            }
        }
    }
}

TEST(FastPath, OverflowRegionAndCapacityLimitsAgree) {
    Sorvellian fast = fast_model(mixtures[0], 0);
    ReferenceModel literal = literal_model(mixtures[0], 0);
    const int big = 2147483647, small = -2147483647 - 1;
    // The last two hold A_prime terms whose shared numerator product overflows while their own
    // cancellations bring it back into range: they have to be multiplied out alone.
    const std::vector<std::vector<int>> cases = {
        {24, 24, 48, 1},  {27, 27, 27, 1},      {28, 28, 28, 1},  {24, 25, 47, 2},
        {82, 82, 165, 1}, {82, 82, 164, 2},     {83, 83, 167, 1}, {84, 84, 169, 1},
        {500, 0, 0, 1},   {big, big, 0, small}, {small, 5, 3, 1}, {3, 3, big, 1},
        {2, 2, 2, small}, {big, 1, big, big},   {2, 49, 45, 3},   {4, 47, 45, 2}};
    for (const auto& c : cases) {
        expect_integrals_agree(fast, literal, c[0], c[1], c[2], c[3], "");
    }
    // Collision sums whose terms overflow the double range, and sums too long for the lists.
    for (const auto& pq : std::vector<std::vector<int>>{{24, 24}, {25, 24}, {-1, 2}, {200, 0}}) {
        for (int ij : {12, 21}) {
            expect_same(outcome([&] { return fast.H_ij(pq[0], pq[1], ij); }),
                        outcome([&] { return literal.H_ij(pq[0], pq[1], ij); }), "H_ij");
            expect_same(outcome([&] { return fast.H_i(pq[0], pq[1], ij); }),
                        outcome([&] { return literal.H_i(pq[0], pq[1], ij); }), "H_i");
        }
        expect_same(outcome([&] { return fast.H_simple(pq[0], pq[1], 2); }),
                    outcome([&] { return literal.H_simple(pq[0], pq[1], 2); }), "H_simple");
    }
}

TEST(FastPath, CollisionSumsAreBitIdenticalForEveryOrientationAndSpecies) {
    for (const Mixture& m : mixtures) {
        Sorvellian fast = fast_model(m, 0);
        ReferenceModel literal = literal_model(m, 0);
        for (int p = -2; p <= 8; ++p) {
            for (int q = -2; q <= 8; ++q) {
                for (int ij : {12, 21, 1, 2, 0}) {
                    EXPECT_TRUE(same(fast.H_ij(p, q, ij), literal.H_ij(p, q, ij)));
                    EXPECT_TRUE(same(fast.H_i(p, q, ij), literal.H_i(p, q, ij)));
                    EXPECT_TRUE(same(fast.H_simple(p, q, ij), literal.H_simple(p, q, ij)));
                }
            }
        }
    }
}

// A store far too small for one construction keeps what fits, within its bound, and what it
// could not keep is made again to the same bits.
TEST(FastPath, StoreTooSmallForAConstructionChangesNoValue) {
    const std::size_t saved = sorvellian::store_capacity_bytes();
    for (std::size_t capacity : {std::size_t(0), std::size_t(4096), std::size_t(60000)}) {
        sorvellian::set_store_capacity(capacity);
        for (const Mixture& m : mixtures) {
            for (int N : {6, 3, 6}) {
                const Sorvellian fast = fast_model(m, N);
                EXPECT_LE(sorvellian::stored_bytes(), capacity);
                EXPECT_LE(sorvellian::stored_entries(), sorvellian::store_entry_limit());
                const ReferenceModel literal = literal_model(m, N);
                for (int a = 0; a <= 2 * N; ++a) {
                    for (int b = 0; b <= 2 * N; ++b) {
                        ASSERT_TRUE(same(fast.A_matrix[a][b], literal.A_matrix[a][b]))
                            << m.name << " N = " << N << " capacity " << capacity;
                    }
                }
            }
        }
    }
    sorvellian::set_store_capacity(saved);
}

// The rows of (q, p) are made along with those of (p, q), mostly from the same terms: at
// (q, p) every row must still be that of its own integral, whether it was made first or along
// with the other. The pairs reach denominators whose leading factorials multiply out past 2^53
// (17! 4! is just below it, 17! 5! above) and terms that cancel differently in the two orders.
TEST(FastPath, RowsOfTransposedPairsAreTheirOwn) {
    const Mixture& m = mixtures[0];
    const std::vector<std::vector<int>> pairs = {{1, 0},  {5, 2},  {9, 4},  {12, 11}, {17, 4},
                                                 {17, 5}, {18, 2}, {19, 1}, {20, 9},  {17, 14}};
    for (const auto& pq : pairs) {
        for (bool pq_first : {true, false}) {
            sorvellian::set_store_capacity(sorvellian::store_capacity_bytes()); // empties it
            Sorvellian fast = fast_model(m, 0);
            ReferenceModel literal = literal_model(m, 0);
            const int a = pq_first ? pq[0] : pq[1], b = pq_first ? pq[1] : pq[0];
            const std::string call = "(" + std::to_string(a) + ", " + std::to_string(b) + ")";
            // Each first call makes both rows; the second is then served from the first.
            EXPECT_TRUE(same(fast.H_ij(a, b, 12), literal.H_ij(a, b, 12))) << "H_ij" << call;
            EXPECT_TRUE(same(fast.H_ij(b, a, 12), literal.H_ij(b, a, 12))) << "H_ij" << call;
            EXPECT_TRUE(same(fast.H_i(a, b, 12), literal.H_i(a, b, 12))) << "H_i" << call;
            EXPECT_TRUE(same(fast.H_i(b, a, 21), literal.H_i(b, a, 21))) << "H_i" << call;
            EXPECT_TRUE(same(fast.H_i(b, a, 12), literal.H_i(b, a, 12))) << "H_i" << call;
            EXPECT_TRUE(same(fast.H_simple(a, b, 1), literal.H_simple(a, b, 1)))
                << "H_simple" << call;
            EXPECT_TRUE(same(fast.H_simple(b, a, 2), literal.H_simple(b, a, 2)))
                << "H_simple" << call;
        }
    }
}
