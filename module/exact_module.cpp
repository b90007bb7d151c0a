// Python binding of the exact engine: the extension module _sorvellian_exact, which
// sorvellian_transport.exact wraps.
//
// Thin by design: arguments arrive as floats and an int (the companion package validates the
// mixture), results leave as lists and dicts of floats. A long evaluation checks for signals
// between its steps, so Ctrl-C raises KeyboardInterrupt within milliseconds.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <stdexcept>
#include <string>

#include "exact/engine.hpp"
#include "module/signals.hpp"

namespace py = pybind11;

namespace {

// The match is exact and case-sensitive. Any other name raises std::invalid_argument, which
// pybind11 hands to Python as ValueError.
exact::Constants constants_named(const std::string& name) {
    if (name == "module") return exact::Constants::module_stored;
    if (name == "exact") return exact::Constants::exact_pi;
    throw std::invalid_argument("constants must be 'module' or 'exact', not '" + name + "'");
}

// The braces fill the fields by position and every value is a double, so two swapped arguments
// would still compile. Both bindings build their mixture here, which keeps that order in one
// place.
exact::Mixture mixture_of(double m1, double m2, double sigma1, double sigma2, double sigma12,
                          double x1, double x2, double T, double p) {
    return exact::Mixture{m1, m2, sigma1, sigma2, sigma12, x1, x2, T, p};
}

py::dict exact_system(double m1, double m2, double sigma1, double sigma2, double sigma12, double x1,
                double x2, double T, double p, int N, const std::string& constants,
                long precision) {
    // The arguments are evaluated before the call, so an unknown constants name fails before any
    // long computation starts. check_signals is handed to the engine as a callback, which is how
    // Ctrl-C gets through to a running evaluation.
    const exact::RoundedSystem s =
        exact::rounded_system(mixture_of(m1, m2, sigma1, sigma2, sigma12, x1, x2, T, p), N,
                              constants_named(constants), sorvellian::check_signals, precision);
    py::dict result;
    result["matrix"] = s.matrix;
    result["delta"] = s.delta;
    result["precision"] = s.precision;
    return result;
}

// Takes no constants argument, unlike exact_system: the coefficients are computed with pi exact.
py::dict exact_convergence(double m1, double m2, double sigma1, double sigma2, double sigma12,
                     double x1, double x2, double T, double p, int N, long precision) {
    const exact::Convergence c = exact::transport_convergence(
        mixture_of(m1, m2, sigma1, sigma2, sigma12, x1, x2, T, p), N, sorvellian::check_signals,
        precision);
    py::list D12, D12_first, D12_ratio, k_T, alpha_T, lambda, lambda_prime;
    // Turns one record per order into one list per quantity. All lists grow together, so index n
    // means order n in each of them; N = 2 gives three entries, for orders 0, 1 and 2.
    for (const exact::RoundedTransport& t : c.orders) {
        D12.append(t.D12);
        D12_first.append(t.D12_first);
        D12_ratio.append(t.D12_ratio);
        k_T.append(t.k_T);
        alpha_T.append(t.alpha_T);
        lambda.append(t.lambda);
        lambda_prime.append(t.lambda_prime);
    }
    // The keys are the interface that Python callers see and are repeated in the docstring of the
    // binding below, so a renamed key has to change in both places. The two lambda lists appear
    // under the thermal_conductivity names.
    py::dict result;
    result["D12"] = D12;
    result["D12_first"] = D12_first;
    result["D12_ratio"] = D12_ratio;
    result["k_T"] = k_T;
    result["alpha_T"] = alpha_T;
    result["thermal_conductivity"] = lambda;
    result["thermal_conductivity_prime"] = lambda_prime;
    result["precision"] = c.precision;
    return result;
}

}  // namespace

// The name given here must equal the file name of the built extension, because Python looks up an
// init function derived from it on import.
PYBIND11_MODULE(_sorvellian_exact, m) {
    m.doc() = "The exact engine: the order-N Sonine system of a binary hard-sphere mixture and "
              "its transport coefficients without rounding error that reaches the results.";
    m.attr("largest_order") = exact::largest_order;
    // The py::arg names pair with the C++ parameters by position, so a reordered parameter list
    // needs the same change here; otherwise keywords would silently reach the wrong double. Only
    // precision has a default, hence constants must be given in each call.
    m.def("system", &exact_system, py::arg("m1"), py::arg("m2"), py::arg("sigma1"),
          py::arg("sigma2"), py::arg("sigma12"), py::arg("x1"), py::arg("x2"), py::arg("T"),
          py::arg("p"), py::arg("N"), py::arg("constants"), py::arg("precision") = 0,
          "The system of order N, each entry correctly rounded to double: dict with 'matrix', "
          "'delta' and 'precision' (bits). constants='module' uses the constants the bit-exact "
          "module stores, constants='exact' pi itself. precision=0 chooses and checks the "
          "working precision; a positive precision (bits) is used unchecked.");
    // Same argument order as system, without constants, so the tenth positional argument is N in
    // both and the eleventh differs: here it is the precision.
    m.def("convergence", &exact_convergence, py::arg("m1"), py::arg("m2"), py::arg("sigma1"),
          py::arg("sigma2"), py::arg("sigma12"), py::arg("x1"), py::arg("x2"), py::arg("T"),
          py::arg("p"), py::arg("N"), py::arg("precision") = 0,
          "Transport coefficients of the orders 0 ... N (pi exact), each correctly rounded: dict "
          "of lists 'D12', 'D12_first', 'D12_ratio', 'k_T', 'alpha_T', 'thermal_conductivity' "
          "(zero diffusion flux), 'thermal_conductivity_prime', and 'precision' (bits); "
          "precision as for system.");
}
