"""The one palette of every picture in the game.

Each colour family has two or three tones, light first; pictures are lit from the top
left, so the light tone faces up and left and the dark tone down and right. Colours are
(red, green, blue) in sRGB; a picture adds its own alpha.
"""

# Night sky and shadows
NAVY_DARK = (14, 18, 40)
NAVY = (26, 34, 68)
INDIGO = (48, 52, 104)
INDIGO_LIGHT = (76, 82, 146)

# Warm light
WINDOW_YELLOW = (255, 218, 120)
WINDOW_YELLOW_DARK = (222, 166, 72)
CANDLE_ORANGE = (246, 140, 52)
CANDLE_ORANGE_DARK = (190, 88, 36)

# A winter sunset's pink
PINK_LIGHT = (248, 176, 188)
PINK = (220, 112, 148)

# Holiday red and pine green
RED_LIGHT = (232, 72, 72)
RED = (188, 36, 48)
RED_DARK = (118, 20, 36)
PINE_LIGHT = (74, 152, 88)
PINE = (36, 104, 64)
PINE_DARK = (18, 62, 44)

# Snow
SNOW = (244, 248, 252)
SNOW_SHADE = (196, 210, 228)
BLUE_GREY = (130, 146, 176)
BLUE_GREY_DARK = (86, 98, 128)

# Wood
WOOD_LIGHT = (196, 140, 90)
WOOD = (150, 98, 60)
WOOD_DARK = (96, 60, 40)

# Circuit boards
BOARD_LIGHT = (62, 150, 96)
BOARD = (34, 112, 70)
BOARD_DARK = (20, 72, 48)
COPPER = (214, 128, 70)
GOLD = (236, 196, 84)
GOLD_DARK = (178, 132, 46)
CHIP_BLACK = (34, 34, 40)
CHIP_GREY = (72, 74, 84)
SILVER = (190, 196, 206)

# Blueprint paper and its drawn lines
BLUEPRINT = (36, 88, 160)
BLUEPRINT_LINE = (128, 176, 232)

# People
SKIN_LIGHT = (246, 204, 170)
SKIN = (214, 160, 120)
SKIN_DARK = (140, 92, 64)

# Paper and the outline around people and items
PAPER = (250, 244, 226)
PAPER_SHADE = (226, 214, 186)
OUTLINE = (20, 16, 24)
