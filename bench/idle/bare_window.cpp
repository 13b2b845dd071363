// The floor of a windowed program on this machine: SDL2 with a 1280 x 720 OpenGL 4.3 core
// window and an OpenAL device, opened on a thread of its own beside the first frame as the
// framework opens its own, clearing and swapping 60 times a second, paced as the framework's
// runner paces where the display gives no vsync, and shown once its first frame is drawn, as
// the framework's runner shows its window. Quits on Escape or close.
// With --triangle it also draws one textured triangle with a shader of its own: what the
// driver costs a program that draws anything at all.
#include <AL/alc.h>
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// A program that shows a 16 x 16 picture on a triangle, and its vertex array.
void prepare_triangle() {
    const char* const sources[] = {
        "#version 430 core\n"
        "layout(location = 0) in vec2 corner; out vec2 uv;\n"
        "void main() { uv = corner; gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "#version 430 core\n"
        "layout(binding = 0) uniform sampler2D picture; in vec2 uv; out vec4 color;\n"
        "void main() { color = texture(picture, uv); }\n"};
    const GLuint program = glCreateProgram();
    for (const GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &sources[stage == GL_VERTEX_SHADER ? 0 : 1], nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);

    GLuint vertex_array = 0, vertices = 0, texture = 0;
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    std::vector<std::uint8_t> texels(16 * 16 * 4, 200);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

int main(int argc, char** argv) {
    const bool triangle = argc > 1 && std::string_view(argv[1]) == "--triangle";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);

    // The sound device opens beside the first frame, as the framework's does once the window is open.
    ALCdevice* device = nullptr;
    ALCcontext* sound = nullptr;
    std::thread opening([&device, &sound] {
        device = alcOpenDevice(nullptr);
        sound = device ? alcCreateContext(device, nullptr) : nullptr;
        if (sound) alcMakeContextCurrent(sound);
    });

    if (triangle) prepare_triangle();

    using Clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
    auto next = Clock::now();
    bool running = true;
    bool shown = false;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            const bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
            if (event.type == SDL_QUIT || escape) running = false;
        }
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.215f, 0.215f, 0.215f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (triangle) glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
        if (!shown) {
            SDL_ShowWindow(window);
            opening.join();
            if (!sound) std::fprintf(stderr, "no sound device\n");
        }
        shown = true;
        // A late frame moves the beat rather than rushing to catch up.
        next = std::max(next + period, Clock::now());
        std::this_thread::sleep_until(next);
    }

    if (sound) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(sound);
    }
    if (device) alcCloseDevice(device);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
