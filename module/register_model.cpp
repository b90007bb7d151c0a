#include <vector>

#include <pybind11/stl.h>

#include "model/mixture_model.hpp"
#include "module/register.hpp"

namespace py = pybind11;

namespace sorvellian {

void register_model(py::module_& m) {
    py::class_<Sorvellian> model(m, "cpp_Sorvellian");
    model.def(py::init<std::vector<double>, std::vector<std::vector<double>>, std::vector<double>,
                       double, double, int>());
    // Getters bound as methods, so that their signatures name the instance as self.
    model.def_property_readonly("A_matrix",
                                py::cpp_function(&Sorvellian::get_A_matrix, py::is_method(model)));
    model.def_property_readonly(
        "delta_vector", py::cpp_function(&Sorvellian::get_delta_vector, py::is_method(model)));
    model.def("A", &Sorvellian::A)
        .def("A_prime", &Sorvellian::A_prime)
        .def("A_trippleprime", &Sorvellian::A_trippleprime)
        .def("H_ij", &Sorvellian::H_ij)
        .def("H_i", &Sorvellian::H_i)
        .def("H_simple", &Sorvellian::H_simple);
}

} // namespace sorvellian
