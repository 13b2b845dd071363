"""Every picture of the story's scenes: the door, the light scenes at Marsk's house, the party."""

from PIL import Image

from art import doorway, light_scenes, party


def pictures():
    """A dict from a path under assets/ to its picture (a Pillow RGBA image)."""
    out = {path: grid.image() for module in (doorway, party) for path, grid in module.pictures().items()}
    out.update((path, Image.fromarray(t, "RGBA")) for path, t in light_scenes.pictures().items())
    return out
