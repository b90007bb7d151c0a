#pragma once

#include <pybind11/pybind11.h>

namespace sorvellian {

// Each registers one area of the module, in the order the module shows them.
void register_self_test(pybind11::module_& m);
void register_arithmetic(pybind11::module_& m);
void register_model(pybind11::module_& m);

} // namespace sorvellian
