#pragma once

#include <cstdint>

#include "framework/ecs/system_param.hpp"
#include "src/engine/input_handler.hpp"

namespace save {

// System (Startup): loads "binds.sav" over the bindings in `map`.
void load_keybinds(fw::ResMut<engine::input_handler::InputMap> map);

// Replaces every binding with the records of "binds.sav", or, when the file cannot be opened,
// is not a regular file, is short or holds a value outside the numbering, prints one line and
// changes nothing.
void read_binds_file(engine::input_handler::InputMap& map);

// Writes the bindings to "binds.sav", 16 bytes per action. A failed write prints one line
// and leaves any older file as it was.
void save_binds(const engine::input_handler::InputMap& map);

// Writes the scene reached, at most 25, as the one byte of "progress.sav". A failed write
// prints one line and leaves any older file as it was.
void save_progress(std::uint8_t scene_index);

// The scene that "progress.sav" names: its first byte, or 0 when the file is missing, empty
// or cannot be read. Prints nothing.
std::uint8_t read_progress();

}  // namespace save
