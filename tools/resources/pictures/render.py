"""Renders SVG drawings to RGBA pixel arrays with librsvg's command-line renderer."""
import io
import shutil
import subprocess
import sys

import numpy as np
from PIL import Image

RENDERER = "rsvg-convert"


def render_svg(path, width=None, height=None):
    """The drawing at path as an (height, width, 4) uint8 array, straight (not premultiplied)
    alpha. Without a size the drawing's own width and height are used, one pixel per unit."""
    if shutil.which(RENDERER) is None:
        sys.exit(f"{RENDERER} is missing: install the Debian package librsvg2-bin.")
    command = [RENDERER, "--format=png"]
    if width is not None:
        command += [f"--width={width}", f"--height={height}", "--keep-aspect-ratio"]
    command.append(str(path))
    result = subprocess.run(command, capture_output=True)
    if result.returncode != 0:
        sys.exit(f"{RENDERER} failed on {path}: {result.stderr.decode(errors='replace').strip()}")
    image = Image.open(io.BytesIO(result.stdout)).convert("RGBA")
    return np.asarray(image, dtype=np.uint8).copy()
