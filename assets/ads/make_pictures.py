#!/usr/bin/env python3
"""Draws the pictures of the shipped advert catalogue (assets/ads/pictures/*.png).

Plain Python, no imaging library: every picture is a few shapes given by signed distances, shaded
per pixel with a soft edge. Run by hand after changing a picture, and commit the PNGs:
    python3 assets/ads/make_pictures.py
"""

import math
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent / "pictures"


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def coverage(distance, soft=1.2):
    """Signed distance (pixels, negative inside) to how much of the pixel the shape covers."""
    return clamp(0.5 - distance / soft)


def hexrgb(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


class Picture:
    def __init__(self, width, height, top, bottom):
        self.w, self.h = width, height
        self.px = [[mix(hexrgb(top), hexrgb(bottom), y / (height - 1)) for _ in range(width)] for y in range(height)]

    def paint(self, box, shade):
        """shade(x, y) -> (colour, alpha) or None, for pixels inside box = (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = (int(max(0, box[0])), int(max(0, box[1])), int(min(self.w, box[2])), int(min(self.h, box[3])))
        for y in range(y0, y1):
            row = self.px[y]
            for x in range(x0, x1):
                hit = shade(x + 0.5, y + 0.5)
                if hit:
                    colour, alpha = hit
                    if alpha > 0:
                        row[x] = mix(row[x], colour, alpha)

    def save(self, name):
        rows = []
        for row in self.px:
            line = []
            for r, g, b in row:
                line += [int(clamp(r) * 255 + 0.5), int(clamp(g) * 255 + 0.5), int(clamp(b) * 255 + 0.5), 255]
            rows.append(line)
        write_png(OUT / f"{name}.png", self.w, self.h, rows)
        print(f"wrote {OUT / name}.png")


# [SECTION] Shapes

def glow(p, cx, cy, radius, colour, strength=0.5):
    def shade(x, y):
        d = math.hypot(x - cx, y - cy) / radius
        return (hexrgb(colour), strength * clamp(1 - d) ** 2) if d < 1 else None
    p.paint((cx - radius, cy - radius, cx + radius, cy + radius), shade)


def lane(p, near_y, far_y, near_half, far_half, wood="c8945a", dark="a06e3c"):
    cx = p.w / 2
    wood, dark = hexrgb(wood), hexrgb(dark)

    def shade(x, y):
        t = (y - far_y) / (near_y - far_y)
        half = far_half + (near_half - far_half) * t
        d = abs(x - cx) - half
        if d > 1.5:
            return None
        u = (x - cx) / half  # -1..1 across the lane
        board = (u * 19.5) % 1.0
        colour = mix(wood, dark, 0.35 if board < 0.06 else 0.0)
        colour = mix(colour, (1, 1, 1), 0.25 * (1 - t) ** 2)  # the shine of the oil far away
        # the aiming arrows
        ay = 0.62
        for k in (-2, -1, 0, 1, 2):
            ax = k * 0.22
            if abs(t - ay - abs(k) * 0.025) < 0.035 - abs(u - ax) * 0.5 and abs(u - ax) < 0.05:
                colour = mix(colour, hexrgb("5a3a1e"), 0.8)
        return colour, coverage(d)
    p.paint((cx - near_half - 2, far_y, cx + near_half + 2, near_y), shade)


def pin(p, cx, base_y, height, tilt=0.0):
    """A pin standing on base_y, leaning by `tilt` radians."""
    white, red = hexrgb("f8f6f0"), hexrgb("d22a2a")
    s, c = math.sin(tilt), math.cos(tilt)

    def profile(v):  # radius at height fraction v (0 base .. 1 top)
        if v < 0.0 or v > 1.0:
            return -1
        belly = 0.17 * math.exp(-((v - 0.3) / 0.24) ** 2)
        head = 0.1 * math.exp(-((v - 0.86) / 0.09) ** 2)
        neck = 0.055
        return (max(belly, head, neck if 0.45 < v < 0.95 else 0.0, 0.1 if v < 0.1 else 0.0)) * height

    def shade(x, y):
        dx, dy = x - cx, base_y - y
        u = dx * c - dy * s
        v = (dx * s + dy * c) / height
        r = profile(v)
        if r < 0:
            return None
        d = abs(u) - r
        if d > 1.5:
            return None
        colour = red if 0.62 < v < 0.66 or 0.69 < v < 0.72 else white
        light = 0.78 + 0.22 * clamp(1 - (u / max(r, 1) + 0.4) ** 2)
        return tuple(ch * light for ch in colour), coverage(d)
    size = height * 1.2
    p.paint((cx - size, base_y - size, cx + size, base_y + size * 0.3), shade)


def rack(p, cx, base_y, height, spacing, scatter=0.0):
    rows = [(0, [0]), (1, [-0.5, 0.5]), (2, [-1, 0, 1]), (3, [-1.5, -0.5, 0.5, 1.5])]
    for row, columns in reversed(rows):
        for i, col in enumerate(columns):
            lean = scatter * math.sin(row * 2.1 + i * 1.7)
            lift = abs(scatter) * 40 * abs(math.cos(row + i * 1.3))
            pin(p, cx + col * spacing + lean * 60, base_y - row * spacing * 0.35 - lift, height * (1 - row * 0.04), lean)


def ball(p, cx, cy, r, colour, pattern=None):
    base = hexrgb(colour)

    def shade(x, y):
        dx, dy = (x - cx) / r, (y - cy) / r
        d = math.hypot(dx, dy)
        if d > 1 + 2 / r:
            return None
        z = math.sqrt(max(0.0, 1 - d * d))
        light = clamp(0.25 + 0.75 * (-dx * 0.45 - dy * 0.55 + z * 0.7))
        col = tuple(ch * (0.35 + 0.75 * light) for ch in base)
        if pattern == "swirl":
            a = math.atan2(dy, dx) + d * 5
            col = mix(col, (1, 1, 1), 0.25 * (0.5 + 0.5 * math.sin(a * 3)))
        elif pattern == "stars":
            a = (math.atan2(dy, dx) * 5) % (2 * math.pi)
            if d < 0.5 and abs(a - math.pi) < 0.5 * (0.5 - d) * 4:
                col = mix(col, hexrgb("ffe36e"), 0.9)
        # the finger holes
        for hx, hy, hr in ((-0.18, -0.42, 0.09), (0.12, -0.45, 0.09), (-0.03, -0.12, 0.11)):
            if math.hypot(dx - hx, dy - hy) < hr:
                col = tuple(ch * 0.25 for ch in col)
        spec = clamp(1 - math.hypot(dx + 0.38, dy + 0.42) / 0.32) ** 2
        col = mix(col, (1, 1, 1), spec * 0.85)
        return col, coverage((d - 1) * r)
    p.paint((cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2), shade)


def trail(p, points, colour, width):
    col = hexrgb(colour)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = int(math.hypot(x1 - x0, y1 - y0) / 3) + 1
        for k in range(steps):
            t = k / steps
            glow(p, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, colour, 0.35)
    del col


def sparkle(p, cx, cy, size, colour="fff3b0"):
    col = hexrgb(colour)

    def shade(x, y):
        dx, dy = abs(x - cx), abs(y - cy)
        d = min(dx * 6 + dy, dy * 6 + dx) - size
        return (col, coverage(d, 2.0)) if d < 2 else None
    p.paint((cx - size, cy - size, cx + size, cy + size), shade)


def disc(p, cx, cy, r, colour, alpha=1.0):
    col = hexrgb(colour)

    def shade(x, y):
        d = math.hypot(x - cx, y - cy) - r
        return (col, alpha * coverage(d)) if d < 1.5 else None
    p.paint((cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2), shade)


# [SECTION] The pictures (768 x 512, drawn at 3:2 like the advert card) and icons (256 x 256)
W, H = 768, 512


def versus():
    p = Picture(W, H, "1b1f4a", "3a1450")
    glow(p, W * 0.5, H * 0.25, 300, "6f7dff", 0.35)
    lane(p, H, H * 0.28, 250, 70)
    rack(p, W / 2, H * 0.33, 64, 30)
    ball(p, W * 0.3, H * 0.78, 82, "e8641c", "swirl")
    ball(p, W * 0.7, H * 0.78, 82, "2a6fe0", "swirl")
    for x, y in ((W * 0.5, H * 0.62), (W * 0.46, H * 0.7), (W * 0.54, H * 0.7)):
        sparkle(p, x, y, 16)
    p.save("versus")


def pass_and_play():
    p = Picture(W, H, "0f3b3a", "102a52")
    glow(p, W * 0.5, H * 0.3, 320, "58e0c0", 0.3)
    lane(p, H, H * 0.3, 230, 66)
    rack(p, W / 2, H * 0.35, 60, 28)
    for i, colour in enumerate(("e23b3b", "f2b32a", "3bbf5a", "8a4fe0")):
        ball(p, W * (0.2 + i * 0.2), H * 0.84, 56, colour)
    p.save("pass_and_play")


def shop():
    p = Picture(W, H, "3a1030", "1a0f3a")
    glow(p, W * 0.5, H * 0.5, 360, "ff6fb0", 0.3)
    trail(p, [(40, 430), (200, 380), (330, 300), (420, 240)], "ff9f40", 26)
    ball(p, 420, 240, 90, "c0202a", "stars")
    ball(p, 180, 300, 64, "1f9a8a", "swirl")
    ball(p, 620, 330, 70, "f0c020")
    for x, y, s in ((560, 150, 20), (300, 120, 14), (680, 440, 18), (110, 170, 12), (470, 420, 16)):
        sparkle(p, x, y, s)
    p.save("shop")


def perfect_game():
    p = Picture(W, H, "2a1a08", "4a1010")
    glow(p, W * 0.5, H * 0.32, 340, "ffc94a", 0.45)
    lane(p, H, H * 0.3, 240, 70)
    rack(p, W / 2, H * 0.4, 62, 30, scatter=0.9)
    ball(p, W * 0.5, H * 0.8, 86, "e0b020", "stars")
    for i in range(12):
        a = i / 12 * 2 * math.pi
        sparkle(p, W / 2 + math.cos(a) * 300, H * 0.34 + math.sin(a) * 150, 12 + (i % 3) * 5)
    p.save("perfect_game")


def icon(name, background, colour, pattern=None):
    p = Picture(256, 256, background, background)
    disc(p, 128, 128, 124, "ffffff", 0.12)
    ball(p, 128, 128, 96, colour, pattern)
    p.save(name)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    versus()
    pass_and_play()
    shop()
    perfect_game()
    icon("versus_icon", "28306e", "e8641c", "swirl")
    icon("pass_and_play_icon", "124a48", "3bbf5a")
    icon("shop_icon", "4a1240", "c0202a", "stars")
    icon("perfect_game_icon", "5a2a0a", "e0b020", "stars")


if __name__ == "__main__":
    main()
