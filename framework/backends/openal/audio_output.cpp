/*
 * Keeps the OpenAL device and context open, with a cache of uploaded buffers keyed by sound asset
 * and a map from each entity to its playing source. A caller gets or uploads a buffer through
 * `buffer` and passes it to `add_source`, or calls `add_stream` for a streamed sound.
 * `retain_sources`, `remove_source` and `free_buffers` prune the two maps. Sources are deleted
 * before the buffers they may hold, and the context is made current again before anything is freed
 * at the end.
 */
#include "framework/backends/openal/audio_output.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

namespace fw::openal {

std::optional<AudioOutput> AudioOutput::open(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "no OpenAL device could be opened";
        return std::nullopt;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that exists but cannot be made current is destroyed too, so a failed open leaves
    // neither a context nor a device behind.
    if (!context || !alcMakeContextCurrent(context)) {
        why = "no OpenAL context could be made on the device";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return std::nullopt;
    }
    return AudioOutput(device, context);
}

AudioOutput::AudioOutput(AudioOutput&& other) noexcept
    : device_(std::exchange(other.device_, nullptr)),
      context_(std::exchange(other.context_, nullptr)),
      buffers_(std::move(other.buffers_)),
      sources_(std::move(other.sources_)) {
    // A moved-from map is valid but unspecified; clearing it leaves the other side nothing to
    // free, and its null `device_` makes its destructor return at once.
    other.buffers_.clear();
    other.sources_.clear();
}

AudioOutput::~AudioOutput() {
    if (!device_) return;
    // Sources and buffers belong to the current context and device: delete them while both live.
    alcMakeContextCurrent(context_);
    // Sources go first, each with its stream, because AL will not delete a buffer that a source
    // still has attached or queued.
    for (auto& [entity, source] : sources_) release(source);
    sources_.clear();
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::optional<ALuint> AudioOutput::buffer(const AssetId<AudioSource> id, const AudioSource& sound) {
    // A cached buffer is returned without checking its channels again, so the check below runs
    // once per asset.
    if (const auto found = buffers_.find(id); found != buffers_.end()) return found->second;
    if (sound.channels != 1 && sound.channels != 2) {
        std::cerr << "Cannot play a sound of " << sound.channels << " channels: only mono and stereo play\n";
        return std::nullopt;
    }
    // Clears any error left by earlier calls, so the check below sees only this call's error.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        std::cerr << "OpenAL has no buffer left for a sound\n";
        return std::nullopt;
    }
    const ALenum format = sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // Bytes of 16-bit samples: 1000 samples make 2000 bytes.
    const auto bytes = static_cast<ALsizei>(sound.samples.size() * sizeof(std::int16_t));
    alBufferData(buffer, format, sound.samples.data(), bytes, static_cast<ALsizei>(sound.sample_rate));
    if (alGetError() != AL_NO_ERROR) {
        std::cerr << "OpenAL refused a sound of " << sound.sample_rate << " Hz and " << sound.samples.size()
                  << " samples\n";
        // The buffer is deleted rather than cached, so a later call tries the upload again.
        alDeleteBuffers(1, &buffer);
        return std::nullopt;
    }
    buffers_.emplace(id, buffer);
    return buffer;
}

std::optional<ALuint> AudioOutput::new_source() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        std::cerr << "OpenAL has no source left: a sound is skipped\n";
        return std::nullopt;
    }
    return source;
}

std::optional<ALuint> AudioOutput::add_source(const Entity entity, const AssetId<AudioSource> id, const ALuint buffer) {
    // An entity holds at most one source. `emplace` never replaces an existing key, so without
    // this the old entry would stay and the new source would go unrecorded.
    remove_source(entity);
    const std::optional<ALuint> source = new_source();
    if (!source) return std::nullopt;
    alSourcei(*source, AL_BUFFER, static_cast<ALint>(buffer));
    sources_.emplace(entity, Source{.name = *source, .sound = id});
    return source;
}

std::optional<ALuint> AudioOutput::add_stream(const Entity entity, const AssetId<AudioSource> id,
                                              const AudioSource& sound, const bool loop) {
    remove_source(entity);
    const std::optional<ALuint> source = new_source();
    if (!source) return std::nullopt;
    std::unique_ptr<Stream> stream = Stream::open(*source, sound, loop);
    if (!stream) {
        // The source is not in `sources_` yet, so it is deleted here directly.
        delete_source(*source);
        return std::nullopt;
    }
    sources_.emplace(entity, Source{.name = *source, .sound = id, .stream = std::move(stream)});
    return source;
}

void AudioOutput::remove_source(const Entity entity) {
    const auto found = sources_.find(entity);
    if (found == sources_.end()) return;
    release(found->second);
    sources_.erase(found);
}

void AudioOutput::release(Source& source) {
    // The stream goes first because its destructor stops the source and detaches its buffers.
    source.stream.reset();
    delete_source(source.name);
}

void AudioOutput::delete_source(ALuint name) {
    alSourceStop(name);
    alDeleteSources(1, &name);
}

void AudioOutput::free_buffers(const Assets<AudioSource>& sounds) {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        const AssetId<AudioSource> id = it->first;
        // A buffer stays while its asset is still in the store or any source was made for it;
        // every source is checked for every buffer.
        const bool played =
            std::any_of(sources_.begin(), sources_.end(), [id](const auto& entry) { return entry.second.sound == id; });
        if (sounds.contains(id) || played) {
            ++it;
            continue;
        }
        alDeleteBuffers(1, &it->second);
        it = buffers_.erase(it);
    }
}

std::optional<ALuint> AudioOutput::source(const Entity entity) const {
    const auto found = sources_.find(entity);
    if (found == sources_.end()) return std::nullopt;
    return found->second.name;
}

Stream* AudioOutput::stream(const Entity entity) const {
    const auto found = sources_.find(entity);
    return found == sources_.end() ? nullptr : found->second.stream.get();
}

std::optional<ALuint> AudioOutput::uploaded(const AssetId<AudioSource> id) const {
    const auto found = buffers_.find(id);
    if (found == buffers_.end()) return std::nullopt;
    return found->second;
}

}  // namespace fw::openal
