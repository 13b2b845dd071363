/*
 * Checks, kind by kind, what spawning a scene element puts into the world: the sprite, its
 * transform and visibility, the game components it carries with their values, and the image paths
 * it preloads. Elements are spawned through the SceneApp fixture's spawn at a chosen depth. The
 * fixture's helpers turn entities back into comparable strings: components_of lists component
 * names, picture_of gives the sprite's image path and preloaded_by gives the paths an element
 * requests. Loose parts are checked against the pile grid and repeated parts against their spread
 * in depth. Dialogue is checked as carrier and text pairs, in the order and at the depths the
 * spawn call returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ecs/hierarchy.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "src/menu/ui_font.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/elements.hpp"
#include "tests/game/scene_app.hpp"

namespace scene_test {

namespace {

using namespace scene_manager;
using interactable::Connect;
using interactable::MultiTarget;
using interactable::Target;
using interactable::Weldable;
using interactable::dragable::Dragable;

// Spawning element kinds straight into a world.
class ElementKinds : public SceneApp {
protected:
    // The names of the game components that `entity` carries, in a fixed order.
    std::string components_of(const fw::Entity entity) {
        // Names are joined with single spaces in the order of the note calls below, so a case's
        // expected string must follow that order. An entity with none of them yields an empty
        // string, as the Background case expects.
        std::string names;
        const auto note = [&](const bool has, const char* name) {
            if (!has) return;
            if (!names.empty()) names += ' ';
            names += name;
        };
        fw::World& w = world();
        note(w.has<Dragable>(entity), "Dragable");
        note(w.has<Weldable>(entity), "Weldable");
        note(w.has<interactable::Board>(entity), "Board");
        note(w.has<Connect>(entity), "Connect");
        note(w.has<Connection>(entity), "Connection");
        note(w.has<ConnectTo>(entity), "ConnectTo");
        note(w.has<Target>(entity), "Target");
        note(w.has<MultiTarget>(entity), "MultiTarget");
        note(w.has<SpawnDelay>(entity), "SpawnDelay");
        note(w.has<SpawnOnFinished>(entity), "SpawnOnFinished");
        note(w.has<SwitchOnWeld>(entity), "SwitchOnWeld");
        note(w.has<Pending>(entity), "Pending");
        return names;
    }

    // Dereferences the Sprite without a check, so the entity must carry one. The path is what the
    // asset server records for the image's id.
    std::string picture_of(const fw::Entity entity) { return assets().path(get<fw::Sprite>(entity)->image.id()); }

    // preload appends handles to the vector it is given, and they are turned into paths in the
    // order appended, so callers compare ordered lists.
    std::vector<std::string> preloaded_by(const SceneElement& element) {
        std::vector<fw::Handle<fw::Image>> preloaded;
        element.preload(assets(), preloaded);
        std::vector<std::string> paths;
        for (const auto& handle : preloaded) paths.push_back(assets().path(handle.id()));
        return paths;
    }
};

// Two goal points with radius 50, built fresh on each call so the repeat test can compare a copy's
// list against an untouched one.
MultiTarget two_points() { return {{{-27, -127}, {265, -123}}, 50}; }

TEST_F(ElementKinds, EachPictureKindSpawnsOneSpriteWithItsComponents) {
    struct Case {
        const char* name;
        std::shared_ptr<SceneElement> element;
        const char* picture;
        glm::vec3 at;
        fw::Visibility visibility;
        std::string components;
        std::vector<std::string> preloaded;
    };
    // Inherited is what a shown element gets; the kinds that wait to be revealed start Hidden.
    const fw::Visibility shown = fw::Visibility::Inherited;
    const fw::Visibility hidden = fw::Visibility::Hidden;
    // Kinds with a position of their own land at it, with the spawn depth as z. TargetPart and the
    // other parts without one land at {-540, -90, 3}, which is where the grid test below puts
    // depth 3 (column 0 of row 1).
    const Case cases[] = {
        {"Background",
         std::make_shared<Background>("sprites/table.png"),
         "sprites/table.png",
         {0, 0, 3},
         shown,
         "",
         {"sprites/table.png"}},
        {"PlacedSprite",
         std::make_shared<PlacedSprite>(glm::vec2(0, 200), "sprites/hey zelvi.png"),
         "sprites/hey zelvi.png",
         {0, 200, 3},
         shown,
         "",
         {"sprites/hey zelvi.png"}},
        {"Blueprint",
         std::make_shared<Blueprint>(glm::vec2(250, 250), "sprites/bp_ram.png"),
         "sprites/bp_ram.png",
         {250, 250, 3},
         shown,
         "Dragable",
         {"sprites/bp_ram.png"}},
        {"DragToSpot",
         std::make_shared<DragToSpot>("sprites/hey zelvi door.png", glm::vec2(4, 139), glm::vec2(205, 139), 30.0f),
         "sprites/hey zelvi door.png",
         {4, 139, 3},
         shown,
         "Dragable Weldable Connect",
         {"sprites/hey zelvi door.png"}},
        {"BoardPart",
         std::make_shared<BoardPart>("sprites/ram_board.png", glm::vec2(200, 0)),
         "sprites/ram_board.png",
         {200, 0, 3},
         shown,
         "Dragable Board",
         {"sprites/ram_board.png"}},
        {"ConnectionBoard",
         std::make_shared<ConnectionBoard>("sprites/gpu_board.png", glm::vec2(10, 20), 4),
         "sprites/gpu_board.png",
         {10, 20, 3},
         shown,
         "Dragable Board Connection",
         {"sprites/gpu_board.png"}},
        {"CasePart",
         std::make_shared<CasePart>("sprites/gpu_case.png", ConnectTo{0, {0, 25}}, 0),
         "sprites/gpu_case.png",
         {0, 0, 3},
         hidden,
         "Dragable Weldable ConnectTo SpawnOnFinished Pending",
         {"sprites/gpu_case.png"}},
        {"CompletedModule",
         std::make_shared<CompletedModule>("sprites/gpu.png", glm::vec2(-300, 100), ConnectTo{1, {0, 0}}, 2,
                                           "sprites/gpu_connected.png"),
         "sprites/gpu.png",
         {-300, 100, 3},
         hidden,
         "Dragable Weldable ConnectTo SpawnOnFinished SwitchOnWeld Pending",
         {"sprites/gpu.png", "sprites/gpu_connected.png"}},
        {"TargetPart",
         std::make_shared<TargetPart>("sprites/rom.png", glm::vec2(100, 121), 50.0f),
         "sprites/rom.png",
         {-540, -90, 3},
         shown,
         "Dragable Weldable Target",
         {"sprites/rom.png"}},
        {"MultiTargetPart",
         std::make_shared<MultiTargetPart>("sprites/thingo.png", two_points()),
         "sprites/thingo.png",
         {-540, -90, 3},
         shown,
         "Dragable Weldable MultiTarget",
         {"sprites/thingo.png"}},
        {"ConnectionTargetPart",
         std::make_shared<ConnectionTargetPart>("sprites/slot.png", glm::vec2(1, 2), 100.0f, 0),
         "sprites/slot.png",
         {-540, -90, 3},
         shown,
         "Dragable Weldable Connection Target",
         {"sprites/slot.png"}},
        {"ConnectionMultiTargetPart",
         std::make_shared<ConnectionMultiTargetPart>("sprites/ram_slot.png", two_points(), 1),
         "sprites/ram_slot.png",
         {-540, -90, 3},
         shown,
         "Dragable Weldable Connection MultiTarget",
         {"sprites/ram_slot.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Depth 3 becomes the z of every case's translation.
        const std::vector<fw::Entity> spawned = spawn(*c.element, 3.0f);
        // An ASSERT inside the loop ends the whole test, not only this case, if a kind spawns more
        // or fewer than one entity.
        ASSERT_EQ(spawned.size(), 1u);
        const fw::Entity entity = spawned[0];
        EXPECT_EQ(picture_of(entity), c.picture);
        const fw::Sprite& sprite = *get<fw::Sprite>(entity);
        EXPECT_EQ(sprite.color, fw::white);
        EXPECT_FALSE(sprite.flip_x || sprite.flip_y || sprite.custom_size);
        const fw::Transform& placed = *get<fw::Transform>(entity);
        EXPECT_EQ(placed.translation, c.at);
        EXPECT_EQ(placed.rotation, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(placed.scale, glm::vec3(1));
        EXPECT_EQ(*get<fw::Visibility>(entity), c.visibility);
        EXPECT_EQ(components_of(entity), c.components);
        // Checked only for kinds that carry the component; the if relies on get yielding null
        // otherwise.
        if (const Dragable* dragable = get<Dragable>(entity)) {
            EXPECT_EQ(dragable->half_size, glm::vec2(0));
        }
        if (const Weldable* weldable = get<Weldable>(entity)) {
            EXPECT_FALSE(weldable->welded);
        }
        // Compared after spawning. CompletedModule is the only kind here that asks for a second
        // picture, the one named as its switch image.
        EXPECT_EQ(preloaded_by(*c.element), c.preloaded);
    }
}

TEST_F(ElementKinds, ThePictureKindsCarryTheirValues) {
    // Each spawn returns the entities it made. [0] is taken unchecked because every picture kind
    // makes exactly one, as the test above asserts.
    const fw::Entity door = spawn(DragToSpot("sprites/door.png", {4, 139}, {205, 139}, 30.0f), 1.0f)[0];
    EXPECT_EQ(get<Connect>(door)->point, glm::vec2(205, 139));
    EXPECT_EQ(get<Connect>(door)->radius, 30.0f);

    const fw::Entity board = spawn(ConnectionBoard("sprites/gpu_board.png", {0, 0}, 7), 1.0f)[0];
    EXPECT_EQ(get<Connection>(board)->id, 7u);

    const fw::Entity module =
        spawn(CompletedModule("sprites/gpu.png", {0, 0}, {1, {3, 4}}, 2, "sprites/gpu_connected.png"), 1.0f)[0];
    EXPECT_EQ(get<ConnectTo>(module)->id, 1u);
    EXPECT_EQ(get<ConnectTo>(module)->offset, glm::vec2(3, 4));
    EXPECT_EQ(get<SpawnOnFinished>(module)->count, 2u);
    EXPECT_EQ(get<SwitchOnWeld>(module)->image, "sprites/gpu_connected.png");

    const fw::Entity part = spawn(ConnectionTargetPart("sprites/slot.png", {-35, 85}, 100.0f, 5), 1.0f)[0];
    EXPECT_EQ(get<Target>(part)->point, glm::vec2(-35, 85));
    EXPECT_EQ(get<Target>(part)->radius, 100.0f);
    EXPECT_EQ(get<Connection>(part)->id, 5u);
}

TEST_F(ElementKinds, LoosePartsLieInThreeColumnsOfRows) {
    struct Case {
        float depth;
        glm::vec3 at;
    };
    // Three whole depths fill a row: x steps by 80 from -540 across three columns, and y steps by
    // 150 per row from -240. So depth 7 is column 1 of row 2, at (-460, 60), and depth 5 is column
    // 2 of row 1, at (-380, -90).
    const Case cases[] = {
        {0, {-540, -240, 0}},
        {1, {-460, -240, 1}},
        {2, {-380, -240, 2}},
        {5, {-380, -90, 5}},
        {7, {-460, 60, 7}},
        {8, {-380, 60, 8}},
        {9, {-540, 210, 9}},
        // A fraction takes the next whole depth's column; below zero the first column.
        {0.5f, {-460, -265, 0.5f}},
        {-2, {-540, -340, -2}},
    };
    for (const Case& c : cases) {
        // z is the depth unchanged and is compared exactly; x and y allow float rounding.
        const glm::vec3 at = pile_position(c.depth);
        EXPECT_FLOAT_EQ(at.x, c.at.x) << c.depth;
        EXPECT_FLOAT_EQ(at.y, c.at.y) << c.depth;
        EXPECT_EQ(at.z, c.at.z) << c.depth;
    }
}

TEST_F(ElementKinds, RepeatedCopiesFanOutUpwardsInOneColumn) {
    // Six copies spawned at depth 6 share the span from 6 to 7, with copy m at z = 6 + m/7. The
    // first sits at about 6.142857 and the last at about 6.857143, all at x = -460, with y rising
    // by 50/7 per copy from about 17.142853.
    const Repeat repeat(std::make_unique<TargetPart>("sprites/rom.png", glm::vec2(100, 121), 50.0f), 6);
    const std::vector<fw::Entity> copies = spawn(repeat, 6.0f);
    ASSERT_EQ(copies.size(), 6u);
    // m counts from 1 so the expected z and y use it directly, while the copy is read at m - 1.
    for (std::size_t m = 1; m <= 6; ++m) {
        const glm::vec3 at = get<fw::Transform>(copies[m - 1])->translation;
        SCOPED_TRACE(m);
        EXPECT_FLOAT_EQ(at.z, 6.0f + static_cast<float>(m) / 7.0f);
        EXPECT_EQ(at.x, -460.0f);
        EXPECT_NEAR(at.y, 17.142853f + static_cast<float>(m - 1) * 50.0f / 7.0f, 1e-4);
    }
    EXPECT_NEAR(get<fw::Transform>(copies[0])->translation.z, 6.142857f, 1e-6);

    // Its pictures are requested once, through the repeated element.
    EXPECT_EQ(preloaded_by(repeat), std::vector<std::string>{"sprites/rom.png"});

    const std::size_t before = entity_count();
    // A count of zero spawns nothing and leaves the entity count where it was.
    EXPECT_TRUE(spawn(Repeat(std::make_unique<Background>("sprites/table.png"), 0), 1.0f).empty());
    EXPECT_EQ(entity_count(), before);
}

TEST_F(ElementKinds, RepeatedMultiTargetPartsHoldTheirOwnPointLists) {
    const std::vector<fw::Entity> copies =
        spawn(Repeat(std::make_unique<MultiTargetPart>("sprites/thingo.png", two_points()), 2), 4.0f);
    ASSERT_EQ(copies.size(), 2u);
    // Changing the first copy's points must leave the second's equal to a fresh two_points(). This
    // shows each copy holds its own list rather than one shared with the template.
    get<MultiTarget>(copies[0])->points[0] = {1, 1};
    EXPECT_EQ(get<MultiTarget>(copies[1])->points, two_points().points);
    EXPECT_EQ(get<MultiTarget>(copies[1])->radius, 50.0f);
}

class DialogueCarriers : public ElementKinds {
protected:
    // Checks the carrier and text pair that `spawned` holds at `index` and `index + 1`.
    void expect_carrier(const std::vector<fw::Entity>& spawned, const std::size_t index, const std::string& words,
                        const float depth, const fw::Visibility visibility) {
        // spawn lists each carrier directly before its text child, so the pair is read from
        // consecutive indices. The caller must pass an index with index + 1 in range.
        const fw::Entity carrier = spawned[index];
        const fw::Entity child = spawned[index + 1];
        EXPECT_EQ(picture_of(carrier), "sprites/blank.png");
        EXPECT_EQ(get<fw::Transform>(carrier)->translation.x, 0.0f);
        EXPECT_EQ(get<fw::Transform>(carrier)->translation.y, -150.0f);
        EXPECT_FLOAT_EQ(get<fw::Transform>(carrier)->translation.z, depth);
        EXPECT_EQ(*get<fw::Visibility>(carrier), visibility);
        EXPECT_EQ(get<Dragable>(carrier)->half_size, glm::vec2(0));

        ASSERT_NE(get<fw::Parent>(child), nullptr);
        EXPECT_EQ(get<fw::Parent>(child)->entity, carrier);
        // The text sits 0.01 in front of its carrier, placed relative to it through the Parent
        // link.
        EXPECT_EQ(get<fw::Transform>(child)->translation, glm::vec3(0, 0, 0.01f));
        EXPECT_EQ(*get<fw::Visibility>(child), fw::Visibility::Inherited);
        // The child draws text only and has no sprite of its own.
        EXPECT_EQ(get<fw::Sprite>(child), nullptr);
        const fw::Text& text = *get<fw::Text>(child);
        ASSERT_EQ(text.sections.size(), 1u);
        EXPECT_EQ(text.sections[0].value, words);
        EXPECT_EQ(text.sections[0].font, menu::load_ui_font(assets()));
        EXPECT_EQ(text.sections[0].font_size, 20.0f);
        EXPECT_EQ(text.sections[0].color, fw::black);
        EXPECT_EQ(text.alignment, fw::TextAlignment::Left);
        EXPECT_EQ(text.bounds, glm::vec2(480, 250));
    }
};

TEST_F(DialogueCarriers, EachLineIsACarrierWithItsTextTheFirstOnTop) {
    // Lines are split at each newline. With n lines at depth d, the first sits at d + 1 + (n -
    // 1)/n and each later one 1/n lower, so three lines at depth 2 give 3.6667, 3.3333 and 3.0.
    const std::vector<fw::Entity> spawned = spawn(DialogueText("You: One\nZelvi: Two\nThree"), 2.0f);
    ASSERT_EQ(spawned.size(), 6u);
    expect_carrier(spawned, 0, "You: One", 3.6666667f, fw::Visibility::Inherited);
    expect_carrier(spawned, 2, "Zelvi: Two", 3.3333333f, fw::Visibility::Inherited);
    expect_carrier(spawned, 4, "Three", 3.0f, fw::Visibility::Inherited);
    for (const std::size_t carrier : {0u, 2u, 4u}) {
        EXPECT_EQ(components_of(spawned[carrier]), "Dragable Weldable Connect");
        EXPECT_EQ(get<Connect>(spawned[carrier])->point, glm::vec2(0, -400));
        EXPECT_EQ(get<Connect>(spawned[carrier])->radius, 100.0f);
        EXPECT_FALSE(get<Weldable>(spawned[carrier])->welded);
    }
    // A dialogue preloads nothing, not even the blank carrier picture.
    EXPECT_TRUE(preloaded_by(DialogueText("You: One")).empty());
}

TEST_F(DialogueCarriers, OneLineLiesOneAboveTheElementDepth) {
    const std::vector<fw::Entity> spawned = spawn(DialogueText("THE END!"), 0.0f);
    ASSERT_EQ(spawned.size(), 2u);
    expect_carrier(spawned, 0, "THE END!", 1.0f, fw::Visibility::Inherited);
}

TEST_F(DialogueCarriers, ATrailingNewlineGivesAnEmptyLineToPlace) {
    // The text after the last newline is empty but still makes a full, weldable carrier. With two
    // lines at depth 0, the carriers sit at 1.5 and 1.0.
    const std::vector<fw::Entity> spawned = spawn(DialogueText("Hi\n"), 0.0f);
    ASSERT_EQ(spawned.size(), 4u);
    expect_carrier(spawned, 0, "Hi", 1.5f, fw::Visibility::Inherited);
    expect_carrier(spawned, 2, "", 1.0f, fw::Visibility::Inherited);
    EXPECT_TRUE(world().has<Weldable>(spawned[2]));
}

// Their newlines break lines inside the one text.
TEST_F(DialogueCarriers, DelayedAndObjectiveTextsAreOneHiddenCarrierWithTheirText) {
    // Unlike DialogueText, these keep the newline inside one text on a single carrier, placed at
    // the element depth itself rather than one above it.
    const std::vector<fw::Entity> delayed =
        spawn(DelayedText("Hint\nmore", fw::Timer::from_seconds(5.0f, fw::TimerMode::Once)), 3.0f);
    ASSERT_EQ(delayed.size(), 2u);
    expect_carrier(delayed, 0, "Hint\nmore", 3.0f, fw::Visibility::Hidden);
    EXPECT_EQ(components_of(delayed[0]), "Dragable SpawnDelay Pending");
    // The timer is stored as given: five seconds long and not yet ticked.
    EXPECT_EQ(get<SpawnDelay>(delayed[0])->timer.duration(), fw::seconds(5.0));
    EXPECT_EQ(get<SpawnDelay>(delayed[0])->timer.elapsed(), fw::Duration::zero());

    const std::vector<fw::Entity> objective = spawn(ObjectiveText("Fit the card\nin", 1), 5.0f);
    ASSERT_EQ(objective.size(), 2u);
    expect_carrier(objective, 0, "Fit the card\nin", 5.0f, fw::Visibility::Hidden);
    EXPECT_EQ(components_of(objective[0]), "Dragable Weldable Connect SpawnOnFinished Pending");
    EXPECT_EQ(get<SpawnOnFinished>(objective[0])->count, 1u);
    EXPECT_EQ(get<Connect>(objective[0])->point, glm::vec2(0, -400));

    // Hidden together with their text.
    frame();
    // After one frame, neither the hidden carriers nor their Inherited text children are computed
    // visible.
    for (const fw::Entity entity : {delayed[0], delayed[1], objective[0], objective[1]}) {
        EXPECT_FALSE(get<fw::ComputedVisibility>(entity)->visible);
    }
}

}  // namespace

}  // namespace scene_test
