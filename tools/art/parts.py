"""The loose parts of the three puzzle boards, one look per kind.

Each kind has its own shape and signature colour so that a player can match it to the
blueprint at a glance; each is drawn inside a one-art-pixel outline at its size from
`layout.PART_SIZES` (its hit box in the game).
"""

from art import layout
from art import palette as P
from art.pixel import ITEM_BLOCK, Grid

BLACK = (P.CHIP_GREY, P.CHIP_BLACK, P.OUTLINE)
METAL = (P.SNOW, P.SILVER, P.BLUE_GREY)
GOLDEN = (P.WINDOW_YELLOW, P.GOLD, P.GOLD_DARK)
GREEN = (P.BOARD_LIGHT, P.BOARD, P.BOARD_DARK)
RED = (P.RED_LIGHT, P.RED, P.RED_DARK)
WHITE = (P.SNOW, P.SNOW_SHADE, P.BLUE_GREY)
GREY = (P.BLUE_GREY, P.CHIP_GREY, P.CHIP_BLACK)
BLUE = (P.BLUEPRINT_LINE, P.BLUEPRINT, P.INDIGO)


def thingo(g):
    """A tiny ceramic capacitor standing up: tan body between silver end caps."""
    g.box(2, 5, 7, 6, (P.PAPER_SHADE, P.WOOD_LIGHT, P.WOOD))
    g.box(1, 1, 9, 5, METAL)
    g.box(1, 10, 9, 5, METAL)


def other_thingo(g):
    """A tantalum capacitor lying down: yellow block, a dark band at its plus end, silver feet."""
    g.box(1, 4, 4, 8, METAL)
    g.box(21, 4, 4, 8, METAL)
    g.box(3, 1, 20, 14, (P.WINDOW_YELLOW, P.WINDOW_YELLOW_DARK, P.CANDLE_ORANGE_DARK))
    g.rect(5, 2, 3, 12, P.CANDLE_ORANGE_DARK)
    g.rect(9, 3, 10, 1, P.WINDOW_YELLOW)


def rom(g):
    """An erasable ROM: a grey ceramic body, legs top and bottom, a window onto its gold die."""
    for x in range(4, 33, 3):
        g.rect(x, 1, 2, 4, P.SILVER)
        g.rect(x, 23, 2, 4, P.SILVER)
    g.box(1, 4, 34, 20, (P.SILVER, P.BLUE_GREY, P.BLUE_GREY_DARK))
    g.disc(1, 13.5, 2.5, P.OUTLINE, alpha=0)
    g.disc(17.5, 13.5, 7, P.BLUE_GREY_DARK)
    g.disc(17.5, 13.5, 6, P.NAVY_DARK)
    g.box(15, 11, 6, 6, GOLDEN)
    g.rect(13, 9, 2, 1, P.SNOW)
    g.rect(13, 10, 1, 1, P.SNOW)


def dram(g):
    """A memory chip: a black package with silver legs down both long sides."""
    for y in range(4, 44, 3):
        g.rect(1, y, 5, 2, P.SILVER)
        g.rect(34, y, 5, 2, P.SILVER)
        g.put(1, y, P.SNOW)
    g.box(5, 1, 30, 46, BLACK)
    g.disc(9, 5, 1.5, P.CHIP_GREY)
    g.rect(10, 20, 20, 1, P.CHIP_GREY)
    g.rect(10, 24, 14, 1, P.CHIP_GREY)


def buffer_chip(g):
    """A square buffer chip: a silver lid on a black square with a gold corner mark."""
    g.box(1, 1, 30, 30, BLACK)
    g.polygon([(2, 2), (8, 2), (2, 8)], P.GOLD)
    g.box(7, 7, 18, 18, METAL)
    g.rect(9, 9, 6, 1, P.SNOW)
    g.rect(9, 10, 1, 5, P.SNOW)


def _snowflake(g, cx, cy, r, colour):
    """A six-armed pixel snowflake around (cx, cy)."""
    g.line(cx - r, cy, cx + r, cy, colour)
    g.line(cx - r // 2, cy - r, cx + r // 2, cy + r, colour)
    g.line(cx + r // 2, cy - r, cx - r // 2, cy + r, colour)


def gpu_chip(g):
    """The graphics processor: a silver die lid on a dark green package ringed with gold caps."""
    g.box(1, 1, 58, 58, (P.BOARD_LIGHT, P.BOARD_DARK, P.OUTLINE))
    for i in range(8, 52, 4):
        for at in (4, 54):
            g.rect(i, at, 2, 1, P.GOLD)
            g.rect(at, i, 1, 2, P.GOLD)
    g.box(12, 12, 36, 36, METAL)
    g.rect(14, 14, 10, 1, P.SNOW)
    g.rect(14, 15, 1, 8, P.SNOW)
    _snowflake(g, 30, 30, 6, P.BLUE_GREY)


def dvi(g):
    """A DVI socket seen face on: a white insert with rows of pin holes in a silver shell."""
    g.box(1, 1, 20, 46, METAL)
    g.polygon([(4, 4), (18, 4), (18, 38), (14, 44), (4, 44)], P.SNOW)
    g.rect(4, 4, 14, 1, P.PAPER)
    g.rect(17, 5, 1, 33, P.SNOW_SHADE)
    for y in range(7, 33, 4):
        for x in (7, 10, 13):
            g.rect(x, y, 2, 2, P.OUTLINE)
    g.rect(10, 35, 2, 7, P.OUTLINE)
    g.rect(7, 37, 8, 2, P.OUTLINE)


def hdmi(g):
    """An HDMI socket seen face on: a tapered black mouth with a gold-edged tongue."""
    g.box(1, 1, 16, 30, METAL)
    g.polygon([(4, 4), (14, 7), (14, 25), (4, 28)], P.OUTLINE)
    g.rect(7, 9, 3, 14, P.CHIP_GREY)
    g.rect(9, 9, 1, 14, P.GOLD)


def vrm2(g):
    """A solid capacitor can: a silver top with a cross vent, a red sleeve."""
    g.box(2, 5, 10, 11, RED)
    g.rect(2, 14, 10, 2, P.SILVER)
    g.ellipse(2, 1, 10, 8, P.SILVER)
    g.ellipse(3, 1, 8, 6, P.SNOW)
    g.rect(6, 2, 2, 5, P.BLUE_GREY)
    g.rect(4, 4, 6, 1, P.BLUE_GREY)


def vrm(g):
    """A power choke: a grey block showing its copper winding."""
    g.box(1, 1, 18, 20, GREY)
    g.disc(9.5, 10.5, 6.5, P.COPPER)
    g.disc(9.5, 10.5, 6.5 - 1, P.CANDLE_ORANGE_DARK)
    g.disc(9.5, 10.5, 3, P.CHIP_BLACK)
    g.rect(6, 5, 3, 1, P.GOLD)


def power_connector(g):
    """An eight-pin power socket: a black housing with a latch and gold pins in square holes."""
    g.box(8, 1, 8, 4, BLACK)
    g.box(1, 3, 22, 28, BLACK)
    for y in (7, 13, 19, 25):
        for x in (4, 13):
            g.rect(x, y, 7, 5, P.OUTLINE)
            g.rect(x + 2, y + 1, 3, 3, P.GOLD)
            g.put(x + 2, y + 1, P.WINDOW_YELLOW)


def gpu_thingo(g):
    """A graphics memory chip: a square black package with a gold dot and a printed name."""
    g.box(1, 1, 24, 24, BLACK)
    g.rect(4, 4, 3, 3, P.GOLD)
    g.rect(6, 11, 14, 1, P.BLUE_GREY)
    g.rect(6, 14, 9, 1, P.BLUE_GREY)
    g.rect(6, 17, 12, 1, P.BLUE_GREY)


def soundchip(g):
    """The sound chip: a black square with legs on all four sides and a gold note on top."""
    for i in range(6, 22, 3):
        g.rect(i, 1, 2, 5, P.SILVER)
        g.rect(i, 22, 2, 5, P.SILVER)
        g.rect(1, i, 5, 2, P.SILVER)
        g.rect(22, i, 5, 2, P.SILVER)
    g.box(5, 5, 18, 18, BLACK)
    g.rect(15, 8, 1, 9, P.GOLD)
    g.line(16, 8, 18, 10, P.GOLD)
    g.ellipse(11, 15, 5, 4, P.GOLD)


def usb(g):
    """A pair of USB sockets seen face on: silver shell, black mouths, blue tongues."""
    g.box(1, 1, 22, 34, METAL)
    for y in (5, 21):
        g.rect(4, y, 16, 10, P.OUTLINE)
        g.box(6, y + 2, 12, 4, BLUE)


def ethernet(g):
    """A network socket seen face on: a square mouth with a latch notch, gold contacts, two lamps."""
    g.box(1, 1, 20, 28, METAL)
    g.rect(4, 8, 14, 14, P.OUTLINE)
    g.rect(8, 22, 6, 3, P.OUTLINE)
    for x in range(6, 17, 2):
        g.rect(x, 9, 1, 4, P.GOLD)
    g.rect(3, 3, 3, 3, P.PINE_LIGHT)
    g.rect(16, 3, 3, 3, P.WINDOW_YELLOW)


def pcie(g):
    """The expansion slot: a long light-grey slot with its key, gold contacts and a latch."""
    g.box(1, 1, 128, 10, (P.SNOW_SHADE, P.BLUE_GREY, P.BLUE_GREY_DARK))
    g.rect(3, 4, 123, 4, P.OUTLINE)
    g.rect(30, 4, 2, 4, P.BLUE_GREY)
    for x in range(5, 125, 3):
        if not 29 <= x <= 32:
            g.put(x, 5, P.GOLD_DARK)
    g.box(128, 1, 11, 10, WHITE)
    g.rect(131, 4, 5, 4, P.BLUE_GREY)


def ram_connector(g):
    """A memory slot: a long blue slot with its key, gold contacts and a white latch at each end."""
    g.box(2, 6, 12, 138, BLUE)
    g.rect(6, 8, 4, 134, P.OUTLINE)
    g.rect(6, 88, 4, 2, P.INDIGO)
    for y in range(10, 141, 3):
        if not 87 <= y <= 90:
            g.put(7, y, P.GOLD_DARK)
    g.box(1, 1, 14, 8, WHITE)
    g.box(1, 141, 14, 8, WHITE)
    g.rect(5, 3, 6, 2, P.BLUE_GREY)
    g.rect(5, 145, 6, 2, P.BLUE_GREY)


def pins(g):
    """A pin header: a black strip with two rows of gold pins."""
    g.box(1, 1, 38, 12, BLACK)
    for x in range(4, 36, 4):
        for y in (3, 8):
            g.rect(x, y, 2, 2, P.GOLD)
            g.put(x, y, P.WINDOW_YELLOW)


DRAWERS = {
    "thingo": thingo,
    "other_thingo": other_thingo,
    "rom": rom,
    "dram": dram,
    "buffer_chip": buffer_chip,
    "gpu_chip": gpu_chip,
    "dvi": dvi,
    "hdmi": hdmi,
    "vrm2": vrm2,
    "vrm": vrm,
    "power_connector": power_connector,
    "gpu_thingo": gpu_thingo,
    "soundchip": soundchip,
    "usb": usb,
    "ethernet": ethernet,
    "pcie": pcie,
    "ram_connector": ram_connector,
    "pins": pins,
}


def part(kind):
    """The picture of one part kind, outlined, at its size in the layout."""
    width, height = layout.PART_SIZES[kind]
    g = Grid.of_texels(width, height, ITEM_BLOCK)
    DRAWERS[kind](g)
    g.outline()
    return g
