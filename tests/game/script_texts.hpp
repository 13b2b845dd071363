#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "src/main/script.hpp"
#include "src/scene_manager/elements.hpp"

namespace game::test_support {

// Which element a text of the script belongs to.
enum class TextKind { Dialogue, Delayed, Objective };

// A text of the script, as one of its scenes holds it.
struct ScriptText {
    std::size_t scene = 0;
    TextKind kind = TextKind::Dialogue;
    std::string_view text{};
};

// Every text of the story, scene by scene, each scene's in its element order.
inline std::vector<ScriptText> script_texts(const std::vector<scene_manager::Scene>& scenes) {
    std::vector<ScriptText> texts;
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        for (const auto& element : scenes[index].elements) {
            if (const auto* dialogue = dynamic_cast<const scene_manager::DialogueText*>(element.get())) {
                texts.push_back({index, TextKind::Dialogue, dialogue->text});
            } else if (const auto* delayed = dynamic_cast<const scene_manager::DelayedText*>(element.get())) {
                texts.push_back({index, TextKind::Delayed, delayed->text});
            } else if (const auto* objective = dynamic_cast<const scene_manager::ObjectiveText*>(element.get())) {
                texts.push_back({index, TextKind::Objective, objective->text});
            }
        }
    }
    return texts;
}

// The pieces of `text` between newlines, as a dialogue element splits it into its lines.
inline std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    lines.push_back(text);
    return lines;
}

}  // namespace game::test_support
