"""Every picture of the story's scenes: the door, the light scenes at Marsk's house, the party."""

from PIL import Image

from art import light_scenes


def pictures():
    """A dict from a path under assets/ to its picture (a Pillow RGBA image)."""
    texels = dict(light_scenes.layers())
    return {path: Image.fromarray(t, "RGBA") for path, t in texels.items()}
