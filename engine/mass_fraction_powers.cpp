/*
 * Makes the power tables of a pair of mass fractions and keeps the last few pairs in a per-thread
 * list, latest first. A request takes its slot's pointer out, makes new tables if the pair is new
 * or its tables are too short, and puts the result in front. Ownership is shared, so replaced
 * tables live on while a caller holds them.
 */
#include "engine/mass_fraction_powers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/integral_store.hpp"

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

std::shared_ptr<const MassFractionPowers> powers_of(double M1, double M2, Index tabled) {
    // Most recently asked for first.
    constexpr std::size_t kept = 4;
    static thread_local std::shared_ptr<const MassFractionPowers> recent[kept];
    const auto same = [&](const std::shared_ptr<const MassFractionPowers>& p) {
        return p && bits_of(p->M1) == bits_of(M1) && bits_of(p->M2) == bits_of(M2);
    };
    std::size_t slot = 0;
    // Stops at the match, the first empty slot or the last slot, whose pair is dropped if it
    // differs.
    while (slot + 1 < kept && recent[slot] && !same(recent[slot])) {
        ++slot;
    }
    const bool found = same(recent[slot]);
    std::shared_ptr<const MassFractionPowers> powers = std::move(recent[slot]);
    if (!found) {
        powers = std::make_shared<const MassFractionPowers>(M1, M2, tabled);
    } else if (powers->tabled() < tabled) {
        // Grown by at least half, so that rows of growing orders remake the tables seldom.
        const Index grown = std::max(tabled, powers->tabled() + powers->tabled() / 2);
        powers = std::make_shared<const MassFractionPowers>(M1, M2, grown);
    }
    // Closes the gap left by the move: for slot = 2, entry 1 goes to 2 and 0 to 1.
    std::move_backward(recent, recent + slot, recent + slot + 1);
    recent[0] = powers;
    return powers;
}

} // namespace sorvellian
