"""``python -m sorvellian_transport``: the command line (see :mod:`sorvellian_transport.cli`)."""

import sys

from .cli import main

if __name__ == "__main__":
    sys.exit(main())
