"""The player's front door on a snowy morning: the hall around it, the door, and Zelvi outside.

The script lays three pictures over each other: the hall wall with the door frame
("sprites/hey zelvi foreground.png", at (0, 200)) in front, the door itself between
("sprites/hey zelvi door.png", closed at (4, 139), slid open behind the wall to (205, 139)),
and behind both "sprites/hey zelvi.png" at (0, 200): the same hall with the doorway open
and Zelvi on the doorstep, so that once the door is away, and in the scenes that show
only that picture, the view stays the same. Laid out in world units, y up.
"""

import math

import numpy as np

from art import masks, palette as p, people, scenery
from art.pixel import SCENE_BLOCK, Grid
from art.view import WINDOW_W, View, covering_height

#: Where the script puts the hall pictures and the door.
HALL_AT = (0, 200)
DOOR_CLOSED = (4, 139)
DOOR_OPEN = (205, 139)
HALL_SIZE = (WINDOW_W, covering_height(HALL_AT[1]))
#: Narrow enough to slide wholly behind the wall right of the doorway when open.
DOOR_SIZE = (192, 408)


def _opening():
    """The doorway: the hole in the hall wall on the art grid, just inside the closed door."""
    (x, y), (w, h) = DOOR_CLOSED, DOOR_SIZE
    inside = 2
    left = SCENE_BLOCK * math.ceil((x - w / 2 + inside) / SCENE_BLOCK)
    right = SCENE_BLOCK * math.floor((x + w / 2 - inside) / SCENE_BLOCK)
    bottom = SCENE_BLOCK * math.ceil((y - h / 2 + inside) / SCENE_BLOCK)
    top = SCENE_BLOCK * math.floor((y + h / 2 - inside) / SCENE_BLOCK)
    if DOOR_OPEN[0] - w / 2 < right:
        raise ValueError("the open door would still show in the doorway")
    return left, bottom, right, top


OPENING = _opening()
FLOOR = OPENING[1]
FRAME = 24
#: The part of the hall pictures that the window shows (the rest lies above it).
SEEN_TOP = 360

WALLPAPER = (p.PAPER, p.PAPER, p.PAPER_SHADE)
TRIM = (p.WOOD_LIGHT, p.WOOD_LIGHT, p.WOOD)
PANEL = (p.WOOD_LIGHT, p.WOOD, p.WOOD_DARK)
DOOR_PAINT = (p.RED_LIGHT, p.RED, p.RED_DARK)


def _view():
    w, h = HALL_SIZE
    return View(HALL_AT[0] - w / 2, HALL_AT[1] + h / 2, w // SCENE_BLOCK, h // SCENE_BLOCK, SCENE_BLOCK)


def _hall(g, v):
    """The hall wall, its panelling, the door frame and the floor, over the part the window shows."""
    x, y, w, h = v.box(-640, FLOOR, 640, SEEN_TOP)
    g.rect(x, y, w, h, p.PAPER)
    for wx in range(-640, 640, 64):
        g.rect(round(v.x(wx + 40)), y, v.length(12), h, p.PAPER_SHADE)
    _, wainscot_top, _, _ = v.box(-640, 60, 640, 60)
    x, y, w, h = v.box(-640, FLOOR, 640, 60)
    g.rect(x, y, w, h, p.WOOD)
    g.rect(x, y, w, v.length(16), p.WOOD_LIGHT)
    g.rect(x, y + v.length(16), w, 1, p.WOOD_DARK)
    for wx in range(-616, 640, 160):
        px, py, pw, ph = v.box(wx, FLOOR + 40, wx + 128, 28)
        g.frame(px, py, pw, ph, p.WOOD_DARK)
        g.rect(px + 1, py + 1, pw - 2, 1, p.WOOD_LIGHT)
    g.rect(*v.box(-640, FLOOR, 640, FLOOR + 24), p.WOOD_DARK)
    _floor(g, v)
    _coats(g, v)
    _window(g, v)
    _frame(g, v)


def _floor(g, v):
    x, y, w, h = v.box(-640, -360, 640, FLOOR)
    g.rect(x, y, w, h, p.WOOD)
    rng = np.random.default_rng(3)
    for i, wy in enumerate(range(FLOOR - 36, -360, -36)):
        row = round(v.y(wy))
        g.rect(x, row, w, 1, p.WOOD_DARK)
        g.rect(x, row + 1, w, 1, p.WOOD_LIGHT)
        for jx in range(int(rng.integers(0, 60)), w, 110):
            g.rect(jx + (i % 2) * 30, row - v.length(36) + 1, 1, v.length(36) - 1, p.WOOD_DARK)
    mat = v.box(-124, FLOOR - 64, 132, FLOOR - 8)
    masks.paint(g, masks.rect(g, *mat), (p.PINE_LIGHT, p.PINE, p.PINE_DARK))
    mx, my, mw, mh = mat
    g.rect(mx + 2, my + 2, mw - 4, 1, p.GOLD)
    g.rect(mx + 2, my + mh - 3, mw - 4, 1, p.GOLD)


def _coats(hall, v):
    """A peg rail with the player's coat and a wool hat, left of the door, outlined as things."""
    g = v.grid()
    rail = v.box(-520, 196, -260, 216)
    masks.paint(g, masks.rect(g, *rail), PANEL)
    for wx in (-480, -390, -300):
        masks.paint(g, masks.rect(g, *v.box(wx, 176, wx + 12, 196)), (p.GOLD, p.GOLD, p.GOLD_DARK))
    coat = masks.polygon(g, [v.point(-500, 188), v.point(-440, 188), v.point(-420, 20), v.point(-520, 20)])
    masks.paint(g, coat, (p.INDIGO_LIGHT, p.INDIGO, p.NAVY))
    for side in (-524, -436):
        masks.paint(g, masks.rect(g, *v.box(side, 60, side + 20, 180)), (p.INDIGO, p.INDIGO, p.NAVY))
    masks.paint(g, masks.polygon(g, [v.point(-500, 188), v.point(-440, 188), v.point(-470, 150)]), (p.NAVY, p.NAVY, p.NAVY_DARK))
    g.line(*v.point(-470, 150), *v.point(-470, 24), p.NAVY)
    hat = masks.ellipse(g, *v.box(-332, 120, -268, 180))
    masks.paint(g, hat, (p.BLUE_GREY, p.BLUE_GREY_DARK, p.NAVY))
    g.rect(*v.box(-332, 120, -268, 136), p.SNOW_SHADE)
    masks.paint(g, masks.ellipse(g, *v.box(-312, 172, -288, 196)), (p.SNOW, p.SNOW, p.SNOW_SHADE))
    for left in (-530, -474):
        boot = masks.polygon(g, [v.point(left, FLOOR - 10), v.point(left + 30, FLOOR - 10), v.point(left + 30, FLOOR + 60), v.point(left + 8, FLOOR + 60), v.point(left + 8, FLOOR + 14), v.point(left - 12, FLOOR + 10), v.point(left - 12, FLOOR - 10)])
        masks.paint(g, boot, (p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE))
    g.outline()
    hall.paste(g, 0, 0)


def _window(g, v):
    """A small window right of the door: snow falling in the morning light."""
    left, bottom, right, top = 300, 100, 460, 280
    frame = masks.rect(g, *v.box(left - 16, bottom - 16, right + 16, top + 16))
    masks.paint(g, frame, TRIM)
    x, y, w, h = v.box(left, bottom, right, top)
    g.rect(x, y, w, h, p.SNOW_SHADE)
    g.rect(x, y + h * 2 // 3, w, h - h * 2 // 3, p.SNOW)
    for i in range(7):
        g.put(x + (i * 11) % w, y + (i * 7) % (h * 2 // 3), p.SNOW)
    g.rect(x + w // 2, y, 1, h, TRIM[1])
    g.rect(x, y + h // 2, w, 1, TRIM[1])
    sill = v.box(left - 28, bottom - 28, right + 28, bottom - 12)
    masks.paint(g, masks.rect(g, *sill), TRIM)
    pot = v.box(330, bottom - 12, 380, bottom + 36)
    masks.paint(g, masks.rect(g, *pot), (p.CANDLE_ORANGE, p.CANDLE_ORANGE_DARK, p.RED_DARK))
    masks.paint(g, masks.ellipse(g, *v.box(316, bottom + 28, 396, bottom + 96)), (p.PINE_LIGHT, p.PINE, p.PINE_DARK))
    for bx, by in ((336, bottom + 70), (370, bottom + 56), (352, bottom + 84)):
        g.put(round(v.x(bx)), round(v.y(by)), p.RED)


def _frame(g, v):
    """The door's wooden casing, and the hole inside it."""
    left, bottom, right, top = OPENING
    casing = masks.rect(g, *v.box(left - FRAME, bottom, right + FRAME, top + FRAME))
    masks.paint(g, casing, TRIM)
    g.rect(*v.box(left - FRAME, top, right + FRAME, top + 4), p.WOOD)
    g.rect(*v.box(left - FRAME - 8, bottom, right + FRAME + 8, bottom + 16), p.WOOD_DARK)
    x, y, w, h = v.box(*OPENING)
    g.pixels[y : y + h, x : x + w] = 0


def foreground():
    """The hall wall with the doorway cut out, in front of the door."""
    v = _view()
    g = v.grid()
    _hall(g, v)
    return g


def door():
    """The front door: painted red, two panels, a little window and a wreath, a brass knob."""
    g = Grid.of_texels(*DOOR_SIZE, SCENE_BLOCK)
    w, h = g.width, g.height
    masks.paint(g, masks.rect(g, 1, 1, w - 2, h - 2), DOOR_PAINT)
    masks.paint(g, masks.rect(g, 8, 10, w - 16, 26), (p.RED_DARK, p.RED_DARK, p.OUTLINE))
    masks.paint(g, masks.rect(g, 10, 12, w - 20, 22), (p.SNOW, p.SNOW_SHADE, p.BLUE_GREY))
    g.rect(w // 2, 12, 1, 22, p.RED_DARK)
    for py in (46, 74):
        masks.paint(g, masks.rect(g, 8, py, w - 16, 22), (p.RED_DARK, p.RED, p.RED_LIGHT))
    g.disc(w // 2, 41, 4, p.PINE)
    g.disc(w // 2, 41, 2, p.RED)
    g.rect(w // 2 - 1, 44, 3, 2, p.GOLD)
    masks.paint(g, masks.ellipse(g, 4, 56, 5, 5), (p.WINDOW_YELLOW, p.GOLD, p.GOLD_DARK))
    g.outline()
    return g


def zelvi_at_the_door():
    """The hall with the door open: the snowy garden outside and Zelvi waving on the step."""
    v = _view()
    g = v.grid()
    bottom = OPENING[1]
    x, y, w, h = v.box(-640, -360, 640, SEEN_TOP)
    g.rect(x, y, w, h, p.SNOW_SHADE)
    horizon = round(v.y(110))
    g.rect(x, horizon, w, round(v.y(-360)) - horizon, p.SNOW)
    hills = [v.point(wx, 110 + 40 * np.sin(wx / 50.0)) for wx in range(-200, 201, 20)]
    masks.paint(g, masks.polygon(g, hills + [v.point(200, 0), v.point(-200, 0)]), (p.SNOW, p.SNOW, p.SNOW_SHADE))
    for wx, height in ((-70, 150), (52, 110), (88, 170)):
        fir = [v.point(wx - height * 0.3, 100), v.point(wx + height * 0.3, 100), v.point(wx, 100 + height)]
        masks.paint(g, masks.polygon(g, fir), (p.PINE_LIGHT, p.PINE, p.PINE_DARK))
        g.rect(round(v.x(wx)) - 1, round(v.y(100 + height)), 2, 2, p.SNOW)
    path = masks.polygon(g, [v.point(-30, 110), v.point(40, 110), v.point(140, bottom), v.point(-120, bottom)])
    masks.paint(g, path, (p.SNOW_SHADE, p.SNOW_SHADE, p.BLUE_GREY))
    rng = np.random.default_rng(17)
    for _ in range(60):
        g.put(int(rng.integers(x, x + w)), int(rng.integers(y, horizon)), p.SNOW)
    zelvi, _ = people.figure(people.ZELVI, "wave")
    fx = round(v.x(4)) - people.CENTRE
    fy = round(v.y(bottom + 4)) - people.FEET
    g.paste(zelvi, fx, fy)
    g.paste(foreground(), 0, 0)
    return g


def pictures():
    """The three door pictures as texels, by path; the wall in front, the only one over the
    dialogue box, leaves the box showing."""
    wall = np.asarray(foreground().image()).copy()
    scenery.clear_box(wall, HALL_AT)
    return {
        "sprites/hey zelvi foreground.png": wall,
        "sprites/hey zelvi door.png": np.asarray(door().image()),
        "sprites/hey zelvi.png": np.asarray(zelvi_at_the_door().image()),
    }
