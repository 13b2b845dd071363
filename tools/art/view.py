"""A window onto a drawing laid out in world units, y up, as the game's scenes are.

Scenery that several pictures show (Marsk's house and garden, the tree) is laid out once
in world units; a `View` maps that layout onto a grid's art pixels, at any scale, so the
same house can be drawn close up for the light scenes and from afar for the party.
"""

import math

from art.pixel import SCENE_BLOCK, Grid

#: The game's window in world units, centred on the origin.
WINDOW_W, WINDOW_H = 1280, 720


def covering_height(y):
    """The height, on the art grid, of a picture centred at height `y` that reaches both the
    window's top and its foot."""
    reach = 2 * (abs(y) + WINDOW_H / 2)
    return SCENE_BLOCK * math.ceil(reach / SCENE_BLOCK)


class View:
    """`width` x `height` art pixels showing the world from (left, top), `scale` units each."""

    def __init__(self, left, top, width, height, scale):
        self.left = left
        self.top = top
        self.width = width
        self.height = height
        self.scale = scale

    @classmethod
    def around(cls, left, bottom, right, top, scale):
        """The view of the world box from (left, bottom) to (right, top)."""
        return cls(left, top, round((right - left) / scale), round((top - bottom) / scale), scale)

    def grid(self, fill=None):
        """An empty grid of this view's size."""
        return Grid(self.width, self.height, SCENE_BLOCK, fill)

    def x(self, wx):
        """The art-pixel column of world x."""
        return (wx - self.left) / self.scale

    def y(self, wy):
        """The art-pixel row of world y."""
        return (self.top - wy) / self.scale

    def point(self, wx, wy):
        """The art-pixel position of a world point."""
        return (self.x(wx), self.y(wy))

    def box(self, left, bottom, right, top):
        """The world box as an art-pixel rectangle (x, y, w, h), rounded to whole pixels."""
        x0, x1 = round(self.x(left)), round(self.x(right))
        y0, y1 = round(self.y(top)), round(self.y(bottom))
        return x0, y0, x1 - x0, y1 - y0

    def length(self, units):
        """A world length in art pixels, at least one."""
        return max(1, round(units / self.scale))

    def rows(self, bottom, top, step):
        """The world heights from `bottom` up to `top` every `step`, on whole world multiples."""
        first = math.ceil(bottom / step) * step
        return range(first, top, step)
