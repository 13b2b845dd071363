#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>

namespace fw {

// The double-buffered store of one event type, kept as a resource. `update` runs once per
// frame (in `First`), so an event can be read in the frame it was sent and in the next one.
// Every event has a running number, its id. A stored event stays where it is while more are
// sent, so a system may send events of the type it is reading.
template <class E>
class Events {
public:
    // Stores an event; readers see it from now on.
    void send(E event) {
        newer_.push_back(std::move(event));
        ++sent_;
    }

    // Drops the events sent before the previous update and starts a new buffer.
    void update() {
        std::swap(older_, newer_);
        newer_.clear();
    }

    // The number of events sent so far: the id that the next event gets.
    std::size_t sent() const { return sent_; }
    // The id of the oldest stored event; `sent()` when none is stored.
    std::size_t oldest() const { return sent_ - older_.size() - newer_.size(); }

    // The stored event with id `id`, which lies from `oldest()` up to `sent()`.
    const E& get(std::size_t id) const {
        const std::size_t index = id - oldest();
        return index < older_.size() ? older_[index] : newer_[index - older_.size()];
    }

private:
    std::deque<E> older_;
    std::deque<E> newer_;
    std::size_t sent_ = 0;
};

// The events with ids from `first` up to `last`, oldest first, as handed out by a reader.
// It walks them by id, so events sent while it walks are not part of it.
template <class E>
class EventRange {
public:
    // Walks the events by id.
    class iterator {
    public:
        iterator(const Events<E>& events, std::size_t id) : events_(&events), id_(id) {}
        const E& operator*() const { return events_->get(id_); }
        iterator& operator++() {
            ++id_;
            return *this;
        }
        bool operator==(const iterator& other) const { return id_ == other.id_; }

    private:
        const Events<E>* events_;
        std::size_t id_;
    };

    EventRange(const Events<E>& events, std::size_t first, std::size_t last)
        : events_(&events), first_(first), last_(last) {}

    iterator begin() const { return {*events_, first_}; }
    iterator end() const { return {*events_, last_}; }
    // The number of events in the range.
    std::size_t size() const { return last_ - first_; }
    // Whether the range holds no event.
    bool empty() const { return size() == 0; }

private:
    const Events<E>* events_;
    std::size_t first_;
    std::size_t last_;
};

// A system's reader of one event type, made for each run of the system. Its position lives in
// the system, so each reader sees each event once. It sees the events sent before the run
// began: what the system sends itself waits for its next run, so a system that sends on
// what it reads never reads its own events in the same run. What it hands out stays valid
// for the rest of the run.
template <class E>
class EventReader {
public:
    EventReader(const Events<E>& events, std::size_t& next_id)
        : events_(&events), next_id_(&next_id), end_(events.sent()) {}

    // Takes the oldest unread event, or nullptr if there is none.
    const E* next() {
        const std::size_t id = first_unread();
        if (id >= end_) return nullptr;
        *next_id_ = id + 1;
        return &events_->get(id);
    }

    // Takes every unread event, oldest first.
    EventRange<E> read() {
        const EventRange<E> range(*events_, first_unread(), end_);
        *next_id_ = end_;
        return range;
    }

    // Marks every event as read.
    void clear() { *next_id_ = end_; }

    // The number of unread events.
    std::size_t size() const { return end_ - first_unread(); }
    // Whether no event is unread.
    bool empty() const { return size() == 0; }

private:
    // Events older than the store's oldest are gone unread.
    std::size_t first_unread() const { return std::min(std::max(*next_id_, events_->oldest()), end_); }

    const Events<E>* events_;
    std::size_t* next_id_;
    std::size_t end_;  // the id of the first event sent after the reader was made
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
