"""Drawing frames into a screen the way the game's compositor does, and laying pictures out
for review."""
import numpy as np


def blend(target, frame, left, top):
    """Draws frame with its top-left corner at (left, top), clipped to target, with the
    game's integer blend: (destination × (256 − a) + source × a) >> 8 for 0 < a < 255."""
    height, width = frame.shape[:2]
    x0, y0 = max(left, 0), max(top, 0)
    x1, y1 = min(left + width, target.shape[1]), min(top + height, target.shape[0])
    if x0 >= x1 or y0 >= y1:
        return
    source = frame[y0 - top:y1 - top, x0 - left:x1 - left].astype(np.int32)
    destination = target[y0:y1, x0:x1].astype(np.int32)
    alpha = source[..., 3:4]
    mixed = (destination[..., :3] * (256 - alpha) + source[..., :3] * alpha) >> 8
    mixed = np.where(alpha == 255, source[..., :3], mixed)
    mixed = np.where(alpha == 0, destination[..., :3], mixed)
    target[y0:y1, x0:x1, :3] = mixed.astype(np.uint8)


def draw_sprite(target, frame, x, y):
    """Sprites stand on their hot spot, the middle of the frame."""
    blend(target, frame, int(x) - frame.shape[1] // 2, int(y) - frame.shape[0] // 2)


def stack(rows, gap=6):
    width = max(r.shape[1] for r in rows)
    padded = [np.pad(r, ((0, gap), (0, width - r.shape[1]), (0, 0)), constant_values=255) for r in rows]
    return np.concatenate(padded, axis=0)


def checkerboard(height, width, square=8):
    yy, xx = np.mgrid[0:height, 0:width]
    light = ((yy // square + xx // square) % 2) == 0
    board = np.empty((height, width, 4), np.uint8)
    board[...] = (200, 200, 200, 255)
    board[light] = (240, 240, 240, 255)
    return board
