// The lockstep multiplication of a batch against Product::eval, one chain at a time: the same
// double for chains of any length up to the capacity, of different lengths in one batch, with
// signs, rounding, overflow, a factor 0 after an overflow (NaN), floating factors and factors
// too large for the table of doubles, in batches full and not.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/product.hpp"
#include "engine/term_batch.hpp"

using sorvellian::FactorChain;
using sorvellian::Product;
using sorvellian::TermBatch;

namespace {

struct Side {
    std::vector<int> integers;
    std::vector<double> floats;
};

// `length` integer factors: mostly 1, with 3, 5, -1 and 7 among them, so that the product
// passes 2^53 and rounds, changes sign and stays finite up to the capacity.
Side mixed(int length, std::vector<double> floats = {}) {
    Side side{{}, std::move(floats)};
    for (int k = 0; k < length; ++k) {
        side.integers.push_back(k % 7 == 0 ? 3 : k % 11 == 0 ? -1 : k % 13 == 0 ? 5 : 1);
    }
    return side;
}

// 2, 3, ..., last, then the factors `after`.
Side run(int last, std::vector<int> after = {}) {
    Side side;
    for (int k = 2; k <= last; ++k) {
        side.integers.push_back(k);
    }
    side.integers.insert(side.integers.end(), after.begin(), after.end());
    return side;
}

double literal(const Side& side) {
    Product product;
    for (int f : side.integers) {
        product.append(f);
    }
    for (double f : side.floats) {
        product.append(f);
    }
    return product.eval();
}

void write(const Side& side, FactorChain& chain) {
    chain.clear();
    for (int f : side.integers) {
        chain.append(f);
    }
    for (double f : side.floats) {
        chain.append(f);
    }
}

bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

struct Batch {
    const char* name;
    std::vector<Side> numerators, denominators; // as many of each as the batch has terms
};

} // namespace

TEST(TermBatch, ProductsAreThoseOfTheLiteralChains) {
    const int full = Product::capacity;
    const std::vector<Batch> batches = {
        {"lengths around whole steps",
         {mixed(0), mixed(1), mixed(2), mixed(3), mixed(5), mixed(997), mixed(998), mixed(999)},
         {mixed(full), mixed(4), mixed(7), mixed(0), mixed(1), mixed(6), mixed(999), mixed(3)}},
        {"numerators longer than denominators, floating factors",
         {mixed(600, {0.1, 3.7}), mixed(401, {-2.5}), run(21), run(22, {-1})},
         {mixed(9, {1.0 / 3.0}), run(18), mixed(0, {0.7, 0.3, 1e-300, 1e300}), run(23)}},
        {"overflow, and a factor 0 after it",
         {run(171), run(170), run(200, {0}), run(2, {0})},
         {run(171, {-1}), mixed(full), run(3), run(169)}},
        {"factors beyond the table of doubles, beside ones within it",
         {run(30, {1002, -1002}), run(12, {1003}), mixed(40), run(5, {-1003, 2147483647})},
         {run(25, {-1000000}), mixed(9), run(40, {1003, -1003}), run(1001)}},
        {"a batch of one term", {mixed(999, {0.25})}, {run(30, {-1})}},
        {"a batch of three terms", {run(171), mixed(0), mixed(7)}, {mixed(full), run(3), mixed(0)}},
    };
    for (const Batch& b : batches) {
        SCOPED_TRACE(b.name);
        TermBatch& batch = TermBatch::for_this_thread();
        for (std::size_t t = 0; t < b.numerators.size(); ++t) {
            TermBatch::Term& term = batch.next();
            write(b.numerators[t], term.numerator);
            write(b.denominators[t], term.denominator);
            batch.commit_cancelled();
        }
        double numerator[TermBatch::width], denominator[TermBatch::width];
        batch.multiply(numerator, denominator);
        for (std::size_t t = 0; t < b.numerators.size(); ++t) {
            SCOPED_TRACE(t);
            EXPECT_TRUE(same(numerator[t], literal(b.numerators[t]))) << numerator[t];
            EXPECT_TRUE(same(denominator[t], literal(b.denominators[t]))) << denominator[t];
        }
    }
}
