"""Makes sure the picture tools run under an interpreter that has Debian's numpy and Pillow.

The tools depend on the python3-numpy and python3-pil packages, which belong to the system
interpreter. A shell whose `python3` is another interpreter (a version manager's shim, a
virtual environment) would fail on the first import, so the tool restarts itself under the
system interpreter instead.
"""
import os
import sys

SYSTEM_INTERPRETER = "/usr/bin/python3"


def ensure_imaging_modules():
    try:
        import numpy  # noqa: F401
        import PIL  # noqa: F401
        return
    except ImportError:
        pass
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_INTERPRETER) and os.path.exists(SYSTEM_INTERPRETER):
        os.execv(SYSTEM_INTERPRETER, [SYSTEM_INTERPRETER] + sys.argv)
    sys.exit("The picture tools need the Debian packages python3-numpy and python3-pil "
             "(see tools/deps/art.txt).")
