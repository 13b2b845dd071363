#version 430 core
// A string of lights: a strip `width` across through `points`, vertices 2i and 2i + 1 on
// either side of point i (u = i / n, v = 0 on the upper side, 1 on the lower). The picture
// keeps its proportions: its height spans the strip and it repeats along the string by arc
// length, so every bulb keeps its shape however long or bent the string is. It stays upright
// whichever way the points run.

#ifdef VERTEX
layout(std430, binding = 0) readonly buffer Points { vec2 points[]; };
layout(std140, binding = 1) uniform Width { float width; };
layout(binding = 2) uniform sampler2D picture;
layout(location = 0) uniform mat4 view_projection;
layout(location = 1) uniform mat4 model;
layout(location = 2) in vec2 uv;
out vec2 picture_uv;

void main() {
    int count = points.length();
    int i = clamp(int(round(uv.x * float(count))), 0, count - 1);
    // Read left to right on screen, so that the picture is neither upside down nor mirrored.
    float flip = points[count - 1].x < points[0].x ? -1.0 : 1.0;
    vec2 ahead = points[min(i + 1, count - 1)] - points[max(i - 1, 0)];
    vec2 along = length(ahead) > 0.0 ? normalize(ahead) * flip : vec2(1.0, 0.0);
    vec2 up = vec2(-along.y, along.x);

    float before = 0.0;
    float total = 0.0;
    for (int j = 1; j < count; ++j) {
        float link = distance(points[j - 1], points[j]);
        total += link;
        if (j <= i) before += link;
    }
    float from_left = flip > 0.0 ? before : total - before;
    vec2 size = vec2(textureSize(picture, 0));
    float repeat_length = width * size.x / size.y;

    gl_Position = view_projection * model * vec4(points[i] + up * (0.5 - uv.y) * width, 0.0, 1.0);
    picture_uv = vec2(from_left / repeat_length, uv.y);
}
#endif

#ifdef FRAGMENT
layout(binding = 2) uniform sampler2D picture;
in vec2 picture_uv;
out vec4 frag_color;

void main() {
    frag_color = texture(picture, vec2(fract(picture_uv.x), picture_uv.y));
}
#endif
