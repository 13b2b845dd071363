"""A small bitmap font for words painted into pictures (the title on the main menu).

Drawn by hand on a 7-row grid so that the painted words share the pictures' pixel grid
and come out the same on every machine. Holds only the letters the pictures use.
"""

GLYPHS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "i": [".#.", "...", "##.", ".#.", ".#.", ".#.", "###"],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "l": ["##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "&": [".##...", "#..#..", ".##...", ".##..#", "#..##.", "#...#.", ".###.#"],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}
ROWS = 7


def width(text, scale):
    """The width in art pixels of `text` written at `scale` (one space between letters)."""
    return sum((len(GLYPHS[c][0]) + 1) * scale for c in text) - scale


def write(g, text, x, y, scale, colour_of_row):
    """Write `text` with its top-left at (x, y); each font pixel is scale x scale art pixels.

    `colour_of_row(row)` gives the colour of each font row, so a word can be lit from the top.
    """
    for c in text:
        rows = GLYPHS[c]
        for r, line in enumerate(rows):
            for i, on in enumerate(line):
                if on == "#":
                    g.rect(x + i * scale, y + r * scale, scale, scale, colour_of_row(r))
        x += (len(rows[0]) + 1) * scale

