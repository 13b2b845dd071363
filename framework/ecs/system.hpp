#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/ecs/system_param.hpp"
#include "framework/ecs/world.hpp"

namespace fw {

// A system's identity: its function, so that ordering constraints can name it.
using SystemId = void (*)();

// The identity of a system function.
template <class... P>
SystemId system_id(void (*function)(P...)) {
    return reinterpret_cast<SystemId>(function);
}

// The qualified name of a system function, from the symbol table, or its address.
std::string system_name(SystemId id);

// A runnable system: a function and the state of its parameters.
class System {
public:
    System(SystemId id, std::string name) : id_(id), meta_{std::move(name)} {}
    virtual ~System() = default;
    // Fetches the parameters from `world` and calls the function.
    virtual void run(World& world) = 0;
    // The function's identity.
    SystemId id() const { return id_; }
    // The function's qualified name.
    const std::string& name() const { return meta_.name; }

protected:
    const SystemMeta& meta() const { return meta_; }

private:
    SystemId id_;
    SystemMeta meta_;
};

// A free function whose parameters are fetched from their types.
template <class... P>
class FunctionSystem final : public System {
public:
    explicit FunctionSystem(void (*function)(P...))
        : System(system_id(function), system_name(system_id(function))), function_(function) {}

    void run(World& world) override { run(world, std::index_sequence_for<P...>{}); }

private:
    template <std::size_t... I>
    void run(World& world, std::index_sequence<I...>) {
        function_(SystemParam<std::remove_cvref_t<P>>::fetch(world, std::get<I>(states_), meta())...);
    }

    void (*function_)(P...);
    std::tuple<typename SystemParam<std::remove_cvref_t<P>>::State...> states_{};
};

// A system with its ordering constraints, as handed to `App::add_systems`.
class SystemConfig {
public:
    template <class... P>
    explicit SystemConfig(void (*function)(P...)) : system_(std::make_unique<FunctionSystem<P...>>(function)) {}

    // Runs after `other` where both are in one schedule.
    template <class... P>
    SystemConfig after(void (*other)(P...)) && {
        after_.push_back(system_id(other));
        return std::move(*this);
    }
    // Runs before `other` where both are in one schedule.
    template <class... P>
    SystemConfig before(void (*other)(P...)) && {
        before_.push_back(system_id(other));
        return std::move(*this);
    }

    // The system itself, handed over to its schedule.
    std::unique_ptr<System> take_system() { return std::move(system_); }
    // The systems this one runs after.
    const std::vector<SystemId>& after_ids() const { return after_; }
    // The systems this one runs before.
    const std::vector<SystemId>& before_ids() const { return before_; }

private:
    std::unique_ptr<System> system_;
    std::vector<SystemId> after_;
    std::vector<SystemId> before_;
};

// Wraps a free function as a system, ready for `.after` and `.before`.
template <class... P>
SystemConfig system(void (*function)(P...)) {
    return SystemConfig(function);
}

}  // namespace fw
