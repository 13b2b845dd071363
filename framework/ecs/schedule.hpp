#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ecs/system.hpp"
#include "framework/ecs/world.hpp"

namespace fw {

// The systems of one schedule, run one at a time in an order that honours every declared
// `before` and `after` and otherwise follows registration order.
class Schedule {
public:
    explicit Schedule(std::string name) : name_(std::move(name)) {}

    // Adds a system; the order is fixed again at the next run.
    void add(SystemConfig config);

    // Fixes the run order; stops the program naming the systems if the constraints form a cycle.
    void build();

    // Runs every system in order, then applies the commands they queued.
    void run(World& world);

    // The systems' names in run order (after `build`).
    std::vector<std::string> order() const;

private:
    struct Entry {
        std::unique_ptr<System> system;
        std::vector<SystemId> after;
        std::vector<SystemId> before;
    };

    std::string name_;
    std::vector<Entry> entries_;
    std::vector<std::size_t> order_;
    bool built_ = false;
};

}  // namespace fw
