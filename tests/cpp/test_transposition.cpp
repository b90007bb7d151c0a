// The rule by which a term of (p, q) is taken to have the value of the same term of (q, p):
// each case below is checked against the literal evaluation of both terms' lists first, so a
// rule that called two different terms the same would fail here.
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/factor_lists.hpp"
#include "arithmetic/frac.hpp"
#include "engine/transposition.hpp"
#include "tests/cpp/product_lists.hpp"

using sorvellian::FactorChain;
using sorvellian::Index;
using sorvellian::same_when_transposed;

namespace {

// numerator / (x! y!), evaluated as a Frac is.
double literal(const std::vector<int>& numerator, Index x, Index y) {
    const sorvellian::Product denominator =
        sorvellian::Fac(static_cast<int>(x)) * sorvellian::Fac(static_cast<int>(y));
    return (sorvellian::testing::make(numerator) / denominator).eval();
}

FactorChain chain(const std::vector<int>& factors) {
    FactorChain c;
    for (int f : factors) {
        c.append(f);
    }
    return c;
}

bool same_rule(const std::vector<int>& numerator, Index x, Index y) {
    const auto length = sorvellian::factorial_length(x) + sorvellian::factorial_length(y);
    return same_when_transposed(chain(numerator), static_cast<int>(length), x, y);
}

} // namespace

// In 3! 5! the factor 3 stands at positions 1 and 3, in 5! 3! at positions 1 and 5: the
// numerator's 3 at position 3 cancels in the one order, its 3 at position 5 in the other,
// and the large factors between them round differently.
TEST(Transposition, OddFactorsCancelledAtDifferentPositionsDiffer) {
    const std::vector<int> numerator = {46311, 31260, 89715, 3, 29676, 3, 7};
    ASSERT_NE(literal(numerator, 3, 5), literal(numerator, 5, 3));
    EXPECT_FALSE(same_rule(numerator, 3, 5));
}

// A power of two cancelled at different positions scales the numerator's product exactly
// alike in both orders.
TEST(Transposition, PowersOfTwoCancelledAtDifferentPositionsAgree) {
    const std::vector<int> moved = {46311, 31260, 4, 89715, 4, 29676, 7};
    ASSERT_EQ(literal(moved, 3, 5), literal(moved, 5, 3));
    EXPECT_TRUE(same_rule(moved, 3, 5));
}

// Past 2^53 the two orders of the leading factorials may round apart (20! 11! against 11! 20!)
// or not (a factor 2 scales exactly wherever it stands); below it they always agree.
TEST(Transposition, LeadingFactorialsAgreeWhereTheyMultiplyOutAlike) {
    const std::vector<int> untouched = {1, 1, 1};
    ASSERT_NE(literal(untouched, 20, 11), literal(untouched, 11, 20));
    EXPECT_FALSE(same_rule(untouched, 20, 11));
    ASSERT_EQ(literal(untouched, 20, 2), literal(untouched, 2, 20));
    EXPECT_TRUE(same_rule(untouched, 20, 2));
    EXPECT_TRUE(same_rule(untouched, 17, 4)); // 17! 4! < 2^53
    // The 5 that both orders hold at position 3 cancels in both; what is left of 17! 15! and
    // of 15! 17! then agrees, though the whole of them would not.
    const std::vector<int> five_in_both = {1, 1, 1, 5};
    ASSERT_EQ(literal(five_in_both, 17, 15), literal(five_in_both, 15, 17));
    ASSERT_NE(literal(untouched, 17, 15), literal(untouched, 15, 17));
    EXPECT_TRUE(same_rule(five_in_both, 17, 15));
}

// A negative argument stands for the empty factorial, as it does in the lists: (-3)! 5! and
// 5! (-3)! both hold 5! alone.
TEST(Transposition, NegativeArgumentsAreEmptyFactorials) {
    const std::vector<int> numerator = {5, 7, 2};
    ASSERT_EQ(literal(numerator, 0, 5), literal(numerator, 5, 0));
    EXPECT_TRUE(same_rule(numerator, -3, 5));
    EXPECT_TRUE(same_rule(numerator, 5, -3));
    EXPECT_TRUE(same_rule(numerator, -1, -7));
}
