#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/stl.h>

#include "model/interruption.hpp"
#include "model/mixture_model.hpp"
#include "module/register.hpp"
#include "module/signals.hpp"

namespace py = pybind11;

namespace sorvellian {

namespace {

std::string call_text(const char* name, std::initializer_list<int> args) {
    std::string text = std::string(name) + "(";
    const char* separator = "";
    for (int a : args) {
        text += separator + std::to_string(a);
        separator = ", ";
    }
    return text + ")";
}

// Runs one integral or collision sum, stoppable by a signal. Its failures reach Python as the
// same exception types (ValueError for a factor list past its capacity, OverflowError for an
// integer factor beyond 32 bits), with the call and its arguments in front of the message,
// since the arithmetic itself cannot say which arguments were too large.
template <typename Call>
double with_call_in_message(const char* name, std::initializer_list<int> args, Call&& call) {
    const InterruptionScope interruptible(check_signals);
    try {
        return call();
    } catch (const std::length_error& e) {
        throw std::length_error(call_text(name, args) +
                                ": the arguments need a longer factor list than a term holds (" +
                                e.what() + ")");
    } catch (const std::overflow_error& e) {
        throw std::overflow_error(call_text(name, args) + ": " + e.what());
    }
}

using Integral = double (Sorvellian::*)(int, int, int, int) const;

template <Integral integral> auto bracket_integral(const char* name) {
    return [name](const Sorvellian& model, int p, int q, int r, int l) {
        return with_call_in_message(name, {p, q, r, l},
                                    [&] { return (model.*integral)(p, q, r, l); });
    };
}

} // namespace

void register_model(py::module_& m) {
    py::class_<Sorvellian> model(m, "cpp_Sorvellian");
    model.def(py::init([](std::vector<double> masses, std::vector<std::vector<double>> diameters,
                          std::vector<double> mole_fractions, double T, double p, int N) {
        const InterruptionScope interruptible(check_signals);
        return Sorvellian(std::move(masses), std::move(diameters), std::move(mole_fractions), T, p,
                          N);
    }));
    // Getters bound as methods, so that their signatures name the instance as self.
    model.def_property_readonly("A_matrix",
                                py::cpp_function(&Sorvellian::get_A_matrix, py::is_method(model)));
    model.def_property_readonly(
        "delta_vector", py::cpp_function(&Sorvellian::get_delta_vector, py::is_method(model)));
    model.def("A", bracket_integral<&Sorvellian::A>("A"))
        .def("A_prime", bracket_integral<&Sorvellian::A_prime>("A_prime"))
        .def("A_trippleprime", bracket_integral<&Sorvellian::A_trippleprime>("A_trippleprime"))
        .def("H_ij",
             [](Sorvellian& s, int p, int q, int ij) {
                 return with_call_in_message("H_ij", {p, q, ij}, [&] { return s.H_ij(p, q, ij); });
             })
        .def("H_i",
             [](Sorvellian& s, int p, int q, int ij) {
                 return with_call_in_message("H_i", {p, q, ij}, [&] { return s.H_i(p, q, ij); });
             })
        .def("H_simple", [](const Sorvellian& s, int p, int q, int i) {
            return with_call_in_message("H_simple", {p, q, i}, [&] { return s.H_simple(p, q, i); });
        });
}

} // namespace sorvellian
