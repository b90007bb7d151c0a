#pragma once

#include <cstdint>
#include <cstring>

#include "arithmetic/product.hpp"

namespace sorvellian {

// The odd parts of the integers up to the largest factor of a factorial that a factor list can
// hold, and the exact facts that let a product of integer factors be formed from them:
//   - v = 2^e o with o odd, and fl(x 2^e o) = 2^e fl(x o) while nothing overflows or
//     underflows; so a product of integers, multiplied out in order from 1.0, is 2^E times the
//     product of their odd parts multiplied out in the same order, E the sum of the e;
//   - an odd part 1 multiplies exactly, so only the odd parts above 1 are multiplied.
namespace odd_parts {

// Factorial arguments up to `limit` are tabled.
constexpr int limit = Product::capacity + 2;

// Integers below 2^53 are doubles exactly, and so are their products while below it.
constexpr double two_to_53 = 9007199254740992.0;

// The odd part o of v = 2^e o, for v >= 1.
constexpr int odd_part(int v) {
    return v >> __builtin_ctz(static_cast<unsigned>(v));
}

struct Tables {
    double sequence[limit];           // the odd parts above 1 of 2, 3, ..., limit in order
    double ones[3];                   // 1.0, for the places past a run
    int begin_of[limit + 2];          // where those of v, v + 1, ... begin in it
    int twos_of_factorial[limit + 1]; // v2(v!)
    double of_factorial[limit + 1];   // 1.0 times the odd parts of 2 ... v, in order
    Tables();
};

extern const Tables tables;

// The odd part of each v = 1 ... limit, as a double (a table made at compile time).
struct SingleOddParts {
    double of[limit + 1];
    constexpr SingleOddParts() : of() {
        for (int v = 1; v <= limit; ++v) {
            of[v] = odd_part(v);
        }
    }
};
extern const SingleOddParts single_odd_parts;

// x times the odd parts of first, first + 1, ..., last, one at a time in order, those that are 1
// too (exact): one multiplication for each value, so that a loop over runs that grow by equal
// steps ends where foreseen.
inline double times_each_odd_part(double x, int first, int last) {
    for (int v = first; v <= last; ++v) {
        x *= single_odd_parts.of[v];
    }
    return x;
}

// The odd parts above 1 of v, v + 1, ... in order, for 1 <= v <= limit + 1.
inline const double* odd_parts_from(int v) {
    return tables.sequence + tables.begin_of[v];
}

// x times the odd parts above 1 of first, first + 1, ..., last, one at a time in that order
// (x for last < first); 1 <= first, last <= limit.
inline double times_run(double x, int first, int last) {
    const double* f = odd_parts_from(first);
    const double* const end = odd_parts_from(last + 1);
    for (; f < end; ++f) {
        x *= *f;
    }
    return x;
}

// The same, for first <= max(last + 1, 2) (their count is then not negative), for runs that are
// mostly long (whole factorials multiplied on a chain past 2^53): eight factors a step, then
// four by a bit of their count, each group multiplied on x in order, so the same roundings as
// one at a time; then the last count mod 4 with no branch on that count, which changes from run
// to run: the three places after the groups each multiply on the factor there or, past the
// run, a 1.0 of the table's own (exact). Its loop pays only on long runs; the runs of the
// terms' tails, short and of lengths that vary from term to term, keep the plain loop of
// times_run.
inline double times_long_run(double x, int first, int last) {
    const double* f = odd_parts_from(first);
    const int count = tables.begin_of[last + 1] - tables.begin_of[first];
    for (const double* const eights_end = f + (count & ~7); f != eights_end; f += 8) {
        x = x * f[0] * f[1] * f[2] * f[3] * f[4] * f[5] * f[6] * f[7];
    }
    if (count & 4) {
        x = x * f[0] * f[1] * f[2] * f[3];
        f += 4;
    }
    const int rest = count & 3;
    const double* const place[2] = {tables.ones, f}; // past the run, in it
    double factor[3];
    for (int i = 0; i < 3; ++i) {
        factor[i] = place[i < rest][i];
    }
    return x * factor[0] * factor[1] * factor[2];
}

// The same from x = 1.0: a lookup where first <= 3.
inline double run(int first, int last) {
    return first <= 3 ? tables.of_factorial[last] : times_run(1.0, first, last);
}

// v2(n!), the exponent of 2 in n!, for 0 <= n <= limit.
inline int twos_of_factorial(int n) {
    return tables.twos_of_factorial[n];
}

// The odd part of n! multiplied out in order, for 0 <= n <= limit: exact while it is below
// 2^53, and 2^53 or more past it (rounding never takes a product below a power of two it
// reaches).
inline double odd_factorial(int n) {
    return tables.of_factorial[n];
}

// Whether the odd parts of x! y! multiply out exactly, in any order: their product is below
// 2^53, and so is every partial product.
inline bool exact_in_any_order(int x, int y) {
    return odd_factorial(x) * odd_factorial(y) < two_to_53;
}

// x times the odd parts above 1 of first, first + 1, ..., last, one at a time in that order,
// for an integer x >= 1 and first <= max(last + 1, 2). Exact fact: where x times the odd parts
// of the whole run 2 ... last is below 2^53, every partial product of those integers is exact,
// in any order; the run's own product, made apart from x, then gives the same double with a
// single multiplication on x's chain, which is what a chain of such runs waits for.
inline double times_run_exact_while_small(double x, int first, int last) {
    const double through_last = odd_factorial(last);
    if (x * through_last < two_to_53) {
        // the run's own product, an integer below 2^53: the odd part of last! over that of
        // (first - 1)!, an exact quotient (over 1.0 for first <= 3), with no branch on first
        return x * (through_last / odd_factorial(first - 1));
    }
    return times_long_run(x, first, last);
}

// The exponent e of 2^e <= |x| < 2^(e+1), for x normal (1024 for inf and NaN).
inline int exponent_of(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<int>(bits >> 52 & 0x7ff) - 1023;
}

// 2^e, exactly, for -1022 <= e <= 1023.
inline double two_to(int e) {
    const std::uint64_t bits = static_cast<std::uint64_t>(1023 + e) << 52;
    double power;
    std::memcpy(&power, &bits, sizeof power);
    return power;
}

// (-1)^negative 2^e x, exactly where x 2^e is normal: x times the power with the sign in its
// sign bit (rounding to nearest is symmetric in sign, so this is the negated product), with no
// branch on a sign that changes from term to term.
inline double times_two_to(double x, int e, bool negative) {
    const std::uint64_t bits = static_cast<std::uint64_t>(negative) << 63 |
                               static_cast<std::uint64_t>(1023 + e) << 52;
    double power;
    std::memcpy(&power, &bits, sizeof power);
    return x * power;
}

} // namespace odd_parts

} // namespace sorvellian
