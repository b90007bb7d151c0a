"""The deterministic linear solve against exact rational solutions."""

from fractions import Fraction
from typing import List

import numpy as np
import pytest

from sorvellian_transport.elimination import solve


def exact_solution(A: List[List[int]], b: List[int]) -> List[Fraction]:
    """Gauss-Jordan elimination in rationals."""
    rows = [[Fraction(v) for v in row] + [Fraction(r)] for row, r in zip(A, b)]
    n = len(rows)
    for k in range(n):
        pivot = next(i for i in range(k, n) if rows[i][k] != 0)
        rows[k], rows[pivot] = rows[pivot], rows[k]
        rows[k] = [v / rows[k][k] for v in rows[k]]
        for i in range(n):
            if i != k:
                rows[i] = [v - rows[i][k] * w for v, w in zip(rows[i], rows[k])]
    return [row[-1] for row in rows]


@pytest.mark.parametrize("A, b", [
    ([[0, 1], [1, 0]], [2, 3]),                             # needs a row exchange
    ([[4, -2, 1], [-2, 4, -2], [1, -2, 4]], [11, -16, 17]),
    ([[1, 2, 3, 4], [2, 1, 2, 3], [3, 2, 1, 2], [4, 3, 2, 1]], [1, -1, 2, 7]),
    ([[10**-3, 1, 0], [1, 1, 1], [0, 1, 3]], [1, 0, 2]),    # small leading entry
])
def test_solution_is_within_a_few_ulps_of_the_exact_one(A: List[List[int]],
                                                        b: List[int]) -> None:
    x = solve(np.array(A, dtype=float), np.array(b, dtype=float))
    for got, exact in zip(x, exact_solution(A, b)):
        assert abs(Fraction(got) - exact) <= 4 * np.spacing(abs(float(exact)))


def test_singular_matrix() -> None:
    with pytest.raises(np.linalg.LinAlgError, match="singular"):
        solve([[1.0, 2.0], [2.0, 4.0]], [1.0, 1.0])
