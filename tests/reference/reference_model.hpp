#pragma once

#include <vector>

#include "arithmetic/product.hpp"

namespace sorvellian::reference {

// The mixture model evaluated term by term exactly as written: every term of a bracket integral
// builds its Product and Frac values and calls Frac::eval(). Slow, kept as the oracle against
// which the fast evaluation is tested and benchmarked. Inputs are in SI units (kg, m, K, Pa).
// Component 1 owns the positive expansion offsets, component 2 the negative ones; the system is
// indexed by offset + N.
class ReferenceModel {
public:
    std::vector<double> masses;
    std::vector<std::vector<double>> diameters;
    std::vector<double> pure_diameters;
    std::vector<double> mole_fractions;
    int order;
    double number_density;
    double T;
    double total_mass;
    double M1;
    double M2;
    double x1;
    double x2;
    double sigma1;
    double sigma2;
    double sigma12;
    std::vector<std::vector<double>> A_matrix;
    std::vector<double> delta_vector;

    // Takes valid inputs only (two components, 0 <= N <= 82); nothing is checked.
    ReferenceModel(std::vector<double> masses, std::vector<std::vector<double>> diameters,
                   std::vector<double> mole_fractions, double T, double p, int N);

    // Bracket integrals. A and A_trippleprime depend on their arguments alone; A_prime reads the
    // mass fractions M1 and M2.
    double A(int p, int q, int r, int l) const;
    double A_prime(int p, int q, int r, int l) const;
    double A_trippleprime(int p, int q, int r, int l) const;

    // Collision sums. Orientation 21 of H_ij and H_i exchanges M1 and M2 for the duration of
    // the call. Species 1 or 2 of H_simple selects that component's like pair, any other value
    // the unlike pair.
    double H_ij(int p, int q, int ij);
    double H_i(int p, int q, int ij);
    double H_simple(int p, int q, int i) const;

private:
    double S12() const;
    double S_of_species(int i) const;
    double entry(int p, int q);
};

} // namespace sorvellian::reference
