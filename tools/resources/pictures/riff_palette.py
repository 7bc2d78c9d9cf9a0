"""RIFF palette files ("PAL " form): a "data" chunk with version 0x0300, 256 entries of red,
green, blue and a zero flags byte, then the "offl", "tran" and "unde" chunks of 32 zero bytes
that the game's palette files carry."""
import struct

ENTRY_COUNT = 256
TRAILING_CHUNKS = (b"offl", b"tran", b"unde")
TRAILING_CHUNK_SIZE = 32


def encode(colours):
    """colours: 256 (red, green, blue) tuples."""
    if len(colours) != ENTRY_COUNT:
        raise ValueError(f"a palette has {ENTRY_COUNT} entries, not {len(colours)}")
    table = struct.pack("<HH", 0x0300, ENTRY_COUNT) + b"".join(bytes((r, g, b, 0)) for r, g, b in colours)
    body = b"PAL " + b"data" + struct.pack("<I", len(table)) + table
    for chunk_id in TRAILING_CHUNKS:
        body += chunk_id + struct.pack("<I", TRAILING_CHUNK_SIZE) + bytes(TRAILING_CHUNK_SIZE)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def decode(data):
    """The 256 colours of a palette file written by encode. Raises ValueError on anything else."""
    if len(data) < 24 + 4 * ENTRY_COUNT or data[0:4] != b"RIFF" or data[8:12] != b"PAL " or data[12:16] != b"data":
        raise ValueError("not a RIFF palette")
    return [tuple(data[24 + 4 * i:27 + 4 * i]) for i in range(ENTRY_COUNT)]
