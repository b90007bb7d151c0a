#pragma once

#include <pybind11/pybind11.h>

namespace sorvellian {

// The interruption check both extension modules hand to their long computations: runs the
// Python handlers of signals that arrived meanwhile; one that raises (the default handler of
// SIGINT raises KeyboardInterrupt) ends the computation with its exception.
inline void check_signals() {
    if (PyErr_CheckSignals() != 0) {
        throw pybind11::error_already_set();
    }
}

} // namespace sorvellian
