#pragma once

// The whole entity-component-system layer.
#include "framework/ecs/commands.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/hierarchy.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/schedule.hpp"
#include "framework/ecs/system.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/ecs/world.hpp"
