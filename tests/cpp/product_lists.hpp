#pragma once

// Helpers of the arithmetic tests: factor lists read out of a Product and products written
// directly, so that only the operation under test touches the lists.
#include <gtest/gtest.h>

#include <vector>

#include "arithmetic/product.hpp"

namespace sorvellian::testing {

inline std::vector<int> ints(const Product& p) {
    return std::vector<int>(p.int_factors, p.int_factors + p.int_count);
}

inline std::vector<double> doubles(const Product& p) {
    return std::vector<double>(p.double_factors, p.double_factors + p.double_count);
}

inline Product make(const std::vector<int>& i, const std::vector<double>& d = {}) {
    Product p;
    for (int v : i) {
        p.int_factors[p.int_count++] = v;
    }
    for (double v : d) {
        p.double_factors[p.double_count++] = v;
    }
    return p;
}

inline std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// first, first + 1, ..., last
inline std::vector<int> range(int first, int last) {
    std::vector<int> r;
    for (int k = first; k <= last; ++k) {
        r.push_back(k);
    }
    return r;
}

inline void expect_lists(const Product& p, const std::vector<int>& i,
                         const std::vector<double>& d) {
    EXPECT_EQ(p.int_count, static_cast<int>(i.size()));
    EXPECT_EQ(p.double_count, static_cast<int>(d.size()));
    EXPECT_EQ(ints(p), i);
    EXPECT_EQ(doubles(p), d);
}

} // namespace sorvellian::testing
