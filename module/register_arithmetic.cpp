#include <cstdint>

#include "arithmetic/ipow.hpp"
#include "arithmetic/product.hpp"
#include "module/register.hpp"

namespace py = pybind11;

namespace sorvellian {

void register_arithmetic(py::module_& m) {
    // Both classes exist before any signature is written, so that signatures name them as
    // Sorvellian.Product and Sorvellian.Fac.
    py::class_<Product> product(m, "Product");
    py::class_<Fac> fac(m, "Fac");

    m.def("ipow", [](int base, int power) { return ipow(base, power); });

    product.def(py::init<int>())
        .def(py::init<double>())
        .def(py::init<Fac>())
        .def("eval", &Product::eval);

    fac.def(py::init<int>()).def("eval", &Fac::eval);

    // Re-insert the classes so that the module lists ipow before them, as registered.
    for (const char* name : {"Product", "Fac"}) {
        py::object cls = m.attr(name);
        py::delattr(m, name);
        m.attr(name) = cls;
    }
}

} // namespace sorvellian
