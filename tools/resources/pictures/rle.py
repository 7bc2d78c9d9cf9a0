"""The run-length code of the game's animation files.

A file is a big-endian 16-bit frame count followed by frame records. A record is the magic
"hgf/rle\\0", width and height (big-endian 16-bit), an escape byte E and a token stream: a byte
other than E is one pixel; E, value, count is a run of count pixels. Each frame gets the escape
byte that makes its stream shortest.
"""
import struct

import numpy as np

MAGIC = b"hgf/rle\0"
LONGEST_RUN = 255


def _runs(pixels):
    """Maximal runs of equal bytes as two arrays (values, lengths)."""
    flat = np.ascontiguousarray(pixels, dtype=np.uint8).ravel()
    if flat.size == 0:
        return np.zeros(0, np.uint8), np.zeros(0, np.int64)
    starts = np.flatnonzero(np.concatenate(([True], flat[1:] != flat[:-1])))
    lengths = np.diff(np.concatenate((starts, [flat.size])))
    return flat[starts], lengths


def _literal_cost(lengths):
    """Bytes for runs of a value that is not the escape: full runs of 255 cost 3 bytes each,
    and the rest is cheaper as literals when it is shorter than 3 pixels."""
    full, rest = np.divmod(lengths, LONGEST_RUN)
    return 3 * full + np.minimum(rest, 3)


def _escape_cost(lengths):
    """Bytes for runs of the escape value itself, which can only be written as runs."""
    return 3 * -(-lengths // LONGEST_RUN)


def best_escape(pixels):
    """The escape byte giving the shortest token stream; the lowest such byte on a tie."""
    values, lengths = _runs(pixels)
    literal = _literal_cost(lengths)
    escaped = _escape_cost(lengths)
    penalty = np.zeros(256, np.int64)
    np.add.at(penalty, values, escaped - literal)
    return int(np.argmin(penalty))


def encode_tokens(pixels, escape):
    out = bytearray()
    values, lengths = _runs(pixels)
    for value, length in zip(values.tolist(), lengths.tolist()):
        while length > 0:
            chunk = min(length, LONGEST_RUN)
            if value != escape and chunk < 3:
                out += bytes([value]) * chunk
            else:
                out += bytes([escape, value, chunk])
            length -= chunk
    return bytes(out)


def encode_frame(pixels):
    """One frame record for a 2-D array of bytes."""
    height, width = pixels.shape
    escape = best_escape(pixels)
    return MAGIC + struct.pack(">HHB", width, height, escape) + encode_tokens(pixels, escape)


def encode_file(frames):
    return struct.pack(">H", len(frames)) + b"".join(encode_frame(frame) for frame in frames)


def decode_file(data):
    """The frames of an animation file as 2-D arrays. Raises ValueError on a malformed file,
    which for these tools means a bug in the encoder."""
    if len(data) < 2:
        raise ValueError("animation file shorter than its frame count")
    count = struct.unpack_from(">H", data, 0)[0]
    offset = 2
    frames = []
    for index in range(count):
        if data[offset:offset + 8] != MAGIC:
            raise ValueError(f"frame {index}: magic missing at byte {offset}")
        width, height = struct.unpack_from(">HH", data, offset + 8)
        escape = data[offset + 12]
        offset += 13
        wanted = width * height
        pixels = bytearray()
        while len(pixels) < wanted:
            if offset >= len(data):
                raise ValueError(f"frame {index}: token stream truncated")
            byte = data[offset]
            if byte != escape:
                pixels.append(byte)
                offset += 1
                continue
            if offset + 2 >= len(data):
                raise ValueError(f"frame {index}: run truncated")
            value, run = data[offset + 1], data[offset + 2]
            if len(pixels) + run > wanted:
                raise ValueError(f"frame {index}: run past the end of the frame")
            pixels += bytes([value]) * run
            offset += 3
        frames.append(np.frombuffer(bytes(pixels), np.uint8).reshape(height, width))
    if offset != len(data):
        raise ValueError(f"{len(data) - offset} bytes after the last frame")
    return frames
