"""A tiny painter for the demo's pictures: shapes given as signed distance functions, filled and outlined
with smooth edges, composed over a transparent picture and written as PNG. Only the standard library, so
anyone can remake the pictures anywhere.

Shape coordinates are the picture's own pixels with y up from the bottom-left corner, so a shape reads
the same way as the scene it is drawn in. A signed distance is negative inside, in pixels; one pixel of
it is the anti-aliased edge.
"""

import math
import struct
import zlib


def clamp01(value):
    return 0.0 if value < 0.0 else 1.0 if value > 1.0 else value


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def lighter(colour, amount=0.35):
    return mix(colour, (1.0, 1.0, 1.0, colour[3]), amount)


def darker(colour, amount=0.45):
    return mix(colour, (0.0, 0.0, 0.0, colour[3]), amount)


# --- Shapes: each returns (distance function, bounding box (x0, y0, x1, y1)) ---


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    small = min(rx, ry)

    def distance(x, y):
        # Not exact, but close enough near the edge for a smooth outline.
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * small

    return distance, (cx - rx, cy - ry, cx + rx, cy + ry)


def rounded_box(cx, cy, w, h, radius):
    hx, hy = w / 2.0, h / 2.0
    radius = min(radius, hx, hy)

    def distance(x, y):
        qx = abs(x - cx) - hx + radius
        qy = abs(y - cy) - hy + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return distance, (cx - hx, cy - hy, cx + hx, cy + hy)


def capsule(x0, y0, x1, y1, r):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0

    def distance(x, y):
        t = clamp01(((x - x0) * dx + (y - y0) * dy) / length2)
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - r

    return distance, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r)


def polygon(points, rounding=0.0):
    """A closed polygon, its corners rounded by `rounding` pixels (the shape grows by that much)."""
    count = len(points)

    def distance(x, y):
        best = float("inf")
        inside = False
        for i in range(count):
            ax, ay = points[i]
            bx, by = points[(i + 1) % count]
            ex, ey = bx - ax, by - ay
            t = clamp01(((x - ax) * ex + (y - ay) * ey) / ((ex * ex + ey * ey) or 1.0))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return (-best if inside else best) - rounding

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return distance, (min(xs) - rounding, min(ys) - rounding, max(xs) + rounding, max(ys) + rounding)


def star_points(cx, cy, outer, inner, tips=5, turn=90.0):
    points = []
    for i in range(tips * 2):
        angle = math.radians(turn + i * 180.0 / tips)
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return points


def union(*shapes):
    functions = [s[0] for s in shapes]
    boxes = [s[1] for s in shapes]
    box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    return (lambda x, y: min(f(x, y) for f in functions)), box


def subtract(shape, cut):
    keep, box = shape
    remove = cut[0]
    return (lambda x, y: max(keep(x, y), -remove(x, y))), box


def intersect(shape, other):
    a, box = shape
    b = other[0]
    return (lambda x, y: max(a(x, y), b(x, y))), box


def ring(cx, cy, r, thickness):
    return subtract(circle(cx, cy, r), circle(cx, cy, r - thickness))


# --- Fills: a colour, or a function of the pixel giving one ---


def vertical_gradient(y0, y1, bottom, top):
    span = (y1 - y0) or 1.0
    return lambda x, y: mix(bottom, top, clamp01((y - y0) / span))


def radial_gradient(cx, cy, r, inner, outer):
    return lambda x, y: mix(inner, outer, clamp01(math.hypot(x - cx, y - cy) / r))


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def _paint(self, distance, box, fill, grow=0.0):
        x0 = max(0, int(math.floor(box[0] - grow - 1)))
        y0 = max(0, int(math.floor(box[1] - grow - 1)))
        x1 = min(self.width, int(math.ceil(box[2] + grow + 1)))
        y1 = min(self.height, int(math.ceil(box[3] + grow + 1)))
        flat = None if callable(fill) else fill
        for py in range(y0, y1):
            row = (self.height - 1 - py) * self.width
            y = py + 0.5
            for px in range(x0, x1):
                x = px + 0.5
                coverage = clamp01(0.5 - (distance(x, y) - grow))
                if coverage <= 0.0:
                    continue
                colour = flat if flat is not None else fill(x, y)
                self._blend(row + px, colour, coverage)

    def _blend(self, index, colour, coverage):
        alpha = colour[3] * coverage
        if alpha <= 0.0:
            return
        under = self.pixels[index]
        keep = under[3] * (1.0 - alpha)
        out = alpha + keep
        for i in range(3):
            under[i] = (colour[i] * alpha + under[i] * keep) / out
        under[3] = out

    def fill(self, shape, colour):
        self._paint(shape[0], shape[1], colour)

    def outlined(self, shape, colour, outline=None, width=6.0):
        """The shape filled, with a dark outline of `width` pixels around it (inside its edge)."""
        if outline is None:
            outline = darker(colour if not callable(colour) else colour(0, 0))
        self._paint(shape[0], shape[1], outline)
        self._paint(shape[0], shape[1], colour, grow=-width)

    def shadow(self, shape, offset=6.0, alpha=0.22):
        distance, box = shape
        moved = (lambda x, y: distance(x, y + offset)), (box[0], box[1] - offset, box[2], box[3] - offset)
        self._paint(moved[0], moved[1], (0.0, 0.0, 0.0, alpha))

    def shine(self, cx, cy, rx, ry, alpha=0.45):
        """A soft white highlight, as on a sweet or a bubble."""
        self.fill(ellipse(cx, cy, rx, ry), (1.0, 1.0, 1.0, alpha))

    def write_png(self, path):
        raw = bytearray()
        for py in range(self.height):
            raw.append(0)  # no filter
            for px in range(self.width):
                r, g, b, a = self.pixels[py * self.width + px]
                raw += bytes((round(clamp01(r) * 255), round(clamp01(g) * 255), round(clamp01(b) * 255),
                              round(clamp01(a) * 255)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                      + chunk(b"IEND", b""))
