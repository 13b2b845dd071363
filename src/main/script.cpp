// The story, scene by scene: what each scene shows, what the player places, and what everyone says.
// Each scene lists its elements front to back; each dialogue line is one draggable slip.
#include "src/main/script.hpp"

#include <cstdint>
#include <memory>
#include <utility>

#include "framework/core/timer.hpp"
#include "src/interactable/components.hpp"
#include "src/scene_manager/cable_elements.hpp"
#include "src/scene_manager/elements.hpp"

namespace game {

namespace {

using namespace scene_manager;
using interactable::MultiTarget;

// next_level reads this flag as `auto_advance`. Once a FinishEvent is read for a scene built with
// it, that scene is replaced in the same frame with no key press. Because the story's last scene
// uses it, the game drops straight back to the main menu once THE END is finished.
constexpr bool moves_on = true;        // the scene advances by itself once finished
// With this flag, next_level returns early until the `NextLevel` action is just pressed in a frame
// that also reads a FinishEvent. The scene then stays on screen after it is finished, which leaves
// time to read the accuracy line that display writes.
constexpr bool waits_for_key = false;  // the scene waits for the next-scene key once finished

// A scene of `elements`, the first in front.
template <class... E>
Scene scene(const bool auto_advance, E... elements) {
    // Scene is built empty and then filled, so the element list can hold a different type per
    // argument. The designated initializers must follow the order in which Scene declares
    // `elements` and `auto_advance`, or the line does not compile.
    Scene result{.elements = {}, .auto_advance = auto_advance};
    // The capacity is one slot per argument, so the fold below never reallocates. The comma fold
    // runs left to right, so the first argument lands at index 0, which is the front element.
    // Scenes 16 and 27 pass a single element and still work the same way.
    result.elements.reserve(sizeof...(E));
    (result.elements.push_back(std::make_unique<E>(std::move(elements))), ...);
    // The scene comes back by value and story pushes it straight into its vector. Each element is
    // then owned through the heap copy that make_unique made of the argument.
    return result;
}

// `element` spawned `count` times.
template <class E>
Repeat repeat(const std::uint64_t count, E element) {
    // The element is moved into one heap copy, and Repeat keeps that copy with the count. Repeat
    // takes the pointer first and the count second, the reverse of this helper. Every spawned copy
    // therefore shares the same MultiTarget point list. In scene 4 that means six "thingo" parts
    // all carry the same six points with radius 50. display's multi_sum uses its claimed list to
    // spread such copies across those points instead of scoring them all against one.
    return Repeat(std::make_unique<E>(std::move(element)), count);
}

// Every string of lights is the same strip with the same plugs; only its length and nails differ.
constexpr const char* lights = "sprites/lights.png";
// Both LooseCable and PinnedCable take the strip picture and then this end picture as their first
// two arguments. The two helpers below stay in step only while both constructors keep that order.
constexpr const char* lights_end = "sprites/lights end.png";
// The segment count does not depend on length. The 300-long string in scene 9 and the 1000-long
// strings in scenes 7 and 11 are all built from 200 segments.
constexpr std::uint64_t light_segments = 200;
// One width for every string in the story. Changing it changes every string in scenes 7, 9 and 11
// at once.
constexpr float light_width = 10.0f;

// A string whose two ends are both given as CableEndPoint values, each written as a point and a
// number such as {{251, 107}, 50}. Every end in the story uses 50. In scene 7, two strings name
// the same end point {251, 107}, the nail they share.
LooseCable loose_cable(const float length, const CableEndPoint end_a, const CableEndPoint end_b) {
    // Only `length` and the two ends come from the caller. The picture paths, segment count and
    // width are fixed above, so every loose string looks the same.
    return LooseCable(lights, lights_end, light_segments, length, light_width, end_a, end_b);
}

// Unlike loose_cable, one end is a bare point with no number beside it, passed to PinnedCable as
// `anchor`. Scene 11 uses this form: the anchor {181, 248} is where Zelvi holds the top of the
// string, and end_b {{325, -149}, 50} is the lowest nail.
PinnedCable pinned_cable(const float length, const glm::vec2 anchor, const CableEndPoint end_b) {
    // The leading arguments match loose_cable's call exactly, so pinned and loose strings differ
    // only in how their ends are given.
    return PinnedCable(lights, lights_end, light_segments, length, light_width, anchor, end_b);
}

// The hint that shows when the door has not been opened for a while.
constexpr float door_hint_seconds = 5.0f;

}  // namespace

// Each scene's position in the returned vector is its number: the "N:" comments below must match
// the order of the push_back calls. SceneManager::current indexes this vector, and next_level
// stores that index through save::save_progress after casting it to 8 bits. Inserting, removing or
// reordering scenes therefore shifts which scene a saved index points at. next_level also preloads
// the elements of the scene at current + 1 and treats the last index as the end of the story.
std::vector<Scene> story() {
    // Scenes are appended one at a time. The first push_back is scene 0, the one next_level
    // returns to (current = 0) after the last scene.
    std::vector<Scene> scenes;
    // 28 is the number of push_back calls below, scenes 0 to 27. Adding a scene without raising it
    // only costs a reallocation, since reserve changes capacity and not size.
    scenes.reserve(28);

    // 0: Morning, at home. The secret present is nearly done, and someone is at the door.
    scenes.push_back(scene(moves_on,
                           DialogueText("I'm almost finished! Just got to put it in the box (Left click to drag)\n"
                                        "*knock knock*\n"
                                        "Oh no!"),
                           PlacedSprite({0, 200}, "sprites/hey zelvi foreground.png"),
                           PlacedSprite({4, 139}, "sprites/hey zelvi door.png")));

    // 1: The door, to be dragged open.
    scenes.push_back(scene(
        moves_on,
        DelayedText("Don't tell me you've forgotten how to use a door ha ha. (Left click to grab and drag it over to "
                    "the right of the door frame.)",
                    fw::Timer::from_seconds(door_hint_seconds, fw::TimerMode::Once)),
        PlacedSprite({0, 200}, "sprites/hey zelvi foreground.png"),
        DragToSpot("sprites/hey zelvi door.png", {4, 139}, {205, 139}, 30),
        PlacedSprite({0, 200}, "sprites/hey zelvi.png")));

    // 2: Zelvi on the doorstep.
    scenes.push_back(scene(moves_on,
                           DialogueText("Zelvi: Took you long enough ha ha.\n"
                                        "You: Zelvi! Hi! What are you doing here so early?\n"
                                        "Zelvi: Early? It's ten o'clock. I've been up for hours.\n"
                                        "Zelvi: What's all that on your table? Are those... wires?\n"
                                        "You: Nothing! Just tidying. Very boring tidying.\n"
                                        "Zelvi: Uh huh. You're a terrible liar, you know that?\n"
                                        "You: So! What brings you here?\n"
                                        "Zelvi: Marsk wants the house lit up for the party tonight.\n"
                                        "Zelvi: And guess who volunteered us to hang the lights.\n"
                                        "You: Let me guess. You did?\n"
                                        "Zelvi: I did! I'll pick you up after lunch.\n"
                                        "Zelvi: Oh, and don't forget a present this year.\n"
                                        "Zelvi: Last year you gave me a candy cane. From your pocket.\n"
                                        "You: It was a perfectly good candy cane.\n"
                                        "Zelvi: It was sticky. And it had fluff on it ha ha.\n"
                                        "Zelvi: See you after lunch!\n"
                                        "You: See you!"),
                           PlacedSprite({0, 200}, "sprites/hey zelvi.png")));

    // 3: The door shut again.
    scenes.push_back(scene(moves_on,
                           DialogueText("Thats definitely not happening again this year.\n"
                                        "This year Zelvi gets the best present ever:\n"
                                        "a computer!"),
                           PlacedSprite({0, 200}, "sprites/hey zelvi foreground.png"),
                           PlacedSprite({4, 139}, "sprites/hey zelvi door.png")));

    // 4: The memory module, built after its blueprint.
    scenes.push_back(scene(
        waits_for_key,
        DialogueText("Just got to put the RAM together acording to this blue print. (Right click weld, Z unweld and W "
                     "to weld all)"),
        Blueprint({250, 250}, "sprites/bp_ram.png"),
        repeat(6, MultiTargetPart(
                      "sprites/thingo.png",
                      MultiTarget{{{-27, -127}, {265, -123}, {229, -124}, {198, -125}, {2, -124}, {-56, -129}}, 50})),
        TargetPart("sprites/rom.png", {100, 121}, 50),
        repeat(6, MultiTargetPart(
                      "sprites/other_thingo.png",
                      MultiTarget{{{-114, -128}, {-193, -125}, {-270, -124}, {-350, -122}, {406, -119}, {320, -121}},
                                  100})),
        repeat(12, MultiTargetPart("sprites/dram.png", MultiTarget{{{-38, -43},
                                                                    {-35, 85},
                                                                    {-254, -37},
                                                                    {-251, 92},
                                                                    {-353, -39},
                                                                    {-351, 90},
                                                                    {244, -38},
                                                                    {248, 92},
                                                                    {352, -39},
                                                                    {357, 93},
                                                                    {-149, 86},
                                                                    {-146, -45}},
                                                                   100})),
        TargetPart("sprites/buffer_chip.png", {102, 3}, 50), BoardPart("sprites/ram_board.png", {200, 0}),
        Background("sprites/table.png")));

    // 5: Zelvi is back.
    scenes.push_back(scene(moves_on, DialogueText("*knock knock*"),
                           PlacedSprite({0, 200}, "sprites/hey zelvi foreground.png"),
                           DragToSpot("sprites/hey zelvi door.png", {4, 139}, {205, 139}, 30),
                           PlacedSprite({0, 200}, "sprites/hey zelvi.png")));

    // 6: Off to decorate.
    scenes.push_back(scene(moves_on,
                           DialogueText("Zelvi: You ready for some decorating?\n"
                                        "You: Ready! Let me just hide the... I mean, grab my coat."),
                           PlacedSprite({0, 200}, "sprites/hey zelvi.png")));

    // 7: Marsk's house, the first wall: two strings that share their last nail.
    scenes.push_back(scene(moves_on,
                           DialogueText("Zelvi: Just hang the lights on the nails.\n"
                                        "Zelvi: Marsk put the nails up already, so it's easy.\n"
                                        "You: Both strings end on the same nail?\n"
                                        "Zelvi: Yep, the one in the middle. It's the fancy nail.\n"
                                        "Zelvi: I'll grab the next box from the car."),
                           loose_cable(1000, {{-175, -41}, 50}, {{251, 107}, 50}),
                           loose_cable(500, {{-64, 238}, 50}, {{251, 107}, 50}),
                           PlacedSprite({500, -200}, "sprites/bg_lights.png")));

    // 8: Chatting along the wall.
    scenes.push_back(scene(moves_on,
                           DialogueText("You: What've you been up to?\n"
                                        "Zelvi: Wrapping presents. Eating the chocolates I was meant to wrap.\n"
                                        "Zelvi: And my computer finally died. It made a noise like a sad kettle.\n"
                                        "You: Oh no! How awful. Truly. Very sad.\n"
                                        "Zelvi: Why are you smiling?\n"
                                        "You: I'm not smiling. This is my sad face.\n"
                                        "Zelvi: Weirdo. Come on, three more strings for this wall.\n"
                                        "You: Right behind you!"),
                           PlacedSprite({50, 65}, "sprites/bg_lights2.png"),
                           PlacedSprite({500, -200}, "sprites/bg_lights.png")));

    // 9: Three more strings.
    scenes.push_back(scene(
        moves_on, loose_cable(300, {{6, 160}, 50}, {{182, 269}, 50}),
        loose_cable(500, {{-81, -17}, 50}, {{175, 86}, 50}), loose_cable(600, {{-134, -213}, 50}, {{183, -115}, 50}),
        PlacedSprite({1100, 20}, "sprites/bg_lights4.png"), PlacedSprite({550, -10}, "sprites/bg_lights2.png"),
        PlacedSprite({1000, -275}, "sprites/bg_lights.png")));

    // 10: The tree in the garden, and Zelvi going up it.
    scenes.push_back(scene(moves_on,
                           DialogueText("You: Zelvi, what are you doing?\n"
                                        "Zelvi: Marsk's ladder is broken, so I'm climbing the tree. Obviously!"),
                           PlacedSprite({0, 200}, "sprites/zelvi_climb.png")));

    // 11: Zelvi holds the top of the string; its other end goes to the lowest nail.
    scenes.push_back(
        scene(moves_on, DialogueText("Zelvi: Just conncet it to the lowest nail"),
              PlacedSprite({102, 300}, "sprites/tree_zelvi.png"), pinned_cable(1000, {181, 248}, {{325, -149}, 50}),
              PlacedSprite({1100, 10}, "sprites/bg_lights4.png"), PlacedSprite({35, 0}, "sprites/bg_lights3.png"),
              PlacedSprite({550, -10}, "sprites/bg_lights2.png"), PlacedSprite({1000, -300}, "sprites/bg_lights.png")));

    // 12: Every string hung; Zelvi still up the tree.
    scenes.push_back(
        scene(moves_on,
              DialogueText("Zelvi: Thanks.\n"
                           "Zelvi: Now... how do I get down?\n"
                           "You: The same way you got up?\n"
                           "Zelvi: I went up with my eyes shut. ...Okay, I'm down. My hands are frozen!\n"
                           "You: Come on, let's plug them in and see how they look."),
              PlacedSprite({30, 30}, "sprites/bg_lights5.png"), PlacedSprite({900, 10}, "sprites/bg_lights4.png"),
              PlacedSprite({-165, 0}, "sprites/bg_lights3.png"), PlacedSprite({350, 0}, "sprites/bg_lights2.png"),
              PlacedSprite({800, -300}, "sprites/bg_lights.png")));

    // 13: The lights switched on in broad daylight.
    scenes.push_back(
        scene(moves_on,
              DialogueText("Zelvi: Well thats underwhelming.\n"
                           "You: It's the middle of the day, Zelvi. Lights need the dark.\n"
                           "Zelvi: I know, I know. I just wanted them to go \"ta-da\".\n"
                           "You: They'll go \"ta-da\" tonight. Trust me.\n"
                           "Zelvi: Marsk wants to switch them on at sunset, with a countdown.\n"
                           "You: Of course Marsk does.\n"
                           "Zelvi: There's a clipboard. It has a schedule on it.\n"
                           "You: Does the schedule say when we eat?\n"
                           "Zelvi: Six o'clock sharp. Tobrin's cooking. Everything.\n"
                           "You: And Brunnet?\n"
                           "Zelvi: Brunnet is in charge of \"quality control\".\n"
                           "You: So, eating.\n"
                           "Zelvi: Mostly eating ha ha.\n"
                           "Zelvi: Ulrow's coming too, after work.\n"
                           "You: Ulrow got Christmas off?\n"
                           "Zelvi: Half of it. Ulrow says it's a Christmas miracle.\n"
                           "Zelvi: So... what did you get me?\n"
                           "You: Nice try.\n"
                           "Zelvi: Is it bigger than a candy cane?\n"
                           "You: Everything is bigger than a candy cane.\n"
                           "Zelvi: Is it smaller than a horse?\n"
                           "You: I'm not playing this game.\n"
                           "Zelvi: So it IS a horse!\n"
                           "You: It's not a horse.\n"
                           "Zelvi: Fine, fine. Keep your secrets.\n"
                           "Zelvi: I just hope it isn't socks. I've got so many socks.\n"
                           "You: Noted. No socks.\n"
                           "Zelvi: Honestly, I just wish my computer still worked.\n"
                           "Zelvi: I had a whole story half written on it.\n"
                           "You: Did you save it anywhere else?\n"
                           "Zelvi: On a memory stick. Somewhere. In my coat, maybe.\n"
                           "You: It'll turn up. Things always turn up at Christmas.\n"
                           "Zelvi: That's very wise. Did you read that on a card?\n"
                           "You: On a mug, actually.\n"
                           "Zelvi: Ha ha. Okay, mug philosopher, our work here is done.\n"
                           "Zelvi: Want a lift to the party later?\n"
                           "You: No! I mean... no thanks. I'll walk over.\n"
                           "You: I've still got a few things to finish at home.\n"
                           "Zelvi: More of that boring tidying?\n"
                           "You: Exactly. Very boring. Extremely tidy.\n"
                           "Zelvi: Weirdo. See you at six!\n"
                           "Zelvi: Don't be late, or Marsk will put you on the clipboard.\n"
                           "You: See you at six!\n"
                           "Home, then. A graphics card and a motherboard still to build.\n"
                           "And only until six to build them."),
              PlacedSprite({30, 30}, "sprites/bg_lights5.png"), PlacedSprite({900, 10}, "sprites/bg_lights4.png"),
              PlacedSprite({-165, 0}, "sprites/bg_lights3.png"), PlacedSprite({350, 0}, "sprites/bg_lights2.png"),
              PlacedSprite({800, -300}, "sprites/bg_lights.png")));

    // 14: The graphics card; its case shows once the card is done and fits onto the card's board.
    scenes.push_back(scene(
        waits_for_key, CasePart("sprites/gpu_case.png", ConnectTo{.id = 0, .offset = {0, 25}}, 0),
        Blueprint({250, 250}, "sprites/bp_gpu.png"), TargetPart("sprites/gpu_chip.png", {68, 14}, 50),
        TargetPart("sprites/dvi.png", {-298, -134}, 50),
        repeat(11, MultiTargetPart("sprites/vrm2.png", MultiTarget{{{-186, 120},
                                                                    {-83, 84},
                                                                    {-187, 23},
                                                                    {-91, 0},
                                                                    {-181, -55},
                                                                    {-87, -78},
                                                                    {-174, -123},
                                                                    {-90, -147},
                                                                    {316, 187},
                                                                    {276, 186},
                                                                    {233, 185}},
                                                                   50})),
        repeat(5, MultiTargetPart("sprites/vrm.png",
                                  MultiTarget{{{-131, -144}, {-130, -77}, {-135, 1}, {-130, 84}, {235, 128}}, 50})),
        repeat(2, MultiTargetPart("sprites/power_connector.png", MultiTarget{{{314, 129}, {316, 44}}, 50})),
        repeat(6, MultiTargetPart(
                      "sprites/gpu_thingo.png",
                      MultiTarget{{{-8, 155}, {79, 150}, {163, 146}, {209, 36}, {205, -52}, {203, -138}}, 50})),
        repeat(2, MultiTargetPart("sprites/hdmi.png", MultiTarget{{{-296, 100}, {-304, -23}}, 50})),
        ConnectionBoard("sprites/gpu_board.png", {200, 0}, 0), Background("sprites/table.png")));

    // 15: The motherboard; once it is done the finished card and memory show, to be fitted into their slots.
    scenes.push_back(scene(
        waits_for_key, ObjectiveText("Finaly, connect the ram and gpu", 0), DialogueText("Now onto the Motherboard"),
        Blueprint({460, 180}, "sprites/bp_motherboard.png"),
        CompletedModule("sprites/gpu_complete.png", {0, 400}, ConnectTo{.id = 0, .offset = {0, 0}}, 0,
                        "sprites/gpu_connected.png"),
        CompletedModule("sprites/ram_complete.png", {500, 0}, ConnectTo{.id = 1, .offset = {0, 0}}, 0,
                        "sprites/ram_connected.png"),
        repeat(5, MultiTargetPart("sprites/vrm2.png",
                                  MultiTarget{{{286, 190}, {188, -170}, {-142, -95}, {-185, -93}, {-230, -92}}, 50})),
        repeat(5, MultiTargetPart("sprites/vrm.png",
                                  MultiTarget{{{-90, -96}, {-37, -95}, {19, -95}, {184, -123}, {292, 136}}, 50})),
        TargetPart("sprites/hdmi.png", {-402, -193}, 50), TargetPart("sprites/soundchip.png", {308, 260}, 50),
        repeat(3, MultiTargetPart("sprites/usb.png", MultiTarget{{{-396, 130}, {-392, 32}, {-392, -68}}, 50})),
        TargetPart("sprites/ethernet.png", {-411, 250}, 50),
        ConnectionTargetPart("sprites/pcie.png", {-116, -167}, 100, 0),
        repeat(2, ConnectionMultiTargetPart("sprites/ram_connector.png", MultiTarget{{{126, 28}, {238, 28}}, 100}, 1)),
        TargetPart("sprites/pins.png", {-126, 132}, 50), BoardPart("sprites/motherboard.png", {200, 0}),
        Background("sprites/table.png")));

    // 16: Wrapped and ready.
    scenes.push_back(
        scene(moves_on, DialogueText("And with the computer in its case and wrapped, it's time to go to the party.")));

    // 17: Marsk's front door, six o'clock.
    scenes.push_back(scene(moves_on,
                           DialogueText("You: Hello! Merry Christmas!\n"
                                        "Marsk: Merry Christmas! Right on time. That's a tick on the clipboard.\n"
                                        "Brunnet: Finally! Can we eat now?\n"
                                        "Tobrin: Not yet, Brunnet. The roast needs ten more minutes.\n"
                                        "Ulrow: Hi! What's in the giant box?\n"
                                        "You: Nothing! I mean, a present. It goes under the tree.\n"
                                        "Zelvi: Wait for me! Merry Christmas, everyone!\n"
                                        "Marsk: Zelvi, you're late! You were here this morning!\n"
                                        "Zelvi: I took a wrong turn. Twice.\n"
                                        "Ulrow: It's one straight road, Zelvi."),
                           Background("sprites/bg_greet.png")));

    // 18: The feast.
    scenes.push_back(scene(moves_on,
                           DialogueText("Brunnet: Thats bloody delicious.\n"
                                        "Tobrin: Thank you! The secret is lots of butter.\n"
                                        "Brunnet: The secret is always lots of butter.\n"
                                        "Marsk: Does everyone have enough? There are more potatoes.\n"
                                        "Ulrow: There are always more potatoes at Marsk's.\n"
                                        "Zelvi: Did you all hear I climbed a tree today?\n"
                                        "Ulrow: On purpose?\n"
                                        "Zelvi: The ladder was broken! It was very heroic.\n"
                                        "You: And then Zelvi got stuck.\n"
                                        "Zelvi: Briefly stuck. Heroically stuck.\n"
                                        "Brunnet: Ha! I'd have paid to see that.\n"
                                        "Tobrin: Who's ready for pudding?\n"
                                        "Everyone: Me!\n"
                                        "Brunnet: I've been ready for pudding since breakfast.\n"
                                        "Marsk: Pudding, then the lights at sunset. It's on the clipboard."),
                           PlacedSprite({0, 75}, "sprites/bg_feast.png")));

    // 19: Sunset from the window.
    scenes.push_back(scene(waits_for_key,
                           DialogueText("Tobrin: Oh my...\n"
                                        "Tobrin: Look at that sunset. The whole sky has gone pink.\n"
                                        "Marsk: That's our cue. Everyone outside for the lights!"),
                           PlacedSprite({0, 300}, "sprites/bg_sunset.png")));

    // 20: Outside in the dark, the lights still off.
    scenes.push_back(scene(moves_on,
                           DialogueText("Marsk: Hit the lights in...\n"
                                        "Everyone: Three!\n"
                                        "Everyone: Two!\n"
                                        "Everyone: One!"),
                           Background("sprites/bg_lights_off.png")));

    // 21: The lights on.
    scenes.push_back(scene(moves_on,
                           DialogueText("Everyone: Merry Christmas!\n"
                                        "Zelvi: Look at them! Look at our lights!\n"
                                        "Ulrow: Wow. You two did all this?\n"
                                        "Zelvi: Every single nail. And one tree.\n"
                                        "You: Not so underwhelming now, is it?\n"
                                        "Zelvi: Okay, okay. They're perfect. Ta-da!\n"
                                        "Tobrin: It's the prettiest house on the street.\n"
                                        "Brunnet: And the only one with a Zelvi-shaped dent in the tree.\n"
                                        "Zelvi: Hey!\n"
                                        "Marsk: Right! Next on the clipboard: presents!\n"
                                        "Ulrow: Zelvi first. Zelvi always opens presents first.\n"
                                        "Zelvi: I won't argue with that ha ha.\n"
                                        "Everyone gathers round the tree."),
                           Background("sprites/bg_lights_on.png")));

    // 22: Marsk's present.
    scenes.push_back(scene(moves_on,
                           DialogueText("Heres my present to you, Zelvi.\n"
                                        "Zelvi: Thank you, Marsk! Ooh, a snow globe. Is that... this house?\n"
                                        "Marsk: With your lights on it and all. I painted every bulb myself.\n"
                                        "Zelvi: It's perfect! There's even a tiny tree.\n"
                                        "Marsk: I left out the tiny Zelvi stuck in it."),
                           PlacedSprite({0, 200}, "sprites/bg_marsk_present.png")));

    // 23: Ulrow's present.
    scenes.push_back(scene(moves_on,
                           DialogueText("Zelvi: A GPS? Thank you Ulrow!\n"
                                        "Ulrow: So next year you find the party on the first try.\n"
                                        "Zelvi: Very funny. ...I'm going to use it every single day."),
                           PlacedSprite({0, 200}, "sprites/bg_ulrow_present.png")));

    // 24: Brunnet's present.
    scenes.push_back(scene(moves_on,
                           DialogueText("Zelvi: God I needed one of these.\n"
                                        "Brunnet: A proper ladder. Marsk told me about the broken one.\n"
                                        "Zelvi: You wrapped a whole ladder?\n"
                                        "Brunnet: Badly. It took five rolls of paper and all of my patience.\n"
                                        "Tobrin: Brunnet wrapped it outside. In the wind.\n"
                                        "Brunnet: We don't talk about the wind.\n"
                                        "Zelvi: Thank you, Brunnet! No more climbing trees. Probably."),
                           PlacedSprite({0, 200}, "sprites/bg_brunnet_present.png")));

    // 25: Tobrin's present.
    scenes.push_back(scene(moves_on,
                           DialogueText("Zelvi: There so soft. Thank you!\n"
                                        "Tobrin: I knitted them myself. Gloves for cold hands in cold trees.\n"
                                        "Zelvi: I'm never taking them off. Not even for pudding."),
                           PlacedSprite({0, 100}, "sprites/bg_tobrin_present.png")));

    // 26: The present from you.
    scenes.push_back(scene(waits_for_key,
                           DialogueText("Zelvi: It's a...\n"
                                        "Zelvi: It's a computer! You built me a whole computer?!\n"
                                        "You: That was the \"tidying\". Now you can finish your story.\n"
                                        "Zelvi: Best present ever. You're forgiven for the candy cane ha ha."),
                           PlacedSprite({0, 100}, "sprites/bg_you_present.png")));

    // 27: The end.
    scenes.push_back(scene(moves_on, DialogueText("THE END!")));

    // The last entry, scene 27, is the one after which next_level sets current back to 0, despawns
    // the scene and opens the main menu instead of spawning another scene. Scene 26, the present,
    // waits for the key before this final scene appears.
    return scenes;
}

}  // namespace game
