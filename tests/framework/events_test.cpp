#include "framework/ecs/events.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/app/app.hpp"

namespace fw::events_test {

using ::testing::ElementsAre;

struct Ping {
    int value;
};

std::vector<int> values(const EventRange<Ping>& range) {
    std::vector<int> out;
    for (const Ping& ping : range) out.push_back(ping.value);
    return out;
}

// Each run of a system makes its reader anew over the position the system keeps.
TEST(EventReader, TakesOneTakesAllOrMarksAllRead) {
    Events<Ping> events;
    std::size_t position = 0;
    for (const int v : {1, 2, 3}) events.send(Ping{v});

    EventReader<Ping> first_run(events, position);
    const Ping* first = first_run.next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(first_run.size(), 2u);
    EXPECT_THAT(values(first_run.read()), ElementsAre(2, 3));
    EXPECT_EQ(first_run.next(), nullptr);
    EXPECT_TRUE(first_run.read().empty());

    events.send(Ping{4});
    events.send(Ping{5});
    EventReader<Ping> second_run(events, position);
    second_run.clear();
    EXPECT_TRUE(second_run.empty());
    EXPECT_EQ(second_run.next(), nullptr);

    events.send(Ping{6});
    // Sent during the run: left for the next one.
    EXPECT_TRUE(second_run.read().empty());
    EXPECT_THAT(values(EventReader<Ping>(events, position).read()), ElementsAre(6));
}

TEST(EventReader, TakesOneAtATimeAcrossBothBuffers) {
    Events<Ping> events;
    events.send(Ping{1});
    events.send(Ping{2});
    events.update();
    events.send(Ping{3});

    std::size_t position = 0;
    EventReader<Ping> reader(events, position);
    std::vector<int> taken;
    while (const Ping* ping = reader.next()) taken.push_back(ping->value);
    EXPECT_THAT(taken, ElementsAre(1, 2, 3));

    // Only what was sent since the previous swap outlives the next one.
    events.update();
    std::size_t fresh = 0;
    EXPECT_THAT(values(EventReader<Ping>(events, fresh).read()), ElementsAre(3));
}

// Counted in `First`: 1 in the first frame.
struct Frame {
    int number = 0;
};
// The frame whose `Update` sends a ping, and the frame in which `read_as_planned` reads.
struct Plan {
    int send_in = 0;
    int read_in = 0;
};
// (frame, value) of each ping a reader took.
struct Seen {
    std::vector<std::pair<int, int>> before_sender;
    std::vector<std::pair<int, int>> after_sender;
    std::vector<std::pair<int, int>> as_planned;
};

void count_frame(ResMut<Frame> frame) { ++frame->number; }

void send_ping(Res<Frame> frame, Res<Plan> plan, EventWriter<Ping> pings) {
    if (frame->number == plan->send_in) pings.send(Ping{10 * frame->number});
}

void take_all(EventReader<Ping>& pings, int frame, std::vector<std::pair<int, int>>& into) {
    for (const Ping& ping : pings.read()) into.emplace_back(frame, ping.value);
}

void read_before_sender(Res<Frame> frame, EventReader<Ping> pings, ResMut<Seen> seen) {
    take_all(pings, frame->number, seen->before_sender);
}

void read_after_sender(Res<Frame> frame, EventReader<Ping> pings, ResMut<Seen> seen) {
    take_all(pings, frame->number, seen->after_sender);
}

void read_as_planned(Res<Frame> frame, Res<Plan> plan, EventReader<Ping> pings, ResMut<Seen> seen) {
    if (frame->number == plan->read_in) take_all(pings, frame->number, seen->as_planned);
}

// One ping sent in frame 2's `Update`; readers run every frame in `PreUpdate` (before the
// sender) and `PostUpdate` (after it), and one reads only in the planned frame.
struct PingApp {
    explicit PingApp(int read_in) {
        app.add_event<Ping>().insert_resource(Frame{}).insert_resource(Plan{2, read_in}).insert_resource(Seen{});
        app.add_systems(First, count_frame);
        app.add_systems(PreUpdate, read_before_sender);
        app.add_systems(Update, send_ping);
        app.add_systems(PostUpdate, read_after_sender, read_as_planned);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) app.update(seconds(0.016));
    }
    const Seen& seen() { return *app.world().resource<Seen>(); }

    App app;
};

TEST(Events, LastForTheFrameSentAndTheNext) {
    struct Case {
        int read_in;
        std::size_t seen;
    };
    for (const Case c : {Case{2, 1}, Case{3, 1}, Case{4, 0}}) {
        PingApp p(c.read_in);
        p.frames(4);
        EXPECT_EQ(p.seen().as_planned.size(), c.seen) << "read in frame " << c.read_in;
    }
}

TEST(Events, EachReaderSeesEachEventOnce) {
    PingApp p(0);
    p.frames(4);

    EXPECT_THAT(p.seen().after_sender, ElementsAre(std::pair(2, 20)));
    // A reader that ran before the sender gets it in the next frame.
    EXPECT_THAT(p.seen().before_sender, ElementsAre(std::pair(3, 20)));
}

TEST(Events, RegisteringAgainChangesNothing) {
    PingApp p(3);
    p.frames(2);
    p.app.add_event<Ping>();
    p.frames(2);

    // Neither dropped by a second swap nor lost with a replaced store.
    EXPECT_THAT(p.seen().as_planned, ElementsAre(std::pair(3, 20)));
    EXPECT_THAT(p.seen().before_sender, ElementsAre(std::pair(3, 20)));
}

// What each run of a relay took, noted after sending, so that a stale event would show.
struct Relayed {
    std::vector<std::vector<int>> runs;
};

// Sends 64 pings in the first frame, ahead of the relay, so that they sit in the newer buffer.
void send_pings(EventWriter<Ping> pings, Local<bool> sent) {
    if (std::exchange(*sent, true)) return;
    for (int v = 1; v <= 64; ++v) pings.send(Ping{v});
}

// Both relays send each ping below 100 on once more as `value + 100`.
void relay_all(EventReader<Ping> pings, EventWriter<Ping> out, ResMut<Relayed> relayed) {
    std::vector<int>& run = relayed->runs.emplace_back();
    for (const Ping& ping : pings.read()) {
        if (ping.value < 100) out.send(Ping{ping.value + 100});
        run.push_back(ping.value);
    }
}

void relay_one_by_one(EventReader<Ping> pings, EventWriter<Ping> out, ResMut<Relayed> relayed) {
    std::vector<int>& run = relayed->runs.emplace_back();
    while (const Ping* ping = pings.next()) {
        if (ping->value < 100) out.send(Ping{ping->value + 100});
        run.push_back(ping->value);
    }
}

std::vector<int> counting(int from, int to) {
    std::vector<int> values;
    for (int v = from; v <= to; ++v) values.push_back(v);
    return values;
}

// Taking all at once or one by one, a system sees what was sent before it ran; what it sends
// itself waits for its next run.
TEST(Events, ASystemCanSendTheTypeItReads) {
    using Relay = void (*)(EventReader<Ping>, EventWriter<Ping>, ResMut<Relayed>);
    for (const Relay relay : {relay_all, relay_one_by_one}) {
        App app;
        app.add_event<Ping>().insert_resource(Relayed{});
        app.add_systems(PreUpdate, send_pings);
        app.add_systems(Update, relay);
        for (int frame = 0; frame < 3; ++frame) app.update(seconds(0.016));
        const std::vector<std::vector<int>> runs{counting(1, 64), counting(101, 164), {}};
        EXPECT_EQ(app.world().resource<Relayed>()->runs, runs) << (relay == relay_all ? "read" : "next");
    }
}
}  // namespace fw::events_test
