"""Every picture of the story's scenes: the door, the light scenes at Marsk's house, the party."""

from PIL import Image

from art import doorway, light_scenes, party


def pictures():
    """A dict from a path under assets/ to its picture (a Pillow RGBA image)."""
    out = {path: grid.image() for path, grid in party.pictures().items()}
    for module in (doorway, light_scenes):
        out.update((path, Image.fromarray(t, "RGBA")) for path, t in module.pictures().items())
    return out
