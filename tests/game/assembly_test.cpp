/*
 * Tests the scene_manager assembly systems through `SceneApp`. A loose `Weldable` with `ConnectTo`
 * attaches to the first `Connection` receiver with its number that lies within 100 units. It
 * becomes welded, is parented to the receiver, moves to its `ConnectTo` offset while keeping its
 * z, and sends one `SoundEvent`. Entities marked `Pending`, on either side, are left out. A
 * `SwitchOnWeld` swaps the sprite to its connected picture once the entity is welded, then removes
 * itself, so the swap happens once.
 */
#include "src/scene_manager/assembly.hpp"

#include <gtest/gtest.h>

#include "framework/ecs/hierarchy.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/elements.hpp"
#include "tests/game/scene_app.hpp"

namespace scene_test {

namespace {

using interactable::SoundEvent;
using interactable::Weldable;
using scene_manager::Connection;
using scene_manager::ConnectTo;
using scene_manager::Pending;
using scene_manager::SwitchOnWeld;

class Assemblies : public SceneApp {
protected:
    // Runs one frame of zero duration before any test body.
    Assemblies() { frame(0.0); }

    // A receiver with number `id` at `at`; its world position is known after a frame.
    fw::Entity receiver(const std::uint64_t id, const glm::vec3 at) {
        return world().spawn(fw::Transform::from_translation(at), Connection{id});
    }
    // A loose assembly for receiver `id`, at `at`, sitting at (0, 25) once attached.
    fw::Entity assembly(const std::uint64_t id, const glm::vec3 at) {
        return world().spawn(fw::Transform::from_translation(at), Weldable{}, ConnectTo{id, {0, 25}});
    }

    // Both checks are needed: being welded alone, or having this `Parent` alone, does not prove
    // the assembly attached.
    bool attached_to(const fw::Entity entity, const fw::Entity parent) {
        const fw::Parent* link = get<fw::Parent>(entity);
        return get<Weldable>(entity)->welded && link && link->entity == parent;
    }
    // The total number of `SoundEvent`s sent so far, used here as the count of attachments.
    std::size_t clicks() { return world().resource<fw::Events<SoundEvent>>()->sent(); }
};

TEST_F(Assemblies, AnAssemblyAttachesWithinOneHundredUnits) {
    const fw::Entity board = receiver(0, {200, 50, 1});
    frame();
    // 60 and 80 apart: exactly 100.
    const fw::Entity near = assembly(0, {260, 130, 7});
    const fw::Entity far = assembly(0, {300.01f, 50, 7});
    frame();

    EXPECT_TRUE(attached_to(near, board));
    // The translation is now local to `board`: the offset (0, 25) with the original z of 7.
    EXPECT_EQ(get<fw::Transform>(near)->translation, glm::vec3(0, 25, 7));
    EXPECT_FALSE(get<Weldable>(far)->welded);
    EXPECT_EQ(get<fw::Parent>(far), nullptr);
    EXPECT_EQ(get<fw::Transform>(far)->translation, glm::vec3(300.01f, 50, 7));
    EXPECT_EQ(clicks(), 1u);

    // Under its receiver from now on, and never tested again.
    EXPECT_EQ(get<fw::GlobalTransform>(near)->translation(), glm::vec3(200, 75, 8));
    frame();
    frame();
    // Further frames make no new click, because a welded assembly is not tested again.
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(Assemblies, OnlyTheFirstReceiverWithTheNumberCanTakeTheAssembly) {
    const fw::Entity one = receiver(1, {-300, 0, 1});
    const fw::Entity other = receiver(1, {300, 0, 1});
    const fw::Entity unrelated = receiver(2, {0, 0, 1});
    frame();
    // The first in the order in which `connection` meets them.
    const fw::Query<const fw::GlobalTransform, fw::Entity, const Connection, fw::Without<Pending>> receivers(world());
    const fw::Entity first = std::get<1>(*receivers.begin());
    const fw::Entity second = first == one ? other : one;
    ASSERT_NE(first, unrelated);

    // Placed exactly on the second receiver, at distance 0, and still not taken, because only the
    // first receiver with the number is tried.
    const fw::Entity by_second = assembly(1, get<fw::Transform>(second)->translation);
    frame();
    EXPECT_FALSE(get<Weldable>(by_second)->welded);

    // 99 units from the first receiver, inside the 100-unit reach.
    const fw::Entity by_first = assembly(1, get<fw::Transform>(first)->translation + glm::vec3(0, 99, 0));
    frame();
    EXPECT_TRUE(attached_to(by_first, first));

    // A number that no receiver has: loose for good.
    const fw::Entity stray = assembly(9, {0, 0, 1});
    frame();
    EXPECT_FALSE(get<Weldable>(stray)->welded);
}

TEST_F(Assemblies, PendingAssembliesAndReceiversTakeNoPart) {
    const fw::Entity board = receiver(0, {0, 0, 1});
    world().spawn(fw::Transform::from_xyz(500, 0, 1), Connection{3}, Pending{});
    frame();
    const fw::Entity hidden = assembly(0, {0, 0, 2});
    // Marked pending before any frame has seen it.
    world().insert(hidden, Pending{});
    const fw::Entity by_pending_board = assembly(3, {500, 0, 2});
    frame();
    EXPECT_FALSE(get<Weldable>(hidden)->welded);
    EXPECT_FALSE(get<Weldable>(by_pending_board)->welded);
    EXPECT_EQ(clicks(), 0u);

    // Once `Pending` is removed it attaches on the next frame. The assembly by the pending
    // receiver stays loose, since that receiver is still pending.
    world().remove<Pending>(hidden);
    frame();
    EXPECT_TRUE(attached_to(hidden, board));
    EXPECT_FALSE(get<Weldable>(by_pending_board)->welded);
}

TEST_F(Assemblies, AWeldedModuleShowsItsConnectedPictureOnce) {
    const std::vector<fw::Entity> spawned = spawn(
        scene_manager::CompletedModule("sprites/gpu.png", {0, 0}, {0, {0, 0}}, 0, "sprites/gpu_connected.png"), 3.0f);
    const fw::Entity module = spawned[0];
    frame();
    EXPECT_EQ(assets().path(get<fw::Sprite>(module)->image.id()), "sprites/gpu.png");

    // Pending or not, once welded it swaps.
    get<Weldable>(module)->welded = true;
    frame();
    EXPECT_EQ(assets().path(get<fw::Sprite>(module)->image.id()), "sprites/gpu_connected.png");
    // The marker is gone after the swap, so it cannot happen twice.
    EXPECT_FALSE(world().has<SwitchOnWeld>(module));

    // A picture set back by hand stays, since nothing is left to swap it again.
    get<fw::Sprite>(module)->image = assets().load<fw::Image>("sprites/gpu.png");
    frame();
    EXPECT_EQ(assets().path(get<fw::Sprite>(module)->image.id()), "sprites/gpu.png");
}

// An assembly that attaches in a frame shows its connected picture by the end of the next.
TEST_F(Assemblies, AnAttachedModuleSwapsItsPicture) {
    const fw::Entity slot = receiver(0, {100, 100, 1});
    frame();
    const fw::Entity module = world().spawn(fw::Sprite{.image = assets().load<fw::Image>("sprites/ram.png")},
                                            fw::Transform::from_xyz(150, 150, 4), Weldable{}, ConnectTo{0, {0, 0}},
                                            SwitchOnWeld{"sprites/ram_connected.png"});
    frame();
    EXPECT_TRUE(attached_to(module, slot));
    frame();
    EXPECT_EQ(assets().path(get<fw::Sprite>(module)->image.id()), "sprites/ram_connected.png");
}

}  // namespace

}  // namespace scene_test
