#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Draws the toolbar pictures and the application icon as PNG files.

Each picture is a list of shapes painted in order; a pixel is sampled 4 x 4 times so
edges come out smooth. The application icon is also drawn in the desktop's icon sizes
(hicolor/) and as an SVG from the same figures. Run it in this folder to redraw the files.
"""
import os
import math
import struct
import zlib

SAMPLES = 4


def png(path, size, pixels):
    rows = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def render(size, shapes):
    """shapes: (inside(x, y) -> bool, (r, g, b)) in a 0..16 coordinate space."""
    scale = 16.0 / size
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = None
                    for inside, rgb in shapes:
                        if inside(x, y):
                            colour = rgb
                    if colour:
                        for i in range(3):
                            acc[i] += colour[i]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            if acc[3]:
                row.append(tuple(round(acc[i] / acc[3]) for i in range(3)) +
                           (round(255 * acc[3] / n),))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out):
    return lambda x, y: r_in ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out ** 2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def gear(cx, cy, r_body, r_teeth, teeth):
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d <= r_body:
            return True
        angle = (math.atan2(dy, dx) / (2 * math.pi) * teeth) % 1.0
        return d <= r_teeth and 0.25 <= angle <= 0.75
    return inside


DARK = (40, 40, 40)
GREEN = (30, 150, 50)
GREEN_LIGHT = (110, 210, 120)
BLUE = (30, 90, 190)
BLUE_LIGHT = (120, 170, 240)
GREY = (120, 120, 130)
GREY_LIGHT = (200, 200, 210)
WHITE = (255, 255, 255)
RED = (190, 40, 40)
RED_LIGHT = (240, 120, 110)
PAPER = (250, 250, 240)

# Configure: a grey gear with a hole through its middle.
HOLE = circle(8, 8, 1.4)


def without_hole(shape):
    return lambda x, y: shape(x, y) and not HOLE(x, y)


configure = [
    (without_hole(gear(8, 8, 5.2, 7.4, 8)), GREY),
    (without_hole(gear(8, 8, 4.2, 6.4, 8)), GREY_LIGHT),
    (without_hole(circle(8, 8, 2.4)), GREY),
]

# Start Test: a green triangle pointing right.
start = [
    (polygon([(3, 1.5), (14.5, 8), (3, 14.5)]), GREEN),
    (polygon([(4.3, 3.8), (12.2, 8), (4.3, 12.2)]), GREEN_LIGHT),
]

# Stop Test: a red square, the usual sign for stopping.
stop = [
    (rect(2.5, 2.5, 13.5, 13.5), RED),
    (rect(4, 4, 12, 12), RED_LIGHT),
]

# Help: a blue disc with a white question mark.
def question_mark(x, y):
    # the hook: the upper three quarters of a ring, then a stem and a dot
    hook = 1.3 ** 2 <= (x - 8) ** 2 + (y - 6) ** 2 <= 3.0 ** 2 and not (x < 8 and y > 6)
    stem = 7.0 <= x <= 9.0 and 7.5 <= y <= 10.2
    dot = (x - 8) ** 2 + (y - 12.6) ** 2 <= 1.2 ** 2
    return hook or stem or dot


help_picture = [
    (circle(8, 8, 7.6), BLUE),
    (circle(8, 8, 6.6), BLUE_LIGHT),
    (circle(8, 8, 6.0), BLUE),
    (question_mark, WHITE),
]

# View Log: a sheet of paper with lines of text.
view_log = [
    (polygon([(2.5, 0.8), (10.5, 0.8), (13.5, 3.8), (13.5, 15.2), (2.5, 15.2)]), DARK),
    (polygon([(3.5, 1.8), (10, 1.8), (12.5, 4.3), (12.5, 14.2), (3.5, 14.2)]), PAPER),
    (polygon([(10, 1.8), (12.5, 4.3), (10, 4.3)]), GREY_LIGHT),
    (rect(5, 5.5, 11, 6.4), BLUE),
    (rect(5, 8, 11, 8.9), BLUE),
    (rect(5, 10.5, 9, 11.4), BLUE),
]

# The application: a dial with a green arrow down and a blue arrow up. Kept as figures
# (circles and polygons) so that the SVG draws exactly what the PNG files show.
APPLICATION_FIGURES = [
    ("circle", (8, 8, 7.8), DARK),
    ("circle", (8, 8, 7.0), WHITE),
    ("polygon", [(3.6, 3.5), (6.4, 3.5), (6.4, 8.5), (8.2, 8.5), (5, 12.8), (1.8, 8.5),
                 (3.6, 8.5)], GREEN),
    ("polygon", [(9.6, 12.5), (12.4, 12.5), (12.4, 7.5), (14.2, 7.5), (11, 3.2), (7.8, 7.5),
                 (9.6, 7.5)], BLUE),
]
application = [(circle(*shape) if kind == "circle" else polygon(shape), rgb)
               for kind, shape, rgb in APPLICATION_FIGURES]
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


def svg(path, figures):
    def colour(rgb):
        return "#%02x%02x%02x" % rgb

    body = []
    for kind, shape, rgb in figures:
        if kind == "circle":
            cx, cy, r = shape
            body.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r, colour(rgb)))
        else:
            points = " ".join("%g,%g" % point for point in shape)
            body.append('  <polygon points="%s" fill="%s"/>' % (points, colour(rgb)))
    with open(path, "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
                  'viewBox="0 0 16 16">\n' + "\n".join(body) + "\n</svg>\n")


def main():
    png("configure.png", 16, render(16, configure))
    png("start.png", 16, render(16, start))
    png("stop.png", 16, render(16, stop))
    png("help.png", 16, render(16, help_picture))
    png("view_log.png", 16, render(16, view_log))
    png("quindle.png", 64, render(64, application))
    for size in ICON_SIZES:
        folder = "hicolor/%dx%d" % (size, size)
        os.makedirs(folder, exist_ok=True)
        png(folder + "/quindle.png", size, render(size, application))
    os.makedirs("hicolor/scalable", exist_ok=True)
    svg("hicolor/scalable/quindle.svg", APPLICATION_FIGURES)


if __name__ == "__main__":
    main()
