"""Transport coefficients of binary hard-sphere mixtures, over the module ``Sorvellian``.

The module ``Sorvellian`` assembles the linear system of the order-N Sonine expansion of a
binary mixture of rigid elastic spheres; this package builds it from a checked
:class:`Mixture`, solves it and turns the solution into the interdiffusion coefficient D12
and the thermal diffusion factor alpha_T. All quantities are in SI units.

Contents
--------
Mixture, AMU, ANGSTROM, ATM       the state point and the unit constants (mixture, units)
GASES                             rigid-sphere masses and diameters of common gases (gases)
system, transport, convergence    the expansion at one order or many (solve), in double
                                  precision or exactly (precision="exact", exact)
                                  D12, [D12]_1, k_T, alpha_T from the solution (coefficients)
                                  the thermal conductivity from the matrix (conduction)
                                  the linear solve, the same bits everywhere (elimination)
converged, ConvergedResult        the limit N -> infinity with error estimates (converged)
TransportResult, ConvergenceTable their results (results)
PrecisionWarning                  orders double precision no longer resolves (precision)
sweep, grid, estimated_seconds    many state points, on any executor (sweeps)
plot_convergence, plot_sweep      figures, with the extra ``plot`` (plotting)
python -m sorvellian_transport    the command line (cli, __main__)
"""

from .converged import ConvergedResult, converged
from .gases import GASES, Gas
from .mixture import Mixture
from .plotting import plot_convergence, plot_sweep
from .precision import PrecisionWarning
from .results import ConvergenceTable, TransportResult
from .solve import convergence, system, transport
from .sweeps import estimated_seconds, grid, sweep
from .units import AMU, ANGSTROM, ATM, K_B, PI

__all__ = [
    "AMU", "ANGSTROM", "ATM", "K_B", "PI", "GASES", "Gas", "Mixture", "PrecisionWarning",
    "ConvergedResult", "ConvergenceTable", "TransportResult", "converged", "convergence",
    "system", "transport", "grid", "sweep", "estimated_seconds", "plot_convergence",
    "plot_sweep",
]
