"""The three puzzle boards: bare circuit boards with a printed outline where each part goes.

The printed outlines sit just inside each part's picture, so a part welded on its goal
hides its outline and one placed off its goal shows it. Positions come in world units
relative to the board's centre (y up) and are turned into art pixels here.
"""

import numpy as np

from art import layout
from art import palette as P
from art.parts import GREEN, METAL, GREY
from art.pixel import ITEM_BLOCK, Grid

SILKSCREEN = P.SNOW_SHADE
TRACE = P.BOARD_LIGHT


def art_rect(board, centre, size):
    """The art-pixel rectangle (x, y, w, h) of a picture of `size` texels centred at `centre`."""
    width, height = board.size
    left = width / 2 + centre[0] - size[0] / 2
    top = height / 2 - centre[1] - size[1] / 2
    return round(left / ITEM_BLOCK), round(top / ITEM_BLOCK), size[0] // ITEM_BLOCK, size[1] // ITEM_BLOCK


def art_point(board, point):
    """The art pixel at a point given relative to the board's centre."""
    x, y, _, _ = art_rect(board, point, (0, 0))
    return x, y


def _pcb(board):
    """The bare board: lit green with an outline and a mounting hole in each corner."""
    g = Grid.of_texels(*board.size, ITEM_BLOCK)
    g.box(1, 1, g.width - 2, g.height - 2, GREEN)
    g.dither(2, 2, g.width - 4, g.height - 4, P.BOARD_DARK, 0.015, seed=board.size[0])
    for x in (7, g.width - 8):
        for y in (7, g.height - 8):
            _hole(g, x, y)
    return g


def _hole(g, x, y):
    """A plated mounting hole around the art pixel (x, y)."""
    g.disc(x, y, 4, P.GOLD_DARK)
    g.disc(x, y, 3, P.GOLD)
    g.disc(x, y, 2, P.OUTLINE)


def _via(g, x, y):
    """A small copper via where a trace dives through the board."""
    g.rect(x - 1, y - 1, 3, 3, P.COPPER)
    g.put(x, y, P.BOARD_DARK)


def _trace(g, points, vias=True):
    """A printed trace along a polyline of art pixels, with a via at each end."""
    for a, b in zip(points, points[1:]):
        g.line(*a, *b, TRACE)
    if vias:
        _via(g, *points[0])
        _via(g, *points[-1])


def _bundle(g, points, count, step):
    """`count` traces side by side, `step` pixels apart across the first leg's direction."""
    (x0, y0), (x1, y1) = points[0], points[1]
    across = (0, step) if abs(x1 - x0) >= abs(y1 - y0) else (step, 0)
    for i in range(count):
        dx, dy = across[0] * i, across[1] * i
        _trace(g, [(x + dx, y + dy) for x, y in points])


def _footprints(g, board):
    """The printed outline of every part at its goal, a little inside the part's picture."""
    for kind, goal in board.placements():
        x, y, w, h = art_rect(board, goal, layout.PART_SIZES[kind])
        g.frame(x + 2, y + 2, w - 4, h - 4, SILKSCREEN)
        g.put(x + 3, y + 3, SILKSCREEN)


def _taken(board, fixed):
    """The art-pixel rectangles of every goal's part and of the fixed features, with a little room."""
    rects = [art_rect(board, goal, layout.PART_SIZES[kind]) for kind, goal in board.placements()]
    rects += [art_rect(board, centre, size) for centre, size in fixed]
    return [(x - 3, y - 3, w + 6, h + 6) for x, y, w, h in rects]


def _small_parts(g, board, fixed, rows, seed):
    """Rows of tiny fixed resistors and capacitors in the board's free places, like any real board."""
    rng = np.random.default_rng(seed)
    taken = _taken(board, fixed)
    placed = 0
    while placed < rows:
        count = int(rng.integers(2, 5))
        upright = rng.random() < 0.4
        w, h = (3, 7 * count) if upright else (7 * count, 3)
        x = int(rng.integers(12, g.width - 12 - w))
        y = int(rng.integers(12, g.height - 16 - h))
        if any(x < tx + tw and tx < x + w and y < ty + th and ty < y + h for tx, ty, tw, th in taken):
            continue
        taken.append((x - 2, y - 2, w + 4, h + 4))
        placed += 1
        body = (P.CHIP_GREY, P.CHIP_BLACK) if rng.random() < 0.6 else (P.PAPER_SHADE, P.WOOD_LIGHT)
        for i in range(count):
            if upright:
                g.rect(x, y + 7 * i, 3, 5, P.SILVER)
                g.rect(x, y + 7 * i + 1, 3, 3, body[1])
                g.rect(x, y + 7 * i + 1, 1, 3, body[0])
            else:
                g.rect(x + 7 * i, y, 5, 3, P.SILVER)
                g.rect(x + 7 * i + 1, y, 3, 3, body[1])
                g.rect(x + 7 * i + 1, y, 3, 1, body[0])


def _fingers(g, x0, x1, key):
    """Gold contact fingers along the bottom edge from x0 to x1, with a key gap at `key`."""
    top = g.height - 12
    for x in range(x0, x1, 5):
        if key - 4 <= x <= key + 4:
            continue
        g.rect(x, top, 3, 10, P.GOLD)
        g.rect(x, top, 1, 10, P.WINDOW_YELLOW)
        g.rect(x, top - 3, 1, 3, TRACE)
    g.rect(key - 2, top + 3, 6, 9, P.OUTLINE, alpha=0)


def ram_board(small_parts=True):
    """The memory module's board: a long strip with gold fingers and a notch on each side.

    Each board comes with rows of tiny fixed parts, or, for its blueprint, without.
    """
    board = layout.RAM
    g = _pcb(board)
    for y in (30, 94):
        _bundle(g, [(14, y), (g.width - 14, y)], 3, 3)
    for x in range(24, g.width - 20, 28):
        _trace(g, [(x, 104), (x, 150), (x + 4, 154)])
    _footprints(g, board)
    if small_parts:
        _small_parts(g, board, [], 8, seed=1)
    _fingers(g, 8, g.width - 8, 240)
    for x in (0, g.width - 4):
        g.rect(x, 84, 4, 8, P.OUTLINE, alpha=0)
    g.outline()
    return g


def gpu_board(small_parts=True):
    """The graphics card's board: a silver bracket on the left, the slot fingers along the bottom."""
    board = layout.GPU
    g = _pcb(board)
    _bundle(g, [(30, 20), (30, 196)], 3, 3)
    _bundle(g, [(40, 196), (200, 196), (220, 176)], 3, -3)
    _bundle(g, [(260, 30), (320, 30), (330, 40), (330, 190)], 3, 3)
    cx, cy = art_point(board, layout.GPU.goals["gpu_chip"][0])
    _bundle(g, [(cx - 40, cy), (cx - 80, cy)], 4, 4)
    _footprints(g, board)
    if small_parts:
        _small_parts(g, board, [((-340, 0), (20, 432)), ((0, -205), (696, 24))], 14, seed=2)
    g.box(1, 1, 9, g.height - 2, METAL)
    for y in range(12, g.height - 12, 8):
        g.rect(4, y, 3, 5, P.BLUE_GREY_DARK)
    _fingers(g, 60, 250, 96)
    g.outline()
    return g


#: Where the motherboard's fixed features lie: (centre, size) relative to the board's centre.
CPU = ((-100, 20), (160, 160))
CHIPSET = ((130, -250), (84, 76))
BATTERY = ((330, -230), (64, 64))


def _cpu(g, board):
    """The processor, fixed in its socket: a silver lid in a retention frame with its lever."""
    x, y, w, h = art_rect(board, *CPU)
    g.box(x, y, w, h, GREY)
    g.box(x + 6, y + 6, w - 12, h - 12, (P.BOARD_LIGHT, P.BOARD_DARK, P.OUTLINE))
    g.box(x + 14, y + 14, w - 28, h - 28, METAL)
    g.rect(x + 17, y + 17, 14, 1, P.SNOW)
    g.rect(x + 17, y + 18, 1, 12, P.SNOW)
    g.rect(x + w - 3, y + 4, 2, h - 8, P.SILVER)
    g.polygon([(x + 10, y + 8), (x + 14, y + 8), (x + 8, y + 14), (x + 8, y + 10)], P.GOLD)


def _chipset(g, board):
    """The chipset under a finned silver heat sink."""
    x, y, w, h = art_rect(board, *CHIPSET)
    g.box(x, y, w, h, METAL)
    for i in range(x + 4, x + w - 3, 4):
        g.rect(i, y + 3, 2, h - 6, P.BLUE_GREY)


def _battery(g, board):
    """The coin cell that keeps the clock."""
    x, y = art_point(board, BATTERY[0])
    g.disc(x, y, 15, P.BLUE_GREY_DARK)
    g.disc(x, y, 14, P.SILVER)
    g.disc(x - 2, y - 2, 9, P.SNOW)
    g.disc(x, y, 8, P.SILVER)
    g.rect(x - 3, y - 1, 7, 2, P.BLUE_GREY)
    g.rect(x - 1, y - 3, 2, 7, P.BLUE_GREY)


def motherboard(small_parts=True):
    """The motherboard: its processor and chipset in place, outlines for every slot and socket."""
    board = layout.MOTHERBOARD
    g = _pcb(board)
    _bundle(g, [(170, 150), (240, 150)], 6, 4)
    _bundle(g, [(110, 214), (110, 232), (300, 232)], 3, 3)
    _bundle(g, [(40, 40), (120, 40)], 3, 3)
    _bundle(g, [(40, 220), (70, 250), (120, 250)], 3, 3)
    _bundle(g, [(330, 40), (400, 40), (420, 60), (420, 200)], 3, 3)
    _footprints(g, board)
    if small_parts:
        _small_parts(g, board, [CPU, CHIPSET, BATTERY], 20, seed=3)
    _cpu(g, board)
    _chipset(g, board)
    _battery(g, board)
    g.outline()
    return g
