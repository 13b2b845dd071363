/*
 * Highlights menu lines each frame. For every `TextSelect` text it maps the cursor height to a
 * line with `menu_row_at`, sets all lines back to black and colours the hovered one by the state
 * of `MenuClick`. It also sets the cursor icon and sends sound events.
 */
#include "src/menu/text_select.hpp"

#include "framework/ecs/fail.hpp"
#include "src/menu/menu_row.hpp"

namespace menu {

using engine::input_handler::Action;
using engine::input_handler::index_of;
using interactable::SoundEvent;

void text_select(fw::Query<fw::Text, fw::With<TextSelect>> texts, fw::Res<engine::input_handler::InputHandler> input,
                 fw::ResMut<engine::Mouse> mouse, fw::EventWriter<SoundEvent> sounds,
                 fw::Local<std::optional<std::size_t>> previous_row) {
    const std::size_t click = index_of(Action::MenuClick);
    for (fw::Text& text : texts) {
        if (text.sections.empty()) fw::fail("a menu text has no lines");
        const std::optional<std::size_t> row =
            menu_row_at(text.sections.front().font_size, mouse->position.y, text.sections.size());
        if (row != *previous_row) sounds.send(SoundEvent::ClickSound);
        *previous_row = row;

        // Every colour is set anew each frame, so a highlight lasts as long as its cause.
        for (fw::TextSection& section : text.sections) section.color = fw::black;
        if (!row) {
            mouse->icon = fw::CursorIcon::Default;
            continue;
        }
        fw::Color color = hover_color;
        // The release is checked before the hold, so the release frame shows `released_color` and
        // sounds once.
        if (input->just_released[click]) {
            sounds.send(SoundEvent::UnweldSound);
            color = released_color;
        } else if (input->pressed[click]) {
            color = held_color;
        }
        mouse->icon = fw::CursorIcon::Pointer;
        text.sections[*row].color = color;
    }
}

}  // namespace menu
