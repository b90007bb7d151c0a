#pragma once

#include <cstdint>
#include <vector>

#include "model/index_arithmetic.hpp"
#include "model/prime_terms.hpp"

namespace sorvellian {

// The order (l, r) of a collision integral, as the bracket integrals take it.
struct Order {
    Index r;
    Index l;
};

// A(p, q, r, l) for each of `orders`, in that order; with `transposed`, also A(q, p, r, l)
// for each into it.
std::vector<double> sum_A(Index p, Index q, const std::vector<Order>& orders,
                          std::vector<double>* transposed = nullptr);

// A_trippleprime(p, q, r, l) for each of `orders`, likewise.
std::vector<double> sum_A_trippleprime(Index p, Index q, const std::vector<Order>& orders,
                                       std::vector<double>* transposed = nullptr);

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

private:
    static double power(const std::vector<double>& table, double base, Index e) {
        // one unsigned comparison for 0 <= e < size
        return static_cast<std::uint64_t>(e) < table.size() ? table[static_cast<std::size_t>(e)]
                                                            : untabled(base, e);
    }
    static double untabled(double base, Index e);
    std::vector<double> Phi_table_, Gamma_table_, M1_table_, M2_table_;
};

// The terms of one k with what the two orders l = k and l = k + 1 that use them share of
// their mass-fraction factors: weighted[t] = numerator Phi^(i-k) Gamma^w [0.5 at w = 0] M1^i
// M2^(p+q-i-w) of term t, multiplied in that order. Refers to `terms`, which must outlive it.
struct WeightedPrimeTerms {
    Index k;
    const std::vector<PrimeTerm>* terms;
    std::vector<double> weighted;
};

WeightedPrimeTerms weigh_prime_terms(Index p, Index q, Index k, const std::vector<PrimeTerm>& terms,
                                     const MassFractionPowers& masses);

// A'(p, q, r, l) from the weighted terms of k = l - 1 (`lower`) and k = l (`upper`) for this r.
double sum_A_prime(Index p, Index q, Index r, Index l, const WeightedPrimeTerms& lower,
                   const WeightedPrimeTerms& upper, const MassFractionPowers& masses);

} // namespace sorvellian
