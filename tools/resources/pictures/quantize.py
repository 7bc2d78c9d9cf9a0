"""Chooses one 256-colour palette for all pictures of a scene and maps pixels onto it.

Entry 0 is white, 253 the transparent index (magenta, never used for a visible pixel) and 255
black; the other 253 entries come from a weighted median cut of the scene's colours refined by
a few rounds of k-means. Everything is deterministic: same pixels, same palette.
"""
import numpy as np

WHITE, TRANSPARENT, BLACK = 0, 253, 255
TRANSPARENT_COLOUR = (255, 0, 255)
FREE_SLOTS = [i for i in range(256) if i not in (WHITE, TRANSPARENT, BLACK)]
# Channel weights for colour distance: the eye tells greens apart best and blues worst.
CHANNEL_WEIGHTS = np.array([2.0, 4.0, 3.0])
REFINEMENT_ROUNDS = 12
CHUNK = 8192


def _unique_weighted(rgb, weights):
    keys = (rgb[:, 0].astype(np.int64) << 16) | (rgb[:, 1].astype(np.int64) << 8) | rgb[:, 2]
    unique, inverse = np.unique(keys, return_inverse=True)
    summed = np.bincount(inverse, weights=weights)
    colours = np.stack([(unique >> 16) & 255, (unique >> 8) & 255, unique & 255], axis=1)
    return colours.astype(np.float64), summed


def _median_cut(colours, weights, box_count):
    boxes = [np.arange(len(colours))]

    def spread(members):
        w = weights[members]
        c = colours[members] * np.sqrt(CHANNEL_WEIGHTS)
        mean = (c * w[:, None]).sum(0) / w.sum()
        per_channel = (((c - mean) ** 2) * w[:, None]).sum(0)
        return per_channel.sum(), int(np.argmax(per_channel))

    errors = [spread(boxes[0])]
    while len(boxes) < box_count:
        order = sorted(range(len(boxes)), key=lambda i: -errors[i][0])
        split = next((i for i in order if len(boxes[i]) > 1 and errors[i][0] > 0), None)
        if split is None:
            break
        members = boxes[split]
        channel = errors[split][1]
        members = members[np.argsort(colours[members, channel], kind="stable")]
        cumulative = np.cumsum(weights[members])
        cut = int(np.searchsorted(cumulative, cumulative[-1] / 2))
        cut = min(max(cut, 1), len(members) - 1)
        low, high = members[:cut], members[cut:]
        boxes[split:split + 1] = [low, high]
        errors[split:split + 1] = [spread(low), spread(high)]
    return np.array([(colours[b] * weights[b][:, None]).sum(0) / weights[b].sum() for b in boxes])


def _nearest(colours, centres):
    """Index of the nearest centre for every colour (the first one on a tie)."""
    result = np.empty(len(colours), np.int64)
    scaled_centres = centres * np.sqrt(CHANNEL_WEIGHTS)
    for start in range(0, len(colours), CHUNK):
        block = colours[start:start + CHUNK] * np.sqrt(CHANNEL_WEIGHTS)
        distances = ((block[:, None, :] - scaled_centres[None, :, :]) ** 2).sum(2)
        result[start:start + CHUNK] = np.argmin(distances, axis=1)
    return result


def choose_palette(rgb, weights):
    """rgb: (n, 3) uint8 colours of every visible pixel of the scene; weights: (n,) importance.
    Returns 256 (red, green, blue) tuples."""
    colours, summed = _unique_weighted(rgb, weights.astype(np.float64))
    fixed = np.array([[255.0, 255.0, 255.0], [0.0, 0.0, 0.0]])
    if len(colours) <= len(FREE_SLOTS):
        free = colours
    else:
        free = _median_cut(colours, summed, len(FREE_SLOTS))
        for _ in range(REFINEMENT_ROUNDS):
            centres = np.concatenate([fixed, free])
            owner = _nearest(colours, centres) - len(fixed)
            moved = free.copy()
            for index in range(len(free)):
                mine = owner == index
                if mine.any():
                    moved[index] = (colours[mine] * summed[mine][:, None]).sum(0) / summed[mine].sum()
            if np.allclose(moved, free):
                break
            free = moved
    free = np.clip(np.rint(free), 0, 255).astype(np.int64)
    luma = free @ np.array([299, 587, 114])
    order = np.lexsort((free[:, 2], free[:, 1], free[:, 0], -luma))
    palette = [(0, 0, 0)] * 256
    palette[WHITE] = (255, 255, 255)
    palette[BLACK] = (0, 0, 0)
    palette[TRANSPARENT] = TRANSPARENT_COLOUR
    spare = free[order].tolist()
    for slot in FREE_SLOTS:
        palette[slot] = tuple(spare.pop(0)) if spare else (0, 0, 0)
    return palette


def map_to_palette(rgb, palette):
    """Palette index of the nearest visible entry (never the transparent one) for each of the
    (n, 3) colours."""
    usable = [i for i in range(256) if i != TRANSPARENT]
    centres = np.array([palette[i] for i in usable], dtype=np.float64)
    colours, inverse = np.unique(rgb.reshape(-1, 3), axis=0, return_inverse=True)
    nearest = np.array(usable)[_nearest(colours.astype(np.float64), centres)]
    return nearest[inverse.ravel()].astype(np.uint8)
