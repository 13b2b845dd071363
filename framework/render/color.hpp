#pragma once

namespace fw {

// A colour as sRGB values with straight alpha, each 0 to 1; it reaches the screen as given.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

// Opaque white: a tint that leaves a picture as it is.
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
// Opaque black.
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};

// Resource: the colour every frame starts from.
struct ClearColor {
    Color color{0.4f, 0.4f, 0.4f, 1.0f};
};

}  // namespace fw
