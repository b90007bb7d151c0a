// Every bracket integral and collision sum over a grid of hostile 32-bit arguments: the 32-bit
// extremes, values just past the factor-list capacity, negatives and small orders. Each call
// must return a double or throw one of the two exceptions the bindings translate (length_error
// for factor lists past their capacity, overflow_error for an integer factor beyond 32 bits),
// and leave the model as it was. Built with SORVELLIAN_SANITIZE, the sweep also proves that no
// such call reads or writes out of bounds or overflows a signed integer.
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/mixture_model.hpp"

namespace {

using sorvellian::Sorvellian;

const std::vector<int> index_grid = {INT_MIN, INT_MIN + 1, -(1 << 30), -1001,       -2,
                                     -1,      0,           1,          2,           3,
                                     7,       1001,        1 << 30,    INT_MAX - 1, INT_MAX};

// Orientations and species: the selecting values 1, 2, 12 and 21 and others around them.
const std::vector<int> selector_grid = {INT_MIN, -21, -1, 0, 1, 2, 3, 12, 21, INT_MAX};

Sorvellian order_zero_model() {
    return Sorvellian({5.5, 10.1}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7}, 300.0, 100000.0, 0);
}

// The fields a call may touch (the collision sums exchange M1 and M2 for orientation 21).
void expect_unchanged(const Sorvellian& model, const Sorvellian& before) {
    EXPECT_EQ(model.M1, before.M1);
    EXPECT_EQ(model.M2, before.M2);
    EXPECT_EQ(model.masses, before.masses);
    EXPECT_EQ(model.pure_diameters, before.pure_diameters);
    EXPECT_EQ(model.A_matrix, before.A_matrix);
    EXPECT_EQ(model.delta_vector, before.delta_vector);
}

struct Tally {
    long values = 0, length_errors = 0, overflow_errors = 0;
};

// Runs one call; any exception other than the two translated ones fails with the arguments.
template <typename Call> void run(Tally& tally, const std::string& what, Call&& call) {
    try {
        call();
        ++tally.values;
    } catch (const std::length_error&) {
        ++tally.length_errors;
    } catch (const std::overflow_error&) {
        ++tally.overflow_errors;
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << " threw an unexpected exception: " << e.what();
    }
}

std::string describe(const char* name, std::initializer_list<int> args) {
    std::string s = std::string(name) + "(";
    const char* separator = "";
    for (int a : args) {
        s += separator + std::to_string(a);
        separator = ", ";
    }
    return s + ")";
}

TEST(HostileArguments, BracketIntegralsEndWithAValueOrATranslatedException) {
    const Sorvellian before = order_zero_model();
    Sorvellian model = order_zero_model();
    using Integral = double (Sorvellian::*)(int, int, int, int) const;
    const std::pair<const char*, Integral> integrals[] = {
        {"A", &Sorvellian::A},
        {"A_prime", &Sorvellian::A_prime},
        {"A_trippleprime", &Sorvellian::A_trippleprime}};
    for (const auto& [name, integral] : integrals) {
        Tally tally;
        for (int p : index_grid) {
            for (int q : index_grid) {
                for (int r : index_grid) {
                    for (int l : index_grid) {
                        run(tally, describe(name, {p, q, r, l}),
                            [&] { (model.*integral)(p, q, r, l); });
                    }
                }
            }
        }
        SCOPED_TRACE(name);
        // The grid reaches every outcome: values, full lists and oversized integer factors
        // (A_prime has no integer factor computed from its arguments).
        EXPECT_GT(tally.values, 0);
        EXPECT_GT(tally.length_errors, 0);
        if (std::string(name) != "A_prime") {
            EXPECT_GT(tally.overflow_errors, 0);
        }
        expect_unchanged(model, before);
    }
}

TEST(HostileArguments, CollisionSumsEndWithAValueOrATranslatedExceptionAndRestoreTheModel) {
    const Sorvellian before = order_zero_model();
    Sorvellian model = order_zero_model();
    Tally tally;
    for (int p : index_grid) {
        for (int q : index_grid) {
            for (int s : selector_grid) {
                run(tally, describe("H_ij", {p, q, s}), [&] { model.H_ij(p, q, s); });
                expect_unchanged(model, before);
                run(tally, describe("H_i", {p, q, s}), [&] { model.H_i(p, q, s); });
                expect_unchanged(model, before);
                run(tally, describe("H_simple", {p, q, s}), [&] { model.H_simple(p, q, s); });
            }
        }
    }
    EXPECT_GT(tally.values, 0);
    EXPECT_GT(tally.length_errors, 0);
    expect_unchanged(model, before);
}

} // namespace
