#pragma once

#include <algorithm>

#include "engine/odd_parts.hpp"
#include "model/index_arithmetic.hpp"

namespace sorvellian {

// Where the pieces of the factor lists of an A_prime term (i, k, w) of A'(p, q, r) stand,
// without the lists themselves (s = p + q, u = i + w):
//   numerator    [8]^i or a single 1 (i = 0) | 2..(s-2i-w) | (-1)^(i+r) | 2..(r+1) |
//                2..2(s+2-u) | [2]^(2r) [2]^(2w-1) (w >= 1) 2
//   denominator  2..(x) | 2..(y) | 2..(r-i) | 2..(s+1-r-u) | 2..(2r+2) | 2..(s+2-u) |
//                [4]^(s+1) | 2..k | 2..(i-k) | 2..w
// with x = p - u, y = q - u (swapped for the term of (q, p)). Each factorial is a run of the
// values 2, 3, ..., length + 1; the powers are constants; only the runs have odd parts.
struct Run {
    int start;  // list position of the value 2
    int length; // values 2 ... length + 1
};

struct PrimeTermLayout {
    static constexpr int numerator_runs = 3;
    static constexpr int shared_runs = 6; // the denominator's runs before [4]^(s+1)

    int eight_count; // the i 8s at positions 0 ... i - 1, or for i = 0 a single 1 at position 0
    int twos_start;   // the numerator's last positions, twos_start ... numerator_count - 1, hold 2
    int numerator_count;
    bool negative;    // (-1)^(i+r) = -1
    int numerator_twos; // the exponent of 2 in the numerator's product
    Run numerator[numerator_runs];

    int fours_start; // [4]^(s+1)
    int fours_count;
    int shared_twos; // the exponent of 2 in the denominator's product before the tail
    Run denominator[shared_runs];
};

// The tail k! (i-k)! w! of a term's denominator and what depends on it. It is the same in
// both orientations: x! y! and y! x! end at the same position.
struct PrimeTail {
    static constexpr int runs = 3;

    Run run[runs];
    int denominator_count;
    int denominator_twos; // the exponent of 2 in the whole denominator's product
    // The denominator positions that face the numerator's 2s: first ... end - 1 in one block,
    // 0 ... next_end - 1 in the next (there are fewer 2s than denominator factors).
    int twos_facing_first;
    int twos_facing_end;
    int twos_facing_next_end;
};

// Whether the terms of family (i, w) of A'(p, q, r), k = k_first ... k_last, have the shape
// above, within the capacity of a factor list and the tables of odd_parts.
bool has_prime_layout(Index p, Index q, Index r, Index i, Index w, Index k_first, Index k_last);

// Whether every family of A'(p, q, r) with i >= k_first has it (a bound on the longest lists).
bool every_family_has_prime_layout(Index p, Index q, Index r, Index k_first);

// The layout of family (i, w) of (p, q), into `t`; its tail k! (i-k)! w! and what depends on it
// are set apart (set_tail). Only for families that has_prime_layout (inline: once for every
// family).
inline void family_layout(Index p, Index q, Index r, Index i, Index w, PrimeTermLayout& t) {
    // within a list's capacity (has_prime_layout), so in int range
    const int s = static_cast<int>(p + q), u = static_cast<int>(i + w), ii = static_cast<int>(i),
              ww = static_cast<int>(w), rr = static_cast<int>(r);
    const int x = static_cast<int>(p) - u, y = static_cast<int>(q) - u;
    // r >= 1 and u <= min(p, q) (has_prime_layout), so (r+1)! (2r+2)! m! (2m)! have values
    const int a = s - 2 * ii - ww, m = s + 2 - u;
    int end = 0;
    auto place = [&](int length) { // a run of `length` values placed at `end`
        const Run placed{end, length};
        end += length;
        return placed;
    };
    auto run = [&](int n) { // the run of n!, which may have no values
        return place(std::max(n - 1, 0));
    };
    t.eight_count = std::max(ii, 1);
    end = t.eight_count;
    t.numerator[0] = run(a);
    t.negative = (ii + rr) % 2 != 0;
    end += 1;
    t.numerator[1] = place(rr);
    t.numerator[2] = place(2 * m - 1);
    t.twos_start = end;
    const int twos = 2 * rr + std::max(2 * ww - 1, 0) + 1;
    t.numerator_count = end + twos;
    // v2((2n)!) = n + v2(n!) (Legendre): (2m)! of the numerator and (2r+2)! of the denominator
    // from m! and (r+1)!, which the other side holds
    const int twos_r = odd_parts::twos_of_factorial(rr + 1);
    const int twos_m = odd_parts::twos_of_factorial(m);
    t.numerator_twos = 3 * ii + twos + odd_parts::twos_of_factorial(a) + twos_r + m + twos_m;

    end = 0;
    t.denominator[0] = run(x);
    t.denominator[1] = run(y);
    t.denominator[2] = run(rr - ii);
    t.denominator[3] = run(s + 1 - rr - u);
    t.denominator[4] = place(2 * rr + 1);
    t.denominator[5] = place(m - 1);
    t.shared_twos = 2 * (s + 1) + odd_parts::twos_of_factorial(x) +
                    odd_parts::twos_of_factorial(y) + odd_parts::twos_of_factorial(rr - ii) +
                    odd_parts::twos_of_factorial(s + 1 - rr - u) + (rr + 1) + twos_r + twos_m;
    t.fours_start = end;
    t.fours_count = s + 1;
}

// The layout of the same family of (q, p), into `transposed`: the leading runs x! y! become
// y! x!.
inline void transposed_layout(const PrimeTermLayout& t, PrimeTermLayout& transposed) {
    transposed = t;
    transposed.denominator[0].length = t.denominator[1].length;
    transposed.denominator[1] = Run{t.denominator[1].length, t.denominator[0].length};
}

// The tail of term k of the family laid out in `t`, of either orientation.
inline void set_tail(const PrimeTermLayout& t, Index i, Index k, Index w, PrimeTail& tail) {
    const int lengths[PrimeTail::runs] = {static_cast<int>(k), static_cast<int>(i - k),
                                          static_cast<int>(w)};
    int end = t.fours_start + t.fours_count;
    tail.denominator_twos = t.shared_twos;
    for (int j = 0; j < PrimeTail::runs; ++j) {
        const int length = lengths[j] >= 2 ? lengths[j] - 1 : 0;
        tail.run[j] = Run{end, length};
        end += length;
        tail.denominator_twos += odd_parts::twos_of_factorial(lengths[j]);
    }
    tail.denominator_count = end;
    // Numerator position n stands in block n / (D + 1) and faces denominator position
    // n % (D + 1) there; the remainder D is passed over.
    const int stride = end + 1, block = t.twos_start / stride;
    tail.twos_facing_first = t.twos_start - block * stride;
    tail.twos_facing_end = std::min(t.numerator_count - block * stride, end);
    tail.twos_facing_next_end =
        std::max(std::min(t.numerator_count - (block + 1) * stride, end), 0);
}

} // namespace sorvellian
