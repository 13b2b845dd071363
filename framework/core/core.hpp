#pragma once

// The core module: time, timers, transforms, visibility and their propagation.
#include "framework/core/core_plugin.hpp"
#include "framework/core/propagate.hpp"
#include "framework/core/time.hpp"
#include "framework/core/timer.hpp"
#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
