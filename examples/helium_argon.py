"""Interdiffusion and thermal diffusion in helium-argon, modelled as rigid elastic spheres.

For the orders N = 0 ... 8 the package builds the order-N Sonine expansion of the equimolar
mixture at 300 K and 1 atm, solves it and prints the interdiffusion coefficient D12 beside the
first Chapman-Cowling approximation [D12]_1 (which N = 0 reproduces), and the thermal
diffusion factor alpha_T. Then it prints both across the composition at N = 8.

Run it with ``.venv/bin/python examples/helium_argon.py``.
"""

import numpy as np

from sorvellian_transport import ATM, Mixture, convergence, grid, sweep


def main() -> None:
    helium_argon = Mixture.of_gases("He", "Ar", x1=0.5, T=300.0, p=ATM)
    table = convergence(helium_argon, orders=range(9))
    print("Helium (1) - argon (2) as rigid spheres, x1 = 0.5, T = 300 K, p = 1 atm")
    print(f"first approximation [D12]_1 = {table[0].D12_first:.10e} m^2/s\n")
    print(table)

    print("\nAcross the composition at N = 8:")
    print(f"{'x1':>5}  {'D12 [m^2/s]':>12}  {'alpha_T':>8}")
    for result in sweep(grid(helium_argon, x1=np.linspace(0.1, 0.9, 5)), N=8):
        print(f"{result.mixture.x1:5.2f}  {result.D12:12.5e}  {result.alpha_T:8.4f}")


if __name__ == "__main__":
    main()
