"""The exact engine (module/exact_module.cpp): the order-N Sonine system of a binary
hard-sphere mixture and its transport coefficients, each value correctly rounded."""

from typing import Dict, List, Union

#: The largest order the engine accepts.
largest_order: int

def system(m1: float, m2: float, sigma1: float, sigma2: float, sigma12: float, x1: float,
           x2: float, T: float, p: float, N: int, constants: str,
           precision: int = 0) -> Dict[str, Union[List[List[float]], List[float], int]]: ...
def convergence(m1: float, m2: float, sigma1: float, sigma2: float, sigma12: float,
                x1: float, x2: float, T: float, p: float, N: int,
                precision: int = 0) -> Dict[str, Union[List[float], int]]: ...
