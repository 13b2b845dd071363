"""Marsk's house and garden, where the lights are hung and switched on.

Laid out once in world units (y up) in the frame of the light scenes' main wall picture,
so that every light-scene layer, the climbing picture and the party's view at dusk show the
same house: a red wooden house with white trim, its long front wall, a green front door,
a snowy roof with a chimney, and the old bare oak in the garden to its left, whose long
bough reaches over the wall's top. Drawn by day or at dusk (`DAY`, `DUSK`).
"""

from dataclasses import dataclass

import numpy as np

from art import masks, palette as p

# The wall and its openings, in world units.
GROUND = -330
EAVES = 330
WALL_LEFT = -800
WALL_RIGHT = 1160
RIDGE = 610
PLANK = 24
#: How high the hedge's shade reaches up the snow in front of the wall.
SHADE_EDGE = -270
#: Windows as (left, bottom, right, top).
WINDOWS = ((-24, -64, 168, 128), (-296, 32, -144, 232), (296, 16, 472, 200), (936, 0, 1104, 184))
DOOR = (648, GROUND, 848, 104)
CHIMNEY = (740, 540, 820, 720)

# The oak in the garden, its foot nearer than the wall's, its long bough low across the wall.
FOOT = -520
TRUNK = ((-952, FOOT), (-780, FOOT), (-818, -380), (-826, 410), (-900, 410), (-912, -380))
#: The long bough: points along its middle with its half thickness there.
BOUGH = ((-860, 440, 26), (-720, 330, 20), (-600, 268, 16), (-480, 240, 14), (-380, 232, 12), (-300, 236, 9), (-236, 246, 5))
#: Marsk's broken ladder where it was dropped in the snow: its foot, its top, its width.
LADDER = ((-1190, -330), (-900, -262), 44)
#: The crown's main limbs from the trunk: (start, angle in degrees, length, half thickness).
LIMBS = (
    ((-880, 400), 150, 420, 24),
    ((-866, 420), 96, 480, 26),
    ((-850, 420), 58, 380, 20),
    ((-905, 230), 165, 300, 14),
)
@dataclass(frozen=True)
class Look:
    """The colours of the house and garden at one time of day, as (light, base, dark) tones."""

    sky: tuple  # bands from the top down
    hills: tuple
    pines: tuple
    snow: tuple
    wall: tuple
    trim: tuple
    roof: tuple
    glass: tuple
    door: tuple
    bark: tuple
    stars: bool


DAY = Look(
    sky=(p.BLUE_GREY, p.SNOW_SHADE, p.SNOW_SHADE, p.SNOW),
    hills=(p.SNOW, p.SNOW_SHADE, p.BLUE_GREY),
    pines=(p.PINE_LIGHT, p.PINE, p.PINE_DARK),
    snow=(p.SNOW, p.SNOW, p.SNOW_SHADE),
    wall=(p.RED_LIGHT, p.RED, p.RED_DARK),
    trim=(p.SNOW, p.SNOW, p.SNOW_SHADE),
    roof=(p.INDIGO_LIGHT, p.INDIGO, p.NAVY),
    glass=(p.SNOW_SHADE, p.BLUE_GREY, p.BLUE_GREY_DARK),
    door=(p.PINE_LIGHT, p.PINE, p.PINE_DARK),
    bark=(p.WOOD, p.WOOD_DARK, p.CHIP_BLACK),
    stars=False,
)
DUSK = Look(
    sky=(p.NAVY_DARK, p.NAVY, p.INDIGO, p.INDIGO_LIGHT),
    hills=(p.BLUE_GREY_DARK, p.INDIGO, p.NAVY),
    pines=(p.PINE, p.PINE_DARK, p.NAVY_DARK),
    snow=(p.BLUE_GREY, p.BLUE_GREY_DARK, p.INDIGO),
    wall=(p.RED, p.RED_DARK, p.NAVY_DARK),
    trim=(p.SNOW_SHADE, p.BLUE_GREY, p.BLUE_GREY_DARK),
    roof=(p.INDIGO, p.NAVY, p.NAVY_DARK),
    glass=(p.WINDOW_YELLOW, p.WINDOW_YELLOW, p.WINDOW_YELLOW_DARK),
    door=(p.PINE, p.PINE_DARK, p.NAVY_DARK),
    bark=(p.WOOD_DARK, p.CHIP_BLACK, p.OUTLINE),
    stars=True,
)


def garden(g, v, look):
    """The sky, the far hills with their pines, and the snowy ground, over the whole grid."""
    bands = np.linspace(0, 1, len(look.sky) + 1)
    horizon = v.y(-60)
    for i, colour in enumerate(look.sky):
        top = round(horizon * bands[i])
        bottom = g.height if i == len(look.sky) - 1 else round(horizon * bands[i + 1]) + 1
        g.rect(0, top, g.width, bottom - top, colour)
        if i:
            g.checker(0, top, g.width, 1, look.sky[i - 1])
    if look.stars:
        rng = np.random.default_rng(31)
        for _ in range(g.width * g.height // 160):
            x, y = int(rng.integers(0, g.width)), int(rng.integers(0, max(1, int(horizon * 0.6))))
            g.put(x, y, p.SNOW if rng.random() < 0.3 else p.SNOW_SHADE)
    far = [(v.x(wx), v.y(-40 + 60 * np.sin(wx / 410) + 30 * np.sin(wx / 170 + 1))) for wx in range(-2400, 2401, 40)]
    masks.paint(g, masks.polygon(g, far + [(g.width + 2, g.height + 2), (-2, g.height + 2)]), look.hills)
    for i, wx in enumerate(range(-2300, 2300, 130)):
        base = -80 + 50 * np.sin(wx / 410) + 20 * np.sin(wx / 170 + 1)
        _pine(g, v, wx + 37 * np.sin(i * 2.1), base, 120 + 60 * ((i * 7) % 3), look)
    near = [(v.x(wx), v.y(-180 + 22 * np.sin(wx / 260))) for wx in range(-2400, 2401, 40)]
    masks.paint(g, masks.polygon(g, near + [(g.width + 2, g.height + 2), (-2, g.height + 2)]), look.snow)
    _fence(g, v, -2000, WALL_LEFT - 60, look)


def _pine(g, v, x, base, height, look):
    """A small snowy fir far away: stacked green tiers under caps of snow."""
    tiers = 3
    for t in range(tiers):
        bottom = base + height * t / (tiers + 0.5)
        top = bottom + height * 0.55
        half = height * 0.32 * (1 - t / (tiers + 1))
        tier = [(v.x(x - half), v.y(bottom)), (v.x(x + half), v.y(bottom)), (v.x(x), v.y(top))]
        masks.paint(g, masks.polygon(g, tier), look.pines)
        cap = [(v.x(x - half * 0.45), v.y(top - height * 0.22)), (v.x(x + half * 0.45), v.y(top - height * 0.22)), (v.x(x), v.y(top))]
        masks.fill(g, masks.polygon(g, cap), look.snow[0])


def _fence(g, v, left, right, look):
    """A low picket fence across the garden, snow on its rail."""
    bottom, top = -250, -170
    for wx in range(left, right, 40):
        x, y, w, h = v.box(wx, bottom, wx + 20, top)
        masks.paint(g, masks.polygon(g, [(x, y + 1), (x + w / 2, y), (x + w, y + 1), (x + w, y + h), (x, y + h)]), look.trim)
    x, y, w, h = v.box(left, -215, right, -200)
    g.rect(x, y, w, h, look.trim[2])
    g.rect(x, y - 1, w, 1, look.snow[0])


def shadow(g, v):
    """The shade that the garden's hedge, behind the onlooker, casts on the snow by day, from
    the foot of the window up to near the wall's foot: blue snow under the score line."""
    xs = np.arange(g.width)
    wx = v.left + (xs + 0.5) * v.scale
    edge = np.round(v.y(SHADE_EDGE + 14 * np.sin(wx / 150) + 6 * np.sin(wx / 47))).astype(int)
    rows = np.arange(g.height)[:, None]
    below = rows >= edge[None, :]
    for lit, shaded in ((p.SNOW, p.BLUE_GREY), (p.SNOW_SHADE, p.BLUE_GREY_DARK)):
        hit = below & np.all(g.pixels[..., :3] == lit, axis=-1)
        g.pixels[hit, :3] = shaded
    rim = (rows == edge[None, :] - 1) & np.all(g.pixels[..., :3] == p.SNOW, axis=-1) & ((rows + xs[None, :]) % 2 == 0)
    g.pixels[rim, :3] = p.SNOW_SHADE


def house(g, v, look):
    """The red house: its plank wall with white trim, windows, the front door, the snowy roof."""
    roof = [(v.x(WALL_LEFT - 40), v.y(EAVES)), (v.x(WALL_RIGHT + 40), v.y(EAVES)), (v.x(WALL_RIGHT - 110), v.y(RIDGE)), (v.x(WALL_LEFT + 140), v.y(RIDGE))]
    cx, cy, cw, ch = v.box(*CHIMNEY)
    masks.paint(g, masks.rect(g, cx, cy, cw, ch), (p.RED_LIGHT, p.RED_DARK, p.NAVY) if look is DAY else (p.RED_DARK, p.NAVY, p.NAVY_DARK))
    g.rect(cx - 1, cy - 1, cw + 2, v.length(24), look.snow[0])
    masks.paint(g, masks.polygon(g, roof), look.roof)
    snow_top = [(v.x(WALL_LEFT - 36), v.y(EAVES + 4)), (v.x(WALL_RIGHT + 36), v.y(EAVES + 4)), (v.x(WALL_RIGHT - 112), v.y(RIDGE + 8)), (v.x(WALL_LEFT + 138), v.y(RIDGE + 8))]
    masks.paint(g, masks.polygon(g, snow_top), look.snow)
    x0, x1 = round(v.x(WALL_LEFT - 36)), round(v.x(WALL_RIGHT + 36))
    g.rect(x0, round(v.y(EAVES + 4)), x1 - x0, 1, look.snow[2])
    g.rect(x0, round(v.y(EAVES + 4)) + 1, x1 - x0, v.length(4), look.roof[2])
    x, y, w, h = v.box(WALL_LEFT, GROUND, WALL_RIGHT, EAVES)
    g.rect(x, y, w, h, look.wall[1])
    for wy in v.rows(GROUND, EAVES, PLANK):
        row = round(v.y(wy))
        g.rect(x, row - 1, w, 1, look.wall[2])
        if v.scale <= 4:
            g.rect(x, row, w, 1, look.wall[0])
    for wy in v.rows(GROUND, EAVES, PLANK):
        for wx in range(WALL_LEFT + 60 + (wy // PLANK % 3) * 110, WALL_RIGHT - 40, 330):
            top = min(wy + PLANK, EAVES)
            g.rect(round(v.x(wx)), round(v.y(top)), 1, v.length(top - wy), look.wall[2])
    trim = v.length(24)
    g.rect(x, y, w, trim, look.trim[1])
    g.rect(x, y + trim - 1, w, 1, look.trim[2])
    for corner in (WALL_LEFT, WALL_RIGHT - 24):
        g.rect(round(v.x(corner)), y, trim, h, look.trim[1])
        g.rect(round(v.x(corner)) + trim - 1, y, 1, h, look.trim[2])
    for i, wx in enumerate(range(WALL_LEFT + 30, WALL_RIGHT - 20, 52)):
        length = (12, 28, 8, 20, 36, 16, 24)[i % 7]
        ix, top = round(v.x(wx + (i * 17) % 30)), y + trim
        g.rect(ix, top, 1, v.length(length), look.snow[2])
        g.rect(ix, top, 1, v.length(length / 2), look.snow[0])
    for window in WINDOWS:
        _window(g, v, window, look)
    _door(g, v, look)
    _drift(g, v, look)


def _window(g, v, box, look):
    left, bottom, right, top = box
    frame = v.length(16)
    x, y, w, h = v.box(left, bottom, right, top)
    masks.paint(g, masks.rect(g, x - frame, y - frame, w + 2 * frame, h + 2 * frame), look.trim)
    g.rect(x, y, w, h, look.glass[1])
    if look is DAY:
        g.rect(x, y + h // 2, w, h - h // 2, look.glass[2])
        streak = masks.capsule(g, [(x + w * 0.75, y), (x + w * 0.25, y + h)], max(1, w / 10)) & masks.rect(g, x, y, w, h)
        masks.fill(g, streak, look.glass[0])
        g.rect(x, y, v.length(24), h, p.PAPER_SHADE)
        g.rect(x + w - v.length(24), y, v.length(24), h, p.PAPER_SHADE)
    else:
        g.rect(x, y + h * 2 // 3, w, h - h * 2 // 3, look.glass[2])
    g.rect(x + w // 2, y, 1 if v.scale > 4 else 2, h, look.trim[1])
    g.rect(x, y + h // 2, w, 1 if v.scale > 4 else 2, look.trim[1])
    g.rect(x - frame - 1, y + h + frame - 1, w + 2 * frame + 2, frame, look.trim[1])
    g.rect(x - frame - 1, y + h + frame - 2, w + 2 * frame + 2, 1, look.snow[0])


def _door(g, v, look):
    x, y, w, h = v.box(*DOOR)
    frame = v.length(16)
    masks.paint(g, masks.rect(g, x - frame, y - frame, w + 2 * frame, h + frame), look.trim)
    masks.paint(g, masks.rect(g, x, y, w, h), look.door)
    inset = v.length(24)
    for py in (y + inset, y + h // 2 + inset // 2):
        g.frame(x + inset, py, w - 2 * inset, h // 2 - inset * 3 // 2, look.door[2])
    knob = v.length(12)
    g.rect(x + w - inset - knob, y + h // 2, knob, knob, p.GOLD)
    wreath_x, wreath_y = x + w // 2, y + h // 4
    r = v.length(40)
    g.disc(wreath_x, wreath_y, r, look.pines[1])
    g.disc(wreath_x, wreath_y, max(1, r - v.length(16)), look.door[1])
    g.rect(wreath_x - 1, wreath_y + r - 1, 3, 2, p.RED)


def _drift(g, v, look):
    """Snow banked against the foot of the wall."""
    points = [(v.x(wx), v.y(GROUND + 24 + 14 * np.sin(wx / 90) + 8 * np.sin(wx / 37))) for wx in range(WALL_LEFT - 60, WALL_RIGHT + 80, 20)]
    bank = masks.polygon(g, points + [(v.x(WALL_RIGHT + 80), g.height + 2), (v.x(WALL_LEFT - 60), g.height + 2)])
    masks.paint(g, bank, look.snow)
    x, y, w, h = v.box(*DOOR)
    g.rect(x - v.length(40), y + h - 1, w + 2 * v.length(40), v.length(24), look.trim[2])
    g.rect(x - v.length(40), y + h - 1, w + 2 * v.length(40), 1, look.snow[0])


def tree(g, v, look, dx=0, dy=0):
    """The bare oak, shifted by (dx, dy) world units: trunk, crown and long bough, snow on top."""

    def at(wx, wy):
        return v.point(wx + dx, wy + dy)

    wood = masks.polygon(g, [at(*corner) for corner in TRUNK])
    for points, radii in _limbs():
        wood |= _tapered(g, [at(*pt) for pt in points], [r / v.scale for r in radii])
    wood |= _tapered(g, [at(x, y) for x, y, _ in BOUGH], [half / v.scale for _, _, half in BOUGH])
    masks.paint(g, wood, look.bark)
    rng = np.random.default_rng(9)
    grain = np.repeat(rng.random((g.height // 5 + 1, g.width)) < 0.4, 5, axis=0)[: g.height]
    columns = (np.arange(g.width) + round(dx / v.scale)) % 3 == 0
    inner = wood & ~masks.grow(~wood)
    masks.fill(g, inner & grain & columns[None, :], look.bark[2])
    above = np.zeros_like(wood)
    above[1:] = wood[:-1]
    top = wood & ~above
    masks.fill(g, top, look.snow[0])
    cap = np.zeros_like(wood)
    cap[:-1] = top[1:]
    masks.fill(g, cap & ~wood, look.snow[0])
    masks.paint(g, masks.ellipse(g, *_mound(v, dx, dy)), look.snow)


def _mound(v, dx, dy):
    """The snow heaped round the oak's foot, as an ellipse's box."""
    x0, y0 = v.point(-1010 + dx, FOOT + 70 + dy)
    x1, y1 = v.point(-720 + dx, FOOT - 60 + dy)
    return x0, y0, x1 - x0, y1 - y0


def _limbs():
    """Every limb of the crown as (points, half thicknesses), the same every run."""
    rng = np.random.default_rng(5)
    out = []

    def grow(start, angle, length, half, depth):
        turn = np.radians(angle)
        bend = np.radians(angle + rng.uniform(-12, 12))
        mid = (start[0] + np.cos(turn) * length / 2, start[1] + np.sin(turn) * length / 2)
        end = (mid[0] + np.cos(bend) * length / 2, mid[1] + np.sin(bend) * length / 2)
        out.append(([start, mid, end], [half, half * 0.8, half * 0.6]))
        if depth == 0 or half < 6:
            return
        for side in (-1, 1):
            spread = rng.uniform(18, 36)
            grow(end, angle + rng.uniform(-6, 6) + side * spread, length * rng.uniform(0.55, 0.75), half * 0.6, depth - 1)
        grow(mid, angle + rng.choice((-1, 1)) * rng.uniform(35, 55), length * 0.4, half * 0.45, 0)

    for start, angle, length, half in LIMBS:
        grow(start, angle, length, half, 3)
    return out


def _tapered(g, points, radii):
    """A limb along the points whose half thickness runs through `radii`, one per point."""
    out = np.zeros((g.height, g.width), dtype=bool)
    steps = 8
    for i in range(len(points) - 1):
        (xa, ya), (xb, yb) = points[i], points[i + 1]
        ra, rb = radii[min(i, len(radii) - 1)], radii[min(i + 1, len(radii) - 1)]
        for s in range(steps):
            t0, t1 = s / steps, (s + 1) / steps
            a = (xa + (xb - xa) * t0, ya + (yb - ya) * t0)
            b = (xa + (xb - xa) * t1, ya + (yb - ya) * t1)
            out |= masks.capsule(g, [a, b], ra + (rb - ra) * (t0 + t1) / 2)
    return out


def bough_top(wx):
    """The world height of the bough's upper side (under its snow) at world x."""
    xs = [x for x, _, _ in BOUGH]
    tops = [y + half for _, y, half in BOUGH]
    return float(np.interp(wx, xs, tops))


def broken_ladder(g, v, look):
    """Marsk's ladder dropped in the snow, one rail snapped and two rungs gone."""
    (x0, y0), (x1, y1), width = LADDER
    along = np.array([x1 - x0, y1 - y0], dtype=float)
    length = np.hypot(*along)
    along /= length
    across = np.array([-along[1], along[0]]) * width / 2

    def at(t, side):
        point = np.array([x0, y0]) + along * length * t + across * side
        return v.point(*point)

    wood = (p.WOOD_LIGHT, p.WOOD, p.WOOD_DARK)
    for i in range(1, 10):
        if i in (6, 7):
            continue
        masks.paint(g, masks.capsule(g, [at(i / 10, -1), at(i / 10, 1)], 1.2), wood)
    masks.paint(g, masks.capsule(g, [at(0, -1), at(1, -1)], 1.5), wood)
    masks.paint(g, masks.capsule(g, [at(0, 1), at(0.62, 1)], 1.5), wood)
    bent = v.point(*(np.array([x0, y0]) + along * length * 0.7 + across * 1 + np.array([18, 46])))
    masks.paint(g, masks.capsule(g, [at(0.66, 1), bent], 1.5), wood)
    masks.fill(g, masks.capsule(g, [at(0.64, 1), at(0.64, 1)], 1.6), p.WOOD_LIGHT)
    g.outline()
    drift = masks.ellipse(g, *v.box(x0 - 40, y0 - 60, x0 + 150, y0 + 10))
    masks.paint(g, drift, look.snow)
