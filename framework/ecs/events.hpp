#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace fw {

// One sent event with its running number.
template <class E>
struct StoredEvent {
    std::size_t id;
    E event;
};

// The double-buffered store of one event type, kept as a resource. `update` runs once per
// frame (in `First`), so an event can be read in the frame it was sent and in the next one.
template <class E>
class Events {
public:
    // Stores an event; readers see it from now on.
    void send(E event) { newer_.push_back({next_id_++, std::move(event)}); }

    // Drops the events sent before the previous update and starts a new buffer.
    void update() {
        std::swap(older_, newer_);
        newer_.clear();
    }

    // The number of events sent so far: the id that the next event gets.
    std::size_t sent() const { return next_id_; }

    // The stored events whose id is at least `first_id`, in two runs, oldest first.
    std::pair<std::span<const StoredEvent<E>>, std::span<const StoredEvent<E>>> since(std::size_t first_id) const {
        return {tail(older_, first_id), tail(newer_, first_id)};
    }

private:
    static std::span<const StoredEvent<E>> tail(const std::vector<StoredEvent<E>>& events, std::size_t first_id) {
        const auto start = std::ranges::lower_bound(events, first_id, {}, &StoredEvent<E>::id);
        return {start, events.end()};
    }

    std::vector<StoredEvent<E>> older_;
    std::vector<StoredEvent<E>> newer_;
    std::size_t next_id_ = 0;
};

// A run of events, oldest first, as handed out by a reader.
template <class E>
class EventRange {
public:
    using Run = std::span<const StoredEvent<E>>;

    // Walks the two runs one after the other.
    class iterator {
    public:
        iterator(Run first, Run second, std::size_t position) : first_(first), second_(second), position_(position) {}
        const E& operator*() const {
            return position_ < first_.size() ? first_[position_].event : second_[position_ - first_.size()].event;
        }
        iterator& operator++() {
            ++position_;
            return *this;
        }
        bool operator==(const iterator& other) const { return position_ == other.position_; }

    private:
        Run first_;
        Run second_;
        std::size_t position_;
    };

    EventRange(Run first, Run second) : first_(first), second_(second) {}

    iterator begin() const { return {first_, second_, 0}; }
    iterator end() const { return {first_, second_, size()}; }
    // The number of events in the range.
    std::size_t size() const { return first_.size() + second_.size(); }
    // Whether the range holds no event.
    bool empty() const { return size() == 0; }

private:
    Run first_;
    Run second_;
};

// A system's reader of one event type. Its position lives in the system, so each reader
// sees each event once.
template <class E>
class EventReader {
public:
    EventReader(const Events<E>& events, std::size_t& next_id) : events_(&events), next_id_(&next_id) {}

    // Takes the oldest unread event, or nullptr if there is none.
    const E* next() {
        const auto [older, newer] = events_->since(*next_id_);
        const auto& run = older.empty() ? newer : older;
        if (run.empty()) return nullptr;
        *next_id_ = run.front().id + 1;
        return &run.front().event;
    }

    // Takes every unread event, oldest first.
    EventRange<E> read() {
        const auto [older, newer] = events_->since(*next_id_);
        *next_id_ = events_->sent();
        return {older, newer};
    }

    // Marks every stored event as read.
    void clear() { *next_id_ = events_->sent(); }

    // The number of unread events.
    std::size_t size() const {
        const auto [older, newer] = events_->since(*next_id_);
        return older.size() + newer.size();
    }
    // Whether no event is unread.
    bool empty() const { return size() == 0; }

private:
    const Events<E>* events_;
    std::size_t* next_id_;
};

// A system's sender of one event type; sent events can be read at once.
template <class E>
class EventWriter {
public:
    explicit EventWriter(Events<E>& events) : events_(&events) {}

    // Sends an event.
    void send(E event) { events_->send(std::move(event)); }

private:
    Events<E>* events_;
};

}  // namespace fw
