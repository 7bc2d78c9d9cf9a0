"""Reads a built sprite archive back into ready-to-draw frames, decoded as the game decodes
them: each colour frame through its scene's palette, index 253 transparent, alpha from the
companion file where there is one."""
import numpy as np

import riff_palette
import rle
import stored_zip
from catalog import ANIMATIONS, PALETTE_NAMES
from quantize import TRANSPARENT


def load_sets(archive_path):
    """Every animation file as a list of ARGB frames (h, w, 4 arrays of R, G, B, A)."""
    members = dict(stored_zip.decode(archive_path.read_bytes()))
    palettes = {scene: np.array(riff_palette.decode(members[name]), np.uint8)
                for scene, name in PALETTE_NAMES.items()}
    sets = {}
    for animation in ANIMATIONS:
        colours = rle.decode_file(members[animation.name])
        alphas = (rle.decode_file(members[animation.companion_name]) if animation.alpha
                  else [np.where(c == TRANSPARENT, 0, 255).astype(np.uint8) for c in colours])
        palette = palettes[animation.scene]
        frames = []
        for colour, alpha in zip(colours, alphas):
            rgba = np.zeros(colour.shape + (4,), np.uint8)
            rgba[..., :3] = palette[colour]
            rgba[..., 3] = np.where(colour == TRANSPARENT, 0, alpha)
            frames.append(rgba)
        sets[animation.name] = frames
    return sets
