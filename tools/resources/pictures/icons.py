"""Windows icon files (.ico) holding device-independent bitmaps: 32-bit images with alpha and
8-bit images with a 256-colour table, each with the 1-bit mask older systems draw through, and
PNG images, which Windows Vista and later read for the large sizes (256 px)."""
import struct

import numpy as np

from quantize import choose_palette, map_to_palette

MASK_THRESHOLD = 128


def _rows_bottom_up(rows):
    return b"".join(rows[::-1])


def _padded(row):
    return row + bytes(-len(row) % 4)


def _mask(rgba):
    transparent = rgba[..., 3] < MASK_THRESHOLD
    return _rows_bottom_up([_padded(np.packbits(line).tobytes()) for line in transparent])


def _header(width, height, bits, image_size, colours_used):
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, image_size, 0, 0,
                       colours_used, 0)


def dib_32bit(rgba):
    height, width = rgba.shape[:2]
    bgra = rgba[..., [2, 1, 0, 3]].copy()
    bgra[rgba[..., 3] == 0] = 0
    colour = _rows_bottom_up([line.tobytes() for line in bgra])
    mask = _mask(rgba)
    return _header(width, height, 32, len(colour) + len(mask), 0) + colour + mask, 32


def dib_8bit(rgba):
    """Opaque pixels quantized to 255 colours. Masked pixels keep index 0, which must be black
    so that drawing through the mask leaves the screen as it was; the palette chooser puts white
    at 0 and black at 255, so the two trade places."""
    height, width = rgba.shape[:2]
    opaque = rgba[..., 3] >= MASK_THRESHOLD
    palette = choose_palette(rgba[opaque][:, :3], np.ones(int(opaque.sum())))
    palette[0], palette[255] = palette[255], palette[0]
    indices = np.zeros((height, width), np.uint8)
    indices[opaque] = map_to_palette(rgba[opaque][:, :3], palette)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    colour = _rows_bottom_up([_padded(line.tobytes()) for line in indices])
    mask = _mask(rgba)
    return _header(width, height, 8, len(colour) + len(mask), 256) + table + colour + mask, 8


def png_image(png):
    """A PNG file stored whole; the directory gives its size and 32 bits."""
    return png, 32


def encode(images):
    """images: (rgba array, bits) pairs, bits 32 or 8, or (PNG bytes, "png") with the PNG's
    size as a third item."""
    bitmaps = []
    for image in images:
        if image[1] == "png":
            png, _, size = image
            bitmaps.append((size, size) + png_image(png))
        else:
            rgba, bits = image
            bitmaps.append((rgba.shape[1], rgba.shape[0]) + (dib_32bit(rgba) if bits == 32 else dib_8bit(rgba)))
    directory = struct.pack("<HHH", 0, 1, len(bitmaps))
    offset = 6 + 16 * len(bitmaps)
    data = b""
    for width, height, bitmap, bits in bitmaps:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, bits, len(bitmap),
                                 offset + len(data))
        data += bitmap
    return directory + data
