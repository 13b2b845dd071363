"""The pictures around play: the table, the dialogue slip and its box, the lights, the menus.

Backgrounds are drawn on the coarse grid (4 x 4 texels an art pixel), the slip, the box
and the lights on the fine one (2 x 2). Wherever text goes the picture stays flat and light.
"""

import numpy as np

from art import glyphs
from art import palette as P
from art.parts import GOLDEN, METAL, RED
from art.pixel import ITEM_BLOCK, SCENE_BLOCK, Grid
from art.view import WINDOW_H

WOOD = (P.WOOD_LIGHT, P.WOOD, P.WOOD_DARK)
CARD = (P.WOOD_LIGHT, P.SKIN, P.WOOD)
PAPER = (P.SNOW, P.PAPER, P.PAPER_SHADE)
PINE = (P.PINE_LIGHT, P.PINE, P.PINE_DARK)

#: The size of the dialogue slip; the game lays 20-pixel text wrapped at 480 on it.
BLANK_SIZE = (520, 104)


def _planks(g, top, bottom, height, seed):
    """Rows of wooden planks from `top` to `bottom`, with broken grain lines and staggered joints."""
    rng = np.random.default_rng(seed)
    for i, y in enumerate(range(top, bottom, height)):
        h = min(height, bottom - y)
        g.rect(0, y, g.width, h, P.WOOD)
        g.rect(0, y, g.width, 1, P.WOOD_LIGHT)
        g.rect(0, y + h - 1, g.width, 1, P.WOOD_DARK)
        for row in range(y + 4, y + h - 3, 5):
            phase = rng.uniform(0, 2 * np.pi)
            x = int(rng.integers(0, 20))
            while x < g.width:
                run = int(rng.integers(12, 48))
                for dx in range(run):
                    g.put(x + dx, row + round(np.sin((x + dx) / 31 + phase) * 1.5), P.WOOD_DARK)
                x += run + int(rng.integers(6, 30))
        joint = (i * 97 + 41) % g.width
        g.rect(joint, y + 1, 1, h - 2, P.WOOD_DARK)
        g.rect(joint + 1, y + 1, 1, h - 2, P.WOOD_LIGHT)


def _bauble(g, cx, cy, r, tones, string_top=None):
    """A round glass ornament lit from the top left, with a gold cap and, if given, its string."""
    light, base, dark = tones
    if string_top is not None:
        g.line(cx, string_top, cx, cy - r - 1, P.GOLD_DARK)
    g.disc(cx, cy, r, dark)
    g.disc(cx - 0.5, cy - 0.5, r - 1, base)
    g.disc(cx - r / 2.5, cy - r / 2.5, max(r / 4, 0.8), light)
    g.rect(cx - 1, cy - r - 1, 3, 2, P.GOLD)


def _star(g, cx, cy):
    """A small gold twinkle."""
    g.rect(cx - 2, cy, 5, 1, P.GOLD)
    g.rect(cx, cy - 2, 1, 5, P.GOLD)
    g.put(cx, cy, P.WINDOW_YELLOW)


def table():
    """The workbench that the puzzle boards lie on: warm planks, holly and a reel of solder."""
    g = Grid.of_texels(1280, 720, SCENE_BLOCK)
    _planks(g, 0, g.height, 20, seed=7)
    g.ellipse(9, 16, 14, 4, P.WOOD_DARK)
    _bauble(g, 15, 12, 6, RED)
    g.ellipse(25, 21, 11, 3, P.WOOD_DARK)
    _bauble(g, 30, 17, 6, GOLDEN)
    cx, cy = 22, 160
    g.disc(cx, cy, 11, P.OUTLINE)
    g.disc(cx, cy, 10, P.SILVER)
    g.disc(cx - 1, cy - 1, 7, P.SNOW)
    g.disc(cx, cy, 6, P.SILVER)
    g.disc(cx, cy, 4, P.CHIP_GREY)
    g.disc(cx, cy, 2, P.OUTLINE)
    g.line(cx + 10, cy + 2, cx + 30, cy + 8, P.SILVER)
    g.line(cx + 30, cy + 8, cx + 40, cy + 4, P.SILVER)
    return g


def blank():
    """The dialogue slip: a card of paper with one corner turned down, flat where the words go."""
    g = Grid.of_texels(*BLANK_SIZE, ITEM_BLOCK)
    w, h = g.width, g.height
    g.box(1, 1, w - 2, h - 2, PAPER)
    g.rect(2, h - 3, w - 4, 1, P.PAPER_SHADE)
    fold = 7
    g.polygon([(w - 1 - fold, 1), (w - 1, 1), (w - 1, 1 + fold)], P.OUTLINE, alpha=0)
    g.polygon([(w - 1 - fold, 1), (w - 1 - fold, 1 + fold), (w - 1, 1 + fold)], P.PAPER_SHADE)
    g.line(w - 1 - fold, 1, w - 1, 1 + fold, P.WOOD_LIGHT)
    g.outline()
    return g


#: Where the game puts the dialogue box: centred below the window's bottom edge, at depth 1,
#: under any scene picture of depth 1 or more, which must leave its top clear.
BOX_AT = (5, -400)


def box_seen():
    """The dialogue box's texels that rise above the window's bottom edge (the rest cleared)."""
    texels = np.asarray(dialogue_box().image()).copy()
    texels[BOX_AT[1] + texels.shape[0] // 2 + WINDOW_H // 2 :] = 0
    return texels


def clear_box(texels, centre):
    """Clears the texels of a picture centred at world `centre` that lie over the box's opaque
    texels in the window, so that the box shows through it."""
    box = box_seen()
    (h, w), (bh, bw) = texels.shape[:2], box.shape[:2]
    row = (centre[1] + h // 2) - (BOX_AT[1] + bh // 2)
    col = (BOX_AT[0] - bw // 2) - (centre[0] - w // 2)
    r0, c0 = max(row, 0), max(col, 0)
    r1, c1 = min(row + bh, h), min(col + bw, w)
    seen = box[r0 - row : r1 - row, c0 - col : c1 - col, 3] > 0
    texels[r0:r1, c0:c1][seen] = 0


def dialogue_box():
    """The open card box at the bottom of the window, its flaps folded out, its dark inside showing.

    Only its top 38 art pixels rise above the window's bottom edge: the back flap, the side
    flaps and the inside of the back wall, in front of which the dropped slips stand.
    """
    g = Grid.of_texels(600, 232, ITEM_BLOCK)
    w, h = g.width, g.height
    front, back = 38, 18
    left, right = 12, w - 13
    back_left, back_right = left + 14, right - 14
    g.polygon([(back_left, back), (left, front), (left - 11, front - 16), (back_left - 13, back - 14)], P.WOOD)
    g.line(back_left - 13, back - 14, left - 11, front - 16, P.WOOD_LIGHT)
    g.polygon([(back_right + 1, back), (right + 1, front), (right + 12, front - 16), (back_right + 14, back - 14)],
              P.WOOD_DARK)
    g.polygon([(back_left + 2, back + 1), (back_right, back + 1), (back_right - 10, 3), (back_left + 12, 3)], P.SKIN)
    g.line(back_left + 12, 3, back_right - 10, 3, P.PAPER_SHADE)
    g.rect(w // 2 - 6, 3, 12, back - 2, P.RED)
    g.rect(w // 2 - 6, 3, 3, back - 2, P.RED_LIGHT)
    g.rect(back_left, back, back_right - back_left + 1, 2, P.WOOD_LIGHT)
    g.rect(back_left, back + 2, back_right - back_left + 1, front - back - 2, P.WOOD_DARK)
    g.rect(back_left, front - 8, back_right - back_left + 1, 8, P.OUTLINE)
    g.checker(back_left, front - 10, back_right - back_left + 1, 2, P.OUTLINE)
    g.polygon([(left, front), (back_left, back + 1), (back_left, front)], P.WOOD)
    g.polygon([(right + 1, front), (back_right + 1, back + 1), (back_right + 1, front)], P.WOOD_LIGHT)
    g.line(left, front, back_left, back, P.WOOD_LIGHT)
    g.line(right, front, back_right, back, P.WOOD_LIGHT)
    g.box(left - 1, front, right - left + 3, h - front - 1, CARD)
    g.rect(left - 1, front, right - left + 3, 1, P.WOOD_LIGHT)
    g.rect(w // 2 - 10, front + 1, 20, h - front - 2, P.RED)
    g.rect(w // 2 - 10, front + 1, 3, h - front - 2, P.RED_LIGHT)
    g.outline()
    return g


def lights():
    """One tile of the string of lights: a green wire through four coloured bulbs.

    80 x 10 texels: its height is the string's width, and a bulb comes every 20 texels.
    """
    g = Grid.of_texels(80, 10, ITEM_BLOCK)
    g.rect(0, 2, g.width, 1, P.PINE_DARK)
    bulbs = ((P.RED, P.RED_LIGHT), (P.GOLD, P.WINDOW_YELLOW), (P.PINE_LIGHT, P.SNOW), (P.BLUEPRINT, P.BLUEPRINT_LINE))
    for i, (base, shine) in enumerate(bulbs):
        x = 4 + 10 * i
        g.rect(x, 1, 3, 3, P.PINE)
        g.rect(x + 3, 0, 3, 5, base)
        g.put(x + 3, 1, shine)
        g.put(x + 6, 2, base)
    return g


def lights_end():
    """The plug at each end of a string of lights: a green plug with two silver pins."""
    g = Grid.of_texels(44, 32, ITEM_BLOCK)
    g.rect(1, 7, 4, 2, P.PINE_DARK)
    g.box(4, 2, 12, 12, PINE)
    for x in (7, 10, 13):
        g.rect(x, 4, 1, 8, P.PINE_DARK)
    g.box(16, 4, 5, 2, METAL)
    g.box(16, 10, 5, 2, METAL)
    g.outline()
    return g


def menu_panel():
    """The card behind the pause and controls menus: red-ruled paper with holly in its corners."""
    g = Grid.of_texels(800, 400, SCENE_BLOCK)
    w, h = g.width, g.height
    g.box(1, 1, w - 2, h - 2, PAPER)
    g.frame(4, 4, w - 8, h - 8, P.RED)
    g.frame(6, 6, w - 12, h - 12, P.RED_DARK)
    _bauble(g, 14, 14, 4, RED, string_top=6)
    _bauble(g, 21, 11, 3, GOLDEN, string_top=6)
    _bauble(g, w - 15, 14, 4, RED, string_top=6)
    _bauble(g, w - 22, 11, 3, GOLDEN, string_top=6)
    _star(g, 13, h - 13)
    _star(g, w - 14, h - 13)
    g.outline()
    return g


def _sky(g, bottom, seed):
    """Night sky in bands from navy down to indigo, dithered between bands, with stars."""
    bands = (P.NAVY_DARK, P.NAVY, P.INDIGO)
    edge = bottom // len(bands)
    for i, colour in enumerate(bands):
        g.rect(0, i * edge, g.width, bottom - i * edge, colour)
        if i:
            g.checker(0, i * edge - 2, g.width, 2, colour)
            g.checker(0, i * edge, g.width, 2, bands[i - 1])
            g.rect(0, i * edge + 1, g.width, 1, colour)
    rng = np.random.default_rng(seed)
    for _ in range(140):
        x, y = rng.integers(0, g.width), rng.integers(0, bottom - 20)
        g.put(x, y, P.SNOW if rng.random() < 0.7 else P.WINDOW_YELLOW)


def _pine(g, x, base, height, seed):
    """A snowy pine tree standing on (x, base)."""
    g.rect(x - 1, base - 3, 3, 3, P.WOOD_DARK)
    for i in range(3):
        tier_top = base - 3 - height + i * height // 3
        half = 3 + i * 3
        tier = [(x, tier_top), (x + half, tier_top + height // 2), (x - half, tier_top + height // 2)]
        g.polygon(tier, P.PINE_DARK)
        g.polygon([(x, tier_top), (x + half // 2, tier_top + height // 4), (x - half, tier_top + height // 2)], P.PINE)
        g.line(x - half + 1, tier_top + height // 2 - 1, x, tier_top + height // 2 - 3, P.SNOW)
    g.dither(x - 8, base - height - 3, 16, height, P.SNOW, 0.03, seed=seed)


def _tree_lights(g, x, base, height, seed):
    """Coloured bulbs in rows over a pine of `_pine`'s shape, and a gold star on its top."""
    rng = np.random.default_rng(seed)
    bulbs = (P.RED_LIGHT, P.WINDOW_YELLOW, P.BLUEPRINT_LINE, P.CANDLE_ORANGE)
    top = base - 3 - height
    for i in range(3):
        y = top + i * height // 3 + height // 2 - 2
        half = 3 + i * 3
        for j, bx in enumerate(range(x - half + 1, x + half, 3)):
            g.put(bx, y - int(rng.integers(0, 3)), bulbs[(i + j) % len(bulbs)])
    g.rect(x - 1, top - 1, 3, 3, P.GOLD)
    g.put(x, top - 2, P.WINDOW_YELLOW)
    g.put(x, top + 2, P.GOLD_DARK)


def _house(g, x0, x1, ground):
    """A log house with a snowy roof, lit windows, a wreath on its red door and lights on its eaves."""
    wall_top = ground - 44
    g.rect(x0, wall_top, x1 - x0, ground - wall_top, P.WOOD)
    for y in range(wall_top + 2, ground, 4):
        g.rect(x0, y, x1 - x0, 1, P.WOOD_DARK)
        g.rect(x0, y + 1, x1 - x0, 1, P.WOOD_LIGHT)
    g.rect(x1 - 3, wall_top, 3, ground - wall_top, P.WOOD_DARK)
    mid = (x0 + x1) // 2
    g.rect(x1 - 26, wall_top - 40, 9, 30, P.RED_DARK)
    g.rect(x1 - 26, wall_top - 40, 3, 30, P.RED)
    g.rect(x1 - 28, wall_top - 43, 13, 4, P.SNOW)
    g.polygon([(x0, wall_top + 1), (mid, wall_top - 30), (x1, wall_top + 1)], P.WOOD_DARK)
    g.polygon([(x0 + 3, wall_top + 1), (mid, wall_top - 27), (x1 - 3, wall_top + 1)], P.WOOD)
    for t in range(5):
        snow = P.SNOW if t > 1 else P.SNOW_SHADE
        g.line(x0 - 8, wall_top + 1 - t, mid, wall_top - 31 - t, snow)
        g.line(mid, wall_top - 31 - t, x1 + 8, wall_top + 1 - t, snow)
    g.rect(x0 - 8, wall_top, x1 - x0 + 16, 3, P.SNOW)
    g.rect(x0 - 8, wall_top + 3, x1 - x0 + 16, 1, P.SNOW_SHADE)
    bulbs = (P.RED_LIGHT, P.WINDOW_YELLOW, P.PINE_LIGHT, P.BLUEPRINT_LINE)
    for i, x in enumerate(range(x0 - 6, x1 + 7, 4)):
        g.put(x, wall_top + 5 + (i % 2), bulbs[i % 4])
    g.rect(mid - 5, wall_top - 16, 10, 10, P.WOOD_DARK)
    g.rect(mid - 4, wall_top - 15, 8, 8, P.WINDOW_YELLOW)
    for wx in (x0 + 10, x1 - 30):
        g.rect(wx - 1, wall_top + 11, 20, 18, P.WOOD_DARK)
        g.rect(wx, wall_top + 12, 18, 16, P.WINDOW_YELLOW)
        g.rect(wx, wall_top + 12, 18, 4, P.CANDLE_ORANGE)
        g.rect(wx + 8, wall_top + 12, 2, 16, P.WOOD_DARK)
        g.rect(wx, wall_top + 19, 18, 2, P.WOOD_DARK)
        g.rect(wx - 2, wall_top + 28, 22, 2, P.SNOW)
        g.polygon([(wx - 1, ground), (wx + 19, ground), (wx + 24, ground + 6), (wx - 6, ground + 6)], P.PAPER)
    g.rect(mid - 8, wall_top + 14, 16, ground - wall_top - 14, P.WOOD_DARK)
    g.rect(mid - 7, wall_top + 15, 14, ground - wall_top - 15, P.RED)
    g.rect(mid - 7, wall_top + 15, 2, ground - wall_top - 15, P.RED_LIGHT)
    g.disc(mid, wall_top + 22, 4, P.PINE)
    g.disc(mid, wall_top + 22, 2, P.RED)
    g.put(mid + 4, wall_top + 30, P.GOLD)
    g.rect(mid - 10, ground, 20, 3, P.SNOW_SHADE)


def _smoke(g, x, top, bottom, seed):
    """A thin column of chimney smoke drifting to the left."""
    rng = np.random.default_rng(seed)
    for y in range(bottom, top, -1):
        drift = (bottom - y) // 4
        for _ in range(2):
            g.put(x - drift + rng.integers(-2, 3), y, P.BLUE_GREY_DARK)


def _signboard(g, x0, y0, x1, y1, ground):
    """A wooden board on two posts in the snow, with a flat paper face for the menu's words."""
    for px in (x0 + 12, x1 - 15):
        g.box(px, y1, 4, ground - y1 + 2, WOOD)
    g.box(x0, y0, x1 - x0, y1 - y0, WOOD)
    g.rect(x0 + 3, y0 + 3, x1 - x0 - 6, y1 - y0 - 6, P.PAPER)
    g.rect(x0 + 3, y0 + 3, x1 - x0 - 6, 1, P.SNOW)
    g.rect(x0 - 1, y0 - 3, x1 - x0 + 2, 3, P.SNOW)
    g.rect(x0 + 2, y0, x1 - x0 - 4, 1, P.SNOW_SHADE)


def _title(g, cx, top):
    """"Tinsel & Solder" in gold, snow and red, centred on cx, lit from above."""
    def lit(light, base, dark):
        return lambda row: light if row < 2 else (base if row < 5 else dark)

    scale = 3
    words = (("Tinsel", lit(P.WINDOW_YELLOW, P.GOLD, P.GOLD_DARK)),
             (" & ", lit(P.SNOW, P.SNOW, P.SNOW_SHADE)),
             ("Solder", lit(P.RED_LIGHT, P.RED, P.RED_DARK)))
    total = glyphs.width("".join(w for w, _ in words), scale)
    banner = Grid(total + 4, glyphs.ROWS * scale + 4, g.block)
    x = 2
    for word, colours in words:
        glyphs.write(banner, word, x, 2, scale, colours)
        x += glyphs.width(word, scale) + scale
    shadow = Grid(banner.width, banner.height, g.block)
    shadow.pixels[banner.opaque()] = (*P.NAVY_DARK, 255)
    banner.outline()
    g.paste(shadow, cx - banner.width // 2 + 2, top + 2)
    g.paste(banner, cx - banner.width // 2, top)


def night():
    """The main menu: a log house in the snow at night, the title in the sky, a signboard for the menu."""
    g = Grid.of_texels(1280, 920, SCENE_BLOCK)
    horizon = 168
    _sky(g, horizon + 10, seed=3)
    g.disc(292, 76, 10, P.SNOW_SHADE)
    g.disc(290, 74, 9, P.SNOW)
    g.disc(294, 79, 2, P.SNOW_SHADE)
    g.disc(288, 72, 1, P.SNOW_SHADE)
    g.rect(0, horizon, g.width, g.height - horizon, P.SNOW_SHADE)
    hills = [(0, horizon), (60, horizon - 10), (140, horizon - 2), (220, horizon - 14), (320, horizon - 4),
             (320, horizon + 20), (0, horizon + 20)]
    g.polygon(hills, P.BLUE_GREY)
    g.polygon([(x, y + 3) for x, y in hills[:5]] + [(320, horizon + 20), (0, horizon + 20)], P.SNOW_SHADE)
    for i, x in enumerate(range(6, 320, 17)):
        _pine(g, x, horizon - 2 - (i * 7) % 9, 22 + (i * 5) % 10, seed=40 + i)
    ground = 192
    g.polygon([(0, ground - 6), (90, ground - 10), (200, ground - 2), (320, ground - 8), (320, g.height),
               (0, g.height)], P.SNOW)
    for x in range(0, 320, 29):
        g.rect(x, ground + 14 + (x // 29) % 3 * 6, 12, 1, P.SNOW_SHADE)
    _house(g, 226, 302, ground)
    _smoke(g, 280, 70, 106, seed=11)
    _pine(g, 209, ground, 40, seed=12)
    _tree_lights(g, 209, ground, 40, seed=14)
    _pine(g, 312, ground + 4, 34, seed=13)
    _signboard(g, 76, 104, 194, 174, ground + 8)
    # A drift in the house's shadow along the bottom right, where the white score line sits.
    drift = [(196, g.height), (214, 214), (240, 209), (280, 211), (320, 206), (320, g.height)]
    g.polygon(drift, P.BLUE_GREY)
    g.polygon([(x + 2, y + 2) for x, y in drift[:-1]] + [(320, g.height)], P.BLUE_GREY_DARK)
    rng = np.random.default_rng(17)
    for _ in range(90):
        x, y = rng.integers(0, g.width), rng.integers(0, horizon)
        if not (70 <= x <= 200 and 95 <= y <= 180):
            g.put(x, y, P.SNOW)
    _title(g, 150, 60)
    return g
