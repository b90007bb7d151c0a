/*
 * Collects factors in two fixed-size lists and multiplies them out only on request. Factors enter
 * through the append functions, which check the remaining room before they write. The binary
 * operators build their result from the left operand and append the right one to it, while the
 * compound ones extend the left operand in place. Integer and floating factors go to separate
 * lists, so their order relative to each other is not kept.
 */
#include "arithmetic/product.hpp"

#include "arithmetic/factor_lists.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sorvellian {

void throw_list_full(const char* kind) {
    throw std::length_error("Product holds at most " + std::to_string(Product::capacity) + " " +
                            kind + " factors");
}

Product::Product(int i) {
    append(i);
}

Product::Product(double d) {
    append(d);
}

Product::Product(Fac f) {
    append_factorial(*this, f.n);
}

Product::Product(const Product& other)
    : int_count(other.int_count), double_count(other.double_count) {
    std::copy_n(other.int_factors, int_count, int_factors);
    std::copy_n(other.double_factors, double_count, double_factors);
}

Product& Product::operator=(const Product& other) {
    if (this != &other) {
        int_count = other.int_count;
        double_count = other.double_count;
        std::copy_n(other.int_factors, int_count, int_factors);
        std::copy_n(other.double_factors, double_count, double_factors);
    }
    return *this;
}

void Product::append(int factor) {
    if (int_count == capacity) {
        throw_list_full("integer");
    }
    int_factors[int_count++] = factor;
}

void Product::append(double factor) {
    if (double_count == capacity) {
        throw_list_full("floating");
    }
    double_factors[double_count++] = factor;
}

void Product::append_run(std::int64_t first, std::int64_t last) {
    // The run has last - first + 1 factors, hence >= rather than >: in an empty list 2 ... 1001
    // (difference 999) just fits, and 2 ... 1002 throws.
    if (last - first >= capacity - int_count) {
        throw_list_full("integer");
    }
    for (std::int64_t k = first; k <= last; ++k) {
        int_factors[int_count++] = static_cast<int>(k);
    }
}

void Product::append_repeated(int factor, std::int64_t times) {
    // Compared in 64 bits, before the count is narrowed to int below, so that a huge exponent
    // throws instead of wrapping.
    if (times > capacity - int_count) {
        throw_list_full("integer");
    }
    std::fill_n(int_factors + int_count, times, factor);
    int_count += static_cast<int>(times);
}

void Product::append(const Product& f) {
    // Both lists are checked before either is written; a full floating list then leaves the
    // integer factors untouched too.
    if (f.int_count > capacity - int_count) {
        throw_list_full("integer");
    }
    if (f.double_count > capacity - double_count) {
        throw_list_full("floating");
    }
    std::copy_n(f.int_factors, f.int_count, int_factors + int_count);
    std::copy_n(f.double_factors, f.double_count, double_factors + double_count);
    // Raised only after both copies: in p *= p, f is this very object, and its old counts give
    // both the lengths to copy and the place to write.
    int_count += f.int_count;
    double_count += f.double_count;
}

double Product::eval() const {
    double r = 1.0;
    for (int k = 0; k < int_count; ++k) {
        // Multiplied as doubles, which round where integers would overflow: 21! already exceeds 64
        // bits.
        r *= static_cast<double>(int_factors[k]);
    }
    for (int k = 0; k < double_count; ++k) {
        r *= double_factors[k];
    }
    return r;
}

// Built in place: no temporary Product on the stack.
Product operator*(Fac a, Fac b) {
    // 3! * 4! gives the integer list 2, 3, 2, 3, 4.
    Product result(a);
    append_factorial(result, b.n);
    return result;
}

Product operator*(Fac f, double d) {
    Product result(f);
    result.append(d);
    return result;
}

Product operator*(const Product& left, const Product& right) {
    Product result(left);
    result.append(right);
    return result;
}

Product operator*(const Product& left, int i) {
    Product result(left);
    result.append(i);
    return result;
}

Product operator*(const Product& left, double d) {
    Product result(left);
    result.append(d);
    return result;
}

Product& operator*=(Product& left, const Product& right) {
    left.append(right);
    return left;
}

Product& operator*=(Product& left, int i) {
    left.append(i);
    return left;
}

Product& operator*=(Product& left, double d) {
    left.append(d);
    return left;
}

} // namespace sorvellian
