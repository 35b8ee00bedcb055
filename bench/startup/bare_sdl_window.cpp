// The floor for the program's start-up and memory: a bare SDL2 window of
// the main window's size on the software framebuffer, filled white, that
// ends on Ctrl+X. Built with the benchmarks, never installed.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int width = 1432, height = 782;

void present(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("bare_sdl_window: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare SDL2 window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        SDL_Log("bare_sdl_window: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    present(window);
    for (SDL_Event event; SDL_WaitEvent(&event);) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_x && (event.key.keysym.mod & KMOD_CTRL)) break;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            present(window);
    }
    // The process's end takes the window off the server. SDL's own teardown
    // may send its wake-up request to the window after destroying it, which
    // the server answers with BadWindow and Xlib makes fatal: a floor that
    // fails now and then measures nothing.
    std::fflush(nullptr);
    _exit(0);
}
