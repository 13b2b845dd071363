#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "framework/ecs/fail.hpp"
#include "framework/ecs/type_info.hpp"
#include "framework/ecs/world.hpp"

namespace fw {

// Query filter: only entities that have a `T`.
template <class T>
struct With {};
// Query filter: only entities that have no `T`.
template <class T>
struct Without {};
// Query fetch: a pointer to the entity's `T`, nullptr where it has none.
template <class T>
struct Option {};

namespace detail {

// How one query parameter selects and fetches. `T` and `const T` fetch a reference to a
// required component.
// The storage a fetch of `T` reads through: a const one for a const `T`, so that reading
// is not counted as writing.
template <class T>
using StorageFor = std::conditional_t<std::is_const_v<T>, const Storage<std::remove_const_t<T>>*,
                                      Storage<std::remove_const_t<T>>*>;

// The write count of a storage that may not exist yet.
template <class S>
std::uint64_t writes_of(const S* storage) {
    return storage ? storage->writes() : 0;
}

template <class T>
struct Term {
    using Component = std::remove_const_t<T>;
    using Cache = StorageFor<T>;
    using Slot = T*;
    using Item = T&;
    static constexpr bool is_filter = false;
    static constexpr bool is_required = true;
    static Cache cache(World& world) { return world.storage<Component>(); }
    static bool probe(Cache cache, Entity entity, Slot& slot) {
        slot = cache ? cache->get(entity) : nullptr;
        return slot != nullptr;
    }
    static Item item(Slot slot) { return *slot; }
    static std::uint64_t writes(Cache cache) { return writes_of(cache); }
};

template <>
struct Term<Entity> {
    using Cache = std::monostate;
    using Slot = Entity;
    using Item = Entity;
    static constexpr bool is_filter = false;
    static constexpr bool is_required = false;
    static Cache cache(World&) { return {}; }
    static bool probe(Cache, Entity entity, Slot& slot) {
        slot = entity;
        return true;
    }
    static Item item(Slot slot) { return slot; }
    static std::uint64_t writes(Cache) { return 0; }
};

template <class T>
struct Term<Option<T>> {
    using Component = std::remove_const_t<T>;
    using Cache = StorageFor<T>;
    using Slot = T*;
    using Item = T*;
    static constexpr bool is_filter = false;
    static constexpr bool is_required = false;
    static Cache cache(World& world) { return world.storage<Component>(); }
    static bool probe(Cache cache, Entity entity, Slot& slot) {
        slot = cache ? cache->get(entity) : nullptr;
        return true;
    }
    static Item item(Slot slot) { return slot; }
    static std::uint64_t writes(Cache cache) { return writes_of(cache); }
};

template <class T>
struct Term<With<T>> {
    using Cache = const Storage<std::remove_const_t<T>>*;
    using Slot = std::monostate;
    static constexpr bool is_filter = true;
    static constexpr bool is_required = true;
    static Cache cache(World& world) { return world.storage<std::remove_const_t<T>>(); }
    static bool probe(Cache cache, Entity entity, Slot&) { return cache && cache->contains(entity); }
    static std::uint64_t writes(Cache cache) { return writes_of(cache); }
};

template <class T>
struct Term<Without<T>> {
    using Cache = const Storage<std::remove_const_t<T>>*;
    using Slot = std::monostate;
    static constexpr bool is_filter = true;
    static constexpr bool is_required = false;
    static Cache cache(World& world) { return world.storage<std::remove_const_t<T>>(); }
    static bool probe(Cache cache, Entity entity, Slot&) { return !(cache && cache->contains(entity)); }
    static std::uint64_t writes(Cache cache) { return writes_of(cache); }
};

template <class T>
auto item_part(typename Term<T>::Slot& slot) {
    if constexpr (Term<T>::is_filter) {
        return std::tuple<>{};
    } else {
        return std::tuple<typename Term<T>::Item>(Term<T>::item(slot));
    }
}

// A one-element tuple becomes its element (a reference stays a reference).
template <class Tuple>
decltype(auto) unwrap_single(Tuple tuple) {
    if constexpr (std::tuple_size_v<Tuple> == 1) {
        using Element = std::tuple_element_t<0, Tuple>;
        return static_cast<Element>(std::get<0>(tuple));
    } else {
        return tuple;
    }
}

}  // namespace detail

// The entities that match every parameter, with what each fetches: `Entity` the id, `T` a
// reference, `const T` a const reference, `Option<T>` a pointer; `With<T>` and `Without<T>`
// only filter. An item is the tuple of the fetches, or the fetch itself if there is one.
// Iteration follows the storage order of the smallest required storage.
template <class... Ts>
class Query {
    using Caches = std::tuple<typename detail::Term<Ts>::Cache...>;
    using Slots = std::tuple<typename detail::Term<Ts>::Slot...>;

    template <std::size_t... I>
    static decltype(auto) make_item(Slots& slots, std::index_sequence<I...>) {
        return detail::unwrap_single(std::tuple_cat(detail::item_part<Ts>(std::get<I>(slots))...));
    }

public:
    // What iteration yields for one entity.
    using Item = decltype(make_item(std::declval<Slots&>(), std::index_sequence_for<Ts...>{}));
    // What `get` returns: a pointer for a single reference fetch, else an optional item.
    using Maybe = std::conditional_t<std::is_reference_v<Item>, std::remove_reference_t<Item>*, std::optional<Item>>;

    // Walks the matching entities.
    class iterator {
    public:
        iterator(const Caches& caches, const Entity* at, const Entity* end) : caches_(caches), at_(at), end_(end) {
            settle();
        }
        Item operator*() { return make_item(slots_, std::index_sequence_for<Ts...>{}); }
        iterator& operator++() {
            ++at_;
            settle();
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        // Forced inline: left to itself the compiler calls this once per entity, which
        // costs about as much as the lookups it makes.
        [[gnu::always_inline]] void settle() {
            while (at_ != end_ && !probe(caches_, *at_, slots_)) ++at_;
        }
        // A copy of the query's caches: writes through fetched items cannot alias them.
        Caches caches_;
        const Entity* at_;
        const Entity* end_;
        Slots slots_{};
    };

    explicit Query(World& world) : world_(&world), caches_(detail::Term<Ts>::cache(world)...) { choose_driver(); }

    iterator begin() const { return {caches_, driver_.data(), driver_.data() + driver_.size()}; }
    iterator end() const { return {caches_, driver_.data() + driver_.size(), driver_.data() + driver_.size()}; }

    // The item of `entity`, if it is alive and matches.
    Maybe get(Entity entity) const {
        Slots slots{};
        if (!matches(entity, slots)) return Maybe{};
        if constexpr (std::is_reference_v<Item>) {
            return &make_item(slots, std::index_sequence_for<Ts...>{});
        } else {
            return make_item(slots, std::index_sequence_for<Ts...>{});
        }
    }

    // Whether `entity` is alive and matches.
    bool contains(Entity entity) const {
        Slots slots{};
        return matches(entity, slots);
    }

    // Whether no entity matches.
    bool is_empty() const { return begin() == end(); }

    // The sum of the write counts of the storages this query reads (see `Storage::writes`):
    // it differs from a sum taken earlier exactly when one of them may have changed since.
    std::uint64_t writes() const {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (std::uint64_t{0} + ... + detail::Term<Ts>::writes(std::get<I>(caches_)));
        }
        (std::index_sequence_for<Ts...>{});
    }

    // The one matching entity's item; stops the program unless exactly one matches.
    Item single() const {
        auto it = begin();
        if (it == end()) fail(std::string("expected exactly one ") + description() + ", found none");
        auto next = it;
        if (++next != end()) fail(std::string("expected exactly one ") + description() + ", found several");
        return *it;
    }

private:
    bool matches(Entity entity, Slots& slots) const {
        return world_->contains(entity) && probe(caches_, entity, slots);
    }

    [[gnu::always_inline]] static bool probe(const Caches& caches, Entity entity, Slots& slots) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (detail::Term<Ts>::probe(std::get<I>(caches), entity, std::get<I>(slots)) && ...);
        }
        (std::index_sequence_for<Ts...>{});
    }

    // Iterates the smallest storage that every match must be in; with none, every entity.
    void choose_driver() {
        driver_ = world_->entities();
        bool first = true;
        bool missing = false;
        const auto consider = [&](const auto& cache, auto term) {
            using T = typename decltype(term)::type;
            if constexpr (detail::Term<T>::is_required) {
                if (!cache) {
                    missing = true;
                } else if (first || cache->entities().size() < driver_.size()) {
                    driver_ = cache->entities();
                    first = false;
                }
            }
        };
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (consider(std::get<I>(caches_), std::type_identity<Ts>{}), ...);
        }
        (std::index_sequence_for<Ts...>{});
        if (missing) driver_ = {};
    }

    static std::string description() {
        std::string text = "entity matching Query<";
        ((text += type_name<Ts>(), text += ", "), ...);
        if constexpr (sizeof...(Ts) > 0) text.resize(text.size() - 2);
        return text + ">";
    }

    World* world_;
    Caches caches_;
    std::span<const Entity> driver_;
};

}  // namespace fw
