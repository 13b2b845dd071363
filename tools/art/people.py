"""The story's people: Zelvi and the four friends at Marsk's party.

Each person keeps one look in every picture, with one signature colour and feature:
Zelvi a green beanie and a long red scarf; Brunnet long brown hair and a mustard jumper;
Tobrin a bushy ginger beard and a cook's white apron; Marsk a blond quiff, round glasses,
an indigo Christmas jumper and his clipboard; Ulrow dark curls and an orange work jacket
with reflective stripes. The player is never drawn: the story is seen through their eyes.

A figure is drawn on its own grid of `WIDTH` x `HEIGHT` art pixels, feet at row `FEET`,
centred on column `CENTRE`, outlined in one dark art pixel. `figure` returns the grid and
where both hands are, so that a picture can put something into them.
"""

from dataclasses import dataclass

from art import masks, palette as p
from art.pixel import SCENE_BLOCK, Grid

WIDTH = 48
HEIGHT = 88
CENTRE = 24
FEET = 84

# Rows of the standing figure, from the top.
HEAD_TOP = 9
HEAD_H = 14
NECK = HEAD_TOP + HEAD_H
SHOULDER = NECK + 2
WAIST = SHOULDER + 24
KNEE = WAIST + 16
BOOT = FEET - 6


@dataclass(frozen=True)
class Person:
    """How one person looks: each colour as (light, base, dark) tones."""

    skin: tuple
    hair: tuple
    top: tuple
    legs: tuple
    boots: tuple


ZELVI = Person(
    skin=(p.SKIN_LIGHT, p.SKIN_LIGHT, p.SKIN),
    hair=(p.WOOD_DARK, p.CHIP_BLACK, p.OUTLINE),
    top=(p.WOOD_LIGHT, p.WOOD, p.WOOD_DARK),
    legs=(p.BLUE_GREY, p.BLUE_GREY_DARK, p.NAVY),
    boots=(p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE),
)
BRUNNET = Person(
    skin=(p.SKIN_LIGHT, p.SKIN, p.SKIN_DARK),
    hair=(p.WOOD_LIGHT, p.WOOD, p.WOOD_DARK),
    top=(p.WINDOW_YELLOW, p.GOLD, p.GOLD_DARK),
    legs=(p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE),
    boots=(p.RED, p.RED_DARK, p.OUTLINE),
)
TOBRIN = Person(
    skin=(p.SKIN_LIGHT, p.SKIN_LIGHT, p.SKIN),
    hair=(p.CANDLE_ORANGE, p.CANDLE_ORANGE_DARK, p.RED_DARK),
    top=(p.BLUE_GREY, p.BLUE_GREY_DARK, p.NAVY),
    legs=(p.WOOD, p.WOOD_DARK, p.CHIP_BLACK),
    boots=(p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE),
)
MARSK = Person(
    skin=(p.SKIN_LIGHT, p.SKIN, p.SKIN_DARK),
    hair=(p.WINDOW_YELLOW, p.GOLD, p.GOLD_DARK),
    top=(p.INDIGO_LIGHT, p.INDIGO, p.NAVY),
    legs=(p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE),
    boots=(p.WOOD, p.WOOD_DARK, p.CHIP_BLACK),
)
ULROW = Person(
    skin=(p.SKIN, p.SKIN_DARK, p.WOOD_DARK),
    hair=(p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE),
    top=(p.CANDLE_ORANGE, p.CANDLE_ORANGE, p.CANDLE_ORANGE_DARK),
    legs=(p.BLUE_GREY_DARK, p.NAVY, p.NAVY_DARK),
    boots=(p.CHIP_GREY, p.CHIP_BLACK, p.OUTLINE),
)

SCARF = (p.RED_LIGHT, p.RED, p.RED_DARK)
BEANIE = (p.PINE_LIGHT, p.PINE, p.PINE_DARK)
APRON = (p.PAPER, p.PAPER, p.PAPER_SHADE)
CLIPBOARD = (p.WOOD_LIGHT, p.WOOD, p.WOOD_DARK)
SLEEVE = 2.4  # half the thickness of an arm


def head(g, person, cx, top, facing="front"):
    """The head and hair; a face when facing the viewer."""
    x0 = cx - HEAD_H // 2 + 1
    skull = masks.rect(g, x0, top, HEAD_H - 2, HEAD_H)
    for corner_x, corner_y in ((x0, top), (x0 + HEAD_H - 3, top), (x0, top + HEAD_H - 1), (x0 + HEAD_H - 3, top + HEAD_H - 1)):
        skull[corner_y, corner_x] = False
    masks.paint(g, skull, person.skin)
    g.put(x0 - 1, top + 7, person.skin[2])
    g.put(x0 + HEAD_H - 2, top + 7, person.skin[2])
    if facing == "front":
        _face(g, person, cx, top)
    _hair(g, person, cx, top, facing)


def _face(g, person, cx, top):
    eye_y = top + 7
    for ex in (cx - 3, cx + 2):
        g.rect(ex, eye_y, 1, 2, p.CHIP_BLACK)
    g.put(cx - 5, top + 10, p.RED_LIGHT)
    g.put(cx + 4, top + 10, p.RED_LIGHT)
    g.rect(cx - 1, top + 11, 2, 1, p.RED_DARK)
    g.put(cx - 2, top + 10, p.RED_DARK)
    g.put(cx + 1, top + 10, p.RED_DARK)
    if person is MARSK:
        for ex in (cx - 4, cx + 1):
            g.frame(ex, eye_y - 1, 4, 4, p.CHIP_BLACK)
        g.rect(cx - 1, eye_y, 2, 1, p.CHIP_BLACK)
    if person is TOBRIN:
        beard = masks.polygon(g, [(cx - 7, top + 8), (cx + 7, top + 8), (cx + 7, top + 13), (cx + 4, top + 18), (cx - 4, top + 18), (cx - 7, top + 13)])
        masks.paint(g, beard, person.hair)
        g.rect(cx - 2, top + 11, 4, 1, p.RED_DARK)
        g.rect(cx - 4, top + 9, 8, 1, person.hair[1])


def _hair(g, person, cx, top, facing):
    x0 = cx - HEAD_H // 2
    w = HEAD_H
    if person is ZELVI:
        hair = masks.rect(g, x0, top + 3, w, 9 if facing == "front" else 12)
        if facing == "front":
            hair &= ~masks.rect(g, x0 + 2, top + 3, w - 4, 9)
        masks.paint(g, hair, person.hair)
        hat = masks.ellipse(g, x0 - 1, top - 3, w + 2, 10) | masks.rect(g, x0 - 1, top + 2, w + 2, 3)
        masks.paint(g, hat, BEANIE)
        g.rect(x0 - 1, top + 4, w + 2, 1, BEANIE[2])
        g.rect(x0, top + 3, w, 1, BEANIE[0])
        pom = masks.ellipse(g, cx - 3, top - 7, 6, 5)
        masks.paint(g, pom, (p.SNOW, p.SNOW, p.SNOW_SHADE))
    elif person is BRUNNET:
        back = masks.ellipse(g, x0 - 2, top - 2, w + 4, 12) | masks.rect(g, x0 - 2, top + 3, w + 4, 19)
        if facing == "front":
            back &= ~masks.rect(g, x0 + 2, top + 4, w - 4, 20)
            back |= masks.polygon(g, [(x0 + 1, top + 2), (cx + 5, top + 2), (cx + 5, top + 5), (cx, top + 4), (x0 + 2, top + 6)])
        masks.paint(g, back, person.hair)
        if facing == "back":
            for sx in range(x0, x0 + w, 3):
                g.line(sx, top + 8, sx, top + 20, person.hair[2])
    elif person is TOBRIN:
        hair = masks.ellipse(g, x0 - 1, top - 3, w + 2, 9) | masks.rect(g, x0 - 1, top + 1, 2, 6) | masks.rect(g, x0 + w - 1, top + 1, 2, 6)
        if facing == "back":
            hair |= masks.rect(g, x0 - 1, top + 1, w + 2, 12)
        masks.paint(g, hair, person.hair)
        g.put(x0 + 3, top - 3, person.hair[0])
        g.put(cx + 2, top - 3, person.hair[0])
    elif person is MARSK:
        hair = masks.ellipse(g, x0 - 1, top - 2, w + 2, 8) | masks.ellipse(g, x0 - 2, top - 5, 9, 6)
        if facing == "back":
            hair |= masks.rect(g, x0 - 1, top + 1, w + 2, 9)
        else:
            hair |= masks.rect(g, x0 - 1, top + 1, 2, 5) | masks.rect(g, x0 + w - 1, top + 1, 2, 5)
        masks.paint(g, hair, person.hair)
    elif person is ULROW:
        hair = masks.ellipse(g, x0 - 2, top - 5, w + 4, 12) | masks.rect(g, x0 - 1, top + 1, 2, 5) | masks.rect(g, x0 + w - 1, top + 1, 2, 5)
        if facing == "back":
            hair |= masks.rect(g, x0 - 1, top + 1, w + 2, 10)
        masks.paint(g, hair, person.hair)
        hit = hair & ~masks.grow(~hair)
        ys, xs = hit.nonzero()
        for y, x in zip(ys, xs):
            if (x * 3 + y * 5) % 7 == 0:
                g.put(x, y, person.hair[0])


def arm(g, person, points):
    """One arm from the shoulder through the elbow to the hand, the hand in skin."""
    hand = points[-1]
    masks.paint(g, masks.capsule(g, points, SLEEVE), person.top)
    masks.paint(g, masks.ellipse(g, hand[0] - 2.2, hand[1] - 2.2, 4.4, 4.4), person.skin)


def _torso(g, person, cx, facing):
    top = masks.rect(g, cx - 9, SHOULDER, 18, WAIST - SHOULDER + 2)
    top[SHOULDER, cx - 9] = top[SHOULDER, cx + 8] = False
    masks.paint(g, top, person.top)
    masks.paint(g, masks.rect(g, cx - 2, NECK, 4, 3), person.skin)
    if person is ZELVI and facing == "front":
        for by in (SHOULDER + 8, SHOULDER + 14, SHOULDER + 20):
            g.put(cx, by, p.GOLD)
    if person is MARSK and facing == "front":
        g.rect(cx - 8, SHOULDER + 7, 16, 3, p.SNOW)
        for zx in range(cx - 8, cx + 8, 2):
            g.put(zx, SHOULDER + 8, p.RED)
        g.put(cx, SHOULDER + 14, p.SNOW)
        g.rect(cx - 1, SHOULDER + 15, 3, 1, p.SNOW)
    if person is ULROW:
        for sy in (SHOULDER + 9, SHOULDER + 17):
            g.rect(cx - 9, sy, 18, 2, p.SILVER)
        g.rect(cx - 1, SHOULDER, 1, WAIST - SHOULDER + 2, person.top[2])
    if person is TOBRIN and facing == "front":
        apron = masks.rect(g, cx - 7, SHOULDER + 5, 14, KNEE - SHOULDER - 3)
        masks.paint(g, apron, APRON)
        g.line(cx - 7, SHOULDER + 5, cx - 4, SHOULDER, p.PAPER_SHADE)
        g.line(cx + 6, SHOULDER + 5, cx + 3, SHOULDER, p.PAPER_SHADE)
        g.rect(cx - 3, SHOULDER + 13, 6, 4, p.PAPER_SHADE)


def _legs(g, person, cx, pose):
    left, right = (cx - 8, cx + 1)
    if pose == "climb":
        masks.paint(g, masks.rect(g, left, WAIST + 1, 7, KNEE - WAIST), person.legs)
        masks.paint(g, masks.capsule(g, [(left + 3.5, KNEE), (left + 4, BOOT)], 3.4), person.legs)
        masks.paint(g, masks.rect(g, left - 1, BOOT, 9, FEET - BOOT), person.boots)
        knee_up = masks.capsule(g, [(right + 3.5, WAIST + 3), (right + 7, WAIST + 11), (right + 5, WAIST + 22)], 3.4)
        masks.paint(g, knee_up, person.legs)
        masks.paint(g, masks.rect(g, right + 1, WAIST + 22, 8, 6), person.boots)
        return
    for x in (left, right):
        masks.paint(g, masks.rect(g, x, WAIST + 1, 7, BOOT - WAIST - 1), person.legs)
        masks.paint(g, masks.rect(g, x - (1 if x == left else 0), BOOT, 8, FEET - BOOT), person.boots)


def _scarf(g, cx, facing):
    """Zelvi's long red scarf: round the neck, one end down to the knees."""
    wrap = masks.rect(g, cx - 6, NECK, 12, 4)
    masks.paint(g, wrap, SCARF)
    end_x = cx - 6 if facing == "front" else cx + 2
    tail = masks.rect(g, end_x, NECK + 3, 4, KNEE - NECK)
    masks.paint(g, tail, SCARF)
    for sy in range(NECK + 7, KNEE, 6):
        g.rect(end_x, sy, 4, 1, p.PAPER)
    for fx in range(end_x, end_x + 4, 2):
        g.put(fx, KNEE + 3, SCARF[1])


def _clipboard(g, x, y):
    masks.paint(g, masks.rect(g, x, y, 9, 12), CLIPBOARD)
    masks.paint(g, masks.rect(g, x + 1, y + 2, 7, 9), (p.PAPER, p.PAPER, p.PAPER_SHADE))
    g.rect(x + 3, y - 1, 3, 2, p.SILVER)
    for ly in (y + 4, y + 6, y + 8):
        g.rect(x + 2, ly, 5, 1, p.BLUE_GREY)
    g.put(x + 2, y + 4, p.RED)


ARM_POSES = {
    # name: (viewer's left arm, viewer's right arm) as shoulder, elbow, hand points
    "down": (((-10, 1), (-11, 12), (-11, 22)), ((10, 1), (11, 12), (11, 22))),
    "hold": (((-10, 1), (-11, 11), (-3, 16)), ((10, 1), (11, 11), (3, 16))),
    "wave": (((-10, 1), (-11, 12), (-11, 22)), ((10, 1), (15, -6), (14, -15))),
    "cheer": (((-10, 1), (-15, -6), (-14, -15)), ((10, 1), (15, -6), (14, -15))),
    "clipboard": (((-10, 1), (-11, 12), (-11, 22)), ((10, 1), (12, 11), (5, 13))),
    "mouth": (((-10, 1), (-9, 11), (-2, 1)), ((10, 1), (9, 11), (2, 1))),
    "climb": (((-10, 1), (-13, -8), (-11, -18)), ((10, 1), (13, -8), (11, -18))),
}


def figure(person, pose="down", facing="front"):
    """A standing person as an outlined grid, and the art pixels of their two hands."""
    g = Grid(WIDTH, HEIGHT, SCENE_BLOCK)
    cx = CENTRE
    arms = [[(cx + dx, SHOULDER + dy) for dx, dy in limb] for limb in ARM_POSES[pose]]
    hanging = pose in ("down", "clipboard")
    _legs(g, person, cx, pose)
    if hanging:
        for limb in arms:
            arm(g, person, limb)
    _torso(g, person, cx, facing)
    head(g, person, cx, HEAD_TOP, facing)
    if person is ZELVI:
        _scarf(g, cx, facing)
    if not hanging:
        for limb in arms:
            arm(g, person, limb)
    if pose == "clipboard":
        _clipboard(g, cx + 1, SHOULDER + 8)
    g.outline()
    return g, tuple(limb[-1] for limb in arms)


def between(hands):
    """The art pixel midway between two hands, where a held thing sits."""
    (xa, ya), (xb, yb) = hands
    return round((xa + xb) / 2), round((ya + yb) / 2)
