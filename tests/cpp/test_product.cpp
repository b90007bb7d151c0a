/*
 * Checks the factor lists that a product keeps, integers and floats apart, and the double they
 * multiply out to. The tests build products from single values, factorials, powers and
 * multiplication, then compare both lists entry by entry and, in many cases, the evaluated value
 * exactly. Order is part of what is compared, because rounding depends on it. The later tests fill
 * a list to its limit of 1000 entries and go past it, expecting a length error with a fixed
 * message and, for in-place multiplication, an untouched left operand.
 */
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/fac.hpp"
#include "arithmetic/ipow.hpp"
#include "arithmetic/product.hpp"
#include "tests/cpp/product_lists.hpp"

using sorvellian::Fac;
using sorvellian::ipow;
using sorvellian::Product;
using namespace sorvellian::testing;

namespace {

// Passes only if the operation throws std::length_error with exactly this text. A normal return is
// recorded as a failure, and an exception of another type is not caught here, so it reaches the
// test framework and fails the test.
void expect_length_error(const std::function<void()>& op, const std::string& message) {
    try {
        op();
        ADD_FAILURE() << "expected std::length_error \"" << message << "\"";
    } catch (const std::length_error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// The case tables below hold these messages by reference, so they have to outlive every table; at
// namespace scope they do.
const std::string full_ints = "Product holds at most 1000 integer factors";
const std::string full_doubles = "Product holds at most 1000 floating factors";

} // namespace

TEST(Fac, EvalIsTheFactorialInSixtyFourBits) {
    // 13! = 6227020800 no longer fits 32 bits, and 20! is the largest factorial that fits a signed
    // 64-bit integer. Arguments below 2, down to INT_MIN, give 1.
    const struct {
        int n;
        std::int64_t value;
    } cases[] = {{INT_MIN, 1}, {-4, 1},  {0, 1},           {1, 1},
                 {2, 2},       {5, 120}, {13, 6227020800}, {20, 2432902008176640000}};
    for (const auto& c : cases) {
        EXPECT_EQ(Fac(c.n).eval(), c.value) << "n = " << c.n;
    }
}

TEST(Fac, EvalPastTwentyThrowsOverflow) {
    // 21! is about 5.1e19, past the signed 64-bit maximum of about 9.2e18, so evaluation has to
    // throw from here on instead of wrapping.
    for (int n : {21, 22, 1000, INT_MAX}) {
        EXPECT_THROW(Fac(n).eval(), std::overflow_error) << "n = " << n;
    }
}

TEST(Product, SingleFactorConstructors) {
    // No factors at all is a valid product, and its value is 1.
    expect_lists(Product(), {}, {});
    EXPECT_EQ(Product().eval(), 1.0);
    expect_lists(Product(3), {3}, {});
    expect_lists(Product(-7), {-7}, {});
    expect_lists(Product(3.5), {}, {3.5});
    EXPECT_EQ(Product(3.5).eval(), 3.5);
}

// The factor 1 is not stored, so n! takes n - 1 entries and any n below 2 leaves both lists empty.
// The capacity tests rely on this count.
TEST(Product, FromFactorialHoldsTwoToN) {
    const struct {
        int n;
        std::vector<int> factors;
        double value;
    } cases[] = {
        {5, {2, 3, 4, 5}, 120.0}, {2, {2}, 2.0}, {1, {}, 1.0}, {0, {}, 1.0}, {-3, {}, 1.0},
        {INT_MIN, {}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Fac(" + std::to_string(c.n) + ")");
        const Product p(Fac(c.n));
        expect_lists(p, c.factors, {});
        EXPECT_EQ(p.eval(), c.value);
    }
}

TEST(Product, CopyTakesCountsAndUsedEntries) {
    const Product source = make({2, 3, 4}, {0.5, 3.0});
    const Product copy(source);
    expect_lists(copy, {2, 3, 4}, {0.5, 3.0});

    // Assignment over a longer product shrinks the counts to the source's.
    Product target = make({9, 9, 9, 9, 9}, {1.0, 2.0, 3.0});
    // Had the old counts survived, the two trailing 9s and the 3.0 would still be multiplied in.
    target = source;
    expect_lists(target, {2, 3, 4}, {0.5, 3.0});
}

TEST(Product, MultiplicationConcatenatesLeftOperandFirst) {
    const struct {
        const char* name;
        // A callable per case lets the operand types (Fac, int, double, Product) pick the overload
        // under test, while the loop handles them all as Product.
        std::function<Product()> op;
        // Factors are neither sorted nor merged: Fac(3) * Fac(2) gives 2, 3, 2, and the 1s in [4,
        // 1] * [1, 4] stay.
        std::vector<int> ints;
        std::vector<double> doubles;
        double value;
    } cases[] = {
        {"Fac(1) * Fac(3)", [] { return Fac(1) * Fac(3); }, {2, 3}, {}, 6.0},
        {"Fac(3) * Fac(2)", [] { return Fac(3) * Fac(2); }, {2, 3, 2}, {}, 12.0},
        {"Fac(2) * Fac(4)", [] { return Fac(2) * Fac(4); }, {2, 2, 3, 4}, {}, 48.0},
        {"Fac(0) * Fac(-2)", [] { return Fac(0) * Fac(-2); }, {}, {}, 1.0},
        {"Fac(3) * 3.0", [] { return Fac(3) * 3.0; }, {2, 3}, {3.0}, 18.0},
        {"Fac(1) * 2.5", [] { return Fac(1) * 2.5; }, {}, {2.5}, 2.5},
        {"Product(2) * Product(3.5)", [] { return Product(2) * Product(3.5); }, {2}, {3.5}, 7.0},
        {"Product(2) * 2", [] { return Product(2) * 2; }, {2, 2}, {}, 4.0},
        {"Product(3.5) * 3", [] { return Product(3.5) * 3; }, {3}, {3.5}, 10.5},
        {"Product(2) * 1.5", [] { return Product(2) * 1.5; }, {2}, {1.5}, 3.0},
        {"[2, 5]/[0.5] * [7]/[3.0, 0.25]",
         [] {
             return make({2, 5}, {0.5}) * make({7}, {3.0, 0.25});
         },
         {2, 5, 7},
         {0.5, 3.0, 0.25},
         26.25},
        {"[4, 1] * [1, 4]",
         [] {
             return make({4, 1}, {}) * make({1, 4}, {});
         },
         {4, 1, 1, 4},
         {},
         16.0},
        {"empty * empty", [] { return Product() * Product(); }, {}, {}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Product p = c.op();
        expect_lists(p, c.ints, c.doubles);
        EXPECT_EQ(p.eval(), c.value);
    }
}

TEST(Product, InPlaceMultiplicationAppendsToTheLeftOperand) {
    Product by_product = make({2}, {3.5});
    const Product two(2);
    by_product *= two;
    expect_lists(by_product, {2, 2}, {3.5});
    EXPECT_EQ(by_product.eval(), 14.0);
    expect_lists(two, {2}, {});

    Product by_int = make({2}, {3.5});
    by_int *= 4;
    expect_lists(by_int, {2, 4}, {3.5});

    Product by_double = make({2}, {3.5});
    by_double *= 4.1;
    expect_lists(by_double, {2}, {3.5, 4.1});

    // The in-place forms return the left operand, so they chain.
    Product chained = make({2}, {});
    (chained *= 3) *= 0.5;
    expect_lists(chained, {2, 3}, {0.5});

    // A product multiplied by itself appends a copy of its lists as they were.
    Product self = make({2, 3}, {0.5});
    // Both operands are one object, so the lengths have to be fixed before appending; a loop that
    // reread them would keep copying its own new entries.
    self *= self;
    expect_lists(self, {2, 3, 2, 3}, {0.5, 0.5});
}

TEST(Product, EvalMultipliesIntegersThenFloatsLeftToRight) {
    EXPECT_EQ(make({2, 3, 4}, {0.5, 3.0}).eval(), 36.0);

    // Integer factors first: ((1 * 3) * 0.1) * 10 rounds differently from ((1 * 0.1) * 10) * 3.
    const double ints_first = ((1.0 * 3.0) * 0.1) * 10.0;
    // Guards the example itself: the two orders give 3.0000000000000004 and 3.0. If they agreed,
    // the next check could not tell the orders apart.
    ASSERT_NE(ints_first, ((1.0 * 0.1) * 10.0) * 3.0);
    EXPECT_EQ(make({3}, {0.1, 10.0}).eval(), ints_first);

    // Floating factors in list order: ((1 * 0.1) * 3) * 10 versus ((1 * 0.1) * 10) * 3.
    const double in_order = ((1.0 * 0.1) * 3.0) * 10.0;
    ASSERT_NE(in_order, ((1.0 * 0.1) * 10.0) * 3.0);
    EXPECT_EQ(make({}, {0.1, 3.0, 10.0}).eval(), in_order);

    // Each integer factor enters as a double; there is no integer product that could overflow.
    const double big = 2147483647.0;
    // The product is close to 2^93, beyond 64-bit integers, so the expected value is rounded after
    // each step just as the evaluation is.
    EXPECT_EQ(make({INT_MAX, INT_MAX, INT_MAX}, {}).eval(), ((1.0 * big) * big) * big);
    // The result, 2^31, is one more than an int can hold.
    EXPECT_EQ(make({INT_MIN, -1}, {}).eval(), 2147483648.0);
    EXPECT_EQ(make({5, 0, 7}, {2.5}).eval(), 0.0);
}

// A positive power repeats the base, a zero power stores a single 1 even for base 0, and a
// negative power becomes one floating factor, so 2^-2 is stored as 0.25. Base -1 is reduced to one
// sign by parity, which is why power 1001 fits although 1001 repeated entries would not.
TEST(Ipow, FactorLists) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int base;
        std::int64_t power;
        std::vector<int> ints;
        std::vector<double> doubles;
        double value;
    } cases[] = {
        {2, 3, {2, 2, 2}, {}, 8.0},
        {8, 3, {8, 8, 8}, {}, 512.0},
        {4, 1, {4}, {}, 4.0},
        {0, 2, {0, 0}, {}, 0.0},
        {-3, 3, {-3, -3, -3}, {}, -27.0},
        {7, 0, {1}, {}, 1.0},
        {0, 0, {1}, {}, 1.0},
        {-1, 0, {1}, {}, 1.0},
        {2, -2, {}, {0.25}, 0.25},
        {4, -1, {}, {0.25}, 0.25},
        {0, -1, {}, {inf}, inf},
        {-1, 5, {-1}, {}, -1.0},
        {-1, 4, {1}, {}, 1.0},
        {-1, 1001, {-1}, {}, -1.0},
        {-1, -3, {}, {-1.0}, -1.0},
        {-1, -2, {}, {1.0}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ipow(" + std::to_string(c.base) + ", " + std::to_string(c.power) + ")");
        const Product p = ipow(c.base, c.power);
        expect_lists(p, c.ints, c.doubles);
        EXPECT_EQ(p.eval(), c.value);
    }

    expect_lists(ipow(10, 100), std::vector<int>(100, 10), {});
}

TEST(Capacity, ListsHoldExactlyOneThousandFactors) {
    // 1001! holds 2 to 1001, exactly 1000 factors.
    const Product full(Fac(1001));
    expect_lists(full, range(2, 1001), {});

    expect_lists(ipow(2, 1000), std::vector<int>(1000, 2), {});
    // 2^1000 is exact in a double, so it can be compared with ldexp.
    EXPECT_EQ(ipow(2, 1000).eval(), std::ldexp(1.0, 1000));

    std::vector<int> joined = range(2, 500);
    const std::vector<int> tail = range(2, 502);
    joined.insert(joined.end(), tail.begin(), tail.end());
    // 499 + 501 entries fill the list exactly.
    expect_lists(Fac(500) * Fac(502), joined, {});

    // The two lists are counted separately, so a full integer list still takes a floating factor.
    expect_lists(Fac(1001) * 2.0, range(2, 1001), {2.0});
    std::vector<int> threes(999, 3);
    const Product almost_full = make(threes, {});
    // Added only after almost_full was built from the 999 threes, turning the vector into the
    // expected result of the multiplication below.
    threes.push_back(4);
    expect_lists(almost_full * 4, threes, {});
}

TEST(Capacity, GrowingPastOneThousandThrowsLengthError) {
    const Product full_int(Fac(1001));
    const Product full_double = make({}, std::vector<double>(1000, 1.5));
    // Each case needs at least one entry too many: Fac(500) * Fac(503) needs 499 + 502 = 1001. The
    // power 1 << 40 has zero low 32 bits, so narrowing it to int before the check would make it
    // look like power 0.
    const struct {
        const char* name;
        std::function<void()> op;
        const std::string& message;
    } cases[] = {
        {"Product(Fac(1002))", [] { Product p(Fac(1002)); }, full_ints},
        {"Product(Fac(INT_MAX))", [] { Product p(Fac(INT_MAX)); }, full_ints},
        {"ipow(2, 1001)", [] { ipow(2, 1001); }, full_ints},
        {"ipow(7, 1 << 40)", [] { ipow(7, std::int64_t(1) << 40); }, full_ints},
        {"Fac(500) * Fac(503)", [] { Fac(500) * Fac(503); }, full_ints},
        {"full * 3", [&] { full_int * 3; }, full_ints},
        {"full * Product(2)", [&] { full_int* Product(2); }, full_ints},
        {"Product(2) * full", [&] { Product(2) * full_int; }, full_ints},
        {"full doubles * 2.5", [&] { full_double * 2.5; }, full_doubles},
        {"Fac(3) * 2.0 * full doubles", [&] { (Fac(3) * 2.0) * full_double; }, full_doubles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_length_error(c.op, c.message);
    }
}

TEST(Capacity, FailedInPlaceMultiplicationWritesNothing) {
    // The product lives in a buffer with guard bytes after it, so that a write past the
    // floating list would show; a write past the integer list would land in the used floating
    // entries, which are compared.
    constexpr std::size_t guard = 64;
    constexpr unsigned char pattern = 0xA5;

    const Product full_int = Fac(1001) * 0.5;
    // One slot is free here, so appending [5, 6] factor by factor would leave a 5 behind before
    // failing; the total, 1001, has to be checked first.
    const Product almost_full_int = make(std::vector<int>(999, 3), {0.5});
    // The integer list has room while the floating one is full, so multiplying by [2]/[2.5] shows
    // that both lengths are checked before either list is written.
    const Product full_double = make({7}, std::vector<double>(1000, 1.5));
    const struct {
        const char* name;
        const Product& start;
        std::function<void(Product&)> op;
        const std::string& message;
    } cases[] = {
        {"full ints *= 3", full_int, [](Product& p) { p *= 3; }, full_ints},
        {"full ints *= Product(Fac(2))", full_int, [](Product& p) { p *= Product(Fac(2)); },
         full_ints},
        {"full ints *= itself", full_int, [](Product& p) { p *= p; }, full_ints},
        {"999 ints *= [5, 6]", almost_full_int,
         [](Product& p) {
             p *= make({5, 6}, {});
         },
         full_ints},
        {"full doubles *= 2.5", full_double, [](Product& p) { p *= 2.5; }, full_doubles},
        {"full doubles *= [2]/[2.5]", full_double, [](Product& p) { p *= make({2}, {2.5}); },
         full_doubles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> buffer(sizeof(Product) + guard, pattern);
        // Built inside the buffer, so the guard bytes follow the object directly. The vector owns
        // the memory, and p must not be deleted.
        Product* p = new (buffer.data()) Product(c.start);
        expect_length_error([&] { c.op(*p); }, c.message);
        // The start product is never modified, so it serves as the record of what the lists held
        // before the failed call.
        expect_lists(*p, ints(c.start), doubles(c.start));
        for (std::size_t k = sizeof(Product); k < buffer.size(); ++k) {
            ASSERT_EQ(buffer[k], pattern) << "byte " << k - sizeof(Product) << " past the product";
        }
        // Placement new has no matching delete, so the destructor is called by hand before the
        // buffer is released.
        p->~Product();
    }
}
