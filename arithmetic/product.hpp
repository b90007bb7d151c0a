#pragma once

#include <cstdint>

#include "arithmetic/fac.hpp"

namespace sorvellian {

// A product of integer and floating factors, held unevaluated as two lists in insertion order.
// The lists live inside the value (no heap memory); entries past the counts are never read.
// The order of the factors matters: evaluation multiplies in list order, and the cancellation
// of a Frac compares integer factors by position.
struct Product {
    static constexpr int capacity = 1000;

    int int_count = 0;
    int double_count = 0;
    int int_factors[capacity];
    double double_factors[capacity];

    // The empty product, value 1.
    Product() {}
    explicit Product(int i);
    explicit Product(double d);
    // The factors 2, 3, ..., f.n; none when f.n < 2.
    explicit Product(Fac f);

    // Copies only the used part of each list.
    Product(const Product& other);
    Product& operator=(const Product& other);

    // Append one factor; throw std::length_error when the list is full.
    void append(int factor);
    void append(double factor);
    // Append the integer factors first, first + 1, ..., last.
    void append_run(std::int64_t first, std::int64_t last);
    // Append `times` integer factors equal to factor.
    void append_repeated(int factor, std::int64_t times);
    // Append f's integer factors after ours and its floating factors after ours.
    void append(const Product& f);

    // 1.0 times the integer factors in order, then times the floating factors in order.
    double eval() const;
};

// Throws the std::length_error of a factor list that would grow past Product::capacity;
// `kind` is "integer" or "floating".
[[noreturn]] void throw_list_full(const char* kind);

// Multiplication concatenates the lists, the left operand's entries first.
Product operator*(Fac a, Fac b);
Product operator*(Fac f, double d);
Product operator*(const Product& left, const Product& right);
Product operator*(const Product& left, int i);
Product operator*(const Product& left, double d);
Product& operator*=(Product& left, const Product& right);
Product& operator*=(Product& left, int i);
Product& operator*=(Product& left, double d);

} // namespace sorvellian
