"""Drawing on an art-pixel grid: the primitives every picture is made of.

A `Grid` is a picture measured in art pixels; `image()` blows each art pixel up to a
block of block x block texels with no smoothing, so every picture keeps hard edges.
Coordinates are art pixels, x to the right and y down from the top-left corner, and every
rectangle is (x, y, width, height). Colours are (r, g, b) from the palette; everything
drawn is opaque unless an alpha is given.
"""

import numpy as np
from PIL import Image

from art import palette

#: Texels per art pixel in parts, boards and small items.
ITEM_BLOCK = 2
#: Texels per art pixel in backgrounds, people and story pictures.
SCENE_BLOCK = 4


class Grid:
    """An RGBA picture of width x height art pixels, each shown as block x block texels."""

    def __init__(self, width, height, block, fill=None):
        self.width = width
        self.height = height
        self.block = block
        self.pixels = np.zeros((height, width, 4), dtype=np.uint8)
        if fill is not None:
            self.rect(0, 0, width, height, fill)

    @classmethod
    def of_texels(cls, width, height, block, fill=None):
        """A grid that becomes a picture of exactly width x height texels."""
        if width % block or height % block:
            raise ValueError(f"{width} x {height} is not a multiple of the block {block}")
        return cls(width // block, height // block, block, fill)

    def image(self):
        """The picture in texels: each art pixel as a block of equal texels."""
        big = self.pixels.repeat(self.block, axis=0).repeat(self.block, axis=1)
        return Image.fromarray(big, "RGBA")

    def _clip(self, x, y, w, h):
        x0, y0 = max(int(x), 0), max(int(y), 0)
        x1, y1 = min(int(x + w), self.width), min(int(y + h), self.height)
        return x0, y0, x1, y1

    def put(self, x, y, colour, alpha=255):
        """One art pixel; off-grid pixels are ignored."""
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[int(y), int(x)] = (*colour, alpha)

    def rect(self, x, y, w, h, colour, alpha=255):
        """A filled rectangle."""
        x0, y0, x1, y1 = self._clip(x, y, w, h)
        if x1 > x0 and y1 > y0:
            self.pixels[y0:y1, x0:x1] = (*colour, alpha)

    def frame(self, x, y, w, h, colour, alpha=255):
        """The one-pixel border of a rectangle."""
        self.rect(x, y, w, 1, colour, alpha)
        self.rect(x, y + h - 1, w, 1, colour, alpha)
        self.rect(x, y, 1, h, colour, alpha)
        self.rect(x + w - 1, y, 1, h, colour, alpha)

    def bevel(self, x, y, w, h, light, dark):
        """Light on the top and left edge of a rectangle, dark on the bottom and right."""
        self.rect(x, y, w, 1, light)
        self.rect(x, y, 1, h, light)
        self.rect(x, y + h - 1, w, 1, dark)
        self.rect(x + w - 1, y, 1, h, dark)

    def box(self, x, y, w, h, tones):
        """A lit block: tones are (light, base, dark); lit from the top left."""
        light, base, dark = tones
        self.rect(x, y, w, h, base)
        self.bevel(x, y, w, h, light, dark)

    def line(self, x0, y0, x1, y1, colour, alpha=255):
        """A one-pixel line from (x0, y0) to (x1, y1), both ends included."""
        x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x1 > x0 else -1), (1 if y1 > y0 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, colour, alpha)
            if (x0, y0) == (x1, y1):
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, x, y, w, h, colour, alpha=255):
        """A filled ellipse inside the rectangle (x, y, w, h)."""
        cy, cx = np.mgrid[0 : self.height, 0 : self.width]
        rx, ry = w / 2, h / 2
        inside = ((cx + 0.5 - x - rx) / rx) ** 2 + ((cy + 0.5 - y - ry) / ry) ** 2 <= 1.0
        self.pixels[inside] = (*colour, alpha)

    def disc(self, cx, cy, r, colour, alpha=255):
        """A filled circle of radius r around the pixel (cx, cy): 2r + 1 pixels across, no spikes."""
        rr = r + 0.5
        self.ellipse(cx + 0.5 - rr, cy + 0.5 - rr, 2 * rr, 2 * rr, colour, alpha)

    def polygon(self, points, colour, alpha=255):
        """A filled polygon through art-pixel points (pixel centres inside are filled)."""
        cy, cx = np.mgrid[0 : self.height, 0 : self.width]
        px, py = cx + 0.5, cy + 0.5
        inside = np.zeros((self.height, self.width), dtype=bool)
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            crosses = (ya > py) != (yb > py)
            with np.errstate(divide="ignore", invalid="ignore"):
                at = xa + (py - ya) * (xb - xa) / (yb - ya)
            inside ^= crosses & (px < at)
        self.pixels[inside] = (*colour, alpha)

    def dither(self, x, y, w, h, colour, density, seed, alpha=255):
        """Scatter colour over a fraction `density` of the rectangle, the same each run."""
        x0, y0, x1, y1 = self._clip(x, y, w, h)
        if x1 <= x0 or y1 <= y0:
            return
        rng = np.random.default_rng(seed)
        hit = rng.random((y1 - y0, x1 - x0)) < density
        self.pixels[y0:y1, x0:x1][hit] = (*colour, alpha)

    def checker(self, x, y, w, h, colour, alpha=255):
        """Every other pixel of the rectangle in colour: a flat half tone."""
        x0, y0, x1, y1 = self._clip(x, y, w, h)
        cy, cx = np.mgrid[y0:y1, x0:x1]
        hit = (cx + cy) % 2 == 0
        self.pixels[y0:y1, x0:x1][hit] = (*colour, alpha)

    def paste(self, other, x, y):
        """Lay another grid of the same block over this one; its transparent pixels leave this."""
        if other.block != self.block:
            raise ValueError("pasting across block sizes")
        x0, y0, x1, y1 = self._clip(x, y, other.width, other.height)
        if x1 <= x0 or y1 <= y0:
            return
        src = other.pixels[y0 - y : y1 - y, x0 - x : x1 - x]
        opaque = src[..., 3] > 0
        self.pixels[y0:y1, x0:x1][opaque] = src[opaque]

    def opaque(self):
        """The mask of drawn pixels."""
        return self.pixels[..., 3] > 0

    def outline(self, colour=palette.OUTLINE):
        """A one-pixel dark ring in the empty pixels around everything drawn.

        Leave a one-pixel empty border around an item so that the ring stays in the picture.
        """
        solid = self.opaque()
        grown = solid.copy()
        grown[1:, :] |= solid[:-1, :]
        grown[:-1, :] |= solid[1:, :]
        grown[:, 1:] |= solid[:, :-1]
        grown[:, :-1] |= solid[:, 1:]
        self.pixels[grown & ~solid] = (*colour, 255)


def resized(grid, width, height):
    """A copy of `grid` at width x height art pixels, each its source area's most common colour.

    Works for any scale without mixing colours, so a scaled copy stays in the palette; an
    area drawn less than half full stays empty.
    """
    out = Grid(width, height, grid.block)
    xs = np.linspace(0, grid.width, width + 1)
    ys = np.linspace(0, grid.height, height + 1)
    for gy in range(height):
        y0, y1 = int(ys[gy]), max(int(ys[gy + 1]), int(ys[gy]) + 1)
        for gx in range(width):
            x0, x1 = int(xs[gx]), max(int(xs[gx + 1]), int(xs[gx]) + 1)
            cell = grid.pixels[y0:y1, x0:x1].reshape(-1, 4)
            drawn = cell[cell[:, 3] > 0]
            if len(drawn) * 2 < len(cell):
                continue
            colours, counts = np.unique(drawn, axis=0, return_counts=True)
            out.pixels[gy, gx] = colours[np.argmax(counts)]
    return out


def miniature(grid, scale):
    """`grid` shrunk by `scale` with a fresh outline, for pictures of pictures (blueprints)."""
    width = max(round(grid.width * scale), 3)
    height = max(round(grid.height * scale), 3)
    out = Grid(width, height, grid.block)
    out.paste(resized(grid, width - 2, height - 2), 1, 1)
    out.outline()
    return out
