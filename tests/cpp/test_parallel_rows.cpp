// Rows made ahead in several threads: the models are the literal ones bit for bit whatever
// the thread count and the store's bound, every job runs once, and a failure or an
// interruption in any thread leaves the construction with its exception after all threads
// have ended.
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/integral_store.hpp"
#include "engine/parallel_rows.hpp"
#include "model/interruption.hpp"
#include "model/mixture_model.hpp"
#include "tests/reference/reference_model.hpp"

using sorvellian::Sorvellian;
using sorvellian::reference::ReferenceModel;

namespace {

// NaNs match each other whatever their sign or payload; all other values are compared by their
// bytes, so 0.0 and -0.0, which == calls equal, count as different.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

const std::vector<double> masses = {5.5, 10.1}, mole_fractions = {0.3, 0.7};
const std::vector<std::vector<double>> diameters = {{1.5, 2.0}, {2.0, 2.5}};

// Divides by the sum as the constructor does, because stored rows are keyed by the bits of the
// mass fractions: a last-bit difference would keep the constructor from finding the rows made
// ahead.
double M(int i) { return masses[i] / (masses[0] + masses[1]); }

// Builds its model from whatever the store holds at the call, so callers prepare the store first.
// A mismatch ends only this helper, not the calling test.
void expect_literal(int N, const std::string& where) {
    const Sorvellian fast(masses, diameters, mole_fractions, 300.0, 1e5, N);
    const ReferenceModel literal(masses, diameters, mole_fractions, 300.0, 1e5, N);
    for (int a = 0; a <= 2 * N; ++a) {
        for (int b = 0; b <= 2 * N; ++b) {
            ASSERT_TRUE(same(fast.A_matrix[a][b], literal.A_matrix[a][b]))
                << where << " N = " << N << " entry " << a << ", " << b;
        }
    }
}

} // namespace

TEST(ParallelRows, ModelsAreLiteralForEveryThreadCountAndStore) {
    const std::size_t saved = sorvellian::store_capacity_bytes();
    // A bound of 4096 bytes allows 16 entries, while N = 12 needs 2 * 91 = 182 A_prime rows, so
    // the constructor cannot find them all ready.
    for (std::size_t capacity : {saved, std::size_t(4096)}) {
        for (unsigned threads : {2u, 3u, 8u}) {
            for (int N : {1, 6, 12}) {
                sorvellian::set_store_capacity(capacity); // and empties it
                sorvellian::begin_construction();
                sorvellian::make_rows_ahead(M(0), M(1), N, threads);
                EXPECT_LE(sorvellian::stored_bytes(), capacity);
                // Under the small bound the store may end up holding nothing, so only the saved
                // bound requires entries.
                if (capacity == saved) {
                    EXPECT_GT(sorvellian::stored_entries(), 0u); // made ahead
                }
                expect_literal(N, std::to_string(threads) + " threads, store of " +
                                      std::to_string(capacity) + " bytes,");
            }
        }
    }
    // The bound outlives this test, so it is put back for those that follow.
    sorvellian::set_store_capacity(saved);
}

TEST(ParallelRows, EveryJobRunsOnce) {
    // Sized once, since atomics cannot be moved and the jobs keep references to the elements.
    std::vector<std::atomic<int>> runs(500);
    std::vector<std::function<void()>> jobs;
    for (std::atomic<int>& count : runs) {
        jobs.push_back([&count] { ++count; });
    }
    sorvellian::run_in_threads(jobs, 7);
    for (const std::atomic<int>& count : runs) {
        EXPECT_EQ(count.load(), 1);
    }
}

TEST(ParallelRows, FailureOfAJobIsRethrownAfterAllThreadsEnd) {
    // Only job 3 throws: no check is installed here, so the polls of the other 199 jobs do
    // nothing.
    std::vector<std::function<void()>> jobs(200, [] { sorvellian::poll_interruption(); });
    jobs[3] = [] { throw std::runtime_error("job 3 failed"); };
    try {
        sorvellian::run_in_threads(jobs, 4);
        FAIL() << "the failure of job 3 was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "job 3 failed");
    }
}

namespace {

struct Interrupted {};
std::atomic<long> polls{0};

void interrupt_at_twentieth_poll() {
    // Equality makes exactly one poll throw; poll 21 and later return normally, so the other
    // threads are not stopped by this check throwing again.
    if (++polls == 20) {
        throw Interrupted{};
    }
}

} // namespace

// The calling thread's check stops the construction; what the store keeps afterwards is only
// finished rows, so the next construction is the literal one.
TEST(ParallelRows, InterruptionStopsEveryThread) {
    // Setting the same bound empties the store, so rows left by earlier tests cannot reduce the
    // polls below 20.
    sorvellian::set_store_capacity(sorvellian::store_capacity_bytes());
    sorvellian::begin_construction();
    polls = 0;
    {
        // The inner block removes the check before the literal comparison builds its model.
        const sorvellian::InterruptionScope scope(interrupt_at_twentieth_poll);
        EXPECT_THROW(sorvellian::make_rows_ahead(M(0), M(1), 14, 4), Interrupted);
    }
    expect_literal(14, "after an interruption,");
}

TEST(ParallelRows, ThreadCountSetting) {
    EXPECT_EQ(sorvellian::thread_count_from_setting(nullptr), 1u);
    EXPECT_EQ(sorvellian::thread_count_from_setting("1"), 1u);
    EXPECT_EQ(sorvellian::thread_count_from_setting("12"), 12u);
    EXPECT_EQ(sorvellian::thread_count_from_setting("1024"), 1024u);
    // "4x" and "2.5" begin with a valid number, so the whole text must parse; the last entry
    // exceeds 64 bits.
    for (const char* bad : {"", "0", "-2", "1025", "4x", "2.5", "many",
                            "99999999999999999999"}) {
        try {
            sorvellian::thread_count_from_setting(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("SORVELLIAN_NUM_THREADS = '"), std::string::npos)
                << e.what();
        }
    }
}
