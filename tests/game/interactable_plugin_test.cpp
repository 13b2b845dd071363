/*
 * Checks the interactable plugin's wiring and its sound playback. The first test asks the
 * schedules for their run order and compares positions of the plugin's systems. The fixture gives
 * each sound effect a tone of its own length. It then lists the audio players alive after each
 * frame, to see which event starts which sound and when each sound despawns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "src/interactable/sounds.hpp"
#include "tests/audio/tone.hpp"
#include "tests/game/interactable_app.hpp"

namespace interactable::test {

namespace {

using std::chrono::milliseconds;

// Where `name` runs in `order`; the end when it is not there.
std::ptrdiff_t position(const std::vector<std::string>& order, const std::string& name) {
    // Gives order.size() for a missing name, since find returns the end iterator.
    return std::find(order.begin(), order.end(), name) - order.begin();
}

// Only the orders listed below are checked; the rest of the list only has to be present.
TEST(InteractablePlugin, RunsItsSystemsInTheDeclaredOrder) {
    InteractableApp game;
    game.frame();
    const std::vector<std::string> update = game.app.schedule(fw::Update).order();
    const auto at = [&](const std::string& name) { return position(update, name); };
    const std::string systems[] = {
        "interactable::dragable::select",
        "interactable::dragable::drag",
        "interactable::dragable::weld",
        "interactable::dragable::weld_all",
        "interactable::dragable::unweld",
        "interactable::cable::move_cable",
        "interactable::play_sounds",
        "interactable::connect",
        "interactable::cable::update_shader",
        "interactable::cable::cable_physics",
        "interactable::cable::cable_physics_move",
    };
    for (const std::string& name : systems) {
        // A missing system stops the test here, before any ordering check compares it at the end
        // index.
        ASSERT_LT(at(name), static_cast<std::ptrdiff_t>(update.size())) << name << " is not in the update schedule";
    }
    for (const char* after_select :
         {"interactable::dragable::drag", "interactable::dragable::weld", "interactable::dragable::weld_all",
          "interactable::dragable::unweld", "interactable::cable::move_cable"}) {
        EXPECT_LT(at("interactable::dragable::select"), at(after_select)) << after_select;
    }
    EXPECT_LT(at("interactable::dragable::unweld"), at("interactable::dragable::drag"));
    const std::vector<std::string> post_update = game.app.schedule(fw::PostUpdate).order();
    EXPECT_LT(position(post_update, "interactable::finished"), static_cast<std::ptrdiff_t>(post_update.size()));
}

// Sounds of 1000 frames a second that last exactly their length, one per effect.
class PlayingSounds : public ::testing::Test {
protected:
    PlayingSounds() {
        auto& sources = *game.app.world().resource<fw::Assets<fw::AudioSource>>();
        const auto sound = [&](const int ms) {
            // One tone per length, from 100 to 500 ms, sampled at 1000 frames a second as the
            // class comment says.
            return sources.add(fw::audio_test::tone(milliseconds(ms), 440, 0.5, 1000));
        };
        // The sounds are inserted after the app is built, and one frame is run so the tests start
        // from a settled app.
        game.app.insert_resource(Sounds{sound(100), sound(200), sound(300), sound(400), sound(500)});
        game.frame();
    }

    // The sounds that play, in the order of their ids.
    std::vector<std::uint64_t> playing() {
        std::vector<std::uint64_t> sounds;
        for (const auto [player, settings] :
             fw::Query<const fw::AudioPlayer, const fw::PlaybackSettings>(game.app.world())) {
            // Every player is also checked to despawn itself, play at volume and speed 1, and
            // start unpaused.
            EXPECT_EQ(settings.mode, fw::PlaybackMode::Despawn);
            EXPECT_EQ(settings.volume, 1.0f);
            EXPECT_EQ(settings.speed, 1.0f);
            EXPECT_FALSE(settings.paused);
            sounds.push_back(player.source.id().value);
        }
        // Sorting makes the comparison independent of query order; duplicates are kept, so two
        // weld events count twice.
        std::ranges::sort(sounds);
        return sounds;
    }
    // The ids of these sounds of the bank, in order.
    std::vector<std::uint64_t> ids(std::vector<fw::Handle<fw::AudioSource> Sounds::*> sounds) {
        std::vector<std::uint64_t> values;
        // Reads the chosen handle from the resource through a pointer to member.
        for (const auto sound : sounds) values.push_back((bank().*sound).id().value);
        std::ranges::sort(values);
        return values;
    }
    const Sounds& bank() { return *game.app.world().resource<Sounds>(); }

    InteractableApp game;
};

TEST_F(PlayingSounds, EveryEventPlaysItsOwnSoundUntilItEnds) {
    game.send(SoundEvent::WeldSound);
    game.send(SoundEvent::WeldSound);
    game.send(SoundEvent::DropSound);
    game.send(SoundEvent::PickupSound);
    game.send(SoundEvent::ClickSound);
    game.send(SoundEvent::UnweldSound);
    game.frame();
    EXPECT_EQ(playing(), ids({&Sounds::weld_sound, &Sounds::weld_sound, &Sounds::drop_sound, &Sounds::pickup_sound,
                              &Sounds::click_sound, &Sounds::unweld_sound}));
    // Each one is gone once it has played to its end: the pickup after 100 ms, the unweld after 500.
    for (int i = 0; i < 7; ++i) game.frame();
    EXPECT_EQ(playing(), ids({&Sounds::weld_sound, &Sounds::weld_sound, &Sounds::drop_sound, &Sounds::click_sound,
                              &Sounds::unweld_sound}));
    for (int i = 0; i < 30; ++i) game.frame();
    EXPECT_EQ(playing(), std::vector<std::uint64_t>{});
}

// Sends one click in its first run, after the sounds have been played that frame.
void click_late(fw::EventWriter<SoundEvent> sounds, fw::Local<bool> sent) {
    // The Local keeps its value between runs of this system; the test relies on it starting false.
    if (*sent) return;
    sounds.send(SoundEvent::ClickSound);
    *sent = true;
}

TEST_F(PlayingSounds, AnEventSentAfterTheSoundsWerePlayedPlaysInTheNextFrameOnce) {
    // Ordered after play_sounds, so its event misses the playing step of the frame it is sent in.
    game.app.add_systems(fw::Update, fw::system(click_late).after(play_sounds));
    game.frame();
    EXPECT_EQ(playing(), std::vector<std::uint64_t>{});
    game.frame();
    EXPECT_EQ(playing(), ids({&Sounds::click_sound}));
    game.frame();
    // Still one click: the event is played once and not again, and the 300 ms tone is still
    // running.
    EXPECT_EQ(playing(), ids({&Sounds::click_sound}));
}

}  // namespace

}  // namespace interactable::test
