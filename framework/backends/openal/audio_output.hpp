#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "framework/assets/assets.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/backends/openal/stream.hpp"
#include "framework/ecs/entity.hpp"

namespace fw::openal {

// Resource: the open device with its current context, one AL buffer per whole-decoded sound in
// use and one AL source per playing entity, with a stream of its own for a streamed sound. One
// per process, as the context is the process's current one. Going, it frees its sources, then
// its buffers, then the context and the device.
class AudioOutput {
public:
    // Opens the default device and a context on it; nullopt, with the reason in `why`, if
    // either fails.
    static std::optional<AudioOutput> open(std::string& why);

    AudioOutput(AudioOutput&& other) noexcept;
    AudioOutput& operator=(AudioOutput&&) = delete;
    ~AudioOutput();

    // The buffer that holds `sound`'s samples, uploaded on first use; nullopt after printing
    // one line if AL refuses them.
    std::optional<ALuint> buffer(AssetId<AudioSource> id, const AudioSource& sound);
    // A new source for `entity` on `id`'s buffer; nullopt after printing one line if AL has
    // no source to give.
    std::optional<ALuint> add_source(Entity entity, AssetId<AudioSource> id, ALuint buffer);
    // A new source for `entity` that streams the streamed sound `sound`, its queue filled; nullopt
    // after printing one line if AL has no source or buffers to give or the sound cannot play.
    std::optional<ALuint> add_stream(Entity entity, AssetId<AudioSource> id, const AudioSource& sound, bool loop);
    // Stops and deletes `entity`'s source, if it has one.
    void remove_source(Entity entity);
    // Removes the source of every entity for which `keep(entity)` is false.
    template <class F>
    void retain_sources(F&& keep);
    // Deletes the buffers whose asset has left `sounds` and that no source plays.
    void free_buffers(const Assets<AudioSource>& sounds);

    // The source that plays `entity`'s sound, if it has one.
    std::optional<ALuint> source(Entity entity) const;
    // The stream that feeds `entity`'s source, if it plays a streamed sound.
    Stream* stream(Entity entity) const;
    // The buffer uploaded for `id`, if there is one.
    std::optional<ALuint> uploaded(AssetId<AudioSource> id) const;

private:
    struct Source {
        ALuint name = 0;
        AssetId<AudioSource> sound;
        std::unique_ptr<Stream> stream = nullptr;  // deleted before the source it feeds
    };

    AudioOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    // Deletes `source`'s stream, then the AL source.
    static void release(Source& source);
    static void delete_source(ALuint name);
    // A new AL source; nullopt after printing one line if AL has none to give.
    static std::optional<ALuint> new_source();

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<AssetId<AudioSource>, ALuint> buffers_;
    std::unordered_map<Entity, Source> sources_;
};

template <class F>
void AudioOutput::retain_sources(F&& keep) {
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (keep(it->first)) {
            ++it;
            continue;
        }
        release(it->second);
        it = sources_.erase(it);
    }
}

}  // namespace fw::openal
