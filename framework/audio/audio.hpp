#pragma once

// The audio module: what an entity plays and how, and the null audio.
#include "framework/audio/audio_player.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/audio/null_audio.hpp"
#include "framework/audio/playback_cycle.hpp"
#include "framework/audio/playback_settings.hpp"
