// The products of runs of odd parts against the literal chains of integers: a chain multiplied
// on by the integers first, ..., last one at a time is 2^E times the same chain multiplied on by
// their odd parts, bit for bit, for runs of every length up to past two steps of eight (each
// remainder of the grouped multiplication), on chains past 2^53 where every step rounds, and on
// integer chains that cross 2^53 (the run's own product taken at once while exact).
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/odd_parts.hpp"

namespace sorvellian {
namespace {

struct Chain {
    double x;    // the chain so far
    int first;   // the runs first ... last multiplied on
    int lengths; // for every last from first - 1 to first + lengths - 1
};

// The literal chain: x times first, first + 1, ..., last, one integer at a time, over 2^E (the
// exponent of 2 in those integers; exact, a power of two).
double literal_over_twos(double x, int first, int last) {
    int twos = 0;
    for (int v = first; v <= last; ++v) {
        x *= static_cast<double>(v);
        twos += __builtin_ctz(static_cast<unsigned>(v));
    }
    return std::ldexp(x, -twos);
}

TEST(OddParts, RunsOfEveryLengthAreTheLiteralChains) {
    const std::vector<Chain> chains = {
        {1.0, 2, 24},                   // exact while small, then rounding
        {27021597764222973.0, 2, 24},   // past 2^53 from the start
        {7.178979876918526e23, 5, 22},  // a run that does not start at 2
        {3.0, 5, 20},                   // the same, exact at first, past 2^53 from 5 ... 23 on
        {7.0, 97, 20},                  // large values, 128 (odd part 1) among them
        {5.0, odd_parts::limit - 23, 24}, // runs that end at the table's last value
        {1e300, 2, 3},                  // near the top of the range
    };
    for (const Chain& c : chains) {
        // the run 2 ... 0 of 0!, which has no values, multiplies nothing
        EXPECT_EQ(odd_parts::times_long_run(c.x, 2, 0), literal_over_twos(c.x, 2, 0));
        for (int last = c.first - 1; last < c.first + c.lengths; ++last) {
            const double expected = literal_over_twos(c.x, c.first, last);
            EXPECT_EQ(odd_parts::times_run(c.x, c.first, last), expected)
                << c.x << " " << c.first << ".." << last;
            EXPECT_EQ(odd_parts::times_long_run(c.x, c.first, last), expected)
                << c.x << " " << c.first << ".." << last;
            EXPECT_EQ(odd_parts::times_run_exact_while_small(c.x, c.first, last), expected)
                << c.x << " " << c.first << ".." << last;
            EXPECT_EQ(odd_parts::times_each_odd_part(c.x, c.first, last), expected)
                << c.x << " " << c.first << ".." << last;
        }
    }
}

} // namespace
} // namespace sorvellian
