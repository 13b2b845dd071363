"""Every picture that the player handles or reads: boards, parts, blueprints, modules, the
case, the table, the dialogue slip and box, the lights and the menu backgrounds."""

from art import boards, layout, modules, parts, scenery


def pictures():
    """A dict from a path under assets/ to its picture (a Pillow RGBA image)."""
    ram, gpu, mobo = boards.ram_board(), boards.gpu_board(), boards.motherboard()
    shroud = modules.case()
    ram_full = modules.assembled(layout.RAM, ram)
    gpu_full = modules.assembled(layout.GPU, gpu)
    grids = {
        "sprites/ram_board.png": ram,
        "sprites/gpu_board.png": gpu,
        "sprites/motherboard.png": mobo,
        "sprites/bp_ram.png": modules.blueprint(layout.RAM, boards.ram_board(small_parts=False)),
        "sprites/bp_gpu.png": modules.blueprint(layout.GPU, boards.gpu_board(small_parts=False)),
        "sprites/bp_motherboard.png": modules.blueprint(layout.MOTHERBOARD, boards.motherboard(small_parts=False)),
        "sprites/gpu_case.png": shroud,
        "sprites/ram_complete.png": modules.ram_complete(ram_full),
        "sprites/gpu_complete.png": modules.gpu_complete(gpu_full, shroud),
        "sprites/ram_connected.png": modules.ram_connected(),
        "sprites/gpu_connected.png": modules.gpu_connected(),
        "sprites/table.png": scenery.table(),
        "sprites/blank.png": scenery.blank(),
        "sprites/dialouge_box.png": scenery.dialogue_box(),
        "sprites/lights.png": scenery.lights(),
        "sprites/lights end.png": scenery.lights_end(),
        "sprites/bg_menu.png": scenery.menu_panel(),
        "sprites/bg_night.png": scenery.night(),
    }
    for kind in layout.PART_SIZES:
        grids[f"sprites/{kind}.png"] = parts.part(kind)
    return {path: grid.image() for path, grid in grids.items()}
