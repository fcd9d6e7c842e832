#!/usr/bin/env python3
"""Draws Voltaro's icon (a white lightning bolt on a rounded blue square) and writes it as

  packaging/icons/voltaro.ico          the Windows icon: 256 px at 32 bits, and 48, 32 and 16 px
                                       each at 4, 8 and 32 bits per pixel (ten images)
  packaging/icons/hicolor/NxN/apps/voltaro.png   the Linux desktop's sizes

Run it again only to change the drawing; its output is kept in the repository.
"""
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "packaging" / "icons"
BLUE = (30, 105, 200)
WHITE = (255, 255, 255)
# The bolt in a 0..1 square, clockwise.
BOLT = [(0.58, 0.10), (0.26, 0.55), (0.47, 0.55), (0.40, 0.90), (0.74, 0.42), (0.53, 0.42)]
SAMPLES = 4  # per axis, for smooth edges


def inside_polygon(x, y, polygon):
    inside = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def inside_rounded_square(x, y, margin=0.04, radius=0.2):
    lo, hi = margin, 1 - margin
    if not (lo <= x <= hi and lo <= y <= hi):
        return False
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius**2


def draw(size):
    """Rows of (r, g, b, a), top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            square = bolt = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    if inside_rounded_square(x, y):
                        square += 1
                        bolt += inside_polygon(x, y, BOLT)
            n = SAMPLES * SAMPLES
            if square == 0:
                row.append((0, 0, 0, 0))
                continue
            t = bolt / square
            colour = tuple(round(b * (1 - t) + w * t) for b, w in zip(BLUE, WHITE))
            row.append(colour + (round(255 * square / n),))
        rows.append(row)
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# The sixteen colours of the standard 4-bit palette.
PALETTE_4 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
             (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
             (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
# A 6x6x6 colour cube and a grey ramp for 8 bits.
PALETTE_8 = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
PALETTE_8 += [(v, v, v) for v in range(8, 248, 6)][: 256 - len(PALETTE_8)]


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((p - c) ** 2 for p, c in zip(palette[i], colour)))


def row_bytes(bits, size):
    return (bits * size + 31) // 32 * 4


def bmp(rows, bits):
    """An icon image as the ICO file keeps it: header, palette, colours bottom-up, AND mask."""
    size = len(rows)
    palette = {4: PALETTE_4, 8: PALETTE_8}.get(bits, [])
    colours = b""
    for row in reversed(rows):
        if bits == 32:
            line = b"".join(bytes((b, g, r, a)) for r, g, b, a in row)
        else:
            indices = [nearest(palette, p[:3]) if p[3] >= 128 else 0 for p in row]
            if bits == 8:
                line = bytes(indices)
            else:
                line = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
        colours += line.ljust(row_bytes(bits, size), b"\0")
    mask = b""
    for row in reversed(rows):
        bitsline = 0
        for x, pixel in enumerate(row):
            if pixel[3] < 128:
                bitsline |= 1 << (size - 1 - x)
        mask += bitsline.to_bytes((size + 7) // 8, "big").ljust(row_bytes(1, size), b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(colours) + len(mask), 0, 0,
                         len(palette), 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + table + colours + mask


def ico(images):
    """images: (size, bits, data) in the order they are listed."""
    offset = 6 + 16 * len(images)
    directory, payload = b"", b""
    for size, bits, data in images:
        colour_count = 16 if bits == 4 else 0
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count, 0, 1, bits, len(data),
                                 offset + len(payload))
        payload += data
    return struct.pack("<HHH", 0, 1, len(images)) + directory + payload


def main():
    drawings = {size: draw(size) for size in (16, 32, 48, 64, 128, 256)}
    images = [(256, 32, png(drawings[256]))]
    for size in (48, 32, 16):
        images += [(size, bits, bmp(drawings[size], bits)) for bits in (4, 8, 32)]
    (ROOT / "voltaro.ico").write_bytes(ico(images))
    for size, rows in drawings.items():
        folder = ROOT / "hicolor" / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "voltaro.png").write_bytes(png(rows))


if __name__ == "__main__":
    main()
