// The floor of a windowed program on this machine: SDL2 with a 1280 x 720 OpenGL 4.3 core
// window and an open OpenAL device, clearing and swapping 60 times a second, paced as the
// framework's runner paces where the display gives no vsync. Quits on Escape or close.
#include <AL/alc.h>
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);

    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* sound = device ? alcCreateContext(device, nullptr) : nullptr;
    if (sound) alcMakeContextCurrent(sound);
    if (!sound) std::fprintf(stderr, "no sound device\n");

    using Clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
    auto next = Clock::now();
    bool running = true;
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
        SDL_GL_SwapWindow(window);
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
