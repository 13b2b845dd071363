/*
 * Checks the script that story() yields against a fixed outline. script_texts flattens the scenes
 * into texts in order, and the tests compare them with the outline table index by index. They also
 * quote particular lines split by lines_of, and check every line's spacing and speaker prefix. The
 * comparison is by position, so adding, removing or reordering a text in the script means editing
 * the outline at the same index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "src/main/script.hpp"
#include "tests/game/script_texts.hpp"

namespace game {

namespace {

using test_support::lines_of;
using test_support::ScriptText;
using test_support::TextKind;

// A text of the script as the story's outline fixes it: its scene, its kind, its number of
// lines, the words it begins with, and whether those words are the whole text.
struct Outline {
    std::size_t scene;
    TextKind kind;
    std::size_t lines;
    // Compared with starts_with, so it may stop partway through the text; the first entry ends in
    // a newline, so the first two lines of that text must be exactly these.
    std::string_view begins;
    bool whole = false;
};

constexpr TextKind dialogue = TextKind::Dialogue;

// Scenes with no text, such as 9 and 14, have no entry; scene 15 has two, the objective before the
// dialogue, in the order script_texts gives them.
const Outline outline[] = {
    {0, dialogue, 3, "I'm almost finished! Just got to put it in the box (Left click to drag)\n*knock knock*\n"},
    {1, TextKind::Delayed, 1,
     "Don't tell me you've forgotten how to use a door ha ha. (Left click to grab and drag it over to the right of the "
     "door frame.)",
     true},
    {2, dialogue, 17, "Zelvi: Took you long enough ha ha."},
    {3, dialogue, 3, "Thats definitely not happening again this year."},
    {4, dialogue, 1,
     "Just got to put the RAM together acording to this blue print. (Right click weld, Z unweld and W to weld all)",
     true},
    {5, dialogue, 1, "*knock knock*", true},
    {6, dialogue, 2, "Zelvi: You ready for some decorating?"},
    {7, dialogue, 5, "Zelvi: Just hang the lights on the nails."},
    {8, dialogue, 8, "You: What've you been up to?"},
    {10, dialogue, 2, "You: Zelvi, what are you doing?"},
    {11, dialogue, 1, "Zelvi: Just conncet it to the lowest nail", true},
    {12, dialogue, 5, "Zelvi: Thanks."},
    {13, dialogue, 45, "Zelvi: Well thats underwhelming."},
    {15, TextKind::Objective, 1, "Finaly, connect the ram and gpu", true},
    {15, dialogue, 1, "Now onto the Motherboard", true},
    {16, dialogue, 1, "And with the computer in its case and wrapped, it's time to go to the party.", true},
    {17, dialogue, 10, "You: Hello! Merry Christmas!"},
    {18, dialogue, 15, "Brunnet: Thats bloody delicious."},
    {19, dialogue, 3, "Tobrin: Oh my..."},
    {20, dialogue, 4, "Marsk: Hit the lights in..."},
    {21, dialogue, 13, "Everyone: Merry Christmas!"},
    {22, dialogue, 5, "Heres my present to you, Zelvi."},
    {23, dialogue, 3, "Zelvi: A GPS? Thank you Ulrow!"},
    {24, dialogue, 7, "Zelvi: God I needed one of these."},
    {25, dialogue, 3, "Zelvi: There so soft. Thank you!"},
    {26, dialogue, 4, "Zelvi: It's a..."},
    {27, dialogue, 1, "THE END!", true},
};

class Dialogue : public ::testing::Test {
protected:
    const std::vector<scene_manager::Scene> scenes = story();
    const std::vector<ScriptText> texts = test_support::script_texts(scenes);
};

TEST_F(Dialogue, EveryTextBeginsAsTheOutlineSaysWithItsNumberOfLines) {
    // Asserted rather than expected, so a count mismatch stops the test before outline[i] is read
    // past its end.
    ASSERT_EQ(texts.size(), std::size(outline));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ScriptText& text = texts[i];
        const Outline& expected = outline[i];
        SCOPED_TRACE("scene " + std::to_string(expected.scene) + ": " + std::string(expected.begins));
        EXPECT_EQ(text.scene, expected.scene);
        EXPECT_EQ(text.kind, expected.kind);
        EXPECT_TRUE(text.text.starts_with(expected.begins));
        if (expected.whole) {
            EXPECT_EQ(text.text, expected.begins);
        }
        // For the first entry, two newline-ended lines plus the text after them give the 3 lines.
        EXPECT_EQ(lines_of(text.text).size(), expected.lines);
    }
}

TEST_F(Dialogue, TheLinesTheOutlineQuotesStandInTheirPlaces) {
    // texts[0] is the scene 0 dialogue and texts[3] the scene 3 dialogue, by the outline's order.
    const std::vector<std::string_view> knock = lines_of(texts[0].text);
    ASSERT_EQ(knock.size(), 3u);
    // The third line is an exclamation of two words.
    EXPECT_EQ(std::ranges::count(knock[2], ' '), 1) << knock[2];
    EXPECT_TRUE(knock[2].ends_with('!')) << knock[2];

    const std::vector<std::string_view> plan = lines_of(texts[3].text);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[2], "a computer!");
}

// Every line is a placed slip of its own, and a speaker's line names someone of the story.
TEST_F(Dialogue, EveryLineHasWordsAndEverySpeakerIsOneOfTheCast) {
    const std::vector<std::string_view> cast = {"You", "Zelvi", "Brunnet", "Tobrin", "Marsk", "Ulrow", "Everyone"};
    for (const ScriptText& text : texts) {
        for (const std::string_view line : lines_of(text.text)) {
            SCOPED_TRACE("scene " + std::to_string(text.scene) + ": \"" + std::string(line) + "\"");
            EXPECT_FALSE(line.empty());
            // Trimming trailing spaces must leave the line unchanged; for a line of only spaces
            // find_last_not_of gives npos, npos + 1 wraps to 0, and the empty result fails the
            // check as well.
            EXPECT_EQ(line, line.substr(0, line.find_last_not_of(' ') + 1)) << "a trailing space";
            // Without a colon find gives npos and the prefix is the whole line, which the size
            // test below rejects; "*knock knock*" names no speaker this way.
            const std::string_view prefix = line.substr(0, line.find(':'));
            const bool names_speaker =
                prefix.size() < line.size() && !prefix.empty() && std::ranges::all_of(prefix, [](const char c) {
                    return std::isalpha(static_cast<unsigned char>(c)) != 0;
                });
            if (!names_speaker) continue;
            EXPECT_TRUE(std::ranges::find(cast, prefix) != cast.end()) << "an unknown speaker";
            // For "Zelvi: Took you long enough ha ha." the prefix is "Zelvi" and the rest starts
            // with ": ".
            EXPECT_TRUE(line.substr(prefix.size()).starts_with(": ")) << "no space after the speaker";
        }
    }
}

}  // namespace

}  // namespace game
