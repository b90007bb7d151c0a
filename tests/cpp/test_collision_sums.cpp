// Collision sums pinned to the bit, for the fast model and the literal reference alike. The
// values were computed once from the literal formulas and are written as hexadecimal floats, so
// that a regrouping of the pair factors, the prefactors or the constants on either side shows.
// The masses [5.01, 14.07] are a pair where the grouping of the reduced mass in S12,
// (m0 M1) M2 against m0 (M1 M2), and that of sigma^2 in S_i change the last bit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/mixture_model.hpp"
#include "tests/reference/reference_model.hpp"

namespace {

struct Sum {
    std::string name; // "H_ij", "H_i" or "H_simple"
    int p, q, selector;
    double expected;
};

struct MassPair {
    double m1, m2;
    std::vector<Sum> sums;
};

const std::vector<MassPair> pinned = {
    {5.5,
     10.1,
     {
         {"H_simple", 2, 2, 1, 0x1.526e70bedc0d6p-29},
         {"H_simple", 3, 2, 2, -0x1.8cf75951f44d8p-30},
         {"H_simple", 2, 3, 12, -0x1.2e8d364ab00d8p-30},
         {"H_ij", 2, 1, 12, 0x1.f1c350214716p-32},
         {"H_ij", 2, 1, 21, 0x1.0f0f1c6d5e79p-32},
         {"H_i", 1, 1, 12, 0x1.866952fa940edp-29},
         {"H_i", 1, 1, 21, 0x1.27a98c3ff0036p-29},
         {"H_i", 0, 2, 21, -0x1.07a316b8fbeep-37},
         {"H_i", 3, 2, 12, -0x1.24be567e6c6ffp-29},
     }},
    {5.01,
     14.07,
     {
         {"H_simple", 2, 2, 1, 0x1.62986e8ae9bfp-29},
         {"H_simple", 3, 2, 2, -0x1.5054ca782ab5p-30},
         {"H_simple", 2, 3, 12, -0x1.29080ed5ddd08p-30},
         {"H_ij", 2, 1, 12, 0x1.b2dd8a05afc9dp-32},
         {"H_ij", 2, 1, 21, 0x1.35b0dfd632f3ep-33},
         {"H_i", 1, 1, 12, 0x1.a0536174a3929p-29},
         {"H_i", 1, 1, 21, 0x1.ec16ff626c36dp-30},
         {"H_i", 0, 2, 21, -0x1.abb1b08a45f8p-39},
         {"H_i", 3, 2, 12, -0x1.3ef234fb7f0dap-29},
     }},
};

template <class Model> double evaluate(Model& model, const Sum& s) {
    if (s.name == "H_ij") {
        return model.H_ij(s.p, s.q, s.selector);
    }
    if (s.name == "H_i") {
        return model.H_i(s.p, s.q, s.selector);
    }
    return model.H_simple(s.p, s.q, s.selector);
}

template <class Model> void expect_pinned_sums() {
    for (const MassPair& pair : pinned) {
        Model model({pair.m1, pair.m2}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7}, 300.0, 1e5, 0);
        for (const Sum& s : pair.sums) {
            SCOPED_TRACE(::testing::Message() << "masses [" << pair.m1 << ", " << pair.m2 << "] "
                                              << s.name << "(" << s.p << ", " << s.q << ", "
                                              << s.selector << ")");
            EXPECT_EQ(evaluate(model, s), s.expected);
        }
    }
}

TEST(CollisionSums, FastModelGivesThePinnedBits) {
    expect_pinned_sums<sorvellian::Sorvellian>();
}

TEST(CollisionSums, LiteralReferenceGivesThePinnedBits) {
    expect_pinned_sums<sorvellian::reference::ReferenceModel>();
}

} // namespace
