/*
 * Builds a model in one pass: the constructor takes over the inputs, rejects unusable ones, fills
 * the derived fields, prepares integral rows and then assembles the linear system. The helpers
 * that do this work receive the model itself and write into its fields, so each step relies on
 * those before it.
 */
#include "model/mixture_model.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "model/assembly.hpp"
#include "model/construction_steps.hpp"
#include "engine/integral_store.hpp"
#include "engine/parallel_rows.hpp"

namespace sorvellian {

namespace {

// The message is an ordinary argument, so its text is put together even when the condition holds.
void require(bool condition, const std::string& message) {
    if (!condition) {
        throw std::invalid_argument(message);
    }
}

void check_order(int N) {
    // Tested before max_order so that the exception types stay distinct: N = -1 ends here with
    // std::length_error, while N = 83, one past the limit of 82, ends below with
    // std::invalid_argument.
    if (N < 0 || N >= (1 << 30)) {
        throw std::length_error("cannot create std::vector larger than max_size()");
    }
    require(N <= Sorvellian::max_order,
            "N = " + std::to_string(N) + " exceeds the largest order the model accepts (" +
                std::to_string(Sorvellian::max_order) +
                "): higher orders overflow the factor lists of the bracket integrals");
}

// Every input must describe (at least) two components.
void check_components(const std::vector<double>& masses,
                      const std::vector<std::vector<double>>& diameters,
                      const std::vector<double>& mole_fractions) {
    const std::size_t rows = diameters.size();
    // Must come first, because the next check reads diameters[0].
    require(rows >= 2,
            "diameters must have at least 2 rows, one per component; got " + std::to_string(rows));
    require(diameters[0].size() >= 2, "diameters row 0 must have at least 2 entries; got " +
                                          std::to_string(diameters[0].size()));
    // Row i has to reach its diagonal entry, so a lower triangle is enough from row 1 on; row 0
    // also needs its second entry. Three rows therefore need at least 2, 2 and 3 entries.
    for (std::size_t i = 1; i < rows; ++i) {
        require(diameters[i].size() >= i + 1,
                "diameters row " + std::to_string(i) + " must have at least " +
                    std::to_string(i + 1) + " entries; got " + std::to_string(diameters[i].size()));
    }
    require(masses.size() >= rows, "masses must have one entry per row of diameters (" +
                                       std::to_string(rows) + "); got " +
                                       std::to_string(masses.size()));
    require(mole_fractions.size() >= 2, "mole_fractions must have at least 2 entries; got " +
                                            std::to_string(mole_fractions.size()));
}

} // namespace

void Sorvellian::assemble() {
    assemble_linear_system(*this);
}

Sorvellian::Sorvellian(std::vector<double> masses_, std::vector<std::vector<double>> diameters_,
                       std::vector<double> mole_fractions_, double T_, double p, int N)
    : masses(std::move(masses_)), diameters(std::move(diameters_)),
      mole_fractions(std::move(mole_fractions_)), order(N), T(T_) {
    check_order(N);
    check_components(masses, diameters, mole_fractions);
    require(T != 0.0, "T must not be zero");

    sum_components(*this);
    // Can only be tested here, since total_mass has no value until sum_components has run.
    require(total_mass != 0.0, "the masses must not sum to zero");
    derive_state(*this, p);
    begin_construction();
    make_rows_ahead(M1, M2, order, row_threads());
    assemble();
}

} // namespace sorvellian
