#include "engine/mass_fraction_powers.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorvellian {

MassFractionPowers::MassFractionPowers(double m1, double m2, Index tabled)
    : M1(m1), M2(m2), Phi((M1 * M1 + M2 * M2) / ((M1 + M1) * M2)), Gamma((M1 - M2) / M2) {
    for (Index e = 0; e <= tabled; ++e) {
        const double x = static_cast<double>(e);
        Phi_table_.push_back(std::pow(Phi, x));
        Gamma_table_.push_back(std::pow(Gamma, x));
        M1_table_.push_back(std::pow(M1, x));
        M2_table_.push_back(std::pow(M2, x));
    }
}

double MassFractionPowers::untabled(double base, Index e) {
    return std::pow(base, static_cast<double>(e));
}

namespace {

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

std::shared_ptr<const MassFractionPowers> powers_of(double M1, double M2, Index tabled) {
    // Most recently asked for first.
    constexpr std::size_t kept = 4;
    static thread_local std::shared_ptr<const MassFractionPowers> recent[kept];
    std::size_t slot = 0;
    while (slot + 1 < kept && recent[slot] &&
           !(same_bits(recent[slot]->M1, M1) && same_bits(recent[slot]->M2, M2))) {
        ++slot;
    }
    std::shared_ptr<const MassFractionPowers> powers = std::move(recent[slot]);
    if (!powers || !same_bits(powers->M1, M1) || !same_bits(powers->M2, M2)) {
        powers = std::make_shared<const MassFractionPowers>(M1, M2, tabled);
    } else if (powers->tabled() < tabled) {
        // Grown by at least half, so that rows of growing orders remake the tables seldom.
        const Index grown = std::max(tabled, powers->tabled() + powers->tabled() / 2);
        powers = std::make_shared<const MassFractionPowers>(M1, M2, grown);
    }
    std::move_backward(recent, recent + slot, recent + slot + 1);
    recent[0] = powers;
    return powers;
}

} // namespace sorvellian
