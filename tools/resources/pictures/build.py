#!/usr/bin/env python3
"""Builds the game's pictures from the drawings under assets/: the sprite archive
(sprites.zip, with the animation files, their alpha companions and the two scene palettes), the
window icons (icon-340.ico, also the program file's icon, and icon-341.ico) and the desktop icon
(sandolin.png).

    python3 tools/resources/pictures/build.py OUTDIR

The output depends only on the drawings and on the renderer, so two builds on the same system
give byte-identical files.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from system_python import ensure_imaging_modules  # noqa: E402

ensure_imaging_modules()

import io  # noqa: E402

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import icons  # noqa: E402
import riff_palette  # noqa: E402
import rle  # noqa: E402
import stored_zip  # noqa: E402
from catalog import ANIMATIONS, ARCHIVE_ORDER, ASSETS, PALETTE_NAMES  # noqa: E402
from pictures import index_frame, render_frames, visible_colours  # noqa: E402
from quantize import choose_palette  # noqa: E402
from render import render_svg  # noqa: E402

ICON_DRAWINGS = Path(__file__).resolve().parents[3] / "assets" / "icons"
DESKTOP_ICON_SIZE = 256
# Beside the two 32 px images of the window icon, the program's icon carries the sizes Explorer
# and the taskbar show on large-icon views and high-DPI screens.
PROGRAM_ICON_SIZE = 48


def scene_palettes(rendered):
    """One palette per scene, chosen from the colours of all of that scene's pictures."""
    palettes = {}
    for scene in PALETTE_NAMES:
        colours, weights = [], []
        for animation in ANIMATIONS:
            if animation.scene != scene:
                continue
            for frame in rendered[animation.name]:
                rgb, coverage = visible_colours(animation, frame)
                colours.append(rgb)
                weights.append(coverage * animation.weight)
        palettes[scene] = choose_palette(np.concatenate(colours), np.concatenate(weights))
    return palettes


def archive_members():
    rendered = {animation.name: render_frames(animation, ASSETS) for animation in ANIMATIONS}
    palettes = scene_palettes(rendered)
    members = {PALETTE_NAMES[scene]: riff_palette.encode(palette) for scene, palette in palettes.items()}
    for animation in ANIMATIONS:
        indexed = [index_frame(animation, frame, palettes[animation.scene])
                   for frame in rendered[animation.name]]
        members[animation.name] = rle.encode_file([colour for colour, _ in indexed])
        if animation.alpha:
            members[animation.companion_name] = rle.encode_file([alpha for _, alpha in indexed])
        check_round_trip(members, animation, indexed)
    return [(name, members[name]) for name in ARCHIVE_ORDER]


def check_round_trip(members, animation, indexed):
    """Decodes what was just encoded: a fault in the encoder must stop the build, not ship."""
    decoded = rle.decode_file(members[animation.name])
    if any(not np.array_equal(a, b) for a, (b, _) in zip(decoded, indexed)):
        raise SystemExit(f"{animation.name}: frames do not survive encoding")
    if animation.alpha:
        alphas = rle.decode_file(members[animation.companion_name])
        if any(not np.array_equal(a, b) for a, (_, b) in zip(alphas, indexed)):
            raise SystemExit(f"{animation.companion_name}: frames do not survive encoding")


def png_bytes(rgba):
    buffer = io.BytesIO()
    Image.fromarray(rgba, "RGBA").save(buffer, format="PNG", optimize=False, compress_level=9)
    return buffer.getvalue()


def icon_files():
    large = ICON_DRAWINGS / "sandolin.svg"
    small = ICON_DRAWINGS / "sandolin-small.svg"
    window_icon = render_svg(large, 32, 32)
    desktop_icon = png_bytes(render_svg(large, DESKTOP_ICON_SIZE, DESKTOP_ICON_SIZE))
    program_icon = [(window_icon, 32), (window_icon, 8),
                    (render_svg(large, PROGRAM_ICON_SIZE, PROGRAM_ICON_SIZE), 32),
                    (desktop_icon, "png", DESKTOP_ICON_SIZE)]
    return {
        "icon-340.ico": icons.encode(program_icon),
        "icon-341.ico": icons.encode([(render_svg(small, 16, 16), 32)]),
        "sandolin.png": desktop_icon,
    }


def main(arguments):
    if len(arguments) != 1:
        sys.exit("usage: build.py OUTDIR")
    out = Path(arguments[0])
    files = {"sprites.zip": stored_zip.encode(archive_members())}
    files.update(icon_files())
    try:
        out.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (out / name).write_bytes(data)
    except OSError as problem:
        sys.exit(f"cannot write the pictures into {out}: {problem}")


if __name__ == "__main__":
    main(sys.argv[1:])
