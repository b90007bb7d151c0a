"""A dense linear solve whose result is the same double on every machine setting.

LAPACK's solver, as NumPy calls it through OpenBLAS, factorises with a blocking that depends
on the number of BLAS threads, so the same system can give solutions a few units in the last
place apart in a process with one thread (a dask worker, say) and in one with many. The
systems here are small (2N + 1 <= 47 unknowns where the model is finite), so they are solved
by Gaussian elimination with partial pivoting written out: every row update is an
element-wise NumPy operation, which rounds each entry once whatever the threading, and every
sum of the back substitution is the correctly rounded math.fsum.
"""

import math

import numpy as np
from numpy.typing import ArrayLike, NDArray


def solve(A: ArrayLike, b: ArrayLike) -> NDArray[np.float64]:
    """The solution x of A x = b by Gaussian elimination with partial pivoting.

    Parameters
    ----------
    A : array_like, shape (n, n)
        The matrix.
    b : array_like, shape (n,)
        The right-hand side.

    Returns
    -------
    ndarray, shape (n,)
        The solution.

    Raises
    ------
    numpy.linalg.LinAlgError
        If a pivot is zero: the matrix is singular.

    Notes
    -----
    Step k takes as pivot the entry of largest magnitude in column k on or below the
    diagonal (the first such, on ties), exchanges its row with row k and subtracts
    l_ik = u_ik / u_kk times row k from every row i > k. Back substitution then gives
    x_i = (y_i - sum_{j > i} u_ij x_j) / u_ii.

    Examples
    --------
    >>> solve([[2.0, 1.0], [1.0, 3.0]], [3.0, 5.0])
    array([0.8, 1.4])
    """
    U = np.array(A, dtype=np.float64)
    y = np.array(b, dtype=np.float64)
    n = len(y)
    for k in range(n):
        pivot = k + int(np.argmax(np.abs(U[k:, k])))
        if U[pivot, k] == 0.0:
            raise np.linalg.LinAlgError(f"singular matrix: no pivot in column {k}")
        if pivot != k:
            U[[k, pivot]] = U[[pivot, k]]
            y[[k, pivot]] = y[[pivot, k]]
        factors = U[k + 1:, k] / U[k, k]
        U[k + 1:, k:] -= np.multiply.outer(factors, U[k, k:])
        y[k + 1:] -= factors * y[k]
    x = np.empty(n)
    for i in range(n - 1, -1, -1):
        x[i] = (y[i] - math.fsum(U[i, i + 1:] * x[i + 1:])) / U[i, i]
    return x
