#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/assets/load_result.hpp"
#include "tests/audio/whole_decode.hpp"

namespace fw::audio_test {
namespace {

constexpr std::string_view music_path = "sounds/Acoustic Circuits02.ogg";

// A sound of the assets folder, decoded whole.
LoadResult<AudioSource> decode(const std::string_view path) {
    std::optional<AudioSource> sound = decode_whole(default_assets_root() / path);
    if (!sound) return LoadError{"does not decode"};
    return std::move(*sound);
}

// Samples of one channel, as fractions of full scale.
std::vector<double> channel(const AudioSource& sound, const std::size_t which) {
    std::vector<double> out;
    for (std::size_t i = which; i < sound.samples.size(); i += sound.channels)
        out.push_back(sound.samples[i] / 32768.0);
    return out;
}

// The root mean square, in decibels of full scale, of `count` frames from `first` on, every channel.
double rms_db(const AudioSource& sound, const std::size_t first, const std::size_t count) {
    const auto begin = sound.samples.begin() + static_cast<std::ptrdiff_t>(first * sound.channels);
    double sum = 0.0;
    std::for_each(begin, begin + static_cast<std::ptrdiff_t>(count * sound.channels),
                  [&](const double s) { sum += (s / 32768.0) * (s / 32768.0); });
    return 10.0 * std::log10(sum / static_cast<double>(count * sound.channels));
}

// The same over the whole sound.
double rms_db(const AudioSource& sound) { return rms_db(sound, 0, sound.samples.size() / sound.channels); }

// The 99.9th percentile of |x|: how large the ordinary values are, leaving out the rarest.
double ordinary(std::vector<double> x) {
    for (double& v : x) v = std::abs(v);
    const auto at = x.begin() + static_cast<std::ptrdiff_t>(x.size() * 999 / 1000);
    std::nth_element(x.begin(), at, x.end());
    return *at;
}

// The music decoded once for all its tests.
class Music : public testing::Test {
protected:
    static void SetUpTestSuite() { decoded_ = decode(music_path); }
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(default_assets_root() / music_path));
        const auto* error = std::get_if<LoadError>(&decoded_);
        ASSERT_EQ(error, nullptr) << error->reason;
    }
    static const AudioSource& music() { return std::get<AudioSource>(decoded_); }
    static std::size_t frames() { return music().samples.size() / music().channels; }

private:
    inline static LoadResult<AudioSource> decoded_;
};

TEST_F(Music, IsAMinuteOrMoreAt44kHz) {
    EXPECT_EQ(music().sample_rate, 44'100u);
    EXPECT_GE(music().channels, 1u);
    EXPECT_LE(music().channels, 2u);
    EXPECT_GE(music().duration(), std::chrono::seconds(60));
}

// Played in a loop, the last sample is followed by the first: that step, and the bend in the
// wave there, are no larger than the ordinary ones inside the track, and neither end is silent.
TEST_F(Music, ItsLastSampleLeadsIntoItsFirst) {
    const std::size_t n = frames();
    const std::size_t ms20 = music().sample_rate / 50;
    for (std::size_t c = 0; c < music().channels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const std::vector<double> x = channel(music(), c);
        std::vector<double> steps(n - 1);
        std::vector<double> bends(n - 2);
        for (std::size_t i = 0; i + 1 < n; ++i) steps[i] = x[i + 1] - x[i];
        for (std::size_t i = 0; i + 2 < n; ++i) bends[i] = x[i + 2] - 2 * x[i + 1] + x[i];

        EXPECT_LE(std::abs(x[0] - x[n - 1]), ordinary(steps));
        EXPECT_LE(std::abs(x[0] - 2 * x[n - 1] + x[n - 2]), ordinary(bends));
    }
    const double whole = rms_db(music());
    EXPECT_GT(rms_db(music(), 0, ms20), whole - 12.0) << "a gap at the start";
    EXPECT_GT(rms_db(music(), n - ms20, ms20), whole - 12.0) << "a gap at the end";
}

// The last second and the first, heard one after the other, are about as loud.
TEST_F(Music, IsAsLoudAcrossTheLoopPoint) {
    const std::size_t second = music().sample_rate;
    EXPECT_NEAR(rms_db(music(), frames() - second, second), rms_db(music(), 0, second), 3.0);
}

// The effects stay audible over the music: it is well under the quietest of them on the
// whole, and even its loudest second is under every one.
TEST_F(Music, SitsUnderTheSoundEffects) {
    double loudest_second = -200.0;
    for (std::size_t first = 0; first + music().sample_rate <= frames(); first += music().sample_rate) {
        loudest_second = std::max(loudest_second, rms_db(music(), first, music().sample_rate));
    }
    for (const std::string name : {"pickup", "drop", "weld", "click", "unweld"}) {
        SCOPED_TRACE(name);
        const LoadResult<AudioSource> effect = decode("sounds/" + name + ".ogg");
        ASSERT_TRUE(std::holds_alternative<AudioSource>(effect));
        const double effect_db = rms_db(std::get<AudioSource>(effect));
        EXPECT_LT(rms_db(music()), effect_db - 6.0);
        EXPECT_LT(loudest_second, effect_db);
    }
}

}  // namespace
}  // namespace fw::audio_test
