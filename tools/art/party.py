"""The party at Marsk's: the greeting at his front door, the feast, the sunset from his window
and the five presents by his Christmas tree.

Each picture is laid out in world units over the part of it that the window shows (the
script's position decides which); what lies above the window stays clear. The lower middle,
where the dialogue slips pile, is kept to flat floor, cloth or snow.
"""

import numpy as np

from art import marsk_house as house, masks, palette as p, people
from art.pixel import SCENE_BLOCK, Grid
from art.view import WINDOW_H, WINDOW_W, View, covering_height

#: How high the script puts each picture (all at x = 0).
PLACES = {
    "sprites/bg_greet.png": 0,
    "sprites/bg_feast.png": 75,
    "sprites/bg_sunset.png": 300,
    "sprites/bg_marsk_present.png": 200,
    "sprites/bg_ulrow_present.png": 200,
    "sprites/bg_brunnet_present.png": 200,
    "sprites/bg_tobrin_present.png": 100,
    "sprites/bg_you_present.png": 100,
}

WALLPAPER = (p.PINE, p.PINE_DARK, p.NAVY_DARK)
FLOOR_Y = -80
RUG = (p.RED_LIGHT, p.RED, p.RED_DARK)
WRAP = (p.RED_LIGHT, p.RED, p.RED_DARK)
RIBBON = (p.WINDOW_YELLOW, p.GOLD, p.GOLD_DARK)
WOODEN = (p.WOOD_LIGHT, p.WOOD, p.WOOD_DARK)
GLASS = (p.SNOW, p.SNOW_SHADE, p.BLUE_GREY)


def _view(path):
    """The grid of a party picture, and the view that maps the world onto it."""
    y = PLACES[path]
    height = covering_height(y)
    v = View(-WINDOW_W / 2, y + height / 2, WINDOW_W // SCENE_BLOCK, height // SCENE_BLOCK, SCENE_BLOCK)
    return v.grid(), v


def _seen(v):
    """The rectangle of art pixels that the window shows of a picture, edge pixels included."""
    return v.box(-WINDOW_W / 2, -WINDOW_H / 2 - SCENE_BLOCK / 2, WINDOW_W / 2, WINDOW_H / 2 + SCENE_BLOCK / 2)


def _stand(g, v, person, pose, x, feet):
    """A person standing with their feet at world (x, feet); returns where their hands are."""
    figure, hands = people.figure(person, pose)
    left = round(v.x(x)) - people.CENTRE
    top = round(v.y(feet)) - people.FEET
    g.paste(figure, left, top)
    return tuple((left + hx, top + hy) for hx, hy in hands)


def _thing(g, draw):
    """Draws an item on its own layer with the dark outline of items, then lays it on `g`."""
    item = Grid(g.width, g.height, g.block)
    draw(item)
    item.outline()
    g.paste(item, 0, 0)


# The greeting at the front door


def greet():
    """Marsk's front door at six: the four friends in the lit doorway, the giant box in hand."""
    g, v = _view("sprites/bg_greet.png")
    look = house.DUSK
    g.rect(*_seen(v), look.wall[1])
    for wy in v.rows(-360, 330, house.PLANK):
        g.rect(0, round(v.y(wy)), g.width, 1, look.wall[2])
        g.rect(0, round(v.y(wy)) - 1, g.width, 1, look.wall[0])
    g.rect(*v.box(-640, 312, 640, 336), look.trim[1])
    g.rect(*v.box(-640, 336, 640, 360), look.roof[1])
    g.rect(*v.box(-640, 352, 640, 360), look.snow[0])
    for left in (-560, 400):
        _lit_window(g, v, (left, 60, left + 160, 240))
    _lamp(g, v, -300, 250)
    door = (-120, -90, 120, 300)
    x, y, w, h = v.box(*door)
    masks.paint(g, masks.rect(g, x - 4, y - 4, w + 8, h + 4), look.trim)
    g.rect(x, y, w, h, p.WINDOW_YELLOW)
    g.rect(x, y + h * 3 // 4, w, h - h * 3 // 4, p.WINDOW_YELLOW_DARK)
    g.rect(x, y + h * 3 // 4, w, 1, p.CANDLE_ORANGE)
    masks.paint(g, masks.rect(g, x + w - 7, y, 7, h), look.door)
    g.rect(x + w - 6, y + h // 2, 2, 2, p.GOLD)
    porch = v.box(-640, -210, 640, -90)
    masks.paint(g, masks.rect(g, *porch), WOODEN)
    for wy in range(-110, -210, -24):
        g.rect(0, round(v.y(wy)), g.width, 1, p.WOOD_DARK)
    px, py, pw, ph = porch
    g.rect(px, py, pw, v.length(12), p.WOOD_DARK)
    steps = v.box(-640, -360, 640, -210)
    g.rect(*steps, look.snow[1])
    for wy in (-230, -290):
        g.rect(*v.box(-640, wy - 8, 640, wy), look.snow[2])
        g.rect(*v.box(-640, wy, 640, wy + 4), look.snow[0])
    feet = -94
    _stand(g, v, people.ULROW, "wave", -420, feet)
    _stand(g, v, people.BRUNNET, "down", -180, feet)
    _stand(g, v, people.MARSK, "clipboard", 10, feet)
    hands = _stand(g, v, people.TOBRIN, "hold", 250, feet)
    _thing(g, lambda t: _spoon(t, hands))
    _thing(g, lambda t: _giant_box(t, v))
    return g


def _lit_window(g, v, box):
    """A window lit from within, in its frame, at dusk."""
    trim = house.DUSK.trim
    x, y, w, h = v.box(*box)
    masks.paint(g, masks.rect(g, x - 4, y - 4, w + 8, h + 8), trim)
    g.rect(x, y, w, h, p.WINDOW_YELLOW)
    g.rect(x, y + h * 2 // 3, w, h - h * 2 // 3, p.WINDOW_YELLOW_DARK)
    g.rect(x + w // 2, y, 1, h, trim[1])
    g.rect(x, y + h // 2, w, 1, trim[1])


def _lamp(g, v, x, y):
    """A porch lantern glowing beside the door."""
    cx, cy = round(v.x(x)), round(v.y(y))
    glow = masks.ellipse(g, cx - 10, cy - 10, 21, 21) & np.all(g.pixels[..., :3] == house.DUSK.wall[1], axis=-1)
    masks.fill(g, glow, house.DUSK.wall[0])
    masks.paint(g, masks.rect(g, cx - 3, cy - 4, 7, 10), (p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE))
    g.rect(cx - 2, cy - 2, 5, 6, p.WINDOW_YELLOW)
    g.put(cx, cy, p.SNOW)
    g.rect(cx - 4, cy - 6, 9, 2, p.CHIP_BLACK)


def _spoon(g, hands):
    """Tobrin's wooden spoon, held up in both hands."""
    hx, hy = people.between(hands)
    masks.paint(g, masks.capsule(g, [(hx + 1, hy + 2), (hx + 5, hy - 12)], 0.8), WOODEN)
    masks.paint(g, masks.ellipse(g, hx + 3, hy - 18, 5, 7), WOODEN)


def _giant_box(g, v):
    """The player's giant present, held low at the window's corner."""
    top = masks.polygon(g, [v.point(-640, -200), v.point(-380, -200), v.point(-340, -250), v.point(-640, -250)])
    masks.paint(g, top, WRAP)
    front = masks.rect(g, *v.box(-640, -360, -340, -250))
    masks.paint(g, front, (p.RED, p.RED, p.RED_DARK))
    g.rect(*v.box(-520, -360, -480, -200), RIBBON[1])
    g.rect(*v.box(-640, -236, -360, -220), RIBBON[1])
    bow = v.point(-500, -214)
    masks.paint(g, masks.ellipse(g, bow[0] - 9, bow[1] - 6, 9, 6), RIBBON)
    masks.paint(g, masks.ellipse(g, bow[0], bow[1] - 6, 9, 6), RIBBON)


# The feast


def feast():
    """The long table: everyone seated behind the roast, the potatoes and the pudding."""
    g, v = _view("sprites/bg_feast.png")
    _room(g, v, floor=None)
    _garland(g, v, 300)
    x, y, w, h = v.box(-150, 60, 150, 260)
    masks.paint(g, masks.rect(g, x - 5, y - 5, w + 10, h + 10), WOODEN)
    g.rect(x, y, w, h, p.NAVY)
    for i in range(14):
        g.put(x + (i * 13) % w, y + (i * 7) % h, p.SNOW if i % 2 else p.SNOW_SHADE)
    g.rect(x + w // 2, y, 1, h, p.WOOD)
    table = 0
    seats = ((people.ULROW, "hold", -480), (people.BRUNNET, "hold", -240), (people.MARSK, "hold", 0), (people.ZELVI, "hold", 240), (people.TOBRIN, "hold", 480))
    for person, pose, x in seats:
        _stand(g, v, person, pose, x, table - 96)
    top = v.box(-640, table - 40, 640, table)
    masks.paint(g, masks.rect(g, *top), (p.RED_LIGHT, p.RED_LIGHT, p.RED))
    cloth = v.box(-640, -360, 640, table - 40)
    g.rect(*cloth, p.RED)
    g.rect(*v.box(-640, table - 64, 640, table - 52), p.GOLD)
    for x in range(-560, 640, 240):
        plate = v.box(x - 44, table - 36, x + 44, table - 12)
        masks.paint(g, masks.ellipse(g, *plate), GLASS)
    _thing(g, lambda t: _roast(t, v, 0, table - 16))
    _thing(g, lambda t: _bowl(t, v, -340, table - 16))
    _thing(g, lambda t: _pudding(t, v, 340, table - 16))
    for x in (-130, 130):
        _thing(g, lambda t, x=x: _candle(t, v, x, table - 20))
    _thing(g, lambda t: _clipboard_flat(t, v, 70, table - 30))
    return g


def _room(g, v, floor=FLOOR_Y):
    """Marsk's green papered room; with a floor, his boards and a red rug in front."""
    g.rect(*_seen(v), WALLPAPER[1])
    for wx in range(-640, 640, 48):
        g.rect(round(v.x(wx)), 0, 1, g.height, WALLPAPER[0])
    for wx in range(-616, 640, 48):
        for wy in range(-340, 360, 48):
            g.put(round(v.x(wx)), round(v.y(wy + (wx // 48) % 2 * 24)), p.GOLD_DARK)
    if floor is None:
        return
    g.rect(*v.box(-640, floor, 640, floor + 24), p.WOOD_DARK)
    boards = v.box(-640, -360, 640, floor)
    g.rect(*boards, p.WOOD)
    for wy in range(floor - 30, -360, -30):
        g.rect(0, round(v.y(wy)), g.width, 1, p.WOOD_DARK)
    rug = masks.polygon(g, [v.point(-420, floor - 40), v.point(420, floor - 40), v.point(520, -360), v.point(-520, -360)])
    masks.paint(g, rug, RUG)
    inner = masks.polygon(g, [v.point(-388, floor - 56), v.point(388, floor - 56), v.point(476, -360), v.point(-476, -360)])
    masks.fill(g, inner & masks.grow(~inner), p.GOLD)


def _garland(g, v, y):
    """A pine garland swagged along the wall's top, red bows where it is hung."""
    for left in range(-640, 640, 320):
        points = [v.point(left + t, y - 40 * np.sin(np.pi * t / 320)) for t in range(0, 321, 20)]
        masks.paint(g, masks.capsule(g, points, 3), (p.PINE_LIGHT, p.PINE, p.PINE_DARK))
        bx, by = v.point(left, y)
        g.rect(round(bx) - 3, round(by) - 2, 7, 4, p.RED)
        g.rect(round(bx) - 1, round(by) - 1, 3, 5, p.RED_DARK)


def _roast(g, v, x, y):
    platter = v.box(x - 110, y - 20, x + 110, y + 8)
    masks.paint(g, masks.ellipse(g, *platter), GLASS)
    masks.paint(g, masks.ellipse(g, *v.box(x - 80, y - 10, x + 80, y + 70)), (p.WOOD_LIGHT, p.WOOD, p.WOOD_DARK))
    masks.paint(g, masks.ellipse(g, *v.box(x - 60, y + 20, x + 10, y + 60)), (p.CANDLE_ORANGE, p.WOOD_LIGHT, p.WOOD))
    for side in (-1, 1):
        masks.paint(g, masks.capsule(g, [v.point(x + side * 70, y + 20), v.point(x + side * 100, y + 50)], 2), (p.PAPER, p.PAPER, p.PAPER_SHADE))


def _bowl(g, v, x, y):
    for dx, dy in ((-40, 30), (0, 40), (40, 30), (-20, 55), (20, 55)):
        masks.paint(g, masks.ellipse(g, *v.box(x + dx - 24, y + dy - 18, x + dx + 24, y + dy + 18)), (p.WINDOW_YELLOW, p.GOLD, p.GOLD_DARK))
    masks.paint(g, masks.polygon(g, [v.point(x - 80, y + 36), v.point(x + 80, y + 36), v.point(x + 56, y - 16), v.point(x - 56, y - 16)]), GLASS)


def _pudding(g, v, x, y):
    masks.paint(g, masks.ellipse(g, *v.box(x - 70, y - 10, x + 70, y + 100)), (p.WOOD, p.WOOD_DARK, p.CHIP_BLACK))
    masks.paint(g, masks.ellipse(g, *v.box(x - 50, y + 60, x + 50, y + 104)), (p.PAPER, p.PAPER, p.PAPER_SHADE))
    for dx in (-12, 12):
        masks.paint(g, masks.ellipse(g, *v.box(x + dx - 16, y + 96, x + dx + 16, y + 116)), (p.PINE_LIGHT, p.PINE, p.PINE_DARK))
    g.rect(round(v.x(x)) - 1, round(v.y(y + 112)), 3, 3, p.RED)


def _candle(g, v, x, y):
    masks.paint(g, masks.rect(g, *v.box(x - 10, y, x + 10, y + 90)), (p.PAPER, p.PAPER, p.PAPER_SHADE))
    masks.paint(g, masks.ellipse(g, *v.box(x - 8, y + 90, x + 8, y + 126)), (p.WINDOW_YELLOW, p.CANDLE_ORANGE, p.CANDLE_ORANGE_DARK))


def _clipboard_flat(g, v, x, y):
    masks.paint(g, masks.polygon(g, [v.point(x, y), v.point(x + 70, y), v.point(x + 80, y + 20), v.point(x + 8, y + 20)]), WOODEN)
    masks.paint(g, masks.polygon(g, [v.point(x + 8, y + 4), v.point(x + 64, y + 4), v.point(x + 72, y + 17), v.point(x + 14, y + 17)]), (p.PAPER, p.PAPER, p.PAPER_SHADE))


# The sunset


def sunset():
    """The sky gone pink over the snowy hills, seen through Marsk's big window."""
    g, v = _view("sprites/bg_sunset.png")
    bands = ((360, p.INDIGO), (250, p.INDIGO_LIGHT), (180, p.PINK), (110, p.PINK_LIGHT), (60, p.CANDLE_ORANGE), (30, p.WINDOW_YELLOW))
    for (top, colour), (bottom, _) in zip(bands, bands[1:] + ((-360, None),)):
        g.rect(*v.box(-640, bottom, 640, top), colour)
        g.checker(*v.box(-640, bottom - 4, 640, bottom), colour)
    for left, y, length in ((-560, 230, 300), (-200, 270, 420), (160, 200, 360), (-420, 150, 260)):
        g.rect(*v.box(left, y, left + length, y + 8), p.PINK_LIGHT)
        g.rect(*v.box(left + 40, y - 8, left + length - 60, y), p.PINK)
    sun = v.point(200, 64)
    g.disc(round(sun[0]), round(sun[1]), 15, p.GOLD)
    g.disc(round(sun[0]), round(sun[1]), 12, p.WINDOW_YELLOW)
    far = [v.point(wx, 20 + 50 * np.sin(wx / 230) + 20 * np.sin(wx / 90)) for wx in range(-660, 661, 20)]
    masks.paint(g, masks.polygon(g, far + [v.point(660, -360), v.point(-660, -360)]), (p.PINK_LIGHT, p.PINK, p.INDIGO_LIGHT))
    for i, wx in enumerate(range(-600, 640, 90)):
        base = -30 + 30 * np.sin(wx / 170)
        height = 70 + 40 * ((i * 5) % 3)
        fir = [v.point(wx - height * 0.3, base), v.point(wx + height * 0.3, base), v.point(wx, base + height)]
        masks.fill(g, masks.polygon(g, fir), p.NAVY)
    near = [v.point(wx, -90 + 30 * np.sin(wx / 300 + 2)) for wx in range(-660, 661, 20)]
    masks.paint(g, masks.polygon(g, near + [v.point(660, -360), v.point(-660, -360)]), (p.PINK_LIGHT, p.SNOW_SHADE, p.BLUE_GREY))
    g.rect(*v.box(-640, -300, 640, -260), p.WOOD_LIGHT)
    g.rect(*v.box(-640, -360, 640, -300), p.WOOD)
    g.rect(*v.box(-640, -304, 640, -300), p.WOOD_DARK)
    for box in ((-640, -260, -600, 360), (600, -260, 640, 360), (-640, 324, 640, 360)):
        masks.paint(g, masks.rect(g, *v.box(*box)), WOODEN)
    return g


# The presents


def _living_room(g, v):
    """Marsk's room by his Christmas tree, a snowy night in the window."""
    _room(g, v)
    _garland(g, v, 320)
    x, y, w, h = v.box(380, 20, 580, 260)
    masks.paint(g, masks.rect(g, x - 5, y - 5, w + 10, h + 10), WOODEN)
    g.rect(x, y, w, h, p.NAVY)
    for i in range(16):
        g.put(x + (i * 11) % w, y + (i * 5) % h, p.SNOW)
    g.rect(x, y + h - 8, w, 8, p.SNOW_SHADE)
    g.rect(x + w // 2, y, 1, h, p.WOOD)
    for side in (x - 10, x + w + 4):
        masks.paint(g, masks.rect(g, side, y - 8, 6, h + 16), RUG)
    _thing(g, lambda t: _christmas_tree(t, v))


def _christmas_tree(g, v):
    """The tree in the corner: tiers of pine, baubles, a gold star and presents under it."""
    cx, base, height = -500, FLOOR_Y + 10, 440
    masks.paint(g, masks.rect(g, *v.box(cx - 20, base - 30, cx + 20, base + 30)), WOODEN)
    for tier in range(4):
        bottom = base + 30 + tier * height * 0.22
        half = 170 - tier * 38
        shape = [v.point(cx - half, bottom), v.point(cx + half, bottom), v.point(cx, bottom + height * 0.36)]
        masks.paint(g, masks.polygon(g, shape), (p.PINE_LIGHT, p.PINE, p.PINE_DARK))
    rng = np.random.default_rng(23)
    for i in range(14):
        level = rng.uniform(0.05, 0.8)
        half = 150 * (1 - level)
        bx, by = v.point(cx + rng.uniform(-half, half), base + 40 + level * height * 0.85)
        colour = (p.RED, p.GOLD, p.BLUEPRINT_LINE, p.SILVER)[i % 4]
        g.disc(round(bx), round(by), 1, colour)
    sx, sy = v.point(cx, base + 30 + height * 0.98)
    g.rect(round(sx) - 3, round(sy), 7, 1, p.GOLD)
    g.rect(round(sx), round(sy) - 3, 1, 7, p.GOLD)
    g.rect(round(sx) - 1, round(sy) - 1, 3, 3, p.WINDOW_YELLOW)
    for left, width, height, tones in ((-600, 80, 60, RUG), (-520, 60, 44, (p.BLUEPRINT_LINE, p.BLUEPRINT, p.NAVY)), (-450, 70, 52, (p.PINE_LIGHT, p.PINE, p.PINE_DARK))):
        masks.paint(g, masks.rect(g, *v.box(left, FLOOR_Y - 20, left + width, FLOOR_Y - 20 + height)), tones)
        g.rect(*v.box(left + width / 2 - 4, FLOOR_Y - 20, left + width / 2 + 4, FLOOR_Y - 20 + height), p.GOLD)


def _present_scene(path, giver, giver_pose, zelvi_pose, gift):
    """Zelvi with her present, its giver beside her, by the tree; `gift` draws the present."""
    g, v = _view(path)
    _living_room(g, v)
    feet = FLOOR_Y - 16
    if giver is not None:
        _stand(g, v, giver, giver_pose, 190, feet)
    hands = _stand(g, v, people.ZELVI, zelvi_pose, -120, feet)
    _thing(g, lambda t: gift(t, v, hands))
    return g


def _snow_globe(g, v, hands):
    """A snow globe with this very house inside, its lights on, and a tiny tree."""
    hx, hy = people.between(hands)
    masks.paint(g, masks.rect(g, hx - 8, hy, 16, 5), WOODEN)
    dome = masks.ellipse(g, hx - 8, hy - 15, 16, 16)
    masks.paint(g, dome, (p.SNOW, p.SNOW_SHADE, p.BLUE_GREY))
    masks.paint(g, masks.rect(g, hx - 5, hy - 6, 8, 6), (p.RED_LIGHT, p.RED, p.RED_DARK))
    g.rect(hx - 6, hy - 8, 10, 2, p.SNOW)
    for i, colour in enumerate((p.RED_LIGHT, p.WINDOW_YELLOW, p.PINE_LIGHT, p.BLUEPRINT_LINE)):
        g.put(hx - 5 + 2 * i, hy - 6, colour)
    g.put(hx - 2, hy - 3, p.WINDOW_YELLOW)
    masks.paint(g, masks.polygon(g, [(hx + 3.5, hy), (hx + 7.5, hy), (hx + 5.5, hy - 7)]), (p.PINE_LIGHT, p.PINE, p.PINE_DARK))
    g.rect(hx - 7, hy - 1, 14, 1, p.SNOW)
    for dx, dy in ((-5, -12), (2, -13), (5, -10), (-1, -10)):
        g.put(hx + dx, hy + dy, p.SNOW)


def _gps(g, v, hands):
    """A handheld GPS with its screen on: a map, a road and a red pin at its end."""
    hx, hy = people.between(hands)
    masks.paint(g, masks.rect(g, hx - 7, hy - 16, 14, 22), (p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE))
    g.rect(hx - 5, hy - 14, 10, 12, p.BOARD_LIGHT)
    g.line(hx - 5, hy - 4, hx + 2, hy - 11, p.PAPER)
    g.line(hx - 4, hy - 4, hx + 3, hy - 11, p.PAPER)
    g.rect(hx + 2, hy - 14, 2, 2, p.RED)
    g.put(hx + 3, hy - 12, p.RED_DARK)
    for dx in (-4, 0, 4):
        g.put(hx + dx, hy + 1, p.SILVER)
    masks.paint(g, masks.rect(g, hx + 4, hy - 22, 2, 6), (p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE))


def _wrapped_ladder(g, v, hands):
    """A whole ladder in lumpy wrapping paper, torn open at the top to show its rungs."""
    left, right, bottom, top = -330, -250, FLOOR_Y - 16, 330
    for wy in range(bottom + 20, top - 40, 46):
        masks.paint(g, masks.rect(g, *v.box(left + 8, wy, right - 8, wy + 10)), WOODEN)
    for side in (left, right - 16):
        masks.paint(g, masks.rect(g, *v.box(side, bottom, side + 16, top)), WOODEN)
    paper = masks.polygon(g, [v.point(left - 14, bottom), v.point(right + 14, bottom), v.point(right + 20, top - 150), v.point(right + 4, top - 110), v.point(left + 30, top - 130), v.point(left - 18, top - 96)])
    masks.paint(g, paper, WRAP)
    for wy in range(bottom + 30, top - 150, 60):
        g.line(round(v.x(left - 10)), round(v.y(wy)), round(v.x(right + 12)), round(v.y(wy + 24)), p.RED_DARK)
    g.rect(*v.box(left + 28, bottom, left + 44, top - 120), RIBBON[1])
    for wy in (bottom + 120, bottom + 250):
        g.rect(*v.box(left - 14, wy, right + 16, wy + 14), RIBBON[1])
    bx, by = v.point(left + 36, bottom + 264)
    masks.paint(g, masks.ellipse(g, bx - 9, by - 5, 9, 7), RIBBON)
    masks.paint(g, masks.ellipse(g, bx, by - 5, 9, 7), RIBBON)


def _gloves(g, v, hands):
    """Tobrin's knitted gloves on Zelvi's raised hands: red, white-striped like her scarf."""
    for cx, cy in hands:
        glove = masks.rect(g, cx - 3, cy - 3, 7, 7) | masks.rect(g, cx - 1, cy - 6, 1, 3) | masks.rect(g, cx + 1, cy - 6, 1, 3) | masks.rect(g, cx + 3, cy - 5, 1, 2)
        masks.paint(g, glove, WRAP)
        g.rect(cx - 3, cy + 2, 7, 2, p.SNOW)
        g.put(cx - 1, cy - 1, p.SNOW)
        g.put(cx + 2, cy, p.SNOW)
    masks.paint(g, masks.rect(g, *v.box(-340, FLOOR_Y - 30, -260, FLOOR_Y + 10)), WRAP)
    g.rect(*v.box(-304, FLOOR_Y - 30, -296, FLOOR_Y + 10), RIBBON[1])


def _computer(g, v, hands):
    """The computer the player built, unwrapped on the rug: its case open to show the boards."""
    left, right, bottom, top = 270, 430, FLOOR_Y - 12, 240
    for x0, x1, lift in ((190, 262, 0), (440, 520, 10), (300, 400, -14)):
        scrap = masks.polygon(g, [v.point(x0, bottom - 10 + lift), v.point(x1, bottom + lift), v.point(x1 - 16, bottom + 26 + lift), v.point(x0 + 8, bottom + 18 + lift)])
        masks.paint(g, scrap, WRAP)
        g.line(*v.point(x0 + 10, bottom + lift), *v.point(x1 - 10, bottom + 14 + lift), p.GOLD)
    case = masks.rect(g, *v.box(left, bottom, right, top))
    masks.paint(g, case, (p.SILVER, p.CHIP_GREY, p.CHIP_BLACK))
    x, y, w, h = v.box(left + 20, bottom + 110, right - 20, top - 20)
    masks.paint(g, masks.rect(g, x, y, w, h), (p.BOARD_LIGHT, p.BOARD, p.BOARD_DARK))
    for gx in range(x + 2, x + w - 2, 3):
        g.rect(gx, y + 2, 1, h - 4, p.COPPER)
    g.rect(x + 2, y + h // 2, w - 4, 4, p.CHIP_BLACK)
    g.rect(x + 3, y + h // 2 + 1, w - 6, 1, p.BLUEPRINT_LINE)
    g.disc(x + w // 2, y + 6, 3, p.CHIP_GREY)
    g.disc(x + w // 2, y + 6, 1, p.SILVER)
    for slot in range(3):
        g.rect(x + w - 4, y + 2 + slot * 3, 2, 2, p.GOLD)
    g.rect(*v.box(left + 30, bottom + 30, right - 30, bottom + 50), p.CHIP_BLACK)
    bx, by = v.point(right - 36, bottom + 80)
    g.rect(round(bx), round(by), 2, 2, p.PINE_LIGHT)
    g.rect(*v.box(left + 20, bottom + 70, left + 80, bottom + 80), p.CHIP_BLACK)
    bow = v.point((left + right) / 2, top + 6)
    masks.paint(g, masks.ellipse(g, bow[0] - 10, bow[1] - 6, 10, 7), RIBBON)
    masks.paint(g, masks.ellipse(g, bow[0], bow[1] - 6, 10, 7), RIBBON)
    g.rect(round(bow[0]) - 1, round(bow[1]) - 4, 3, 3, RIBBON[2])


def pictures():
    """Every party picture, by path."""
    return {
        "sprites/bg_greet.png": greet(),
        "sprites/bg_feast.png": feast(),
        "sprites/bg_sunset.png": sunset(),
        "sprites/bg_marsk_present.png": _present_scene("sprites/bg_marsk_present.png", people.MARSK, "clipboard", "hold", _snow_globe),
        "sprites/bg_ulrow_present.png": _present_scene("sprites/bg_ulrow_present.png", people.ULROW, "wave", "hold", _gps),
        "sprites/bg_brunnet_present.png": _present_scene("sprites/bg_brunnet_present.png", people.BRUNNET, "down", "cheer", _wrapped_ladder),
        "sprites/bg_tobrin_present.png": _present_scene("sprites/bg_tobrin_present.png", people.TOBRIN, "down", "cheer", _gloves),
        "sprites/bg_you_present.png": _present_scene("sprites/bg_you_present.png", None, None, "cheer", _computer),
    }
