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
converged, ConvergedResult        the limit N -> infinity with error estimates (converged)
TransportResult, ConvergenceTable their results (results)
PrecisionWarning                  orders double precision no longer resolves (precision)
sweep, grid                       many state points, on any executor (sweep)
plot_convergence, plot_sweep      figures, with the extra ``plot`` (plotting)
python -m sorvellian_transport    the command line (cli)
"""

from .converged import ConvergedResult, converged
from .gases import GASES, Gas
from .mixture import Mixture
from .precision import PrecisionWarning
from .results import ConvergenceTable, TransportResult
from .plotting import plot_convergence, plot_sweep
from .solve import convergence, system, transport
from .sweep import grid, sweep
from .units import AMU, ANGSTROM, ATM, K_B, PI

__all__ = [
    "AMU", "ANGSTROM", "ATM", "K_B", "PI", "GASES", "Gas", "Mixture", "PrecisionWarning",
    "ConvergedResult", "ConvergenceTable", "TransportResult", "converged", "convergence",
    "system", "transport", "grid", "sweep", "plot_convergence", "plot_sweep",
]
