"""Hypothesis profiles of the fuzz tests (test_fuzz.py).

The default run draws a bounded number of examples per fuzz test; a long run draws many more:

    bash scripts/test --hypothesis-profile=fuzz-long

Both leave time limits to the fuzz tests themselves, which run each call in a child process
and fail a call that hangs.
"""
from hypothesis import settings

settings.register_profile("fuzz", max_examples=200, deadline=None, print_blob=True)
settings.register_profile("fuzz-long", max_examples=5000, deadline=None, print_blob=True)
# Loaded here, before the Hypothesis plugin reads --hypothesis-profile, so the option wins.
settings.load_profile("fuzz")
