/*
 * Startup system that spawns what lasts for the whole run and then opens the main menu. It inserts
 * the `Sounds` resource holding five effects, starts the looping music, and spawns the dialogue
 * box sprite, the 2D camera and the score text. Last it sets `MenuManager::current` to `Main`, and
 * the menu spawn system builds that screen when it sees the change.
 */
#include "src/main/setup.hpp"

#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/core/transform.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/color.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "src/interactable/sounds.hpp"
#include "src/menu/ui_font.hpp"
#include "src/scene_manager/components.hpp"

namespace game {

void setup(fw::Commands commands, fw::Res<fw::AssetServer> assets, fw::ResMut<menu::MenuManager> menus) {
    // The five effect handles go into one resource, so a system can take all of them together by
    // field.
    commands.insert_resource(interactable::Sounds{
        .pickup_sound = assets->load<fw::AudioSource>("sounds/pickup.ogg"),
        .drop_sound = assets->load<fw::AudioSource>("sounds/drop.ogg"),
        .weld_sound = assets->load<fw::AudioSource>("sounds/weld.ogg"),
        .click_sound = assets->load<fw::AudioSource>("sounds/click.ogg"),
        .unweld_sound = assets->load<fw::AudioSource>("sounds/unweld.ogg"),
    });

    // `LOOP` keeps the track playing for as long as this player entity lives.
    commands.spawn(fw::AudioPlayer{assets->load<fw::AudioSource>("sounds/Acoustic Circuits02.ogg")},
                   fw::PlaybackSettings::LOOP);

    // Centred below the window, so only its top shows: the box that dialogue lines drop into.
    commands.spawn(fw::Sprite{.image = assets->load<fw::Image>("sprites/dialouge_box.png")},
                   fw::Transform::from_xyz(5.0f, -400.0f, 1.0f));

    commands.spawn(fw::Camera2d{});

    // Section 0 shows the accuracy and section 1 the progress or the prompt to continue.
    const fw::Handle<fw::Font> font = menu::load_ui_font(*assets);
    // The `ScoreUI` marker lets a query on that marker find this one text; both sections stay as
    // set here until something overwrites them.
    commands.spawn(fw::Text{.sections = {{"", font, 50.0f, fw::white}, {"Complete", font, 50.0f, fw::white}},
                            .alignment = fw::TextAlignment::Center,
                            .bounds = {}},
                   fw::ScreenPosition{.right = 5.0f, .bottom = 5.0f}, scene_manager::ScoreUI{});

    // Setting the resource is all it takes to open a menu: `spawn_main_menu` sees the change from
    // none to `Main` and builds the screen.
    menus->current = menu::MenuKind::Main;
}

}  // namespace game
