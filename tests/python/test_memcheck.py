"""valgrind's memcheck over every entry point (memcheck_calls.py): no block that the module
allocated is definitely lost, and no read, write, free or branch in the module's code is
invalid. The interpreter's own findings are not judged: only errors with a frame in the
module's shared object count. A planted leak checks that the run does see leaks."""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

import pytest

import Sorvellian

HERE = os.path.dirname(os.path.abspath(__file__))
VALGRIND = shutil.which("valgrind")

pytestmark = pytest.mark.skipif(
    VALGRIND is None and os.environ.get("CI") != "true",
    reason="valgrind is not installed (scripts/setup installs it when run as root)",
)


def memcheck(script, tmp_path):
    """The errors of a memcheck run of `script`, as (kind, objects of the stack, text)."""
    assert VALGRIND is not None, "valgrind is not installed; scripts/setup installs it as root"
    xml_file = tmp_path / "memcheck.xml"
    env = dict(os.environ, PYTHONMALLOC="malloc")  # one allocator that valgrind can follow
    run = subprocess.run(
        [VALGRIND, "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
         "--errors-for-leak-kinds=definite", "--num-callers=60", "--xml=yes",
         "--xml-file=%s" % xml_file, sys.executable, str(script)],
        capture_output=True, text=True, env=env,
    )
    assert run.returncode == 0, run.stderr[-4000:]
    root = ET.parse(xml_file).getroot()
    assert root.find("status[last()]/state").text == "FINISHED"
    errors = []
    for error in root.iter("error"):
        objects = [frame.findtext("obj", "") for frame in error.iter("frame")]
        text = error.findtext("what") or error.findtext("xwhat/text") or ""
        errors.append((error.findtext("kind"), objects, text))
    return run.stdout, errors


def in_object(errors, path):
    name = os.path.basename(path)
    return [e for e in errors if any(os.path.basename(o) == name for o in e[1])]


def test_planted_leak_is_reported_definitely_lost(tmp_path):
    import _ctypes

    script = tmp_path / "leak.py"
    script.write_text("import ctypes\nctypes.CDLL(None).malloc(4096)\n")
    _, errors = memcheck(script, tmp_path)
    leaks = [e for e in in_object(errors, _ctypes.__file__) if e[0] == "Leak_DefinitelyLost"]
    assert len(leaks) == 1 and "4,096 bytes" in leaks[0][2], errors


def test_module_leaks_nothing_and_touches_no_invalid_memory(tmp_path):
    stdout, errors = memcheck(os.path.join(HERE, "memcheck_calls.py"), tmp_path)
    assert stdout.startswith("memcheck calls: ")
    assert int(stdout.split(":")[1]) > 200
    assert in_object(errors, Sorvellian.__file__) == []
