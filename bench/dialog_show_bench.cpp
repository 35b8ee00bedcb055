// How long a dialog takes to appear on a real X server: from ShowWindow of
// an owned dialog on the SDL backend to its first frame on the screen,
// against a bare SDL2 window of the same size mapped and filled the same
// way, round by round in the same run on the same private Xvfb. A second
// X connection watches the screen, as a person's eye would.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <string>

#include "bench/paired_timing.h"
#include "bench/private_screen.h"
#include "platform/display/backend.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace {

using bench::before;
using bench::private_screen;
using bench::sdl_backend_open;
using clock_type = std::chrono::steady_clock;

constexpr int dialog_width = 332, dialog_height = 146;  // the Run Test dialog's outer size

LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Handles messages until the point (x, y) of the screen shows the window.
// The deadline is checked after every message too: a queue that never
// runs dry must not hold the run.
bool pump_until_drawn(int x, int y) {
    auto give_up = clock_type::now() + std::chrono::seconds(5);
    while (before(give_up)) {
        MSG msg;
        while (before(give_up) && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        if (private_screen().drawn_at(x, y)) return true;
    }
    return false;
}

// Seconds from ShowWindow of an owned dialog to its first frame on the
// screen, once it is gone again; below 0 if it never came.
double dialog_round(HWND owner, int x, int y) {
    // A dialog as DialogBox makes one: the dialog class, a modal frame, owned.
    HWND dialog = CreateWindow("#32770", "Bench", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, x, y,
                               dialog_width, dialog_height, owner, 0, 1, nullptr);
    auto shown = clock_type::now();
    ShowWindow(dialog, SW_SHOWNORMAL);
    bool drawn = pump_until_drawn(x + dialog_width / 2, y + dialog_height / 2);
    auto seen = clock_type::now();
    DestroyWindow(dialog);
    pump_until_drawn(600, 475);
    // Gone from the screen before the next round.
    auto gone = clock_type::now() + std::chrono::seconds(2);
    while (private_screen().drawn_at(x + dialog_width / 2, y + dialog_height / 2) && before(gone))
        pump_until_drawn(600, 475);
    return drawn ? std::chrono::duration<double>(seen - shown).count() : -1;
}

// The floor: a hidden SDL2 window of the same size, shown, filled and
// updated, as the backend does with the dialog's surface.
double bare_round(int x, int y) {
    SDL_Window* window = SDL_CreateWindow("bare", x, y, dialog_width, dialog_height, SDL_WINDOW_HIDDEN);
    if (!window) return -1;
    // Its framebuffer made with the window, as the backend makes the
    // dialog's when CreateWindow makes it.
    SDL_GetWindowSurface(window);
    auto shown = clock_type::now();
    SDL_ShowWindow(window);
    bool drawn = false;
    auto give_up = shown + std::chrono::seconds(5);
    while (!drawn && before(give_up)) {
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
            SDL_UpdateWindowSurface(window);
        }
        drawn = private_screen().drawn_at(x + dialog_width / 2, y + dialog_height / 2);
        if (!drawn) SDL_PumpEvents();
    }
    auto seen = clock_type::now();
    SDL_DestroyWindow(window);
    auto gone = clock_type::now() + std::chrono::seconds(2);
    while (private_screen().drawn_at(x + dialog_width / 2, y + dialog_height / 2) && before(gone)) {
        SDL_PumpEvents();
        MSG msg;  // what the program's backend reads meanwhile is dropped there
        while (before(gone) && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    return drawn ? std::chrono::duration<double>(seen - shown).count() : -1;
}

void BM_DialogShowWindowToFirstFrame(benchmark::State& state) {
    if (!sdl_backend_open()) {
        state.SkipWithError("no private Xvfb (install xvfb)");
        return;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = 1;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "show_bench_owner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("show_bench_owner", "Owner", WS_OVERLAPPEDWINDOW, 500, 400, 200, 150, 0, 0, 1, nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    pump_until_drawn(600, 475);
    const int x = 40, y = 40;
    bench::PairedTiming timing;
    for (auto _ : state) {
        double work = dialog_round(owner, x, y);
        double floor = bare_round(x, y);
        if (work < 0 || floor < 0) {
            state.SkipWithError(work < 0 ? "the dialog never reached the screen" : "the bare window never did");
            break;
        }
        timing.record(state, work, floor);
    }
    timing.report(state);
    DestroyWindow(owner);
    UnregisterClass("show_bench_owner", 1);
    test_driver::reset();  // SDL lets go of the server before the server goes
}
BENCHMARK(BM_DialogShowWindowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
