/*
 * Orders a schedule's systems and runs them. add stores each system with the ids it must follow or
 * precede, build turns those into edges and sorts them topologically, and run builds lazily before
 * running every system and then applying queued commands.
 */
#include "framework/ecs/schedule.hpp"

#include <algorithm>
#include <functional>
#include <queue>

#include "framework/ecs/fail.hpp"

namespace fw {

void Schedule::add(SystemConfig config) {
    entries_.push_back({config.take_system(), config.after_ids(), config.before_ids()});
    // The stored order is stale now, so the next run rebuilds it.
    built_ = false;
}

void Schedule::build() {
    const std::size_t count = entries_.size();
    std::vector<std::vector<std::size_t>> successors(count);
    std::vector<std::size_t> in_degree(count, 0);
    const auto edge = [&](std::size_t from, std::size_t to) {
        successors[from].push_back(to);
        ++in_degree[to];
    };
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            const SystemId other = entries_[j].system->id();
            // Ids that match no added system add no edge; a pair named from both sides gets two
            // edges, which are counted and released alike.
            if (std::ranges::count(entries_[i].after, other) > 0) edge(j, i);
            if (std::ranges::count(entries_[i].before, other) > 0) edge(i, j);
        }
    }

    // Kahn's algorithm, always taking the earliest registered system that is ready.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t i = 0; i < count; ++i) {
        // ready is a min-heap of indices: with systems 0, 1, 2 and 2 before 0, ready starts {1, 2}
        // and the order is 1, 2, 0.
        if (in_degree[i] == 0) ready.push(i);
    }
    order_.clear();
    while (!ready.empty()) {
        const std::size_t next = ready.top();
        ready.pop();
        order_.push_back(next);
        for (const std::size_t successor : successors[next]) {
            if (--in_degree[successor] == 0) ready.push(successor);
        }
    }
    // Fewer placed systems than added ones means the rest wait on each other.
    if (order_.size() == count) {
        built_ = true;
        return;
    }

    // Every system left waits on another one left: walk back along those until one repeats.
    std::size_t at = 0;
    while (in_degree[at] == 0) ++at;
    std::vector<std::size_t> path;
    // A stuck system still has a positive in-degree only from unplaced predecessors, so a stuck
    // predecessor always exists and the walk must repeat.
    while (std::ranges::find(path, at) == path.end()) {
        path.push_back(at);
        for (std::size_t from = 0; from < count; ++from) {
            if (in_degree[from] > 0 && std::ranges::count(successors[from], at) > 0) {
                at = from;
                break;
            }
        }
    }
    // path runs against the edges: path[i + 1] must run before path[i], and `at` before path.back().
    const auto start = static_cast<std::size_t>(std::ranges::find(path, at) - path.begin());
    // Prints the cycle forwards, starting and ending at the repeated system.
    std::string cycle = entries_[at].system->name();
    for (std::size_t i = path.size() - 1; i > start; --i) cycle += " -> " + entries_[path[i]].system->name();
    cycle += " -> " + entries_[at].system->name();
    fail("the systems of schedule " + name_ + " must run in a cycle (a -> b: a before b): " + cycle);
}

void Schedule::run(World& world) {
    if (!built_) build();
    // Commands apply only after the last system, so no system sees another's deferred changes in
    // the same run.
    for (const std::size_t index : order_) entries_[index].system->run(world);
    world.apply_commands();
}

std::vector<std::string> Schedule::order() const {
    std::vector<std::string> names;
    for (const std::size_t index : order_) names.push_back(entries_[index].system->name());
    return names;
}

}  // namespace fw
