#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/audio_output.hpp"
#include "framework/backends/openal/openal_plugin.hpp"
#include "tests/audio/tone.hpp"
#include "tests/audio/whole_decode.hpp"
#include "tests/support/ogg_file.hpp"
#include "tests/support/run_until.hpp"
#include "tests/support/temp_dir.hpp"

namespace fw::audio_test {
namespace {

using std::chrono::milliseconds;
using ::testing::HasSubstr;

// OpenAL reads its configuration once, at its first call, so each test here must be the first
// to call it in its process; ctest runs every test in a process of its own.
void expect_first_openal_user() {
    static bool used = false;
    ASSERT_FALSE(std::exchange(used, true)) << "run each test of this program in a process of its own";
}

TEST(NoSoundDevice, SaysSoOnceAndPlaysSilentlyByDuration) {
    expect_first_openal_user();
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    App app;
    app.insert_resource(Assets<AudioSource>{});

    app.add_plugins(openal::OpenAlPlugin{});
    Assets<AudioSource>& sounds = *app.world().resource<Assets<AudioSource>>();
    const Entity entity = app.world().spawn(AudioPlayer{sounds.add(tone(milliseconds(300), 100.0, 0.5, 1000))},
                                            PlaybackSettings::DESPAWN);

    // The sound due to start is what waits for the opening to fail.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) app.update(milliseconds(100));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_THAT(printed, HasSubstr("No sound"));
    EXPECT_EQ(app.world().resource<openal::SoundDevice>()->output(), nullptr);
    EXPECT_TRUE(app.world().contains(entity));
    app.update(milliseconds(100));
    EXPECT_FALSE(app.world().contains(entity));
}

// A sound due before anything waited for the device starts in that frame, on a source of its own.
TEST(ADeviceStillOpening, StartsASoundDueInItsFirstFrame) {
    expect_first_openal_user();
    App app;
    app.insert_resource(Assets<AudioSource>{});
    app.add_plugins(openal::OpenAlPlugin{});
    Assets<AudioSource>& sounds = *app.world().resource<Assets<AudioSource>>();
    const Entity entity =
        app.world().spawn(AudioPlayer{sounds.add(tone(milliseconds(500), 440.0, 0.5))}, PlaybackSettings::DESPAWN);
    app.update(milliseconds(16));

    openal::SoundDevice& device = *app.world().resource<openal::SoundDevice>();
    EXPECT_TRUE(device.settled());
    ASSERT_NE(device.output(), nullptr) << "no OpenAL null device";
    const std::optional<ALuint> source = device.output()->source(entity);
    ASSERT_TRUE(source.has_value());
    ALint state = AL_INITIAL;
    alGetSourcei(*source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    EXPECT_EQ(app.world().get<PlaybackState>(entity)->stage, PlaybackStage::Playing);
}

// The samples of one channel of a 16-bit PCM wave file, as fractions of full scale.
struct Wave {
    std::uint32_t sample_rate = 0;
    std::vector<float> first_channel;
};

std::uint32_t little_endian(const std::vector<char>& bytes, const std::size_t at, const int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::optional<Wave> read_wave(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        return std::nullopt;
    }
    Wave wave;
    std::uint32_t channels = 0;
    std::uint32_t bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = little_endian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t body_end = std::min(bytes.size(), body + size);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            // 1 is plain PCM; 0xFFFE (extensible) names its PCM subformat further on.
            const std::uint32_t tag = little_endian(bytes, body, 2);
            if (tag != 1 && !(tag == 0xFFFE && little_endian(bytes, body + 24, 2) == 1)) return std::nullopt;
            channels = little_endian(bytes, body + 2, 2);
            wave.sample_rate = little_endian(bytes, body + 4, 4);
            bits = little_endian(bytes, body + 14, 2);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (bits != 16 || channels == 0) return std::nullopt;
            for (std::size_t frame = body; frame + 2 * channels <= body_end; frame += 2 * channels) {
                const auto sample = static_cast<std::int16_t>(little_endian(bytes, frame, 2));
                wave.first_channel.push_back(static_cast<float>(sample) / 32768.0f);
            }
        }
        at = body + size + size % 2;
    }
    return wave;
}

// Sends OpenAL's mix into a 16-bit wave file in `dir`, undithered, and returns its path.
std::filesystem::path use_wave_writer(const test_support::TempDir& dir) {
    const std::filesystem::path mix = dir.path() / "out.wav";
    const std::string general = "[general]\ndrivers = wave\nsample-type = int16\nfrequency = 44100\ndither = false\n";
    dir.write("alsoft.conf", general + "[wave]\nfile = " + mix.string() + "\n");
    ::setenv("ALSOFT_CONF", (dir.path() / "alsoft.conf").c_str(), 1);
    // A driver named in the environment would win over the file's.
    ::unsetenv("ALSOFT_DRIVERS");
    return mix;
}

TEST(WaveWriter, PlayedToneReachesTheMix) {
    expect_first_openal_user();
    const test_support::TempDir dir;
    const std::filesystem::path mix = use_wave_writer(dir);

    constexpr double frequency = 440.0;
    constexpr double amplitude = 0.5;
    {
        App app;
        app.insert_resource(Assets<AudioSource>{});
        app.add_plugins(openal::OpenAlPlugin{});
        ASSERT_NE(app.world().resource<openal::SoundDevice>()->output(), nullptr);
        Assets<AudioSource>& sounds = *app.world().resource<Assets<AudioSource>>();
        const Entity entity = app.world().spawn(AudioPlayer{sounds.add(tone(milliseconds(400), frequency, amplitude))},
                                                PlaybackSettings::DESPAWN);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (app.world().contains(entity) && std::chrono::steady_clock::now() < deadline) {
            app.update(milliseconds(10));
            std::this_thread::sleep_for(milliseconds(10));
        }
        ASSERT_FALSE(app.world().contains(entity));
    }  // closing the device completes the file

    const std::optional<Wave> wave = read_wave(mix);
    ASSERT_TRUE(wave.has_value()) << "no 16-bit PCM wave file was written";
    ASSERT_GT(wave->sample_rate, 0u);

    // The tone is the stretch between the first and the last clearly audible sample.
    const auto audible = [](const float s) { return std::abs(s) > 0.05f; };
    const auto first = std::find_if(wave->first_channel.begin(), wave->first_channel.end(), audible);
    ASSERT_NE(first, wave->first_channel.end()) << "the mix is silent";
    const auto last = std::find_if(wave->first_channel.rbegin(), wave->first_channel.rend(), audible).base();
    const double heard = static_cast<double>(last - first) / wave->sample_rate;
    EXPECT_NEAR(heard, 0.4, 0.05);

    // A mono source lands in each of two channels at no more than its own level.
    const float peak =
        std::abs(*std::max_element(first, last, [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(peak, 0.5 * amplitude * 0.7);
    EXPECT_LT(peak, amplitude * 1.05);

    int crossings = 0;
    for (auto it = first; it + 1 < last; ++it) crossings += (*it < 0.0f) != (*(it + 1) < 0.0f);
    EXPECT_NEAR(crossings / 2.0 / heard, frequency, frequency * 0.03);
}

// A streamed sound in a loop mixes exactly the samples of its whole decode, its last followed
// by its first: nothing lost, repeated or bent where the buffers meet or at the seam.
TEST(WaveWriter, StreamedLoopMixesItsSamplesStraightAcrossTheSeam) {
    expect_first_openal_user();
    const test_support::TempDir dir;
    const std::filesystem::path mix = use_wave_writer(dir);
    constexpr long rate = 44'100;
    // Not a whole number of stream buffers, so that the seam falls inside one.
    constexpr long frames = 2 * rate + 1234;
    const auto sample = [](const long frame, int) { return sweep(frame, frames, rate); };
    test_support::write_ogg(dir.prepare("assets/sounds/long.ogg"), 2, rate, frames, sample);
    const std::optional<AudioSource> whole = decode_whole(dir.path() / "assets/sounds/long.ogg");
    ASSERT_TRUE(whole.has_value());
    {
        App app;
        app.add_plugins(AssetPlugin(dir.path() / "assets"), openal::OpenAlPlugin{});
        ASSERT_NE(app.world().resource<openal::SoundDevice>()->output(), nullptr);
        const AssetServer& server = *app.world().resource<AssetServer>();
        const Handle<AudioSource> sound = server.load<AudioSource>("sounds/long.ogg");
        server.wait_idle();
        app.update(milliseconds(16));
        ASSERT_TRUE(app.world().resource<Assets<AudioSource>>()->get(sound)->streamed());
        const Entity entity = app.world().spawn(AudioPlayer{sound}, PlaybackSettings::LOOP);
        // Round the seam and half a second on.
        Duration previous{};
        bool wrapped = false;
        ASSERT_TRUE(test_support::run_until(app, [&] {
            const Duration position = app.world().get<PlaybackState>(entity)->position;
            wrapped = wrapped || position < previous;
            previous = position;
            return wrapped && position > milliseconds(600);
        }));
    }  // closing the device completes the file

    const std::optional<Wave> wave = read_wave(mix);
    ASSERT_TRUE(wave.has_value()) << "no 16-bit PCM wave file was written";
    ASSERT_EQ(wave->sample_rate, static_cast<std::uint32_t>(rate));
    const std::vector<float>& heard = wave->first_channel;
    const auto expected = [&](const std::size_t i) { return whole->samples[i % frames * 2] / 32768.0f; };

    // The sound starts where the mix first matches its first 50 ms best, near the first sound.
    const auto first = static_cast<std::size_t>(
        std::find_if(heard.begin(), heard.end(), [](const float s) { return std::abs(s) > 0.01f; }) - heard.begin());
    ASSERT_LT(first, heard.size()) << "the mix is silent";
    constexpr std::size_t probe = rate / 20;
    std::size_t start = first;
    double gain = 0.0;
    double best = 1e9;
    for (std::size_t at = first > 200 ? first - 200 : 0; at < first + 200; ++at) {
        double dot = 0.0;
        double norm = 0.0;
        for (std::size_t i = 0; i < probe; ++i) {
            dot += heard[at + i] * expected(i);
            norm += expected(i) * expected(i);
        }
        const double fit = std::sqrt(std::max(0.0, norm - dot * dot / norm));
        if (fit < best) {
            best = fit;
            start = at;
            gain = dot / norm;
        }
    }
    ASSERT_GT(gain, 0.3) << "the mix does not carry the sound";
    const std::size_t span = frames + rate / 2;
    ASSERT_GT(heard.size(), start + span) << "the mix stops short of the seam";

    // Every 10 ms from the start to half a second past the seam matches, to the 16-bit step.
    const std::size_t window = rate / 100;
    double worst = 0.0;
    std::size_t worst_at = 0;
    for (std::size_t at = 0; at + window <= span; at += window) {
        double error = 0.0;
        for (std::size_t i = at; i < at + window; ++i) error += std::pow(heard[start + i] - gain * expected(i), 2.0);
        const double rms = std::sqrt(error / window);
        if (rms > worst) {
            worst = rms;
            worst_at = at;
        }
    }
    EXPECT_LT(worst, 0.002) << "at " << static_cast<double>(worst_at) / rate << " s of " << frames / rate << " s, gain "
                            << gain;
}

}  // namespace
}  // namespace fw::audio_test
