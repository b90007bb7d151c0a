"""The convergence of a near-Lorentz mixture to N = 100 in exact evaluation: the table and the
plot of the README section "Exact evaluation".

A light, dilute component in a heavy gas (m1/m2 = 1e-9, x1 = 1e-10, equal diameters), where
D12/[D12]_1 tends to 32/(9 pi) and alpha_T to -1/2 (the Lorentz gas) and the Sonine
expansion converges slowest, as 1/N^2.

Run with: .venv/bin/python bench/lorentz_convergence.py [--plot FILE.png]   (about 2 s)
"""
import argparse
import math
import warnings

from sorvellian_transport import Mixture, converged, convergence

ROWS = (0, 1, 2, 3, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--plot", metavar="FILE.png")
    options = parser.parse_args()
    with warnings.catch_warnings():
        warnings.filterwarnings("ignore", message="masses")
        mixture = Mixture([1e-35, 1e-26], [3e-10, 3e-10], [1e-10, 1.0 - 1e-10], 300.0, 1e5)
    table = convergence(mixture, range(101), precision="exact")
    limit = converged(mixture)
    lorentz = 32 / (9 * math.pi)
    print("| N | D12/[D12]_1 | 32/(9 pi) - D12/[D12]_1 | alpha_T | alpha_T + 1/2 |")
    print("|---|---|---|---|---|")
    for N in ROWS:
        r = table[N]
        alpha = "-" if N == 0 else f"{r.alpha_T:.12f}"
        gap = "-" if N == 0 else f"{r.alpha_T + 0.5:.3e}"
        print(f"| {N} | {r.D12_ratio:.12f} | {lorentz - r.D12_ratio:.3e} | {alpha} | {gap} |")
    print(f"| limit ({limit.methods[0]}) | {limit.D12_ratio:.12f} +- "
          f"{limit.D12_ratio_error:.1e} | {lorentz - limit.D12_ratio:.1e} | "
          f"{limit.alpha_T:.12f} +- {limit.alpha_T_error:.1e} | {limit.alpha_T + 0.5:.1e} |")
    if options.plot:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        orders = list(range(1, 101))
        figure, axes = plt.subplots(figsize=(6.4, 4.0), constrained_layout=True)
        axes.loglog(orders, [abs(lorentz - table[N].D12_ratio) for N in orders], "o",
                    markersize=3, label="32/(9$\\pi$) $-$ D12/[D12]$_1$")
        axes.loglog(orders, [abs(table[N].alpha_T + 0.5) for N in orders], "s", markersize=3,
                    label="$\\alpha_T$ + 1/2")
        axes.loglog(orders, [0.31 / N**2 for N in orders], "k:", label="0.31 / N$^2$")
        axes.axhline(abs(lorentz - limit.D12_ratio) + limit.D12_ratio_error, color="C0",
                     linestyle="--", linewidth=0.8,
                     label="|32/(9$\\pi$) $-$ extrapolated limit| + its error")
        axes.set_xlabel("expansion order N")
        axes.set_ylabel("distance to the Lorentz limit")
        axes.set_title("m1/m2 = 1e-9, x1 = 1e-10, exact evaluation")
        axes.grid(True, which="both", alpha=0.3)
        axes.legend(fontsize="small")
        figure.savefig(options.plot, dpi=110)
        print(f"\nplot written to {options.plot}")


if __name__ == "__main__":
    main()
