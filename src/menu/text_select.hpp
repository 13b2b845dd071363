#pragma once

#include <cstddef>
#include <optional>

#include "framework/ecs/events.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/color.hpp"
#include "framework/render/text.hpp"
#include "src/engine/cursor.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/sounds.hpp"
#include "src/menu/menu_manager.hpp"

namespace menu {

// The line under the cursor.
inline constexpr fw::Color hover_color{0.0f, 1.0f, 1.0f, 1.0f};
// The line under the cursor while `MenuClick` is held.
inline constexpr fw::Color held_color{0.0f, 0.0f, 1.0f, 1.0f};
// The line under the cursor in the frame `MenuClick` is released.
inline constexpr fw::Color released_color{0.5f, 0.0f, 0.5f, 1.0f};

// System (Update): colours the line under the cursor of every menu text, clicks when the
// hovered line changes, sounds a released click over a line, and points the cursor at lines.
void text_select(fw::Query<fw::Text, fw::With<TextSelect>> texts, fw::Res<engine::input_handler::InputHandler> input,
                 fw::ResMut<engine::Mouse> mouse, fw::EventWriter<interactable::SoundEvent> sounds,
                 fw::Local<std::optional<std::size_t>> previous_row);

}  // namespace menu
