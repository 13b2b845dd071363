#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace fw {

class World;

// Deferred changes to the world, applied together in the order they were queued.
class CommandQueue {
public:
    // Queues `command`, a callable taking `World&`.
    template <class F>
    void push(F&& command) {
        commands_.push_back(std::make_unique<Command<std::decay_t<F>>>(std::forward<F>(command)));
    }

    // Applies every queued command in order and empties the queue.
    void apply(World& world);

    // Whether nothing is queued.
    bool empty() const { return commands_.empty(); }

private:
    struct Erased {
        virtual ~Erased() = default;
        virtual void apply(World& world) = 0;
    };
    template <class F>
    struct Command final : Erased {
        explicit Command(F f) : function(std::move(f)) {}
        void apply(World& world) override { function(world); }
        F function;
    };

    std::vector<std::unique_ptr<Erased>> commands_;
    std::vector<std::unique_ptr<Erased>> applying_;  // kept so its capacity serves the next frame
};

}  // namespace fw
