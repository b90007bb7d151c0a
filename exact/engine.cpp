/*
 * Turns a mixture into doubles in two steps: a lambda evaluates everything wanted as one flat list
 * of Real values for given Precisions, and the list is then rounded entry by entry. Both entry
 * points hand their lambda to evaluated(), which runs it once at a caller's positive precision or
 * passes it to checked_values() when the precision is 0. The order in which a lambda pushes its
 * values is the order in which the code after it reads them, so the two must change together.
 */
#include "exact/engine.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "exact/central_blocks.hpp"
#include "exact/precision.hpp"
#include "exact/sonine_system.hpp"
#include "exact/transport.hpp"

namespace exact {
namespace {

void check_order(int N) {
    if (N < 0 || N > largest_order)
        throw std::invalid_argument("N = " + std::to_string(N) +
                                    " is outside the orders the exact engine accepts (0 ... " +
                                    std::to_string(largest_order) + ")");
}

// The values of `evaluate` at the checked working precisions when `precision` is 0 (set to
// the accepted precision of the sums), else with sums and solve at `precision` as it is.
template <class Evaluate>
std::vector<Real> evaluated(int N, const Evaluate& evaluate, mpfr_prec_t& precision) {
    if (precision < 0 || precision > largest_precision)
        throw std::invalid_argument("precision must lie in 0 ... " +
                                    std::to_string(largest_precision) + " bits");
    if (precision > 0) {
        // MPFR takes no precision below MPFR_PREC_MIN. The raised value is not written back, so
        // the caller still reports the precision it was given.
        const mpfr_prec_t given = std::max<mpfr_prec_t>(precision, MPFR_PREC_MIN);
        return evaluate(Precisions{given, given, given});
    }
    Precisions accepted{};
    // For N = 10 the sums start at 126 bits and are checked at 190; the returned values are those
    // of the 190-bit run, while `precision` reports 126.
    std::vector<Real> values = checked_values(starting_precisions(N), evaluate, accepted);
    precision = accepted.sums;
    return values;
}

}  // namespace

RoundedSystem rounded_system(const Mixture& mixture, int N, Constants constants,
                             const Check& check, long precision) {
    // Comes before 2 N + 1 is used as a size, so a negative N never reaches an allocation.
    check_order(N);
    const int size = 2 * N + 1;
    auto evaluate = [&](Precisions precisions) {
        const SonineSystem system(mixture, N, constants, precisions, check);
        std::vector<Real> values;
        // The cast makes the product a std::size_t; the one extra place is for delta0.
        values.reserve(static_cast<std::size_t>(size) * size + 1);
        for (int p = -N; p <= N; ++p)
            for (int q = -N; q <= N; ++q) values.push_back(system.at(p, q));
        // Pushed last, so that values.back() finds it behind the matrix.
        values.push_back(system.factors().delta0);
        return values;
    };
    mpfr_prec_t accepted = precision;
    const std::vector<Real> values = evaluated(N, evaluate, accepted);
    RoundedSystem result{accepted,
                         std::vector<std::vector<double>>(size, std::vector<double>(size)),
                         std::vector<double>(size, 0.0)};
    // Offsets (p, q) sit at (p + N) size + (q + N): with N = 1, entry (1, -1) is value 2 * 3 + 0 =
    // 6.
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) result.matrix[i][j] = values[i * size + j].to_double();
    result.delta[N] = values.back().to_double();
    return result;
}

Convergence transport_convergence(const Mixture& mixture, int N, const Check& check,
                                  long precision) {
    check_order(N);
    auto evaluate = [&](Precisions precisions) {
        const SonineSystem system(mixture, N, Constants::exact_pi, precisions, check);
        const std::vector<TransportValues> sequence = transport_sequence(
            mixture, system, central_block_inverses(system, precisions.solve, check));
        std::vector<Real> values;
        for (const TransportValues& v : sequence)
            for (const Real* r : {&v.D12, &v.D12_first, &v.D12_ratio, &v.k_T, &v.alpha_T,
                                  &v.lambda, &v.lambda_prime})
                values.push_back(*r);
        return values;
    };
    mpfr_prec_t accepted = precision;
    const std::vector<Real> values = evaluated(N, evaluate, accepted);
    Convergence result{accepted, {}};
    for (int n = 0; n <= N; ++n) {
        // Each order takes seven consecutive values, so order 2 starts at value 14. The stride and
        // v[0] ... v[6] must follow the list of members in the lambda above.
        const Real* v = &values[7 * n];
        result.orders.push_back({v[0].to_double(), v[1].to_double(), v[2].to_double(),
                                 v[3].to_double(), v[4].to_double(), v[5].to_double(),
                                 v[6].to_double()});
    }
    return result;
}

}  // namespace exact
