"""A contact sheet: every frame of every animation file over a checkerboard."""
import numpy as np
from PIL import Image, ImageDraw

from catalog import ANIMATIONS
from composite import blend, checkerboard, stack


def sheet_lines(animation, frames):
    """The frames grouped into lines as the drawings lay them out: one line per row of each
    drawing's grid, so that a customer kind or the bartender's poses stay together."""
    lines, start = [], 0
    for sheet in animation.sheets:
        for first in range(0, sheet.count, sheet.columns):
            lines.append(frames[start + first:start + min(first + sheet.columns, sheet.count)])
        start += sheet.count
    if len(animation.sheets) > 1 and all(sheet.count <= sheet.columns for sheet in animation.sheets):
        lines = [sum(lines, [])]
    return lines


def contact_sheet(sets, scale=2, margin=8, label_height=14, label_width=200):
    rows = []
    for animation in ANIMATIONS:
        frames = sets[animation.name]
        for number, line in enumerate(sheet_lines(animation, frames)):
            height = max(f.shape[0] for f in line) * scale + margin
            width = max(sum(f.shape[1] * scale + margin for f in line) + margin, label_width)
            strip = checkerboard(height + label_height, width)
            left = margin
            for frame in line:
                tile = np.repeat(np.repeat(frame, scale, 0), scale, 1)
                blend(strip, tile, left, label_height)
                left += tile.shape[1] + margin
            image = Image.fromarray(strip, "RGBA")
            if number == 0:
                ImageDraw.Draw(image).text((margin, 1), f"{animation.name}  {len(frames)} frames", fill=(0, 0, 0, 255))
            rows.append(np.asarray(image))
    return stack(rows)
