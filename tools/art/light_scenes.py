"""The light scenes at Marsk's house: where the script puts each layer, where every string
end snaps, and the layers themselves.

The script places the five layers "sprites/bg_lights.png" to "sprites/bg_lights5.png" at
different positions from scene to scene, as a view panning along the house. Everything
here is laid out in one frame, the wall's: the frame of "sprites/bg_lights2.png" (in scene 7,
which lacks it, where scene 8 puts it, since scene 8 keeps scene 7's view). Each string end
of a scene is a nail at (end - the wall's position in that scene).

The house is rendered once per stage of the work (which strings hang, which nails are up)
and every layer is cut from the render of the scene that first shows it, so the layers
meet texel for texel: each later layer holds just what changed, and the scenes' layers
compose into one picture. Strings are drawn as the game draws a live one: the lights tile
repeated along the same hanging curve, a plug at each end.

The wall lies over the dialogue box in every scene that shows it, so it has the box's
silhouette cut out wherever a scene puts the box on it. Scenes 8 and 9 see the first layer
through the holes of the other views, the same house in the same place; scenes 11 to 13 put
the first layer lower, so there the layer shown in that scene alone (Zelvi in the oak, the
last string) holds what the wall shows through those holes.
"""

from dataclasses import dataclass, replace

import numpy as np

from art import marsk_house as house, masks, palette as p, people, scenery
from art.pixel import SCENE_BLOCK, Grid
from art.view import WINDOW_H, WINDOW_W, View, covering_height

#: The five layers: the first wall as scene 7 finds it; the whole wall with the first strings
#: hung; the second wall's strings; Marsk's broken ladder; the last string and Zelvi down.
LAYERS = tuple(f"sprites/bg_lights{n}.png" for n in ("", "2", "3", "4", "5"))
BASE, WALL, MORE_STRINGS, LADDER, LAST_STRING = LAYERS
ZELVI_IN_OAK = "sprites/tree_zelvi.png"


@dataclass(frozen=True)
class String:
    """A string of lights as the script gives it: its ends' nails and its length.

    A pinned string's end A is held at `a` from the start; a loose one's snaps there.
    """

    a: tuple
    b: tuple
    length: float
    pinned: bool = False


@dataclass(frozen=True)
class Scene:
    """A light scene: its layers back to front with their positions, and its strings."""

    layers: tuple
    strings: tuple = ()


#: The light scenes of the script, by scene number.
SCENES = {
    7: Scene(((BASE, (500, -200)),), (String((-175, -41), (251, 107), 1000), String((-64, 238), (251, 107), 500))),
    8: Scene(((BASE, (500, -200)), (WALL, (50, 65)))),
    9: Scene(
        ((BASE, (1000, -275)), (WALL, (550, -10)), (LADDER, (1100, 20))),
        (String((6, 160), (182, 269), 300), String((-81, -17), (175, 86), 500), String((-134, -213), (183, -115), 600)),
    ),
    11: Scene(
        ((BASE, (1000, -300)), (WALL, (550, -10)), (MORE_STRINGS, (35, 0)), (LADDER, (1100, 10)), (ZELVI_IN_OAK, (102, 300))),
        (String((181, 248), (325, -149), 1000, pinned=True),),
    ),
    12: Scene(((BASE, (800, -300)), (WALL, (350, 0)), (MORE_STRINGS, (-165, 0)), (LADDER, (900, 10)), (LAST_STRING, (30, 30)))),
}
SCENES[13] = SCENES[12]


def placement(scene, layer):
    """Where the script puts `layer` in `scene`."""
    return dict(SCENES[scene].layers)[layer]


def wall_position(scene):
    """Where the wall's frame sits in `scene`: the wall picture's position, or for scene 7
    (the same view as scene 8, without it) where scene 8 has it."""
    layers = dict(SCENES[scene].layers)
    if WALL in layers:
        return layers[WALL]
    (bx, by), (wx, wy) = placement(8, BASE), placement(8, WALL)
    x, y = layers[BASE]
    return (x + wx - bx, y + wy - by)


def to_wall(scene, point):
    """A point of `scene` in the wall's frame."""
    ox, oy = wall_position(scene)
    return (point[0] - ox, point[1] - oy)


def nails(scene):
    """The wall-frame nail of every string end of `scene`."""
    return [to_wall(scene, end) for string in SCENES[scene].strings for end in (string.a, string.b)]


def hung(scene):
    """The strings of `scene` in the wall's frame, as they hang once placed."""
    return [String(to_wall(scene, s.a), to_wall(scene, s.b), s.length, s.pinned) for s in SCENES[scene].strings]


def cable_points(string, count=200):
    """The points of a hanging string exactly as the game computes them, from end B toward A."""
    (ax, ay), (bx, by) = string.a, string.b
    slack = string.length - np.hypot(ax - bx, ay - by)
    t = np.arange(count) / count
    return np.stack([(1 - t) * bx + t * ax, (1 - t) * by + t * ay - t * (1 - t) * slack], axis=1)


# The world raster of the light scenes: wide enough for every layer's cut.
WORLD = View.around(-1216, -920, 1616, 560, SCENE_BLOCK)
#: Where Zelvi waits with her box of lights while the first wall is hung (off the later views).
ZELVI_WAITS = (420, -400)
#: Where Zelvi stands once down from the oak, in the wall's frame.
ZELVI_DOWN = (-724, -350)
#: The climbing picture's size where the script puts it, at (0, 200), and where its centre
#: lies in the wall's frame: the oak's trunk in the window's left third.
CLIMB_SIZE = (WINDOW_W, covering_height(200))
CLIMB_CENTRE = (-540, 140)
#: Zelvi's feet halfway up the oak's trunk, in the wall's frame.
CLIMBER_FEET = (-866, -96)
#: The party's view at dusk: the house and the whole oak from farther off.
DUSK_VIEW = View.around(-1380, -920, 1180, 520, 2 * SCENE_BLOCK)
#: Who stands in the snow watching, seen from behind, and the column of each (art pixels).
#: The right-hand pair in dark clothes, under the score line.
PARTY = ((people.ZELVI, 18), (people.ULROW, 48), (people.BRUNNET, 78), (people.TOBRIN, 246), (people.MARSK, 278))
PARTY_HEADS = 122
#: Bulbs seen from afar in the lights' order (red, gold, green, blue): core and glow.
BULBS_LIT = ((p.RED_LIGHT, p.RED), (p.WINDOW_YELLOW, p.GOLD), (p.PINE_LIGHT, p.PINE), (p.BLUEPRINT_LINE, p.BLUEPRINT))
LIT_CORES = {core for core, _ in BULBS_LIT}
BULBS_DARK = ((p.RED_DARK, None), (p.GOLD_DARK, None), (p.PINE, None), (p.BLUEPRINT, None))
PLAIN_NAIL = (p.SILVER, p.CHIP_GREY)
FANCY_NAIL = (p.WINDOW_YELLOW, p.GOLD, p.GOLD_DARK)


class Canvas:
    """Texels of the world raster, y down, its top-left corner at world (left, top)."""

    def __init__(self, texels, left, top):
        self.texels = texels
        self.left = left
        self.top = top

    @classmethod
    def of(cls, grid, view):
        """The texels of a grid that `view` lays over the world."""
        return cls(np.asarray(grid.image()).copy(), view.left, view.top)

    def index(self, wx, wy):
        """The (row, column) of the texel whose top-left corner is world (wx, wy)."""
        return int(round(self.top - wy)), int(round(wx - self.left))

    def lay(self, texels, centre):
        """Lays a picture's texels centred at the world point `centre` over the canvas."""
        h, w = texels.shape[:2]
        row, col = self.index(centre[0] - w // 2, centre[1] + h // 2)
        r0, c0 = max(row, 0), max(col, 0)
        r1, c1 = min(row + h, self.texels.shape[0]), min(col + w, self.texels.shape[1])
        src = texels[r0 - row : r1 - row, c0 - col : c1 - col]
        opaque = src[..., 3] > 0
        self.texels[r0:r1, c0:c1][opaque] = src[opaque]

    def cut(self, centre, size, mask=None):
        """The texels of a picture of `size` centred at world `centre`, clear outside `mask`
        and outside the canvas."""
        w, h = size
        row, col = self.index(centre[0] - w // 2, centre[1] + h // 2)
        out = np.zeros((h, w, 4), dtype=np.uint8)
        r0, c0 = max(row, 0), max(col, 0)
        r1, c1 = min(row + h, self.texels.shape[0]), min(col + w, self.texels.shape[1])
        keep = self.texels[r0:r1, c0:c1].copy()
        if mask is not None:
            keep[~mask[r0:r1, c0:c1]] = 0
        out[r0 - row : r1 - row, c0 - col : c1 - col] = keep
        return out

    def copy(self):
        """A canvas of the same texels that can be drawn on apart."""
        return Canvas(self.texels.copy(), self.left, self.top)


def _nail(g, v, point, fancy):
    """A nail head on the wall centred on a string end's snap point, its shadow down-right."""
    x, y = int(v.x(point[0])), int(v.y(point[1]))
    if fancy:
        light, base, dark = FANCY_NAIL
        for dx, dy in ((0, -2), (-2, 0), (2, 0), (0, 2)):
            g.put(x + dx, y + dy, base)
        g.put(x + 1, y + 3, p.RED_DARK)
        g.put(x + 3, y + 1, p.RED_DARK)
    else:
        light, dark = PLAIN_NAIL
        base = light
    g.rect(x - 1, y + 2, 4, 1, p.RED_DARK)
    g.rect(x + 2, y - 1, 1, 3, p.RED_DARK)
    g.rect(x - 1, y - 1, 3, 3, dark)
    g.rect(x - 1, y - 1, 2, 2, base)
    g.put(x - 1, y - 1, light)


def _shared(points):
    """The nails that two strings share (the fancy nail)."""
    seen, shared = set(), set()
    for point in points:
        (shared if point in seen else seen).add(point)
    return shared


def _zelvi_with_box():
    """Zelvi holding an open box of lights, a coil of them spilling over its edge."""
    g, hands = people.figure(people.ZELVI, "hold")
    hx, hy = people.between(hands)
    card = (p.WOOD_LIGHT, p.WOOD_LIGHT, p.WOOD)
    masks.paint(g, masks.rect(g, hx - 9, hy - 4, 18, 11), card)
    masks.paint(g, masks.polygon(g, [(hx - 9, hy - 4), (hx - 13, hy - 8), (hx - 6, hy - 8), (hx - 3, hy - 4)]), card)
    masks.paint(g, masks.polygon(g, [(hx + 9, hy - 4), (hx + 13, hy - 8), (hx + 6, hy - 8), (hx + 3, hy - 4)]), card)
    g.rect(hx - 8, hy - 4, 16, 1, p.WOOD_DARK)
    coil = masks.ellipse(g, hx - 7, hy - 8, 13, 6) & ~masks.ellipse(g, hx - 5, hy - 7, 9, 4)
    masks.fill(g, coil, p.PINE_DARK)
    ys, xs = coil.nonzero()
    bulbs = (p.RED, p.GOLD, p.PINE_LIGHT, p.BLUEPRINT)
    for i, (y, x) in enumerate(sorted(zip(ys, xs))[::3]):
        g.put(x, y, bulbs[i % len(bulbs)])
    g.line(hx + 6, hy - 5, hx + 10, hy + 6, p.PINE_DARK)
    g.put(hx + 9, hy + 3, p.RED)
    g.put(hx + 10, hy + 6, p.GOLD)
    for side in (-10, 8):
        masks.paint(g, masks.rect(g, hx + side, hy, 3, 3), people.ZELVI.skin)
    g.outline()
    return g


def _stand(canvas, grid, feet):
    """Lays a person's grid with their feet at the world point `feet`."""
    texels = np.asarray(grid.image())
    h, w = texels.shape[:2]
    canvas.lay(texels, (feet[0], feet[1] + people.FEET * SCENE_BLOCK - h // 2))


def _string_texels(canvas, string):
    """Draws a hung string as the game's shader does: the tile along the curve, plugs on the ends."""
    tile = np.asarray(scenery.lights().image())
    plug = np.asarray(scenery.lights_end().image())
    points = cable_points(string)
    flip = -1.0 if points[-1, 0] < points[0, 0] else 1.0
    links = np.hypot(*np.diff(points, axis=0).T)
    before = np.concatenate([[0.0], np.cumsum(links)])
    total = before[-1]
    tile_h, tile_w = tile.shape[:2]
    width = 10.0
    repeat = width * tile_w / tile_h
    rows, cols = canvas.texels.shape[:2]
    for k in range(len(points) - 1):
        (xa, ya), (xb, yb) = points[k], points[k + 1]
        along = np.array([xb - xa, yb - ya])
        if not links[k]:
            continue
        along = along / links[k] * flip
        up = np.array([-along[1], along[0]])
        r0, c0 = canvas.index(min(xa, xb) - 8, max(ya, yb) + 8)
        r1, c1 = canvas.index(max(xa, xb) + 8, min(ya, yb) - 8)
        r0, c0, r1, c1 = max(r0, 0), max(c0, 0), min(r1, rows), min(c1, cols)
        if r1 <= r0 or c1 <= c0:
            continue
        ys, xs = np.mgrid[r0:r1, c0:c1]
        wx = canvas.left + xs + 0.5
        wy = canvas.top - ys - 0.5
        t = ((wx - xa) * (xb - xa) + (wy - ya) * (yb - ya)) / links[k] ** 2
        fx, fy = xa + t * (xb - xa), ya + t * (yb - ya)
        d = (wx - fx) * up[0] + (wy - fy) * up[1]
        near = (t >= -0.02) & (t <= 1.02) & (np.abs(d) < width / 2)
        arc = before[k] + np.clip(t, 0, 1) * links[k]
        from_left = arc if flip > 0 else total - arc
        u = np.floor(np.mod(from_left / repeat, 1.0) * tile_w).astype(int) % tile_w
        v = np.clip(np.floor((0.5 - d / width) * tile_h).astype(int), 0, tile_h - 1)
        texel = tile[v, u]
        paint = near & (texel[..., 3] > 0)
        canvas.texels[r0:r1, c0:c1][paint] = texel[paint]
    canvas.lay(plug, string.a)
    canvas.lay(plug[::-1], string.b)


def _world(nail_points, strings, shared):
    """The house by day with nails at `nail_points` and the `strings` hung."""
    g = WORLD.grid()
    house.garden(g, WORLD, house.DAY)
    house.house(g, WORLD, house.DAY)
    house.tree(g, WORLD, house.DAY)
    house.shadow(g, WORLD)
    for point in nail_points:
        _nail(g, WORLD, point, point in shared)
    canvas = Canvas.of(g, WORLD)
    _stand(canvas, _zelvi_with_box(), ZELVI_WAITS)
    for string in strings:
        _string_texels(canvas, string)
    return canvas


def _half(need, centre):
    """Half a picture's size that reaches `need` from its centre: even, and if it can be,
    putting the picture's edge on the world's art-pixel grid."""
    half = int(np.ceil(need / 2)) * 2
    if (centre - half) % SCENE_BLOCK and not (centre - half - 2) % SCENE_BLOCK:
        half += 2
    return half


def _covering(layer, scenes):
    """The size of `layer` that covers the window in each of `scenes`, centred where the
    script puts it, and its centre in the wall's frame (from the first of them)."""
    need_x = need_y = 0
    for scene in scenes:
        x, y = placement(scene, layer)
        need_x = max(need_x, WINDOW_W / 2 + abs(x))
        need_y = max(need_y, WINDOW_H / 2 + abs(y))
    centre = to_wall(scenes[0], placement(scenes[0], layer))
    return (2 * _half(need_x, centre[0]), 2 * _half(need_y, -centre[1])), centre


def _bounding(mask, canvas, centre):
    """The size of the picture centred at world `centre` that holds all of `mask`."""
    rows, cols = mask.nonzero()
    xs = canvas.left + np.array([cols.min(), cols.max() + 1])
    ys = canvas.top - np.array([rows.min(), rows.max() + 1])
    need_x = max(abs(xs - centre[0]))
    need_y = max(abs(ys - centre[1]))
    return (2 * _half(need_x, centre[0]), 2 * _half(need_y, -centre[1]))


def _changed(a, b):
    """Where two renders differ, widened by one art pixel so the cut keeps its outline."""
    return masks.grow(np.any(a.texels != b.texels, axis=-1), SCENE_BLOCK)


def _centre(scene, layer):
    """Where `scene` puts `layer`, in the wall's frame."""
    return to_wall(scene, placement(scene, layer))


def _mask(texels, centre):
    """Where `texels` laid centred at world `centre` would cover the world raster."""
    shape = (WORLD.height * SCENE_BLOCK, WORLD.width * SCENE_BLOCK, 4)
    canvas = Canvas(np.zeros(shape, dtype=np.uint8), WORLD.left, WORLD.top)
    canvas.lay(texels, centre)
    return canvas.texels[..., 3] > 0


def _box_in(scene):
    """Where `scene` shows the dialogue box, in the wall's frame."""
    return _mask(scenery.box_seen(), to_wall(scene, scenery.BOX_AT))


def _showing(layer):
    """The light scenes that show `layer`."""
    return [scene for scene in SCENES if layer in dict(SCENES[scene].layers)]


def _wall_holes():
    """The wall picture's holes, in the wall's frame: the box as each scene with the wall puts it."""
    return np.logical_or.reduce([_box_in(scene) for scene in _showing(WALL)])


def _through_holes(scene):
    """Where `scene` would see the first layer, placed apart from the wall, through the wall's
    holes: in its window and off its own box."""
    window = _mask(np.full((WINDOW_H, WINDOW_W, 4), 255, dtype=np.uint8), to_wall(scene, (0, 0)))
    return _wall_holes() & window & ~_box_in(scene)


def ladder():
    """Marsk's broken ladder, dropped in the garden once the first wall is done: its own
    layer, in that layer's frame as scene 9, the first to show it, places it."""
    first = _centre(9, LADDER)
    (x0, y0), (x1, y1), _ = house.LADDER
    need_x = max(abs(x0 - 60 - first[0]), abs(x1 + 60 - first[0]))
    need_y = max(abs(y0 - 80 - first[1]), abs(y1 + 80 - first[1]))
    w, h = 2 * _half(need_x, first[0]), 2 * _half(need_y, -first[1])
    v = View(first[0] - w / 2, first[1] + h / 2, w // SCENE_BLOCK, h // SCENE_BLOCK, SCENE_BLOCK)
    g = v.grid()
    house.broken_ladder(g, v, house.DAY)
    house.shadow(g, v)
    return g


def _zelvi_in_oak():
    """Zelvi lying along the oak's bough, one arm hanging down to the top of the last string.

    Drawn over the world raster's view, where the bough lies in scene 11; her hand stays
    clear of the string's top end so that its nail and plug show.
    """
    v = WORLD
    g = v.grid()
    zelvi = people.ZELVI
    ax, ay = hung(11)[0].a

    def on_bough(wx, lift):
        return v.point(wx, house.bough_top(wx) + 4 + lift)

    legs = [on_bough(wx, 14) for wx in range(-650, -530, 10)]
    masks.paint(g, masks.capsule(g, legs, 3.6), zelvi.legs)
    masks.paint(g, masks.capsule(g, [on_bough(-668, 12), on_bough(-650, 12)], 3.2), zelvi.boots)
    masks.paint(g, masks.capsule(g, [on_bough(-536, 18), on_bough(-466, 18)], 5.2), zelvi.top)
    shoulder = on_bough(-478, 20)
    hand = v.point(ax - 30, ay + 2)
    elbow = ((shoulder[0] + hand[0]) / 2, max(shoulder[1], hand[1]) + 3)
    people.arm(g, zelvi, [shoulder, elbow, hand])
    neck_x = -446
    neck = on_bough(neck_x, 0)
    tail = masks.rect(g, round(neck[0]) - 2, round(neck[1]), 4, 18)
    masks.paint(g, tail, people.SCARF)
    for row in range(round(neck[1]) + 4, round(neck[1]) + 18, 6):
        g.rect(round(neck[0]) - 2, row, 4, 1, p.PAPER)
    cx, top = on_bough(-432, 56)
    people.head(g, zelvi, round(cx), round(top))
    g.outline()
    return g


def _zelvi_down():
    """Zelvi back on the ground by the oak, blowing on her frozen hands."""
    g, _ = people.figure(people.ZELVI, "mouth")
    return g


def pictures():
    """Every picture of the light scenes as texels, by path."""
    s7, s9 = nails(7), nails(9)
    shared = _shared(s7)
    # Marsk put every nail up beforehand, but for the one Zelvi holds the last string at.
    (held, lowest), = [(to_wall(11, s.a), to_wall(11, s.b)) for s in SCENES[11].strings if s.pinned]
    ready = s7 + s9 + [lowest]
    first = _world(ready, [], shared)
    wall = _world(ready, hung(7), shared)
    strung = _world(ready + [held], hung(7) + hung(9), shared)
    out = {}
    size, centre = _covering(BASE, [7])
    out[BASE] = first.cut(centre, size)
    size, centre = _covering(WALL, [8, 9, 11, 12])
    out[WALL] = wall.cut(centre, size)
    for scene in _showing(WALL):
        scenery.clear_box(out[WALL], placement(scene, WALL))
    dropped = np.asarray(ladder().image())
    out[LADDER] = dropped

    changed = _changed(strung, wall)
    centre = _centre(11, MORE_STRINGS)
    out[MORE_STRINGS] = strung.cut(centre, _bounding(changed, strung, centre), changed)

    finished = strung.copy()
    finished.lay(dropped, _centre(12, LADDER))
    for string in hung(11):
        _string_texels(finished, string)
    _stand(finished, _zelvi_down(), ZELVI_DOWN)
    climber = Canvas.of(_zelvi_in_oak(), WORLD)
    zelvi = climber.texels[..., 3] > 0
    drawn = zelvi | _through_holes(11)
    seen = strung.copy()
    seen.lay(dropped, _centre(11, LADDER))
    seen.texels[zelvi] = climber.texels[zelvi]
    centre = _centre(11, ZELVI_IN_OAK)
    out[ZELVI_IN_OAK] = seen.cut(centre, _bounding(drawn, seen, centre), drawn)

    below = wall.copy()
    for layer in (MORE_STRINGS, LADDER):
        below.lay(out[layer], _centre(12, layer))
    changed = _changed(finished, below) | _through_holes(12)
    centre = _centre(12, LAST_STRING)
    out[LAST_STRING] = finished.cut(centre, _bounding(changed, finished, centre), changed)

    climbing = strung.copy()
    climbing.lay(dropped, _centre(11, LADDER))
    _stand(climbing, people.figure(people.ZELVI, "climb", "back")[0], CLIMBER_FEET)
    out["sprites/zelvi_climb.png"] = climbing.cut(CLIMB_CENTRE, CLIMB_SIZE)
    out["sprites/bg_lights_off.png"] = np.asarray(party_view(lit=False).image())
    out["sprites/bg_lights_on.png"] = np.asarray(party_view(lit=True).image())
    return out


def party_view(lit):
    """The house and the oak at dusk with every string hung, seen from the garden where the
    party stands: the strings and the windows dark, or all lit."""
    v = DUSK_VIEW
    g = v.grid()
    look = house.DUSK if lit else replace(house.DUSK, glass=(p.INDIGO, p.NAVY, p.NAVY_DARK))
    house.garden(g, v, look)
    house.house(g, v, look)
    house.tree(g, v, look)
    for string in hung(7) + hung(9) + hung(11):
        _string_dots(g, v, string, lit)
    for person, x in PARTY:
        figure, _ = people.figure(person, "down", "back")
        g.paste(figure, x - people.CENTRE, PARTY_HEADS - people.HEAD_TOP)
    return g


def _string_dots(g, v, string, lit):
    """A string seen from afar: its wire, and a bulb every 20 units of its length."""
    points = cable_points(string)
    cells = [(round(v.x(x)), round(v.y(y))) for x, y in points]
    for (x0, y0), (x1, y1) in zip(cells, cells[1:]):
        g.line(x0, y0, x1, y1, p.PINE_DARK)
    links = np.hypot(*np.diff(points, axis=0).T)
    arc = np.concatenate([[0.0], np.cumsum(links)])
    bulbs = BULBS_LIT if lit else BULBS_DARK
    for i, at in enumerate(np.arange(10, arc[-1], 20)):
        k = int(np.searchsorted(arc, at))
        x, y = cells[min(k, len(cells) - 1)]
        core, glow = bulbs[i % len(bulbs)]
        if glow:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if tuple(g.pixels[y + dy, x + dx, :3]) not in LIT_CORES:
                    g.put(x + dx, y + dy, glow)
        g.put(x, y, core)
