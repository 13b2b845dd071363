"""Pictures made from the assembled boards: blueprints, the finished modules and the case.

An assembled board is its bare board with every part pasted at its goal; the blueprints
and the finished modules are drawn from it, so they always agree with the boards.
"""

import numpy as np

from art import boards, layout, parts, pixel
from art import palette as P
from art.parts import BLACK, GREEN, METAL, RED
from art.pixel import ITEM_BLOCK, Grid

#: Blue paper around the board on a blueprint, in art pixels.
SHEET_MARGIN = 6


def assembled(board, bare):
    """`bare` (the board's picture) with every part pasted at its goal."""
    g = Grid(bare.width, bare.height, ITEM_BLOCK)
    g.paste(bare, 0, 0)
    for kind, goal in board.placements():
        x, y, _, _ = boards.art_rect(board, goal, layout.PART_SIZES[kind])
        g.paste(parts.part(kind), x, y)
    return g


def blueprint_scale(board):
    """The scale of the board on its blueprint.

    As large as fits the window where the blueprint lies; a little smaller where that
    keeps the blueprint clear of the parts' goals on the board (the memory module's).
    """
    paper = 2 * (SHEET_MARGIN + 1) * ITEM_BLOCK
    bx, by = board.blueprint_position
    room_x = layout.WINDOW[0] / 2 - abs(bx)
    room_y = layout.WINDOW[1] / 2 - abs(by)
    fit = min((2 * room_x - paper) / board.size[0], (2 * room_y - paper) / board.size[1])
    highest = max(board.position[1] + goal[1] + layout.PART_SIZES[kind][1] / 2 for kind, goal in board.placements())
    clear = (2 * (by - highest) - paper) / board.size[1]
    return clear if clear >= 0.8 * fit else fit


def _as_drawn_lines(bare):
    """The bare board as white lines on blue: its light features stay, its green goes."""
    lines = Grid(bare.width, bare.height, ITEM_BLOCK)
    rgb = bare.pixels[..., :3].astype(int)
    light = (rgb @ np.array([299, 587, 114])) / 1000 > 150
    lines.pixels[light & bare.opaque()] = (*P.BLUEPRINT_LINE, 255)
    return lines


def blueprint(board, bare):
    """A sheet of blue paper with the board drawn in lines and every part in colour at its goal."""
    scale = blueprint_scale(board)
    width = int(board.size[0] * scale) // ITEM_BLOCK
    height = int(board.size[1] * scale) // ITEM_BLOCK
    sheet = Grid(width + 2 * (SHEET_MARGIN + 1), height + 2 * (SHEET_MARGIN + 1), ITEM_BLOCK)
    sheet.box(1, 1, sheet.width - 2, sheet.height - 2, (P.BLUEPRINT_LINE, P.BLUEPRINT, P.INDIGO))
    for x in range(1 + SHEET_MARGIN // 2, sheet.width - 2, 8):
        for y in range(2, sheet.height - 2, 2):
            sheet.put(x, y, P.INDIGO_LIGHT)
    for y in range(1 + SHEET_MARGIN // 2, sheet.height - 2, 8):
        for x in range(2, sheet.width - 2, 2):
            sheet.put(x, y, P.INDIGO_LIGHT)
    left = top = SHEET_MARGIN + 1
    sheet.rect(left, top, width, height, P.BLUEPRINT)
    sheet.paste(pixel.resized(_as_drawn_lines(bare), width, height), left, top)
    sheet.frame(left, top, width, height, P.BLUEPRINT_LINE)
    for kind, goal in board.placements():
        mini = pixel.miniature(parts.part(kind), scale)
        cx = left + (board.size[0] / 2 + goal[0]) * scale / ITEM_BLOCK
        cy = top + (board.size[1] / 2 - goal[1]) * scale / ITEM_BLOCK
        sheet.paste(mini, round(cx - mini.width / 2), round(cy - mini.height / 2))
    sheet.outline()
    return sheet


def case():
    """The graphics card's cooler shroud: two fans with red hubs in a dark angled shell."""
    g = Grid.of_texels(*layout.CASE_SIZE, ITEM_BLOCK)
    w, h = g.width, g.height
    cut = 14
    shell = [(1 + cut, 1), (w - 1 - cut, 1), (w - 1, 1 + cut), (w - 1, h - 1 - cut),
             (w - 1 - cut, h - 1), (1 + cut, h - 1), (1, h - 1 - cut), (1, 1 + cut)]
    g.polygon(shell, P.CHIP_GREY)
    g.polygon([(x + 3 if x < w / 2 else x - 3, y + 3 if y < h / 2 else y - 3) for x, y in shell], P.CHIP_BLACK)
    g.line(1 + cut, 1, w - 2 - cut, 1, P.BLUE_GREY)
    g.line(1, 1 + cut, 1, h - 2 - cut, P.BLUE_GREY)
    g.line(1, cut, cut, 1, P.BLUE_GREY)
    for y in (8, h - 11):
        g.polygon([(40, y), (w - 40, y), (w - 44, y + 3), (44, y + 3)], P.RED)
    for cx in (w // 4 + 2, 3 * w // 4 - 2):
        _fan(g, cx, h // 2, 56)
    return g


def _fan(g, cx, cy, r):
    """A fan seen from the front: ring, seven swept blades, a red hub with a gold star."""
    g.disc(cx, cy, r, P.CHIP_GREY)
    g.disc(cx, cy, r - 2, P.NAVY_DARK)
    for i in range(7):
        a = 2 * np.pi * i / 7
        blade = []
        for t in np.linspace(0, 1, 6):
            rr = 14 + t * (r - 18)
            aa = a + t * 0.9
            blade.append((cx + rr * np.cos(aa), cy + rr * np.sin(aa)))
        for t in np.linspace(1, 0, 6):
            rr = 14 + t * (r - 18)
            aa = a + 0.45 + t * 0.9
            blade.append((cx + rr * np.cos(aa), cy + rr * np.sin(aa)))
        g.polygon(blade, P.BLUE_GREY_DARK)
        g.polygon(blade[:3] + blade[-3:], P.BLUE_GREY)
    g.disc(cx, cy, 15, P.RED_DARK)
    g.disc(cx, cy, 14, P.RED)
    g.disc(cx - 3, cy - 3, 6, P.RED_LIGHT)
    g.disc(cx, cy, 4, P.GOLD)


def ram_complete(ram):
    """The finished memory module, stood on end as it goes into its slot, at a third of its size."""
    upright = Grid(ram.height, ram.width, ITEM_BLOCK)
    upright.pixels = np.rot90(ram.pixels, k=-1).copy()
    return pixel.miniature(upright, 0.32)


def gpu_complete(gpu, shroud):
    """The finished graphics card, its case on, at half its size."""
    board = layout.GPU
    top = layout.CASE_SIZE[1] // 2 + layout.CASE_OFFSET[1] - board.size[1] // 2
    g = Grid(gpu.width, gpu.height + top // ITEM_BLOCK, ITEM_BLOCK)
    g.paste(gpu, 0, top // ITEM_BLOCK)
    x, y, _, _ = boards.art_rect(board, layout.CASE_OFFSET, layout.CASE_SIZE)
    g.paste(shroud, x, y + top // ITEM_BLOCK)
    return pixel.miniature(g, 0.5)


def gpu_connected():
    """The graphics card standing in its slot, seen from above: its shroud's edge and bracket."""
    g = Grid.of_texels(440, 56, ITEM_BLOCK)
    w, h = g.width, g.height
    g.box(1, 19, w - 10, 6, GREEN)
    g.box(6, 2, w - 16, 18, (P.BLUE_GREY, P.CHIP_GREY, P.CHIP_BLACK))
    g.rect(8, 5, w - 20, 2, P.RED)
    for x0 in (30, w // 2 + 10):
        g.rect(x0, 9, 70, 8, P.CHIP_BLACK)
        for x in range(x0 + 2, x0 + 68, 3):
            g.rect(x, 10, 1, 6, P.SILVER)
    g.box(w - 12, 6, 10, 12, BLACK)
    g.box(1, 1, 6, h - 2, METAL)
    g.outline()
    return g


def ram_connected():
    """The memory module standing in its slot, seen from above: a green edge between its chips."""
    g = Grid.of_texels(24, 264, ITEM_BLOCK)
    h = g.height
    g.box(4, 1, 4, h - 2, GREEN)
    for y in range(4, h - 20, 22):
        g.box(1, y, 3, 18, BLACK)
        g.box(8, y, 3, 18, BLACK)
    g.box(4, 1, 4, 2, RED)
    g.outline()
    return g
