/*
 * Tests a 2D material plugin by registering a material type whose shader takes vertex positions
 * from a storage buffer indexed by gl_VertexID and multiplies the sampled picture by a tint held
 * in a uniform block. The plugin receives a shader path, a function building the bind group layout
 * and a function turning each material into a bind group. That last function returns nothing while
 * the picture has no GPU image, which is how a material waits for its picture. Each test adds the
 * plugin, spawns a six-vertex mesh whose own positions the shader ignores, waits for the asset
 * server and reads pixels from captured frames. The failure tests also check what two frames print
 * on standard error.
 */
#include "framework/render/material.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "framework/assets/palette.hpp"
#include "framework/backends/gl/gl_resources.hpp"
#include "framework/render/gpu_images.hpp"
#include "framework/render/mesh.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

// A material whose shader places the mesh's vertices at `points` and colours them with the
// picture times `tint`.
struct PointsMat {
    // The picture bound at binding 2; every vertex samples it at the uv its mesh carries.
    Handle<Image> texture{};
    // One position per vertex, read as points[gl_VertexID], so it needs as many points as the mesh
    // has vertices: six for the meshes spawned here.
    std::vector<glm::vec2> points{};
    // Multiplies the sampled colour; it reaches the shader as the vec4 of the std140 block at
    // binding 1.
    Color tint = white;
};

// Both stages share one source, split by the VERTEX and FRAGMENT guards. Its bindings 0 to 2 must
// match points_layout and the order in which points_bind_group fills them.
constexpr const char* points_shader = R"(#version 430 core
#ifdef VERTEX
layout(std430, binding = 0) readonly buffer Points { vec2 points[]; };
layout(location = 0) uniform mat4 view_projection;
layout(location = 1) uniform mat4 model;
layout(location = 2) in vec2 uv;
out vec2 picture_uv;
void main() {
    gl_Position = view_projection * model * vec4(points[gl_VertexID], 0.0, 1.0);
    picture_uv = uv;
}
#endif
#ifdef FRAGMENT
layout(std140, binding = 1) uniform Tint { vec4 tint; };
layout(binding = 2) uniform sampler2D picture;
in vec2 picture_uv;
out vec4 frag_color;
void main() { frag_color = texture(picture, picture_uv) * tint; }
#endif
)";

// Four bindings visible to both stages: the points as a read-only storage buffer, the tint as a
// uniform, then the picture's texture and sampler. The 8 and 16 match the size of one vec2 and of
// the vec4 tint.
BindGroupLayout points_layout(RenderDevice& device) {
    const ShaderStages both{.vertex = true, .fragment = true};
    return device.create_bind_group_layout("PointsMat", {{0, BindingKind::ReadOnlyStorageBuffer, 8, both},
                                                         {1, BindingKind::UniformBuffer, 16, both},
                                                         {2, BindingKind::Texture, 0, both},
                                                         {3, BindingKind::Sampler, 0, both}});
}

// The bytes a buffer made from `values` holds.
template <class T>
std::vector<std::byte> bytes_of(const std::vector<T>& values) {
    // Copies the raw object bytes, which suits only trivially copyable T such as floats and glm
    // vectors; tests compare the result with what a GPU buffer reads back.
    std::vector<std::byte> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Returns nullopt until the material's picture has a GPU image, and the plugin then has no bind
// group for it; MaterialWaitsForItsPictureAndIsDrawnOnceItArrives checks that the mesh stays
// undrawn meanwhile.
std::optional<BindGroup> points_bind_group(const PointsMat& material, const BindGroupLayout& layout,
                                           RenderDevice& device, const GpuImages& images) {
    const GpuImage* picture = images.get(material.texture.id());
    if (!picture) return std::nullopt;
    // The points are copied as tightly packed vec2s, which agrees with the 8-byte stride std430
    // gives an array of vec2.
    const Buffer points =
        device.create_buffer(std::as_bytes(std::span(material.points)), {.storage = true, .copy_dst = true});
    // Copying the channels one by one fixes the r, g, b, a order that the vec4 in the std140 block
    // reads.
    const std::vector<float> tint{material.tint.r, material.tint.g, material.tint.b, material.tint.a};
    const Buffer uniform = device.create_buffer(std::as_bytes(std::span(tint)), {.uniform = true, .copy_dst = true});
    // The entries fill bindings 0 to 3 in the order points_layout declares them; buffer(0) and
    // buffer(1) in BuffersHoldTheMaterialsBytes are the points and the tint.
    return device.create_bind_group("PointsMat", layout,
                                    {{0, points}, {1, uniform}, {2, picture->texture_view}, {3, picture->sampler}});
}

// Two triangles over the rectangle from (x0, y0) to (x1, y1), as the shader reads them.
std::vector<glm::vec2> rectangle(float x0, float y0, float x1, float y1) {
    // Vertices are in the order gl_VertexID counts them. For example, rectangle(-50, -50, 50, 50)
    // covers the 100-pixel square about the window's middle, pixel (640, 360).
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// Fixture over RenderApp: writes three shaders as assets before each test and offers helpers that
// register the plugin, spawn meshes and run frames.
class MaterialTest : public RenderApp {
protected:
    void SetUp() override {
        write_asset("shaders/points.glsl", points_shader);
        // This source has only a vertex stage, and it names an undeclared variable, so compilation
        // fails in the vertex stage.
        write_asset("shaders/broken.glsl", "#ifdef VERTEX\nvoid main() { gl_Position = undeclared; }\n#endif\n");
        // Both stages compile, but the fragment stage reads what the vertex stage never writes.
        write_asset("shaders/unlinked.glsl",
                    "#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
                    "#ifdef FRAGMENT\nin vec4 missing;\nout vec4 c;\nvoid main() { c = missing; }\n#endif\n");
    }

    // Every test calls this first, before materials() reads the Assets<PointsMat> resource from
    // the world.
    void add_material_plugin(const char* shader) {
        app.add_plugins(Material2dPlugin<PointsMat>({shader, points_layout, points_bind_group}));
    }

    Assets<PointsMat>& materials() { return *app.world().resource<Assets<PointsMat>>(); }

    // A mesh entity of six vertices drawn with `material`.
    Entity spawn_mesh(const Handle<PointsMat>& material) {
        // Six zero positions: only their count matters, since the shader places the vertices from
        // the material's points.
        Mesh mesh{.topology = PrimitiveTopology::TriangleList,
                  .positions = std::vector<glm::vec3>(6),
                  .normals = {},
                  .uvs = {}};
        // Every uv is the picture's middle, so the whole mesh shows the one colour the picture has
        // there.
        mesh.uvs = std::vector<glm::vec2>(6, glm::vec2(0.5f));
        const Handle<Mesh> handle = app.world().resource<Assets<Mesh>>()->add(std::move(mesh));
        return app.world().spawn(Mesh2d{handle}, MeshMaterial2d<PointsMat>{material}, Transform{});
    }

    // Runs frames until the shader has arrived.
    void wait_for_shaders() {
        app.world().resource<AssetServer>()->wait_idle();
        // The frame after loading is the one that builds the program, because a mesh drawn with
        // the shader exists by then, as AFirstFrameWithAMeshBuildsItsShaderAndDrawsIt shows.
        frame();
    }

    // What two frames print on standard error for a mesh drawn with `shader`, which does not
    // build; neither frame may show the mesh, nor print on standard output.
    std::string shader_failure(const char* shader) {
        add_material_plugin(shader);
        spawn_mesh(materials().add({white_picture(), rectangle(-50.0f, -50.0f, 50.0f, 50.0f), white}));
        app.world().resource<AssetServer>()->wait_idle();
        // Output is captured only around the two frames, so whatever loading printed earlier is
        // left out; a second frame checks that the failure is not reported again.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto first = frame();
        const auto second = frame();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // A drawn mesh would be white at the window's middle, so any other colour there means it
        // was not drawn.
        EXPECT_NE(first.at(640, 360), (Rgba{255, 255, 255, 255}));
        EXPECT_NE(second.at(640, 360), (Rgba{255, 255, 255, 255}));
        return printed;
    }

    Handle<Image> white_picture() {
        return images().add(make_image(2, 2, [](auto, auto) { return Rgba{255, 255, 255, 255}; }));
    }
};

TEST_F(MaterialTest, MeshIsDrawnWhereItsStoragePointsSay) {
    add_material_plugin("shaders/points.glsl");
    const Handle<PointsMat> material =
        materials().add({white_picture(), rectangle(100.0f, 50.0f, 200.0f, 100.0f), {0.0f, 1.0f, 0.0f, 1.0f}});
    spawn_mesh(material);
    wait_for_shaders();
    const auto frame = this->frame();
    // pixel_of gives the pixel at world (100, 100), the top-left corner because world y grows
    // upward. The 100 x 50 rectangle then spans columns x0 to x0 + 99 and rows y0 to y0 + 49.
    const auto [x0, y0] = pixel_of(100.0f, 100.0f);
    // Only pure green counts, so the box holds exactly the pixels the tinted white picture covers.
    const auto box = ink_box(frame, [](Rgba p) { return p == Rgba{0, 255, 0, 255}; });
    EXPECT_EQ(box, (std::array<int, 4>{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0) + 99,
                                       static_cast<int>(y0) + 49}));
}

// A shader that arrives for the first frame is built in it when a mesh there draws with it.
TEST_F(MaterialTest, AFirstFrameWithAMeshBuildsItsShaderAndDrawsIt) {
    add_material_plugin("shaders/points.glsl");
    spawn_mesh(materials().add({white_picture(), rectangle(-50.0f, -50.0f, 50.0f, 50.0f), white}));
    app.world().resource<AssetServer>()->wait_idle();
    EXPECT_EQ(frame().at(640, 360), (Rgba{255, 255, 255, 255}));
    // One entry after the first frame shows that its program was built in that frame, not in a
    // later one.
    EXPECT_EQ(app.world().resource<gl::GlShaders>()->entries.size(), 1u);
}

// With no mesh in the first frame its shader waits for the next, which builds it.
TEST_F(MaterialTest, AFirstFrameWithNoMeshLeavesItsShaderToTheNext) {
    add_material_plugin("shaders/points.glsl");
    app.world().resource<AssetServer>()->wait_idle();
    frame();
    // The shader has loaded, yet with no mesh drawing with it nothing is built.
    EXPECT_TRUE(app.world().resource<gl::GlShaders>()->entries.empty());
    frame();
    const gl::GlShaders& programs = *app.world().resource<gl::GlShaders>();
    ASSERT_EQ(programs.entries.size(), 1u);
    EXPECT_TRUE(programs.entries.begin()->second.program.has_value());
}

// The GPU's copy of a mesh is the only one: its vertices are freed once uploaded, and it is
// drawn on.
TEST_F(MaterialTest, AnUploadedMeshFreesItsVerticesAndIsStillDrawn) {
    add_material_plugin("shaders/points.glsl");
    const Entity entity = spawn_mesh(
        materials().add({white_picture(), rectangle(-50.0f, -50.0f, 50.0f, 50.0f), {0.0f, 1.0f, 0.0f, 1.0f}}));
    wait_for_shaders();
    EXPECT_EQ(frame().at(640, 360), (Rgba{0, 255, 0, 255}));
    // The Mesh asset stays in Assets<Mesh> after upload, so it can still be looked up.
    const Mesh* mesh = app.world().resource<Assets<Mesh>>()->get(app.world().get<Mesh2d>(entity)->mesh);
    ASSERT_NE(mesh, nullptr);
    // A capacity of zero, not just a size of zero, shows the vertex storage was released.
    EXPECT_EQ(mesh->positions.capacity(), 0u);
    EXPECT_EQ(mesh->uvs.capacity(), 0u);
    // Later frames still draw green, so drawing relies on the GPU copy alone.
    for (int later = 0; later < 2; ++later) EXPECT_EQ(frame().at(640, 360), (Rgba{0, 255, 0, 255})) << later;
}

TEST_F(MaterialTest, BuffersHoldTheMaterialsBytes) {
    add_material_plugin("shaders/points.glsl");
    const std::vector<glm::vec2> points = rectangle(1.0f, 2.0f, 3.0f, 4.0f);
    const Handle<PointsMat> material = materials().add({white_picture(), points, {0.25f, 0.5f, 0.75f, 1.0f}});
    // With no mesh and no waiting, one frame is enough to prepare the material's bind group.
    frame();
    const BindGroup* group = app.world().resource<PreparedMaterials<PointsMat>>()->get(material.id());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->label, "PointsMat");
    ASSERT_NE(group->buffer(0), nullptr);
    // Six vec2 points make twelve floats, compared byte for byte with what buffer 0 reads back.
    EXPECT_EQ(group->buffer(0)->read(), bytes_of(points));
    EXPECT_EQ(group->buffer(1)->read(), bytes_of(std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(MaterialTest, MaterialWaitsForItsPictureAndIsDrawnOnceItArrives) {
    add_material_plugin("shaders/points.glsl");
    // A reserved handle has an id but no image yet, so points_bind_group keeps returning nullopt.
    const Handle<Image> loading = images().reserve();
    const Handle<PointsMat> material = materials().add({loading, rectangle(-50.0f, -50.0f, 50.0f, 50.0f), white});
    spawn_mesh(material);
    wait_for_shaders();
    for (int i = 0; i < 3; ++i) {
        const auto frame = this->frame();
        EXPECT_NE(frame.at(640, 360), (Rgba{255, 0, 255, 255})) << "drawn before its picture arrived";
    }
    // The picture is inserted under the reserved id; one frame is then enough for the mesh to show
    // magenta.
    images().insert(loading.id(), make_image(2, 2, [](auto, auto) { return Rgba{255, 0, 255, 255}; }));
    const auto frame = this->frame();
    EXPECT_EQ(frame.at(640, 360), (Rgba{255, 0, 255, 255}));
}

// A large picture of few colours goes to the GPU as indices; the material's own shader
// samples its colours all the same.
TEST_F(MaterialTest, AMaterialSamplesAPictureHeldAsIndicesAsItsColours) {
    add_material_plugin("shaders/points.glsl");
    Image halves = make_image(256, 256, [](std::uint32_t x, auto) {
        return x < 128 ? Rgba{200, 30, 60, 255} : Rgba{20, 180, 90, 255};
    });
    // Turns the two-colour picture into palette indices; indexed() confirms the change before it
    // is uploaded.
    index_colours(halves);
    ASSERT_TRUE(halves.indexed());
    const Handle<Image> picture = images().add(std::move(halves));
    spawn_mesh(materials().add({picture, rectangle(-50.0f, -50.0f, 50.0f, 50.0f), white}));
    wait_for_shaders();
    const auto frame = this->frame();
    // palette_row on the GL texture shows that the GPU copy is held as indices too, not expanded
    // to colours.
    ASSERT_TRUE(gl::gl_texture(*app.world().resource<GpuImages>()->get(picture.id())->texture_view).palette_row());
    // The mesh samples the middle of the picture: the first texel of its right half.
    EXPECT_EQ(frame.at(640, 360), (Rgba{20, 180, 90, 255}));
}

TEST_F(MaterialTest, ChangedMaterialIsDrawnChangedInTheNextFrame) {
    add_material_plugin("shaders/points.glsl");
    const Handle<PointsMat> material =
        materials().add({white_picture(), rectangle(-50.0f, -50.0f, 50.0f, 50.0f), {1.0f, 0.0f, 0.0f, 1.0f}});
    spawn_mesh(material);
    wait_for_shaders();
    auto frame = this->frame();
    ASSERT_EQ(frame.at(640, 360), (Rgba{255, 0, 0, 255}));

    // Both the tint uniform and the points buffer change: the square turns blue and moves to x
    // from 300 to 400, so the window's middle should no longer be red.
    PointsMat& changed = *materials().get_mut(material);
    changed.tint = {0.0f, 0.0f, 1.0f, 1.0f};
    changed.points = rectangle(300.0f, -50.0f, 400.0f, 50.0f);
    frame = this->frame();
    EXPECT_NE(frame.at(640, 360), (Rgba{255, 0, 0, 255}));
    const auto [x, y] = pixel_of(350.0f, 0.0f);
    EXPECT_EQ(frame.at(x, y), (Rgba{0, 0, 255, 255}));
}

TEST_F(MaterialTest, HiddenMeshIsNotDrawn) {
    add_material_plugin("shaders/points.glsl");
    const Handle<PointsMat> material =
        materials().add({white_picture(), rectangle(-50.0f, -50.0f, 50.0f, 50.0f), white});
    const Entity mesh = spawn_mesh(material);
    *app.world().get<Visibility>(mesh) = Visibility::Hidden;
    wait_for_shaders();
    // Hidden in Visibility alone, the mesh would otherwise be white at the middle, like
    // AFirstFrameWithAMeshBuildsItsShaderAndDrawsIt.
    EXPECT_NE(frame().at(640, 360), (Rgba{255, 255, 255, 255}));
}

TEST_F(MaterialTest, ShaderThatFailsToCompileIsReportedOnceAndNotDrawn) {
    // The regex admits exactly one two-line report across both frames: a line naming the file and
    // the stage, then one more line.
    EXPECT_THAT(shader_failure("shaders/broken.glsl"),
                testing::MatchesRegex("failed to compile shader shaders/broken\\.glsl \\(vertex stage\\)\n[^\n]+\n"));
}

TEST_F(MaterialTest, ShaderThatFailsToLinkIsReportedOnceAndNotDrawn) {
    // A link failure names the file but no stage, again as one report over two frames.
    EXPECT_THAT(shader_failure("shaders/unlinked.glsl"),
                testing::MatchesRegex("failed to link shader shaders/unlinked\\.glsl\n[^\n]+\n"));
}

}  // namespace
}  // namespace fw::render_test
