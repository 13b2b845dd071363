#include "src/main/display.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "framework/ecs/fail.hpp"

namespace game {

using interactable::MultiTarget;
using interactable::Target;
using interactable::Weldable;

namespace {

// A part this close to its goal scores in full.
constexpr float tolerance = 2.0f;
// A multi-goal part this close to its chosen point claims it from the parts after it.
constexpr float claim_distance = 100.0f;

// One more welded flag on an 8-bit count, which wraps past 255.
std::uint8_t add_welded(const std::uint8_t count, const Weldable& weldable) {
    return static_cast<std::uint8_t>(count + static_cast<std::uint8_t>(weldable.welded));
}

float single_sum(const SingleGoalParts& single) {
    float sum = 0.0f;
    for (auto [weldable, target, transform] : single) {
        if (!weldable.welded) continue;
        const float d = glm::distance(glm::vec2(transform.translation), target.point);
        const float excess = std::max(d - tolerance, 0.0f);
        sum += std::max(target.radius - excess, 0.0f) / target.radius;
    }
    return sum;
}

// The goal point a welded multi-goal part at `at` is scored against: a later point takes
// over from the current choice when it is less than the tolerance farther away and no
// earlier part has claimed it. The first point is the fallback, claimed or not.
glm::vec2 choose_point(const MultiTarget& goals, const glm::vec2 at, const std::vector<glm::vec2>& claimed) {
    if (goals.points.empty()) fw::fail("a welded multi-goal part has no goal points");
    glm::vec2 choice = goals.points.front();
    for (auto point = goals.points.begin() + 1; point != goals.points.end(); ++point) {
        const bool closer = glm::distance(at, choice) > std::max(glm::distance(at, *point) - tolerance, 0.0f);
        if (closer && std::ranges::find(claimed, *point) == claimed.end()) choice = *point;
    }
    return choice;
}

float multi_sum(const MultiGoalParts& multi) {
    float sum = 0.0f;
    std::vector<glm::vec2> claimed;
    for (auto [weldable, goals, transform] : multi) {
        if (!weldable.welded) continue;
        const glm::vec2 at(transform.translation);
        const glm::vec2 choice = choose_point(goals, at, claimed);
        const float d = glm::distance(at, choice);
        if (d < claim_distance) claimed.push_back(choice);
        sum += std::max(goals.radius - d, 0.0f) / goals.radius;
    }
    return sum;
}

// "accuracy\n", the percentage in its shortest form and "%\n"; empty without a welded goal part.
std::string accuracy_line(const float accuracy) {
    if (std::isnan(accuracy)) return {};
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), accuracy);
    return "accuracy\n" + std::string(digits.data(), written.ptr) + "%\n";
}

}  // namespace

void display(fw::EventReader<scene_manager::FinishEvent> finished,
             fw::Query<fw::Text, fw::With<scene_manager::ScoreUI>> score_texts, const PlainWeldables plain,
             const SingleGoalParts single, const MultiGoalParts multi) {
    std::uint8_t plain_welded = 0;
    std::uint8_t single_welded = 0;
    std::uint8_t multi_welded = 0;
    std::size_t total = 0;
    for (const Weldable& weldable : plain) {
        plain_welded = add_welded(plain_welded, weldable);
        ++total;
    }
    for (auto [weldable, target, transform] : single) {
        single_welded = add_welded(single_welded, weldable);
        ++total;
    }
    for (auto [weldable, goals, transform] : multi) {
        multi_welded = add_welded(multi_welded, weldable);
        ++total;
    }

    if (finished.next() == nullptr) {
        const auto welded = static_cast<std::uint8_t>(plain_welded + single_welded + multi_welded);
        for (fw::Text& text : score_texts) {
            text.sections[1].value = std::to_string(welded) + "/" + std::to_string(total) + " complete";
        }
        return;
    }

    for (fw::Text& text : score_texts) {
        const float sum = single_sum(single) + multi_sum(multi);
        const auto divisor = static_cast<float>(static_cast<std::uint8_t>(single_welded + multi_welded));
        text.sections[0].value = accuracy_line(std::ceil(sum * 100.0f / divisor));
        text.sections[1].value = "press space\n to continue";
    }
}

}  // namespace game
