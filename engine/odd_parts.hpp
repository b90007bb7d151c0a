#pragma once

namespace sorvellian {

// The odd parts of the integers, for products of factorial runs whose powers of two are taken
// out (each integer v = 2^t o with o odd). Exact fact: multiplying by 2^t is exact while no
// product overflows, so the product of a run's values, in order, is 2^(its twos) times the
// product of their odd parts, in the same order.
class OddParts {
public:
    // The largest integer of the tables: past the largest factor a factor list can hold.
    static constexpr int limit = 2047;

    // The tables, made at the first call of a process.
    static const OddParts& tables() {
        static const OddParts t;
        return t;
    }

    // The odd part of v, for 1 <= v <= limit.
    double odd_part(int v) const { return odd_[v]; }
    // v2(v!), the exponent of 2 in v!, for 0 <= v <= limit (0 for v < 2).
    int twos_of_factorial(int v) const { return twos_[v]; }

    // x times the odd parts of first, first + 1, ..., last in order, each product rounded
    // (none for last < first); 1 <= first, last <= limit.
    double times_odd_parts(double x, int first, int last) const {
#pragma GCC unroll 4
        for (int v = first; v <= last; ++v) {
            x *= odd_[v];
        }
        return x;
    }
    // The same for the short runs of a term's tail, a factor at a time.
    double times_few_odd_parts(double x, int first, int last) const {
#pragma GCC unroll 1
        for (int v = first < 3 ? 3 : first; v <= last; ++v) {
            x *= odd_[v];
        }
        return x;
    }
    // The same from x = 1.0, for 0 <= last: a lookup where first <= 3.
    double odd_parts(int first, int last) const {
        return first <= 3 ? from_one_[last] : times_odd_parts(1.0, first, last);
    }

private:
    OddParts();

    double odd_[limit + 1];
    double from_one_[limit + 1]; // 1.0 times the odd parts of 3, 4, ..., v, in order
    int twos_[limit + 1];
};

} // namespace sorvellian
