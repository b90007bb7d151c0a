"""The command line: ``sorvellian-transport`` or ``python -m sorvellian_transport``.

    sorvellian-transport transport --gases He Ar --orders 0-12 --plot convergence.png
    sorvellian-transport transport --gases He Xe --orders 0-100 --exact
    sorvellian-transport sweep x1 0.1:0.9:9 --gases He Ar --N 8 --out sweep.csv

Quantities take unit suffixes (``4.0026u``, ``2.18A``, ``1atm``, ``300K``); plain numbers are
SI. Errors are one line on stderr and exit status 2.
"""

import argparse
import csv
import json
import math
import sys
import warnings
from typing import Any, Dict, List, NoReturn, Optional, Sequence, TextIO, Type, Union

import numpy as np

from .gases import GASES
from .mixture import Mixture
from .plotting import plot_convergence, plot_sweep
from .results import TransportResult
from .solve import convergence
from .sweeps import grid, sweep
from .units import parse_quantity

PROG = "sorvellian-transport"

# Columns of a sweep's CSV and JSON output.
_SWEEP_COLUMNS = ("x1", "T", "p", "m1", "m2", "mass_ratio", "N", "D12", "D12_first",
                  "D12_ratio", "k_T", "alpha_T", "thermal_conductivity", "condition")


class UsageError(Exception):
    """A command-line argument that cannot be used; reported as one line, exit status 2."""


class _Parser(argparse.ArgumentParser):
    def error(self, message: str) -> NoReturn:
        raise UsageError(message)


def _quantity(text: str) -> float:
    try:
        return parse_quantity(text)
    except ValueError as error:
        raise argparse.ArgumentTypeError(str(error)) from None


def _orders(text: str) -> List[int]:
    """Orders written as ``8``, ``0-12`` or ``0,2,4``."""
    orders: List[int] = []
    try:
        for part in text.split(","):
            low, dash, high = part.partition("-")
            first = int(low)
            orders.extend(range(first, int(high) + 1) if dash else [first])
    except ValueError:
        orders = []
    if not orders:
        raise argparse.ArgumentTypeError(
            f"cannot read orders {text!r}: write N, FIRST-LAST (FIRST <= LAST) or N1,N2,...")
    return orders


def _values(text: str) -> List[float]:
    """Sweep values written as ``START:STOP:COUNT`` (evenly spaced) or ``V1,V2,...``."""
    parts = text.split(":")
    if len(parts) == 3:
        try:
            count = int(parts[2])
        except ValueError:
            count = -1
        if count < 1:
            raise argparse.ArgumentTypeError(
                f"cannot read {text!r}: the count after the second colon must be a positive "
                "integer")
        start, stop = _quantity(parts[0]), _quantity(parts[1])
        return [float(value) for value in np.linspace(start, stop, count)]
    if len(parts) != 1:
        raise argparse.ArgumentTypeError(
            f"cannot read {text!r}: write START:STOP:COUNT or V1,V2,...")
    return [_quantity(part) for part in text.split(",")]


def _add_state_arguments(parser: argparse.ArgumentParser) -> None:
    species = parser.add_argument_group("the mixture (component 1 first)")
    species.add_argument("--gases", nargs=2, metavar=("GAS1", "GAS2"),
                         help=f"two gases of the table: {', '.join(GASES)}")
    species.add_argument("--masses", nargs=2, type=_quantity, metavar=("M1", "M2"),
                         help="molecular masses, e.g. 4.0026u (plain numbers in kg)")
    species.add_argument("--diameters", nargs="+", type=_quantity, metavar="S",
                         help="pure diameters S1 S2, optionally the cross diameter S12 "
                              "(default their mean), e.g. 2.18A (plain numbers in m)")
    state = parser.add_argument_group("the state point")
    state.add_argument("--x1", type=float, default=0.5,
                       help="mole fraction of component 1 (default 0.5)")
    state.add_argument("--T", type=_quantity, default=300.0,
                       help="temperature (default 300K)")
    state.add_argument("--p", type=_quantity, default=101325.0,
                       help="pressure, e.g. 1atm or 1bar (default 1atm)")
    parser.add_argument("--exact", action="store_true",
                        help="evaluate with the exact engine: no rounding error reaches the "
                             "results, orders up to 200")


def _parser() -> argparse.ArgumentParser:
    parser = _Parser(
        prog=PROG,
        description="Interdiffusion coefficient D12 and thermal diffusion factor alpha_T of "
                    "a binary mixture of rigid spheres, from the order-N Sonine expansion.",
        epilog="Quantities take unit suffixes: u, kg, A, nm, m, K, atm, bar, kPa, Pa; plain "
               "numbers are SI.")
    commands = parser.add_subparsers(dest="command", metavar="COMMAND", parser_class=_Parser)
    commands.required = True

    one = commands.add_parser("transport", help="one state point over a range of orders",
                              description="The convergence table of one state point.")
    _add_state_arguments(one)
    one.add_argument("--orders", type=_orders, default=list(range(13)),
                     help="orders N: N, FIRST-LAST or N1,N2,... (default 0-12)")
    one.add_argument("--plot", metavar="FILE.png", help="also write the convergence plot")

    many = commands.add_parser("sweep", help="many state points at one order",
                               description="Coefficients over x1, T or the mass ratio m2/m1, "
                                           "as CSV or JSON.")
    _add_state_arguments(many)
    many.add_argument("over", choices=("x1", "T", "mass_ratio"),
                      help="what varies: x1, T or mass_ratio (m2/m1, m1 kept)")
    many.add_argument("values", type=_values, metavar="VALUES",
                      help="its values: START:STOP:COUNT or V1,V2,... (with unit suffixes)")
    many.add_argument("--N", type=int, default=8, help="expansion order (default 8)")
    many.add_argument("--format", choices=("csv", "json"), default="csv",
                      help="output format (default csv)")
    many.add_argument("--out", metavar="FILE", help="write to FILE instead of stdout")
    many.add_argument("--y", default="D12",
                      choices=("D12", "D12_ratio", "k_T", "alpha_T", "thermal_conductivity"),
                      help="the coefficient plotted by --plot (default D12)")
    many.add_argument("--plot", metavar="FILE.png", help="also write a plot of the sweep")
    return parser


def _mixture(args: argparse.Namespace) -> Mixture:
    if args.gases is not None:
        if args.masses is not None or args.diameters is not None:
            raise UsageError("give either --gases or --masses and --diameters, not both")
        return Mixture.of_gases(args.gases[0], args.gases[1], x1=args.x1, T=args.T,
                                p=args.p)
    if args.masses is None or args.diameters is None:
        raise UsageError("give the components: --gases GAS1 GAS2, or --masses M1 M2 and "
                         "--diameters S1 S2 [S12]")
    if len(args.diameters) not in (2, 3):
        raise UsageError(f"--diameters takes S1 S2 [S12], got {len(args.diameters)} values")
    s = args.diameters
    diameters: Union[List[float], List[List[float]]] = s
    if len(s) == 3:
        diameters = [[s[0], s[2]], [s[2], s[1]]]
    return Mixture(masses=args.masses, diameters=diameters,
                   mole_fractions=[args.x1, 1.0 - args.x1], T=args.T, p=args.p)


def _describe(mixture: Mixture) -> str:
    (m1, m2), s = mixture.masses, mixture.diameters
    x1, x2 = mixture.mole_fractions
    return (f"binary rigid-sphere mixture: m1 = {m1:.6e} kg, m2 = {m2:.6e} kg, "
            f"s1 = {s[0, 0]:.4e} m, s2 = {s[1, 1]:.4e} m, s12 = {s[0, 1]:.4e} m\n"
            f"x1 = {x1:g}, x2 = {x2:g}, T = {mixture.T:g} K, p = {mixture.p:g} Pa")


def _precision(args: argparse.Namespace) -> str:
    return "exact" if args.exact else "double"


def _transport(args: argparse.Namespace, out: TextIO) -> None:
    mixture = _mixture(args)
    table = convergence(mixture, args.orders, precision=_precision(args))
    print(_describe(mixture), file=out)
    print(f"first approximation [D12]_1 = {table[0].D12_first:.10e} m^2/s\n", file=out)
    print(table, file=out)
    if args.plot is not None:
        plot_convergence(table, args.plot)
        print(f"\nconvergence plot written to {args.plot}", file=out)


def _row(result: TransportResult) -> Dict[str, Any]:
    mixture = result.mixture
    return {"x1": mixture.x1, "T": mixture.T, "p": mixture.p,
            "m1": float(mixture.masses[0]), "m2": float(mixture.masses[1]),
            "mass_ratio": mixture.mass_ratio, "N": result.N, "D12": result.D12,
            "D12_first": result.D12_first, "D12_ratio": result.D12_ratio, "k_T": result.k_T,
            "alpha_T": result.alpha_T, "thermal_conductivity": result.thermal_conductivity,
            "condition": result.condition}


def _write(results: Sequence[TransportResult], form: str, stream: TextIO) -> None:
    rows = [_row(result) for result in results]
    if form == "json":
        clean = [{key: (None if isinstance(value, float) and math.isnan(value) else value)
                  for key, value in row.items()} for row in rows]
        json.dump(clean, stream, indent=1)
        stream.write("\n")
        return
    writer = csv.DictWriter(stream, fieldnames=_SWEEP_COLUMNS, lineterminator="\n")
    writer.writeheader()
    for row in rows:
        writer.writerow({key: repr(value) for key, value in row.items()})


def _sweep(args: argparse.Namespace, out: TextIO) -> None:
    base = _mixture(args)
    points = grid(base, **{args.over: args.values})
    results = sweep(points, args.N, precision=_precision(args))
    if args.out is None:
        _write(results, args.format, out)
    else:
        with open(args.out, "w", encoding="utf-8", newline="") as stream:
            _write(results, args.format, stream)
    if args.plot is not None:
        plot_sweep(results, x=args.over, y=args.y, path=args.plot)


def _one_line_warnings(message: Union[Warning, str], category: Type[Warning], filename: str,
                       lineno: int, file: Optional[TextIO] = None,
                       line: Optional[str] = None) -> None:
    print(f"{PROG}: warning: {message}", file=sys.stderr)


def main(argv: Optional[Sequence[str]] = None) -> int:
    """Run the command line with `argv` (default ``sys.argv[1:]``); return the exit status."""
    try:
        with warnings.catch_warnings():
            warnings.showwarning = _one_line_warnings
            args = _parser().parse_args(argv)
            run = _transport if args.command == "transport" else _sweep
            run(args, sys.stdout)
    except (UsageError, ValueError, np.linalg.LinAlgError, ImportError, OSError) as error:
        print(f"{PROG}: error: {error}", file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        print(f"{PROG}: interrupted", file=sys.stderr)
        return 130
    return 0
