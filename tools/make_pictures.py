#!/usr/bin/python3
# Usage: /usr/bin/python3 tools/make_pictures.py  -- rewrites every picture under assets/sprites/
"""Every picture of the game, drawn with Pillow and NumPy from tools/art/.

Each module of tools/art/ that draws pictures has `pictures()`, a dict from a path under
assets/ to a Pillow RGBA image. Every run gives the same bytes: drawing is deterministic
(fixed seeds) and the PNG files are written without time stamps or other metadata.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from art import play, story  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def main():
    pictures = {}
    for module in (play, story):
        for path, image in module.pictures().items():
            if path in pictures:
                raise SystemExit(f"{path} is drawn twice")
            pictures[path] = image
    for path, image in sorted(pictures.items()):
        target = ASSETS / path
        target.parent.mkdir(parents=True, exist_ok=True)
        image.convert("RGBA").save(target, format="PNG", optimize=True)
    print(f"wrote {len(pictures)} pictures")


if __name__ == "__main__":
    main()
