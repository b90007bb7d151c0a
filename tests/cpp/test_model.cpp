// Bracket integrals, the mass-fraction exchange of the collision sums and the constructor's
// fields, checked bit for bit in C++ where the model's fields can be set and read directly.
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/mixture_model.hpp"

namespace {

using sorvellian::Sorvellian;

struct Case {
    int p, q, r, l;
    double expected;
};

// A model of order 0 (cheap to assemble) whose mass fractions come from the given masses.
Sorvellian model_with_masses(double m1, double m2) {
    return Sorvellian({m1, m2}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7}, 300.0, 100000.0, 0);
}

Sorvellian reference_model() {
    return Sorvellian({5.5, 10.1}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7}, 300.0, 100000.0, 5);
}

void expect_table(double (Sorvellian::*integral)(int, int, int, int) const, const Sorvellian& model,
                  const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.p << ", " << c.q << ", " << c.r << ", " << c.l << ")");
        EXPECT_EQ((model.*integral)(c.p, c.q, c.r, c.l), c.expected);
    }
}

// Zeros that are returned without building a term, or from terms that vanish, are +0.0.
void expect_positive_zeros(double (Sorvellian::*integral)(int, int, int, int) const,
                           const Sorvellian& model, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.p << ", " << c.q << ", " << c.r << ", " << c.l << ")");
        const double v = (model.*integral)(c.p, c.q, c.r, c.l);
        EXPECT_EQ(v, 0.0);
        EXPECT_FALSE(std::signbit(v));
    }
}

TEST(ModelFields, ReferenceModelHoldsItsInputsAndDerivedValues) {
    const Sorvellian model = reference_model();
    EXPECT_EQ(model.masses, (std::vector<double>{5.5, 10.1}));
    EXPECT_EQ(model.pure_diameters, (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(model.mole_fractions, (std::vector<double>{0.3, 0.7}));
    EXPECT_EQ(model.order, 5);
    EXPECT_EQ(model.T, 300.0);
    // 0 + 5.5 + 10.1 is exactly the double 15.6.
    EXPECT_EQ(model.total_mass, 15.6);
    EXPECT_EQ(model.M1, 5.5 / 15.6);
    EXPECT_EQ(model.M2, 10.1 / 15.6);
    EXPECT_EQ(model.x1, 0.3);
    EXPECT_EQ(model.x2, 0.7);
    EXPECT_EQ(model.sigma1, 1.5);
    EXPECT_EQ(model.sigma2, 2.5);
    EXPECT_EQ(model.sigma12, 2.0);
    EXPECT_EQ(model.number_density, 100000.0 / (300.0 * 1.38064852e-23));
    ASSERT_EQ(model.A_matrix.size(), 11u);
    for (const auto& row : model.A_matrix) {
        EXPECT_EQ(row.size(), 11u);
    }
    EXPECT_EQ(model.delta_vector.size(), 11u);
}

TEST(ModelFields, ConstructorRejectsBadInputWithTheDecidedExceptionTypes) {
    const std::vector<double> masses{5.5, 10.1};
    const std::vector<std::vector<double>> diameters{{1.5, 2.0}, {2.0, 2.5}};
    const std::vector<double> x{0.3, 0.7};
    for (int N : {-1, -2147483647 - 1, 1 << 30}) {
        SCOPED_TRACE(N);
        EXPECT_THROW(Sorvellian(masses, diameters, x, 300.0, 1e5, N), std::length_error);
    }
    EXPECT_EQ(Sorvellian::max_order, 82);
    for (int N : {83, (1 << 30) - 1}) {
        SCOPED_TRACE(N);
        EXPECT_THROW(Sorvellian(masses, diameters, x, 300.0, 1e5, N), std::invalid_argument);
    }
    EXPECT_THROW(Sorvellian({5.5}, diameters, x, 300.0, 1e5, 1), std::invalid_argument);
    EXPECT_THROW(Sorvellian(masses, {{1.5, 2.0}}, x, 300.0, 1e5, 1), std::invalid_argument);
    EXPECT_THROW(Sorvellian(masses, diameters, {0.3}, 300.0, 1e5, 1), std::invalid_argument);
    EXPECT_THROW(Sorvellian(masses, diameters, x, 0.0, 1e5, 1), std::invalid_argument);
    EXPECT_THROW(Sorvellian({1.0, -1.0}, diameters, x, 300.0, 1e5, 1), std::invalid_argument);
}

// --- A -----------------------------------------------------------------------------------------

const std::vector<Case> a_values = {
    {1, 1, 1, 1, -13.75},
    {0, 0, 1, 1, -1.0},
    {1, 0, 1, 1, -2.5},
    {2, 2, 2, 1, 104.125},
    {2, 3, 3, 2, -65.25},
    {1, 2, 3, 1, -4.75},
    {2, 1, 3, 1, -4.75},
    {2, 2, 5, 1, -0.25},
    {5, 5, 5, 3, -2404.0520833333335},
    // The sum of per-term quotients, not the exact 895/8.
    {3, 3, 4, 1, 111.87500000000001},
    // (p - w)! precedes (q - w)! in the denominator, so p and q do not commute bit for bit.
    {2, 5, 6, 1, 3.4114583333333335},
    {5, 2, 6, 1, 3.4114583333333344},
    // l = 0 starts at w = -1 with the floating factor 8^-1.
    {2, 2, 2, 0, 73.9375},
};

TEST(BracketIntegralA, BitExactValuesDoNotDependOnTheModel) {
    expect_table(&Sorvellian::A, reference_model(), a_values);
    Sorvellian other = model_with_masses(3.0, 7.0);
    expect_table(&Sorvellian::A, other, a_values);
    other.M1 = 0.9;
    other.M2 = 0.05;
    other.T = 17.0;
    expect_table(&Sorvellian::A, other, a_values);
}

TEST(BracketIntegralA, EmptyRangesAndVanishingTermsGiveZero) {
    expect_positive_zeros(&Sorvellian::A, reference_model(),
                          {
                              {1, 1, 4, 1, 0.0}, // p + q + 1 - r < l - 1
                              {2, 2, 6, 1, 0.0},
                              {0, 3, 2, 2, 0.0}, // p < l - 1
                              {-1, 2, 1, 1, 0.0},
                              {0, 0, 0, 1, 0.0}, // the only term has F(w) = 0
                          });
}

// --- A_prime -----------------------------------------------------------------------------------

TEST(BracketIntegralAPrime, BitExactValuesForMassFractions03And07) {
    const Sorvellian model = model_with_masses(3.0, 7.0);
    ASSERT_EQ(model.M1, 0.3);
    ASSERT_EQ(model.M2, 0.7);
    const std::vector<Case> values = {
        // One term, mathematically equal to M2.
        {0, 0, 1, 1, 0.6999999999999998},
        // Exact value 2093/800.
        {1, 1, 1, 1, 2.6162499999999995},
        {2, 2, 2, 1, -7.416088749999998},
        {3, 4, 4, 2, 4.952161541249998},
        {4, 3, 4, 2, 4.952161541249998},
        {5, 5, 5, 3, 4.469701726802811},
        {9, 9, 9, 4, -1.4623431055828875},
        {12, 12, 12, 1, -0.2804599013041542},
        {2, 5, 6, 1, -0.15254540911458314},
        {5, 2, 6, 1, -0.1525454091145832},
        {27, 27, 27, 1, 1.2690860138849328e-10},
    };
    expect_table(&Sorvellian::A_prime, model, values);
    // Only the mass fractions matter: different masses in the same ratio, another temperature
    // and other diameters give the same doubles.
    const Sorvellian same_fractions({6.0, 14.0}, {{1.0, 4.0}, {4.0, 3.0}}, {0.5, 0.5}, 1000.0, 2e5,
                                    0);
    ASSERT_EQ(same_fractions.M1, 0.3);
    ASSERT_EQ(same_fractions.M2, 0.7);
    expect_table(&Sorvellian::A_prime, same_fractions, values);
}

TEST(BracketIntegralAPrime, FollowsTheModelsMassFractions) {
    expect_table(&Sorvellian::A_prime, model_with_masses(1.0, 1.0), {{2, 2, 2, 1, -3.25390625}});
    expect_table(&Sorvellian::A_prime, model_with_masses(6.0, 4.0),
                 {{2, 2, 2, 1, -2.0070400000000004}});
    expect_table(&Sorvellian::A_prime, reference_model(), {{1, 1, 1, 1, 2.2997529116935556}});
    // The fields are read at the time of the call.
    Sorvellian model = model_with_masses(1.0, 1.0);
    model.M1 = 0.6;
    model.M2 = 0.4;
    EXPECT_EQ(model.A_prime(2, 2, 2, 1), -2.0070400000000004);
}

TEST(BracketIntegralAPrime, EmptyRangesAndVanishingTermsGiveZero) {
    expect_positive_zeros(&Sorvellian::A_prime, model_with_masses(3.0, 7.0),
                          {
                              {1, 1, 1, 3, 0.0},  // l - 1 above i_max
                              {0, 0, 2, 1, 0.0},  // p + q + 1 - r < 0
                              {-1, 2, 1, 1, 0.0}, // negative p
                              {3, 3, 0, 1, 0.0},  // four terms, each with mu = 0
                              {0, 0, 0, 1, 0.0},
                          });
}

// --- A_trippleprime ----------------------------------------------------------------------------

TEST(BracketIntegralATrippleprime, BitExactValuesDoNotDependOnTheModel) {
    const std::vector<Case> values = {
        {2, 3, 2, 2, 3.69140625},
        {1, 1, 2, 2, 0.5},
        {2, 2, 2, 2, 2.40625},
        {2, 2, 3, 2, -0.875},
        {3, 3, 4, 2, 1.22265625},
        {5, 5, 5, 4, -0.4676106770833333},
        {5, 5, 4, 2, 19.47850227355957},
        // (p - w)! precedes (q - w)! in the denominator.
        {3, 6, 6, 2, 0.208892822265625},
        {6, 3, 6, 2, 0.20889282226562506},
    };
    expect_table(&Sorvellian::A_trippleprime, reference_model(), values);
    Sorvellian other = model_with_masses(3.0, 7.0);
    other.M1 = 0.01;
    other.M2 = 0.99;
    expect_table(&Sorvellian::A_trippleprime, other, values);
}

TEST(BracketIntegralATrippleprime, DiffersFromScaledABitwiseButNotRationally) {
    const Sorvellian model = model_with_masses(3.0, 7.0);
    EXPECT_EQ(model.A(5, 5, 4, 2) * std::ldexp(1.0, -10), 19.478502273559567);
    EXPECT_EQ(model.A_trippleprime(5, 5, 4, 2), 19.47850227355957);
}

TEST(BracketIntegralATrippleprime, ZeroForVanishingIndexOddOrderOrVanishingTerm) {
    expect_positive_zeros(&Sorvellian::A_trippleprime, model_with_masses(3.0, 7.0),
                          {
                              {0, 3, 2, 2, 0.0},
                              {3, 0, 2, 2, 0.0},
                              {2, 3, 2, 1, 0.0},
                              {3, 3, 3, 3, 0.0},
                              {2, 3, 2, -1, 0.0}, // -1 is odd
                              {2, 3, 2, -3, 0.0},
                              {1, 1, 1, 2, 0.0}, // the only term has F(1) = 0
                          });
}

// --- Overflow and the capacity of the factor lists ---------------------------------------------

enum class Outcome { NaN, Fits, Overflows };

struct Limit {
    double (Sorvellian::*integral)(int, int, int, int) const;
    const char* name;
    int p, q, r, l;
    Outcome outcome;
};

// Where both products overflow the double range the term is inf/inf, NaN. The longest lists of
// the largest order, 82, still fit the factor lists; one order more does not.
TEST(BracketIntegrals, OverflowGivesNaNAndTheListCapacityBoundsTheOrder) {
    const Sorvellian model = model_with_masses(3.0, 7.0);
    const std::vector<Limit> limits = {
        {&Sorvellian::A, "A", 24, 24, 48, 1, Outcome::NaN},
        // The longest lists of H_ij at N = 82: p = q = 82, l = 1, r = 2N + 1.
        {&Sorvellian::A, "A", 82, 82, 165, 1, Outcome::Fits},
        {&Sorvellian::A, "A", 84, 84, 169, 1, Outcome::Overflows},
        {&Sorvellian::A_prime, "A_prime", 28, 28, 28, 1, Outcome::NaN},
        // The numerator of A_prime(N, N, 2N + 1, 1) at i = w = 0 holds 12 N + 8 integer
        // factors: 992 at N = 82, 1004 at N = 83.
        {&Sorvellian::A_prime, "A_prime", 82, 82, 165, 1, Outcome::Fits},
        {&Sorvellian::A_prime, "A_prime", 83, 83, 167, 1, Outcome::Overflows},
        // The factorial of 1004 alone exceeds the list.
        {&Sorvellian::A_prime, "A_prime", 500, 0, 0, 1, Outcome::Overflows},
        {&Sorvellian::A_trippleprime, "A_trippleprime", 24, 25, 47, 2, Outcome::NaN},
        // The longest lists of H_simple at N = 82: p = q = 82, l = 2, r = 2N.
        {&Sorvellian::A_trippleprime, "A_trippleprime", 82, 82, 164, 2, Outcome::Fits},
    };
    for (const Limit& c : limits) {
        SCOPED_TRACE(::testing::Message() << c.name << "(" << c.p << ", " << c.q << ", " << c.r
                                          << ", " << c.l << ")");
        const auto call = [&] { return (model.*c.integral)(c.p, c.q, c.r, c.l); };
        switch (c.outcome) {
        case Outcome::NaN:
            EXPECT_TRUE(std::isnan(call()));
            break;
        case Outcome::Fits:
            EXPECT_NO_THROW(call());
            break;
        case Outcome::Overflows:
            EXPECT_THROW(call(), std::length_error);
            break;
        }
    }
}

// --- Exchange of the mass fractions by orientation 21 -------------------------------------------

// Orientation 21 must evaluate exactly what orientation 12 evaluates on a model whose mass
// fractions are exchanged.
TEST(MassFractionExchange, Orientation21SeesTheExchangedFractionsThroughout) {
    Sorvellian model = reference_model();
    Sorvellian exchanged = model;
    std::swap(exchanged.M1, exchanged.M2);
    for (auto [p, q] : {std::pair{0, 0}, {1, 1}, {2, 1}, {1, 3}, {0, 2}}) {
        SCOPED_TRACE(::testing::Message() << "(" << p << ", " << q << ")");
        EXPECT_EQ(model.H_i(p, q, 21), exchanged.H_i(p, q, 12));
        EXPECT_EQ(model.H_ij(p, q, 21), exchanged.H_ij(p, q, 12));
        // Only 21 exchanges; any other orientation leaves the fractions as stored.
        for (int ij : {0, 1, 2, 11, 13, 31, 121, -21}) {
            SCOPED_TRACE(ij);
            EXPECT_EQ(model.H_i(p, q, ij), model.H_i(p, q, 12));
            EXPECT_EQ(model.H_ij(p, q, ij), model.H_ij(p, q, 12));
        }
    }
}

TEST(MassFractionExchange, FractionsAreRestoredOnEveryWayOut) {
    Sorvellian model = reference_model();
    const double M1 = model.M1;
    const double M2 = model.M2;
    const auto expect_restored = [&] {
        EXPECT_EQ(model.M1, M1);
        EXPECT_EQ(model.M2, M2);
    };
    model.H_i(2, 1, 21);
    expect_restored();
    model.H_ij(2, 1, 21);
    expect_restored();
    // Empty double sums.
    EXPECT_EQ(model.H_ij(-1, 2, 21), 0.0);
    expect_restored();
    EXPECT_EQ(model.H_i(-1, 2, 21), 0.0);
    expect_restored();
    // A term whose lists exceed the capacity leaves the call by an exception.
    EXPECT_THROW(model.H_i(500, 500, 21), std::length_error);
    expect_restored();
    EXPECT_THROW(model.H_ij(500, 500, 21), std::length_error);
    expect_restored();
    EXPECT_EQ(model.A_prime(1, 1, 1, 1), 2.2997529116935556);
}

} // namespace
