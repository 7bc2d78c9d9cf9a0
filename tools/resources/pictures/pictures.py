"""Turns rendered drawings into the 8-bit frames of the animation files."""
import numpy as np

from quantize import TRANSPARENT, map_to_palette
from render import render_svg

# Without a companion file a pixel is either drawn or not: at least half covered means drawn.
COVERAGE_THRESHOLD = 128


def render_frames(animation, assets):
    """The frames of an animation file as (height, width, 4) RGBA arrays, in file order."""
    frames = []
    for sheet in animation.sheets:
        drawing = render_svg(assets / sheet.drawing)
        for index in range(sheet.count):
            left, top = sheet.cell(index)
            frame = drawing[top:top + sheet.height, left:left + sheet.width]
            if frame.shape[:2] != (sheet.height, sheet.width):
                raise SystemExit(f"{sheet.drawing}: frame {index} lies outside the drawing")
            frames.append(frame)
    return frames


def drawn_pixels(animation, frame):
    """Where the picture shows anything: every covered pixel when a companion carries the soft
    edges, otherwise the pixels at least half covered."""
    if animation.alpha:
        return frame[..., 3] > 0
    return frame[..., 3] >= COVERAGE_THRESHOLD


def visible_colours(animation, frame):
    """(colours, weights) of the drawn pixels: straight colours weighted by their coverage for
    pictures with a companion, colours flattened over the matte for the others."""
    drawn = drawn_pixels(animation, frame)
    rgb = frame[..., :3].astype(np.float64)
    alpha = frame[..., 3].astype(np.float64) / 255.0
    if animation.alpha:
        return frame[..., :3][drawn], alpha[drawn]
    flattened = rgb * alpha[..., None] + np.array(animation.matte) * (1.0 - alpha[..., None])
    return np.rint(flattened[drawn]).astype(np.uint8), np.ones(int(drawn.sum()))


def index_frame(animation, frame, palette):
    """The colour frame (palette indices, 253 where nothing is drawn) and, for pictures with a
    companion, the alpha frame (0 exactly where the colour frame is 253)."""
    drawn = drawn_pixels(animation, frame)
    colours, _ = visible_colours(animation, frame)
    indices = np.full(frame.shape[:2], TRANSPARENT, np.uint8)
    if colours.size:
        indices[drawn] = map_to_palette(colours, palette)
    alpha = np.where(drawn, frame[..., 3], 0).astype(np.uint8) if animation.alpha else None
    return indices, alpha
