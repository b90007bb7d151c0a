// A computation stopped by its interruption check, at any of its polls, leaves the model code
// in a state where the next computation gives the same bits as the literal evaluation: the
// store of integral rows keeps no half-made row, and the mass fractions that orientation 21
// exchanges come back.
#include <vector>

#include <gtest/gtest.h>

#include "engine/integral_store.hpp"
#include "model/interruption.hpp"
#include "model/mixture_model.hpp"
#include "tests/reference/reference_model.hpp"

using sorvellian::InterruptionScope;
using sorvellian::Sorvellian;
using sorvellian::reference::ReferenceModel;

namespace {

struct Interrupted {};

long polls = 0;   // polls seen since the count was reset
long stop_at = 0; // the poll that throws; 0 for none

void count_and_stop() {
    if (++polls == stop_at) {
        throw Interrupted{};
    }
}

template <class Model> Model reference_mixture(int N) {
    return Model({5.5, 10.1}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7}, 300.0, 1e5, N);
}

// A new bound empties the store.
void empty_row_store() {
    sorvellian::set_store_capacity(sorvellian::store_capacity_bytes());
}

// The polls that `run` makes from an empty store of rows.
template <class Run> long polls_of(Run run) {
    empty_row_store();
    polls = 0;
    stop_at = 0;
    const InterruptionScope scope(count_and_stop);
    run();
    return polls;
}

// Runs `run` from an empty store of rows with its poll `k` throwing; true if it was stopped.
template <class Run> bool stopped_at_poll(long k, Run run) {
    empty_row_store();
    polls = 0;
    stop_at = k;
    const InterruptionScope scope(count_and_stop);
    try {
        run();
    } catch (const Interrupted&) {
        return true;
    }
    return false;
}

// Polls to stop at: the first, some early ones, and spread over the whole run up to the last.
std::vector<long> stopping_polls(long total) {
    return {1, 2, 17, total / 10, total / 3, total / 2, (3 * total) / 4, total - 1, total};
}

} // namespace

TEST(Interruption, StoppedConstructionsLeaveNothingThatChangesTheNextOne) {
    const int N = 10;
    const auto literal = reference_mixture<ReferenceModel>(N);
    const long total = polls_of([&] { reference_mixture<Sorvellian>(N); });
    ASSERT_GT(total, 441); // more than one poll per entry of the 21 x 21 system
    for (long k : stopping_polls(total)) {
        EXPECT_TRUE(stopped_at_poll(k, [&] { reference_mixture<Sorvellian>(N); })) << "poll " << k;
        const auto after = reference_mixture<Sorvellian>(N);
        EXPECT_EQ(after.A_matrix, literal.A_matrix) << "stopped at poll " << k << " of " << total;
        EXPECT_EQ(after.delta_vector, literal.delta_vector);
    }
}

TEST(Interruption, StoppedCollisionSumOfOrientation21RestoresTheMassFractions) {
    auto literal = reference_mixture<ReferenceModel>(0);
    auto model = reference_mixture<Sorvellian>(0);
    const long total = polls_of([&] { model.H_i(14, 9, 21); });
    ASSERT_GT(total, 100);
    for (long k : stopping_polls(total)) {
        EXPECT_TRUE(stopped_at_poll(k, [&] { model.H_i(14, 9, 21); })) << "poll " << k;
        EXPECT_EQ(model.M1, literal.M1);
        EXPECT_EQ(model.M2, literal.M2);
        EXPECT_EQ(model.H_i(14, 9, 21), literal.H_i(14, 9, 21)) << "stopped at poll " << k;
        EXPECT_EQ(model.H_i(9, 14, 12), literal.H_i(9, 14, 12)) << "stopped at poll " << k;
    }
}

TEST(Interruption, WithoutAnInstalledCheckPollingDoesNothing) {
    {
        const InterruptionScope scope(count_and_stop);
    }
    polls = 0;
    sorvellian::poll_interruption();
    EXPECT_EQ(polls, 0);
}
