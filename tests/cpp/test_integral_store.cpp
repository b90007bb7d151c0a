// The store of evaluated integrals: what it charges is the heap memory its entries occupy, it
// stays within its bound in bytes and in entries over a sweep that overflows it, it never drops
// what the construction under way made, and its bound is read from the environment's text.
#include <malloc.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/integral_store.hpp"
#include "model/mixture_model.hpp"
#include "tests/reference/reference_model.hpp"

using sorvellian::Sorvellian;
using sorvellian::StoreKey;
using sorvellian::Stored;

namespace {

const std::vector<std::vector<double>> diameters = {{1.5, 2.0}, {2.0, 2.5}};

// A model of the reference mixture but for the mass of its second component.
Sorvellian model_with_mass(double m2, int N) {
    return Sorvellian({5.5, m2}, diameters, {0.3, 0.7}, 300.0, 1e5, N);
}

// Restores the bound a test changed, and empties the store.
class StoreTest : public ::testing::Test {
protected:
    void TearDown() override { sorvellian::set_store_capacity(saved_); }

private:
    std::size_t saved_ = sorvellian::store_capacity_bytes();
};

// Whether the A_prime rows that a construction of `model` makes are all kept: those of
// (p, q), p >= q, with its mass fractions, and of (q, p) with them exchanged.
bool keeps_its_A_prime_rows(const Sorvellian& model) {
    const auto M1 = sorvellian::bits_of(model.M1), M2 = sorvellian::bits_of(model.M2);
    for (int p = 0; p <= model.order; ++p) {
        for (int q = 0; q <= p; ++q) {
            if (!sorvellian::find_stored(StoreKey{Stored::A_prime_row, M1, M2, p, q}) ||
                !sorvellian::find_stored(StoreKey{Stored::A_prime_row, M2, M1, q, p})) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// The heap memory in use grows by what the store says it holds (many short rows, where the
// nodes and owners weigh most); the store may count up to two pointers of its index per entry
// where the index holds fewer.
TEST_F(StoreTest, ChargesTheHeapMemoryItsEntriesOccupy) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer replaces the allocator";
#endif
    // The evaluation's per-thread buffers and tables, at their size for these models.
    for (int k = 0; k < 8; ++k) {
        model_with_mass(1.0 + k, 3);
    }
    sorvellian::set_store_capacity(std::size_t(64) << 20);
    const std::size_t before = mallinfo2().uordblks;
    for (int k = 0; k < 400; ++k) {
        model_with_mass(10.0 + 0.01 * k, k % 3);
    }
    const double in_use = static_cast<double>(mallinfo2().uordblks - before);
    const double charged = static_cast<double>(sorvellian::stored_bytes());
    EXPECT_GT(in_use, 100000.0);
    EXPECT_GE(charged, in_use);
    EXPECT_LE(charged, 1.06 * in_use);
}

// A sweep over masses that overflows the store many times: after every model the store is
// within its bound and holds every row the model made, and every model is the literal one.
TEST_F(StoreTest, DropsEarlierModelsOnlyAndStaysWithinItsBound) {
    const int N = 4;
    sorvellian::set_store_capacity(std::size_t(64) << 20);
    model_with_mass(10.1, N);
    model_with_mass(11.1, N); // keeps the A_prime terms
    const std::size_t two_models = sorvellian::stored_bytes();
    const std::size_t capacity = two_models + two_models / 4;
    sorvellian::set_store_capacity(capacity);
    for (int k = 0; k < 12; ++k) {
        const double m2 = 1.0 + 3.0 * k;
        const Sorvellian fast = model_with_mass(m2, N);
        EXPECT_LE(sorvellian::stored_bytes(), capacity);
        EXPECT_TRUE(keeps_its_A_prime_rows(fast)) << "m2 = " << m2;
        const sorvellian::reference::ReferenceModel literal({5.5, m2}, diameters, {0.3, 0.7},
                                                            300.0, 1e5, N);
        EXPECT_EQ(fast.A_matrix, literal.A_matrix) << "m2 = " << m2;
    }
}

// A mass sweep at N = 20 with the default bound: what is kept between models stays within
// 64 MB. The first model keeps no A_prime terms; from the second mass ratio on the store holds
// those of every pair, which the later models take.
TEST_F(StoreTest, KeepsAMassSweepAtOrder20WithinTheDefaultBound) {
    sorvellian::set_store_capacity(sorvellian::store_capacity_from_setting(nullptr));
    const int N = 20;
    bool first = true;
    for (double m2 : {10.1, 0.3, 400.0}) {
        model_with_mass(m2, N);
        EXPECT_LE(sorvellian::stored_bytes(), 64000000u);
        for (int a = 0; a <= N; ++a) {
            for (int b = 0; b <= a; ++b) {
                const StoreKey terms{Stored::A_prime_terms, 0, 0, a, b};
                ASSERT_EQ(sorvellian::find_stored(terms) != nullptr, !first)
                    << "m2 = " << m2 << ": terms of (" << a << ", " << b << ")";
            }
        }
        first = false;
    }
}

// With many rows of order 0, the bound on the number of entries is the one reached.
TEST_F(StoreTest, BoundsTheNumberOfEntries) {
    sorvellian::set_store_capacity(4096);
    ASSERT_EQ(sorvellian::store_entry_limit(), 16u);
    for (int k = 0; k < 100; ++k) {
        model_with_mass(10.0 + k, 0);
        EXPECT_LE(sorvellian::stored_entries(), 16u);
        EXPECT_LE(sorvellian::stored_bytes(), 4096u);
    }
    EXPECT_GE(sorvellian::stored_entries(), 2u);
}

TEST(StoreSetting, IsMegabytesFromZeroUp) {
    EXPECT_EQ(sorvellian::store_capacity_from_setting(nullptr), 64000000u);
    EXPECT_EQ(sorvellian::store_capacity_from_setting("0"), 0u);
    EXPECT_EQ(sorvellian::store_capacity_from_setting("1"), 1000000u);
    EXPECT_EQ(sorvellian::store_capacity_from_setting("0.5"), 500000u);
    EXPECT_EQ(sorvellian::store_capacity_from_setting("1024"), 1024000000u);
    EXPECT_EQ(sorvellian::store_capacity_from_setting("1e6"), 1000000000000u);
    for (const char* bad : {"", "abc", "-1", "12 MB", "nan", "inf", "1e300", "2000000"}) {
        EXPECT_THROW(sorvellian::store_capacity_from_setting(bad), std::invalid_argument) << bad;
    }
}
