/*
 * Defines the Python module Sorvellian by running three registration functions in turn.
 */
#include <pybind11/pybind11.h>

#include "module/register.hpp"

PYBIND11_MODULE(Sorvellian, m) {
    m.doc() = "This is documentation";
    sorvellian::register_self_test(m);
    sorvellian::register_arithmetic(m);
    sorvellian::register_model(m);
}
