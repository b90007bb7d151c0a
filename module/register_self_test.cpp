/*
 * Exposes cpp_tests to Python, where it returns 0 or a failure code.
 */
#include "module/register.hpp"
#include "module/self_test.hpp"

namespace sorvellian {

void register_self_test(pybind11::module_& m) {
    m.def("cpp_tests", &cpp_tests);
}

} // namespace sorvellian
