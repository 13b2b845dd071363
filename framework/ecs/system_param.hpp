#pragma once

#include <cstddef>
#include <string>

#include "framework/ecs/commands.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/type_info.hpp"
#include "framework/ecs/world.hpp"

namespace fw {

// System parameter: read access to the resource `T`, which must exist.
template <class T>
class Res {
public:
    explicit Res(const T& value) : value_(&value) {}
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_; }

private:
    const T* value_;
};

// System parameter: write access to the resource `T`, which must exist.
template <class T>
class ResMut {
public:
    explicit ResMut(T& value) : value_(&value) {}
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

private:
    T* value_;
};

// System parameter: a value of the system's own that lasts from run to run, default-made
// before the first run.
template <class T>
class Local {
public:
    explicit Local(T& value) : value_(&value) {}
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

private:
    T* value_;
};

// What a system knows about itself while fetching its parameters.
struct SystemMeta {
    std::string name;
};

// The resource `R` for a system that requires it; stops the program if it is missing.
template <class R>
R& required_resource(World& world, const SystemMeta& meta) {
    if (R* resource = world.resource<R>()) return *resource;
    fail("system `" + meta.name + "` needs the resource `" + type_name<R>() + "`, which does not exist");
}

// How a system parameter of type `P` is made for one run: its per-system `State` and `fetch`.
template <class P>
struct SystemParam;

template <class T>
struct SystemParam<Res<T>> {
    struct State {};
    static Res<T> fetch(World& world, State&, const SystemMeta& meta) {
        return Res<T>(required_resource<T>(world, meta));
    }
};

template <class T>
struct SystemParam<ResMut<T>> {
    struct State {};
    static ResMut<T> fetch(World& world, State&, const SystemMeta& meta) {
        return ResMut<T>(required_resource<T>(world, meta));
    }
};

template <class T>
struct SystemParam<Local<T>> {
    using State = T;
    static Local<T> fetch(World&, State& state, const SystemMeta&) { return Local<T>(state); }
};

template <class... Ts>
struct SystemParam<Query<Ts...>> {
    struct State {};
    static Query<Ts...> fetch(World& world, State&, const SystemMeta&) { return Query<Ts...>(world); }
};

template <>
struct SystemParam<Commands> {
    struct State {};
    static Commands fetch(World& world, State&, const SystemMeta&) { return Commands(world); }
};

template <class E>
struct SystemParam<EventReader<E>> {
    using State = std::size_t;  // id of the next unread event
    static EventReader<E> fetch(World& world, State& next_id, const SystemMeta& meta) {
        return EventReader<E>(required_resource<Events<E>>(world, meta), next_id);
    }
};

template <class E>
struct SystemParam<EventWriter<E>> {
    struct State {};
    static EventWriter<E> fetch(World& world, State&, const SystemMeta& meta) {
        return EventWriter<E>(required_resource<Events<E>>(world, meta));
    }
};

}  // namespace fw
