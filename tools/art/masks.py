"""Shapes as masks over a grid, and painting a mask lit from the top left.

Story pictures are built from parts (a head, a sleeve, a wall): each part is a boolean mask
the size of its grid, painted in its colour's tones so that its top and left rim catch the
light and its bottom and right rim fall into shade, the same way in every picture.
"""

import numpy as np

from art.pixel import Grid


def shape(grid, draw):
    """The mask of whatever `draw` puts on an empty grid the size of `grid`."""
    scratch = Grid(grid.width, grid.height, grid.block)
    draw(scratch)
    return scratch.opaque()


def rect(grid, x, y, w, h):
    """The mask of a rectangle."""
    return shape(grid, lambda g: g.rect(x, y, w, h, (1, 1, 1)))


def ellipse(grid, x, y, w, h):
    """The mask of an ellipse inside the rectangle (x, y, w, h)."""
    return shape(grid, lambda g: g.ellipse(x, y, w, h, (1, 1, 1)))


def polygon(grid, points):
    """The mask of a polygon through art-pixel points."""
    return shape(grid, lambda g: g.polygon(points, (1, 1, 1)))


def capsule(grid, points, radius):
    """The mask of a thick stroke of `radius` through the points (pixel centres within reach)."""
    inside = np.zeros((grid.height, grid.width), dtype=bool)
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        x0 = max(int(min(xa, xb) - radius) - 1, 0)
        y0 = max(int(min(ya, yb) - radius) - 1, 0)
        x1 = min(int(max(xa, xb) + radius) + 2, grid.width)
        y1 = min(int(max(ya, yb) + radius) + 2, grid.height)
        if x1 <= x0 or y1 <= y0:
            continue
        ys, xs = np.mgrid[y0:y1, x0:x1]
        px, py = xs + 0.5, ys + 0.5
        dx, dy = xb - xa, yb - ya
        length2 = dx * dx + dy * dy
        t = np.zeros_like(px) if length2 == 0 else np.clip(((px - xa) * dx + (py - ya) * dy) / length2, 0, 1)
        inside[y0:y1, x0:x1] |= (px - xa - t * dx) ** 2 + (py - ya - t * dy) ** 2 <= radius * radius
    return inside


def rim(mask):
    """The pixels of a mask on its top or left edge, and those on its bottom or right edge."""
    up = np.zeros_like(mask)
    up[1:, :] = mask[:-1, :]
    left = np.zeros_like(mask)
    left[:, 1:] = mask[:, :-1]
    down = np.zeros_like(mask)
    down[:-1, :] = mask[1:, :]
    right = np.zeros_like(mask)
    right[:, :-1] = mask[:, 1:]
    return mask & ~(up & left), mask & ~(down & right)


def paint(grid, mask, tones, lit=True):
    """Fills a mask with the middle tone of (light, base, dark), lit from the top left.

    A single colour fills flat. With `lit` false only the shaded rim is drawn, for parts
    that sit in shadow.
    """
    if len(tones) != 3:
        grid.pixels[mask] = (*tones, 255)
        return
    light, base, dark = tones
    grid.pixels[mask] = (*base, 255)
    lit_rim, shaded_rim = rim(mask)
    if lit:
        grid.pixels[lit_rim & ~shaded_rim] = (*light, 255)
    grid.pixels[shaded_rim] = (*dark, 255)


def fill(grid, mask, colour, alpha=255):
    """Fills a mask with one colour."""
    grid.pixels[mask] = (*colour, alpha)


def grow(mask, steps=1):
    """The mask widened by `steps` pixels in the four directions."""
    out = mask.copy()
    for _ in range(steps):
        grown = out.copy()
        grown[1:, :] |= out[:-1, :]
        grown[:-1, :] |= out[1:, :]
        grown[:, 1:] |= out[:, :-1]
        grown[:, :-1] |= out[:, 1:]
        out = grown
    return out
