"""The game's pictures, drawn in code: one palette, one grid, one outline weight."""
