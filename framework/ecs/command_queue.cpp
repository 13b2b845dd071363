#include "framework/ecs/command_queue.hpp"

namespace fw {

void CommandQueue::apply(World& world) {
    // Swapped out first: a command may queue more, which wait for the next apply.
    std::swap(commands_, applying_);
    for (auto& command : applying_) command->apply(world);
    applying_.clear();
}

}  // namespace fw
