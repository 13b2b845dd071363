#version 430 core
// A ribbon through a list of points: vertices 2i and 2i + 1 sit either side of point i,
// `width` apart, across the direction of the line there.

#ifdef VERTEX
layout(std430, binding = 0) readonly buffer Points { vec2 points[]; };
layout(std140, binding = 1) uniform Width { float width; };
layout(location = 0) uniform mat4 view_projection;
layout(location = 1) uniform mat4 model;
layout(location = 2) in vec2 uv;
out vec2 ribbon_uv;

void main() {
    int count = points.length();
    int i = min(gl_VertexID / 2, count - 1);
    vec2 ahead = points[min(i + 1, count - 1)] - points[max(i - 1, 0)];
    vec2 across = length(ahead) > 0.0 ? normalize(vec2(-ahead.y, ahead.x)) : vec2(0.0, 1.0);
    float side = uv.y - 0.5;
    gl_Position = view_projection * model * vec4(points[i] + across * side * width, 0.0, 1.0);
    ribbon_uv = vec2(uv.x * float(count) / 8.0, uv.y);
}
#endif

#ifdef FRAGMENT
layout(binding = 2) uniform sampler2D picture;
in vec2 ribbon_uv;
out vec4 frag_color;

void main() {
    frag_color = texture(picture, fract(ribbon_uv));
}
#endif
