#pragma once

#include <vector>

#include "arithmetic/product.hpp"

namespace sorvellian {

// A binary mixture of hard spheres at one state point, with the linear system of its order-N
// expansion. Inputs are in SI units (kg, m, K, Pa). Component 1 owns the positive expansion
// offsets, component 2 the negative ones; the system is indexed by offset + N.
class Sorvellian {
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

    // Largest order whose bracket integrals keep every factor list within Product::capacity.
    // The longest list is the numerator of A_prime(N, N, 2N + 1, 1) at i = w = 0, with
    // 12 N + 8 integer factors; so N = 82.
    static constexpr int max_order = (Product::capacity - 8) / 12;

    // Throws std::length_error for N < 0 or N >= 2^30, std::invalid_argument for inputs that do
    // not describe two components, a zero total mass or a zero temperature, or N > max_order.
    // The construction and the collision sums poll for an interruption (model/interruption.hpp)
    // and end with whatever the installed check throws.
    Sorvellian(std::vector<double> masses, std::vector<std::vector<double>> diameters,
               std::vector<double> mole_fractions, double T, double p, int N);

    std::vector<std::vector<double>> get_A_matrix() const { return A_matrix; }
    std::vector<double> get_delta_vector() const { return delta_vector; }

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
    void assemble();
};

} // namespace sorvellian
