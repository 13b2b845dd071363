#pragma once

#include <AL/al.h>

namespace fw::audio_test {

// An integer property of an OpenAL source, read from the current context.
inline ALint source_int(const ALuint source, const ALenum property) {
    ALint value = 0;
    alGetSourcei(source, property, &value);
    return value;
}

// A float property of an OpenAL source, read from the current context.
inline ALfloat source_float(const ALuint source, const ALenum property) {
    ALfloat value = 0.0f;
    alGetSourcef(source, property, &value);
    return value;
}

// Whether the source is playing, paused, stopped or initial.
inline ALint source_state(const ALuint source) { return source_int(source, AL_SOURCE_STATE); }

}  // namespace fw::audio_test
