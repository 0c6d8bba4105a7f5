"""The one PNG writer the picture scripts share: 8-bit RGBA, no filter, best compression, standard library
only, so that each run writes the same bytes."""
import os
import struct
import zlib


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, width, height, pixels):
    """Writes width x height RGBA pixels, row by row from the top: either a flat run of bytes (four per pixel)
    or one (r, g, b, a) per pixel. Makes the folder if need be."""
    flat = pixels if isinstance(pixels, (bytes, bytearray)) else bytes(c for p in pixels for c in p)
    if len(flat) != width * height * 4:
        raise ValueError(f"{path}: {len(flat)} bytes for a {width}x{height} RGBA picture")
    stride = width * 4
    raw = b"".join(b"\x00" + flat[y * stride:(y + 1) * stride] for y in range(height))
    png = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)
