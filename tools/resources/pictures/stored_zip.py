"""A ZIP archive whose members are stored uncompressed, written byte for byte the same on every
run: fixed member order, a fixed time stamp, no extra fields, no comments."""
import struct
import zlib

VERSION = 10            # stored members need nothing newer than ZIP 1.0
FIXED_TIME = 0          # 00:00:00
FIXED_DATE = (1 << 5) | 1   # 1980-01-01, the earliest date a ZIP can hold
LOCAL_SIGNATURE = 0x04034B50
CENTRAL_SIGNATURE = 0x02014B50
END_SIGNATURE = 0x06054B50


def encode(members):
    """members: (name, bytes) pairs in the order they are to be stored."""
    local = bytearray()
    central = bytearray()
    for name, data in members:
        encoded_name = name.encode("ascii")
        crc = zlib.crc32(data) & 0xFFFFFFFF
        offset = len(local)
        local += struct.pack("<IHHHHHIIIHH", LOCAL_SIGNATURE, VERSION, 0, 0, FIXED_TIME, FIXED_DATE,
                             crc, len(data), len(data), len(encoded_name), 0)
        local += encoded_name + data
        central += struct.pack("<IHHHHHHIIIHHHHHII", CENTRAL_SIGNATURE, VERSION, VERSION, 0, 0,
                               FIXED_TIME, FIXED_DATE, crc, len(data), len(data), len(encoded_name),
                               0, 0, 0, 0, 0, offset)
        central += encoded_name
    end = struct.pack("<IHHHHIIH", END_SIGNATURE, 0, 0, len(members), len(members), len(central),
                      len(local), 0)
    return bytes(local + central + end)


def decode(data):
    """(name, bytes) pairs of a stored archive, read from its local headers; the CRC of every
    member is checked. Raises ValueError on anything else."""
    members = []
    offset = 0
    while offset + 30 <= len(data) and struct.unpack_from("<I", data, offset)[0] == LOCAL_SIGNATURE:
        (_, _, _, method, _, _, crc, packed, size, name_length,
         extra_length) = struct.unpack_from("<IHHHHHIIIHH", data, offset)
        if method != 0 or packed != size:
            raise ValueError("member not stored")
        start = offset + 30 + name_length + extra_length
        if start + size > len(data):
            raise ValueError("archive truncated")
        name = data[offset + 30:offset + 30 + name_length].decode("ascii", errors="replace")
        content = data[start:start + size]
        if zlib.crc32(content) & 0xFFFFFFFF != crc:
            raise ValueError(f"{name}: CRC mismatch")
        members.append((name, content))
        offset = start + size
    if not members:
        raise ValueError("not a stored ZIP archive")
    return members
