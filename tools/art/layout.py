"""Where the puzzle pictures go: the boards, the goal points of their parts, the sizes.

The goal points are the scene script's, relative to the board's centre with y up, in
world units (one texel each). Sizes are in texels; the pictures are drawn to them, and
a picture's size is its hit box in the game, so these numbers are level design: every
part fits its board at every goal with room to spare, and parts on neighbouring goals
stay apart.
"""

WINDOW = (1280, 720)

#: Every part kind's picture size (width, height) in texels.
PART_SIZES = {
    "thingo": (22, 32),
    "other_thingo": (52, 32),
    "rom": (72, 56),
    "dram": (80, 96),
    "buffer_chip": (64, 64),
    "gpu_chip": (120, 120),
    "dvi": (44, 96),
    "hdmi": (36, 64),
    "vrm2": (28, 36),
    "vrm": (40, 44),
    "power_connector": (48, 64),
    "gpu_thingo": (52, 52),
    "soundchip": (56, 56),
    "usb": (48, 72),
    "ethernet": (44, 60),
    "pcie": (280, 24),
    "ram_connector": (32, 300),
    "pins": (80, 28),
}


class Board:
    """A puzzle board: its picture's size, where the script puts it, its parts' goals."""

    def __init__(self, size, position, goals, blueprint_position):
        self.size = size
        self.position = position
        self.goals = goals
        self.blueprint_position = blueprint_position

    def placements(self):
        """(kind, goal) for every part of the board, in the script's order."""
        return [(kind, goal) for kind, points in self.goals.items() for goal in points]


RAM = Board(
    size=(876, 360),
    position=(200, 0),
    blueprint_position=(250, 250),
    goals={
        "thingo": [(-27, -127), (265, -123), (229, -124), (198, -125), (2, -124), (-56, -129)],
        "rom": [(100, 121)],
        "other_thingo": [(-114, -128), (-193, -125), (-270, -124), (-350, -122), (406, -119), (320, -121)],
        "dram": [
            (-38, -43), (-35, 85), (-254, -37), (-251, 92), (-353, -39), (-351, 90),
            (244, -38), (248, 92), (352, -39), (357, 93), (-149, 86), (-146, -45),
        ],
        "buffer_chip": [(102, 3)],
    },
)

GPU = Board(
    size=(696, 432),
    position=(200, 0),
    blueprint_position=(250, 250),
    goals={
        "gpu_chip": [(68, 14)],
        "dvi": [(-298, -134)],
        "vrm2": [
            (-186, 120), (-83, 84), (-187, 23), (-91, 0), (-181, -55), (-87, -78),
            (-174, -123), (-90, -147), (316, 187), (276, 186), (233, 185),
        ],
        "vrm": [(-131, -144), (-130, -77), (-135, 1), (-130, 84), (235, 128)],
        "power_connector": [(314, 129), (316, 44)],
        "gpu_thingo": [(-8, 155), (79, 150), (163, 146), (209, 36), (205, -52), (203, -138)],
        "hdmi": [(-296, 100), (-304, -23)],
    },
)

MOTHERBOARD = Board(
    size=(876, 600),
    position=(200, 0),
    blueprint_position=(460, 180),
    goals={
        "vrm2": [(286, 190), (188, -170), (-142, -95), (-185, -93), (-230, -92)],
        "vrm": [(-90, -96), (-37, -95), (19, -95), (184, -123), (292, 136)],
        "hdmi": [(-402, -193)],
        "soundchip": [(308, 260)],
        "usb": [(-396, 130), (-392, 32), (-392, -68)],
        "ethernet": [(-411, 250)],
        "pcie": [(-116, -167)],
        "ram_connector": [(126, 28), (238, 28)],
        "pins": [(-126, 132)],
    },
)

#: Where the graphics card's case sits on its board once attached.
CASE_OFFSET = (0, 25)
CASE_SIZE = (520, 430)
