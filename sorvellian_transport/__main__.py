"""``python -m sorvellian_transport``: the command line (see :mod:`sorvellian_transport.cli`)."""

import sys

from .cli import main

sys.exit(main())
