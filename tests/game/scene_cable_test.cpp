/*
 * Checks that the loose and pinned cable scene elements each list three entities (end A, end B,
 * then the cable), giving the ends their sprites, connect points and weld state, the cable its
 * physics anchors, strip mesh and material, and that preloading asks for the strip picture before
 * the end picture. CableElements builds on SceneApp's headless game: spawn_cable runs an element's
 * spawn through deferred commands, applies them and splits the list, mesh_of and material_of
 * follow the cable's handles into the stores, and expect_end checks what both ends share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/render/material.hpp"
#include "framework/render/sprite.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "src/scene_manager/cable_elements.hpp"
#include "tests/game/scene_app.hpp"

namespace scene_test {

namespace {

using interactable::Connect;
using interactable::Weldable;
using interactable::cable::CableMat;
using interactable::cable::PhysicsCable;
using interactable::cable::PhysicsCableEnd;
using scene_manager::LooseCable;
using scene_manager::PinnedCable;

// Compared with assets().path of the spawned handles, so these must be the same strings the
// elements are built with.
constexpr const char* lights = "sprites/lights.png";
constexpr const char* lights_end = "sprites/lights end.png";

// The three entities of a spawned cable, as it lists them.
struct Spawned {
    fw::Entity end_a;
    fw::Entity end_b;
    fw::Entity cable;
};

class CableElements : public SceneApp {
protected:
    // Throws instead of using ASSERT, since gtest's fatal assertions can only return from a void
    // function; the throw still fails the test and reports the count.
    Spawned spawn_cable(const scene_manager::SceneElement& element, const float z) {
        const std::vector<fw::Entity> spawned = spawn(element, z);
        if (spawned.size() != 3) throw std::runtime_error("a cable lists " + std::to_string(spawned.size()));
        return {spawned[0], spawned[1], spawned[2]};
    }

    // Both helpers dereference without checking: the cable must carry the component, and its store
    // must still hold the asset.
    const fw::Mesh& mesh_of(const fw::Entity cable) {
        return *world().resource<fw::Assets<fw::Mesh>>()->get(get<fw::Mesh2d>(cable)->mesh);
    }
    const CableMat& material_of(const fw::Entity cable) {
        return *world().resource<CableMats>()->get(get<fw::MeshMaterial2d<CableMat>>(cable)->material);
    }

    // Checks what both ends of every cable share.
    void expect_end(const fw::Entity end, const fw::Entity cable, const bool is_a) {
        // Each end's sprite keeps the picture's own size. End B is flipped vertically and end A is
        // not, so a single end picture can serve both ends.
        SCOPED_TRACE(is_a ? "end A" : "end B");
        const fw::Sprite& sprite = *get<fw::Sprite>(end);
        EXPECT_EQ(assets().path(sprite.image.id()), lights_end);
        EXPECT_EQ(sprite.color, fw::white);
        EXPECT_FALSE(sprite.flip_x);
        EXPECT_EQ(sprite.flip_y, !is_a);
        EXPECT_FALSE(sprite.custom_size);
        EXPECT_EQ(*get<fw::Visibility>(end), fw::Visibility::Visible);
        EXPECT_TRUE(world().has<interactable::RotateMoveDir>(end));
        EXPECT_EQ(get<interactable::dragable::Dragable>(end)->half_size, glm::vec2(0));
        EXPECT_EQ(get<PhysicsCableEnd>(end)->cable_entity, cable);
        EXPECT_EQ(get<PhysicsCableEnd>(end)->is_a, is_a);
    }
};

// The z values are traced from depth 2: the cable sits at 2, end A at 2.5 and end B at 2.9. The
// ends start at (0, -40) and (100, -140), away from their connect points, and the physics anchors
// match those start positions. With 200 segments and length 1000, the test expects material point
// i at (1000·i, 0), which makes the last point 199000.
TEST_F(CableElements, ALooseCableHangsFromTwoLooseEndsSpreadByDepth) {
    const Spawned spawned =
        spawn_cable(LooseCable(lights, lights_end, 200, 1000, 10, {{-175, -41}, 50}, {{251, 107}, 50}), 2);
    expect_end(spawned.end_a, spawned.cable, true);
    expect_end(spawned.end_b, spawned.cable, false);
    EXPECT_EQ(get<fw::Transform>(spawned.end_a)->translation, glm::vec3(0, -40, 2.5f));
    EXPECT_EQ(get<fw::Transform>(spawned.end_b)->translation, glm::vec3(100, -140, 2.9f));
    EXPECT_EQ(get<Connect>(spawned.end_a)->point, glm::vec2(-175, -41));
    EXPECT_EQ(get<Connect>(spawned.end_a)->radius, 50.0f);
    EXPECT_EQ(get<Connect>(spawned.end_b)->point, glm::vec2(251, 107));
    EXPECT_EQ(get<Connect>(spawned.end_b)->radius, 50.0f);
    EXPECT_FALSE(get<Weldable>(spawned.end_a)->welded);
    EXPECT_FALSE(get<Weldable>(spawned.end_b)->welded);

    const fw::Entity cable = spawned.cable;
    EXPECT_EQ(get<fw::Transform>(cable)->translation, glm::vec3(0, 0, 2));
    EXPECT_EQ(*get<fw::Visibility>(cable), fw::Visibility::Visible);
    EXPECT_TRUE(world().has<interactable::Physics>(cable));
    const PhysicsCable& physics = *get<PhysicsCable>(cable);
    EXPECT_EQ(physics.segments, 200u);
    EXPECT_EQ(physics.anchor_a, glm::vec2(0, -40));
    EXPECT_EQ(physics.anchor_b, glm::vec2(100, -140));
    EXPECT_EQ(physics.length, 1000.0f);

    const CableMat& material = material_of(cable);
    EXPECT_EQ(assets().path(material.texture.id()), lights);
    EXPECT_EQ(material.width, 10.0f);
    ASSERT_EQ(material.points.size(), 200u);
    EXPECT_EQ(material.points[0], glm::vec2(0, 0));
    EXPECT_EQ(material.points[1], glm::vec2(1000, 0));
    EXPECT_EQ(material.points[199], glm::vec2(199000, 0));
}

// From depth 4, end A sits on the anchor at (181, 248, 4.5), welded, with a connect radius of 1
// instead of 50. End B starts at (100, 0, 4.9) whatever its connect point is.
TEST_F(CableElements, APinnedCableStartsWithItsFirstEndWeldedOnTheAnchor) {
    const Spawned spawned =
        spawn_cable(PinnedCable(lights, lights_end, 200, 700, 10, {181, 248}, {{325, -149}, 50}), 4);
    expect_end(spawned.end_a, spawned.cable, true);
    expect_end(spawned.end_b, spawned.cable, false);
    EXPECT_EQ(get<fw::Transform>(spawned.end_a)->translation, glm::vec3(181, 248, 4.5f));
    EXPECT_EQ(get<Connect>(spawned.end_a)->point, glm::vec2(181, 248));
    EXPECT_EQ(get<Connect>(spawned.end_a)->radius, 1.0f);
    EXPECT_TRUE(get<Weldable>(spawned.end_a)->welded);

    EXPECT_EQ(get<fw::Transform>(spawned.end_b)->translation, glm::vec3(100, 0, 4.9f));
    EXPECT_EQ(get<Connect>(spawned.end_b)->point, glm::vec2(325, -149));
    EXPECT_FALSE(get<Weldable>(spawned.end_b)->welded);

    const PhysicsCable& physics = *get<PhysicsCable>(spawned.cable);
    EXPECT_EQ(physics.anchor_a, glm::vec2(181, 248));
    EXPECT_EQ(physics.anchor_b, glm::vec2(100, 0));
    EXPECT_EQ(get<fw::Transform>(spawned.cable)->translation, glm::vec3(0, 0, 4));
}

// Only the texture coordinates are real; the shader places the vertices.
TEST_F(CableElements, TheStripMeshHasTwoVerticesPerPoint) {
    // Spawning at depth 0 with unset connect points, since the mesh depends only on the segment
    // count.
    const fw::Mesh& mesh = mesh_of(spawn_cable(LooseCable(lights, lights_end, 200, 300, 10, {}, {}), 0).cable);
    EXPECT_EQ(mesh.topology, fw::PrimitiveTopology::TriangleStrip);
    // 200 points give 400 vertices. Vertex 2i has uv (i/200, 0) and vertex 2i+1 has uv (i/200, 1),
    // so vertex 399 = 2·199+1 gets (199/200, 1).
    ASSERT_EQ(mesh.uvs.size(), 400u);
    EXPECT_EQ(mesh.positions, std::vector<glm::vec3>(400, glm::vec3(0)));
    EXPECT_EQ(mesh.normals, std::vector<glm::vec3>(400, glm::vec3(0)));
    EXPECT_EQ(mesh.uvs[0], glm::vec2(0, 0));
    EXPECT_EQ(mesh.uvs[1], glm::vec2(0, 1));
    EXPECT_EQ(mesh.uvs[2], glm::vec2(1.0f / 200.0f, 0));
    EXPECT_EQ(mesh.uvs[3], glm::vec2(1.0f / 200.0f, 1));
    EXPECT_EQ(mesh.uvs[399], glm::vec2(199.0f / 200.0f, 1));
}

TEST_F(CableElements, ACableOfNoSegmentsStillHasItsEnds) {
    // With zero segments, the mesh and the material have nothing in them, yet spawn still lists
    // three entities and both ends exist.
    const Spawned spawned = spawn_cable(PinnedCable(lights, lights_end, 0, 300, 10, {0, 0}, {{1, 1}, 50}), 1);
    EXPECT_TRUE(mesh_of(spawned.cable).uvs.empty());
    EXPECT_TRUE(mesh_of(spawned.cable).positions.empty());
    EXPECT_TRUE(material_of(spawned.cable).points.empty());
    EXPECT_TRUE(world().contains(spawned.end_a));
    EXPECT_TRUE(world().contains(spawned.end_b));
}

TEST_F(CableElements, PreloadRequestsTheStripPictureThenTheEndPicture) {
    const LooseCable loose(lights, lights_end, 200, 300, 10, {}, {});
    const PinnedCable pinned(lights, lights_end, 200, 300, 10, {}, {});
    // Each pointer is cast to the base type so that the braced list deduces a single element type.
    for (const scene_manager::SceneElement* element : {static_cast<const scene_manager::SceneElement*>(&loose),
                                                       static_cast<const scene_manager::SceneElement*>(&pinned)}) {
        std::vector<fw::Handle<fw::Image>> preloaded;
        element->preload(assets(), preloaded);
        // Each element appends exactly two handles to the list it is given.
        ASSERT_EQ(preloaded.size(), 2u);
        EXPECT_EQ(assets().path(preloaded[0].id()), lights);
        EXPECT_EQ(assets().path(preloaded[1].id()), lights_end);
    }
}

}  // namespace

}  // namespace scene_test
