#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "framework/assets/assets.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/ecs/entity.hpp"

namespace fw::openal {

// Resource: the open device with its current context, one AL buffer per sound in use and one
// AL source per playing entity. One per process, as the context is the process's current one.
// Going, it frees its sources, then its buffers, then the context and the device.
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
    // Stops and deletes `entity`'s source, if it has one.
    void remove_source(Entity entity);
    // Removes the source of every entity for which `keep(entity)` is false.
    template <class F>
    void retain_sources(F&& keep);
    // Deletes the buffers whose asset has left `sounds` and that no source plays.
    void free_buffers(const Assets<AudioSource>& sounds);

    // The source that plays `entity`'s sound, if it has one.
    std::optional<ALuint> source(Entity entity) const;
    // The buffer uploaded for `id`, if there is one.
    std::optional<ALuint> uploaded(AssetId<AudioSource> id) const;

private:
    struct Source {
        ALuint name = 0;
        AssetId<AudioSource> sound;
    };

    AudioOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    static void delete_source(ALuint name);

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
        delete_source(it->second.name);
        it = sources_.erase(it);
    }
}

}  // namespace fw::openal
