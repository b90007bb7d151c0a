/*
 * Pins down how evaluating a Frac cancels integer factors and what that does to its lists.
 * Numerator and denominator each hold a list of integer and a list of floating factors; eval()
 * compares integers by position, block by block, and writes 1 over both members of an equal pair
 * before it gives the quotient. Because evaluation rewrites the lists, the tests check a list
 * before eval() to see construction and after it to see cancellation. The later tests cover
 * operands and copies, which keep their own lists, and scaling, which appends to the numerator of
 * a copy.
 */
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/fac.hpp"
#include "arithmetic/frac.hpp"
#include "arithmetic/ipow.hpp"
#include "arithmetic/product.hpp"
#include "tests/cpp/product_lists.hpp"

using sorvellian::Fac;
using sorvellian::Frac;
using sorvellian::ipow;
using sorvellian::Product;
using namespace sorvellian::testing;

namespace {

// Compares representations instead of values: 0.0 and -0.0 differ here, and a NaN equals a NaN
// with the same bits, neither of which == would give.
bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

} // namespace

TEST(FracEval, NearbyFactorialsCancelOnlyAlignedPositions) {
    // 500! 30! / (499! 28!) = 435000. The first block cancels 2 ... 499 against 2 ... 499; the
    // tails, shifted by one position, meet no equal factor.
    Frac f = (Fac(500) * Fac(30)) / (Fac(499) * Fac(28));
    // Fac(n) lists 2 ... n without the 1, hence n - 1 factors: 499 + 29 above and 498 + 27 below.
    ASSERT_EQ(f.numerator.int_count, 499 + 29);
    ASSERT_EQ(f.denominator.int_count, 498 + 27);

    // What is left includes 500 * 29 * 30 = 435000 in effect, but the uncancelled tails are still
    // multiplied and divided in floating point, so the last bit is off. The inexact value is the
    // expected one.
    EXPECT_EQ(f.eval(), 434999.99999999994);

    const std::vector<int> ones(498, 1);
    expect_lists(f.numerator, concat(concat(ones, {500}), range(2, 30)), {});
    expect_lists(f.denominator, concat(ones, range(2, 28)), {});
}

TEST(FracEval, CancellationComparesByPositionInBlocks) {
    // num and den are the integer lists before evaluation, num_after and den_after the same lists
    // once eval() has written its ones.
    const struct {
        const char* name;
        std::vector<int> num, den;
        std::vector<int> num_after, den_after;
        double value;
    } cases[] = {
        // Equal values at different positions do not cancel.
        {"[3, 2] / [2, 3]", {3, 2}, {2, 3}, {3, 2}, {2, 3}, 1.0},
        {"[2, 3, 4] / ipow(2, 3)", {2, 3, 4}, ints(ipow(2, 3)), {1, 3, 4}, {1, 2, 2}, 3.0},
        // Blocks of D = 2 compare (0,0), (1,1), (3,0), (4,1); a denominator factor already
        // replaced by 1 meets nothing but a 1 in a later block.
        {"[5, 7, 9, 5, 7] / [5, 7]", {5, 7, 9, 5, 7}, {5, 7}, {1, 1, 9, 5, 7}, {1, 1}, 9.0 * 35.0},
        {"[1, 5, 9, 7] / [7, 5]", {1, 5, 9, 7}, {7, 5}, {1, 1, 9, 1}, {1, 1}, 9.0},
        // D = 1: numerator positions 0, 2, 4 are compared, 1, 3, 5 never.
        {"[3, 7, 3, 7, 7, 7] / [7]", {3, 7, 3, 7, 7, 7}, {7}, {3, 7, 3, 7, 1, 7}, {1}, 3087.0},
        // D > N: one block, as long as the numerator.
        {"[4, 5] / [9, 5, 4]", {4, 5}, {9, 5, 4}, {4, 1}, {9, 1, 4}, 4.0 / 36.0},
        // Equal values cancel whatever they are, 0 and negatives included.
        {"[0, -3] / [0, -3]", {0, -3}, {0, -3}, {1, 1}, {1, 1}, 1.0},
        {"[-2, 6] / [-2, -6]", {-2, 6}, {-2, -6}, {1, 6}, {1, -6}, -1.0},
        {"[1, 1] / [1, 2]", {1, 1}, {1, 2}, {1, 1}, {1, 2}, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // make() fills the lists directly, so the positions compared are exactly those in the
        // table.
        Frac f = make(c.num) / make(c.den);
        EXPECT_EQ(f.eval(), c.value);
        expect_lists(f.numerator, c.num_after, {});
        expect_lists(f.denominator, c.den_after, {});
    }
}

TEST(FracEval, FiveOverTwoComparesExactlyFourPairs) {
    // Distinct values everywhere except one planted pair; it cancels only if that pair of
    // positions is compared.
    const bool compared[5][2] = {
        {true, false}, {false, true}, {false, false}, {true, false}, {false, true}};
    // With N = 5 and D = 2 a block starts D + 1 = 3 places after the previous one. Numerator 3
    // therefore meets denominator 0 and 4 meets 1, while numerator 2 falls between the blocks and
    // meets nothing.
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 2; ++j) {
            SCOPED_TRACE("numerator " + std::to_string(i) + ", denominator " + std::to_string(j));
            std::vector<int> num = {10, 11, 12, 13, 14};
            std::vector<int> den = {20, 21};
            // 99 occurs nowhere else, so the planted pair is the only one that can cancel.
            num[i] = 99;
            den[j] = 99;
            Frac f = make(num) / make(den);
            // The value is not needed; the call is made for its effect on the lists.
            f.eval();
            if (compared[i][j]) {
                num[i] = 1;
                den[j] = 1;
            }
            EXPECT_EQ(ints(f.numerator), num);
            EXPECT_EQ(ints(f.denominator), den);
        }
    }
}

TEST(FracEval, LargePowersCancelToAnExactRatio) {
    Frac f = ipow(10, 100) / ipow(10, 98);
    EXPECT_EQ(f.eval(), 100.0);
    // The first block cancels 98 pairs; position 98 is passed over and 99 meets a 1.
    expect_lists(f.numerator, concat(std::vector<int>(98, 1), {10, 10}), {});
    expect_lists(f.denominator, std::vector<int>(98, 1), {});
}

TEST(FracEval, FloatingFactorsNeverCancel) {
    Frac f = make({2}, {3.5}) / make({2}, {3.5});
    // The integer 2s cancel, the equal 3.5s stay in their lists and divide out only in the
    // quotient.
    EXPECT_EQ(f.eval(), 1.0);
    expect_lists(f.numerator, {1}, {3.5});
    expect_lists(f.denominator, {1}, {3.5});

    // One side without integer factors: nothing to compare, lists untouched.
    Frac no_den_ints = Product(Fac(4)) / 2.0;
    // The divisor 2.0 is a floating factor, so it does not cancel the integer 2 of 4!; the result
    // is 24 / 2.0.
    EXPECT_EQ(no_den_ints.eval(), 12.0);
    expect_lists(no_den_ints.numerator, {2, 3, 4}, {});
    expect_lists(no_den_ints.denominator, {}, {2.0});
}

TEST(FracEval, SecondEvaluationGivesIdenticalBits) {
    // Each maker builds a new Frac, since one that has been evaluated no longer has its original
    // lists. The pair {0, 3} / {0, 7} depends on cancellation: with both zeros replaced it is 3 /
    // 7, otherwise it would be 0 / 0.
    const std::function<Frac()> makers[] = {
        [] { return (Fac(500) * Fac(30)) / (Fac(499) * Fac(28)); },
        [] {
            return make({1, 5, 9, 7}, {0.1}) / make({7, 5}, {3.0});
        },
        [] {
            return make({0, 3}) / make({0, 7});
        },
        [] { return Product(Fac(20)) / Product(Fac(19)) * 0.3; },
    };
    for (const auto& m : makers) {
        Frac f = m();
        const double first = f.eval();
        // This pass runs over the lists the first one rewrote, so it must find no further pair
        // that changes the value.
        const double second = f.eval();
        EXPECT_TRUE(same_bits(first, second)) << first << " then " << second;
        Frac fresh = m();
        EXPECT_TRUE(same_bits(first, fresh.eval()));
    }
}

TEST(FracConstruction, ValuesFromProductsAndDoubles) {
    const struct {
        const char* name;
        std::function<Frac()> op;
        double value;
    } cases[] = {
        {"Product(2) / Product(3.5)", [] { return Product(2) / Product(3.5); }, 0.5714285714285714},
        {"2.25 / Product(2)", [] { return 2.25 / Product(2); }, 1.125},
        {"Product(3.5) / 4.1", [] { return Product(3.5) / 4.1; }, 0.853658536585366},
        {"Product(1) / Product(0)", [] { return Product(1) / Product(0); },
         std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frac f = c.op();
        // The zero denominator gives the IEEE infinity and no exception.
        EXPECT_EQ(f.eval(), c.value);
    }

    // A plain double operand becomes a floating factor on its own side of the fraction, and the
    // other lists stay empty.
    const Frac by_double = Product(3.5) / 4.1;
    expect_lists(by_double.numerator, {}, {3.5});
    expect_lists(by_double.denominator, {}, {4.1});
    const Frac of_double = 2.25 / Product(2);
    expect_lists(of_double.numerator, {}, {2.25});
    expect_lists(of_double.denominator, {2}, {});
}

TEST(FracConstruction, EvaluationLeavesOperandsAndCopiesUntouched) {
    const Product num(Fac(4));
    const Product den(Fac(3));
    Frac f = num / den;
    // Copied before the evaluation, so that lists shared between copies would show up as ones in
    // kept.
    const Frac kept = f;
    EXPECT_EQ(f.eval(), 4.0);
    expect_lists(f.numerator, {1, 1, 4}, {});
    expect_lists(num, {2, 3, 4}, {});
    expect_lists(den, {2, 3}, {});
    expect_lists(kept.numerator, {2, 3, 4}, {});
    expect_lists(kept.denominator, {2, 3}, {});
}

TEST(FracScaling, AppendsToACopyOfTheNumerator) {
    const Frac f = (Fac(3) * 5.0) / (Fac(3) * 3.5);

    Frac by_double = f * 3.5;
    expect_lists(by_double.numerator, {2, 3}, {5.0, 3.5});
    expect_lists(by_double.denominator, {2, 3}, {3.5});
    // The integers cancel and 5.0 * 3.5 / 3.5 remains.
    EXPECT_EQ(by_double.eval(), 5.0);

    // The 7 is the third integer factor of the numerator; nothing stands opposite it.
    Frac by_int = f * 7;
    expect_lists(by_int.numerator, {2, 3, 7}, {5.0});
    // After cancellation 7 * 5.0 / 3.5 remains.
    EXPECT_EQ(by_int.eval(), 10.0);
    expect_lists(by_int.numerator, {1, 1, 7}, {5.0});
    expect_lists(by_int.denominator, {1, 1}, {3.5});

    // The scaled operand is unchanged.
    expect_lists(f.numerator, {2, 3}, {5.0});
    expect_lists(f.denominator, {2, 3}, {3.5});
}

TEST(FracScaling, FullNumeratorThrowsLengthError) {
    // Fac(1001) holds the 1000 factors 2 ... 1001, which fills the integer list; one more must
    // throw. The fractions are never evaluated, as only the list lengths matter.
    const Frac full_int = Product(Fac(1001)) / Product(2);
    // make() stores without a bounds check, so 1000 factors is as far as it may be taken here.
    const Frac full_double = make({}, std::vector<double>(1000, 2.0)) / Product(2);
    EXPECT_THROW(full_int * 3, std::length_error);
    EXPECT_THROW(full_double * 3.0, std::length_error);
    // The other list of the same numerator still has room.
    expect_lists((full_int * 3.0).numerator, range(2, 1001), {3.0});
}
