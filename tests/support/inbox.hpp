#pragma once

#include <cstddef>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/ecs/events.hpp"

namespace fw::test_support {

// The events of one type that a test has not looked at yet.
template <class E>
class Inbox {
public:
    std::vector<E> take(App& app) {
        EventReader<E> reader(*app.world().resource<Events<E>>(), next_);
        std::vector<E> taken;
        for (const E& event : reader.read()) taken.push_back(event);
        return taken;
    }

private:
    std::size_t next_ = 0;
};

}  // namespace fw::test_support
