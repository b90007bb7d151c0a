#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

// Tables of the powers of exponent 0 ... n, read without a check.
struct TabledPowers {
    const double *Phi, *Gamma, *M1, *M2;
    double Phi_to(Index e) const { return Phi[e]; }
    double Gamma_to(Index e) const { return Gamma[e]; }
    double M1_to(Index e) const { return M1[e]; }
    double M2_to(Index e) const { return M2[e]; }
};

// The floating powers that A_prime needs of one pair of mass fractions. Exponents 0 ... `tabled`
// are looked up in tables made once; others go to pow directly (the same double either way).
class MassFractionPowers {
public:
    MassFractionPowers(double M1, double M2, Index tabled);

    double M1;
    double M2;
    double Phi;   // (M1^2 + M2^2) / (2 M1 M2)
    double Gamma; // (M1 - M2) / M2

    double Phi_to(Index e) const { return power(Phi_table_, Phi, e); }
    double Gamma_to(Index e) const { return power(Gamma_table_, Gamma, e); }
    double M1_to(Index e) const { return power(M1_table_, M1, e); }
    double M2_to(Index e) const { return power(M2_table_, M2, e); }
    // The largest tabled exponent, and the tables.
    Index tabled() const { return static_cast<Index>(M1_table_.size()) - 1; }
    TabledPowers tables() const {
        return {Phi_table_.data(), Gamma_table_.data(), M1_table_.data(), M2_table_.data()};
    }

private:
    static double power(const std::vector<double>& table, double base, Index e) {
        // one unsigned comparison for 0 <= e < size
        return static_cast<std::uint64_t>(e) < table.size() ? table[static_cast<std::size_t>(e)]
                                                            : untabled(base, e);
    }
    static double untabled(double base, Index e);
    std::vector<double> Phi_table_, Gamma_table_, M1_table_, M2_table_;
};

// The powers of (M1, M2), tabled at least up to `tabled`. The last few pairs asked for on this
// thread are kept (a model asks for its pair in both orders, for row after row), so that their
// tables are made once per model rather than once per row.
std::shared_ptr<const MassFractionPowers> powers_of(double M1, double M2, Index tabled);

} // namespace sorvellian
