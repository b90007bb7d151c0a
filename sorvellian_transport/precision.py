"""Where the double-precision evaluation of the expansion stops resolving the order N.

The collision sums that fill the matrix are alternating sums whose terms grow much faster
than their sum, about fivefold per order: the cancellation costs digits. Measured against an
exact rational evaluation (README, "Limits"), the diagonal entries keep a relative error of
about 1e-11 up to N = 7 and 1e-8 up to N = 10; at N = 12 the highest entries are good to
about 3e-6, at N = 17 to about one digit, and from N = 18 on to none.

The rule used here: from N = 12 on the highest entries are uncertain in the sixth digit,
which is more than the change of D12 between successive orders there (about 1e-5 for
helium-argon), so the results no longer resolve the order and a :class:`PrecisionWarning`
is issued.
"""

import warnings
from typing import Iterable

#: The lowest order whose results the double-precision evaluation no longer resolves.
UNRESOLVED_ORDER = 12


class PrecisionWarning(UserWarning):
    """An order was used whose results the double-precision evaluation no longer resolves."""


def warn_unresolved(orders: Iterable[int], stacklevel: int) -> None:
    """Issue one :class:`PrecisionWarning` naming the orders of `orders` from
    :data:`UNRESOLVED_ORDER` on, if there are any."""
    unresolved = sorted({N for N in orders if N >= UNRESOLVED_ORDER})
    if unresolved:
        listed = ", ".join(str(N) for N in unresolved)
        warnings.warn(
            f"order N = {listed}: the double-precision evaluation no longer resolves order "
            f"N >= {UNRESOLVED_ORDER} (the collision sums lose about a factor 5 per order to "
            f"cancellation; from N = {UNRESOLVED_ORDER} the highest matrix entries are "
            "uncertain in the sixth digit, from N = 18 in every digit); precision=\"exact\" "
            "evaluates the expansion without rounding error up to N = 200",
            PrecisionWarning, stacklevel=stacklevel + 1)
