// What a person sees after a resize and a repaint, on a real X server: the
// program's own SDL backend on a private Xvfb with no window manager,
// timed until the frame is presented, each against a bare SDL2 window doing
// the least work that shows the same number of pixels, in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cwchar>

#include "app/dice.h"
#include "app/main_window.h"
#include "bench/paired_timing.h"
#include "bench/private_screen.h"
#include "platform/display/backend.h"
#include "platform/test_driver.h"
#include "platform/user/windows/window_geometry.h"
#include "platform/user/windows/window_surfaces.h"
#include "platform/win16.h"
#include "window_classes/window_classes.h"

namespace {

static_assert(sizeof(wchar_t) == sizeof(Uint32), "wmemset fills 32-bit pixels");
using bench::before;
using clock_type = std::chrono::steady_clock;

double seconds(clock_type::duration d) { return std::chrono::duration<double>(d).count(); }

// Handles messages until the queue is empty (PeekMessage then presents what
// changed), at most until the deadline: false if the queue never ran dry.
bool drain_until(clock_type::time_point deadline) {
    MSG msg;
    while (before(deadline)) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) return true;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return false;
}

bool drain() { return drain_until(clock_type::now() + std::chrono::seconds(5)); }

// A bare SDL2 window, the floor: shown, filled and presented as a careful
// SDL program would, untouched by the program's backend (which ignores
// events of windows it did not make).
class BareWindow {
public:
    BareWindow(int x, int y, int width, int height, Uint32 flags) {
        m_window = SDL_CreateWindow("bare", x, y, width, height, flags);
        if (m_window) fill_and_present();
    }
    ~BareWindow() {
        if (m_window) SDL_DestroyWindow(m_window);
    }
    explicit operator bool() const { return m_window != nullptr; }
    SDL_Window* sdl() const { return m_window; }
    // The fill at memory speed (wmemset, which the C library writes with
    // the widest stores the CPU has), then SDL's present.
    bool fill_and_present() {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (!surface) return false;
        const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
        if (surface->format->BytesPerPixel == 4 && surface->pitch == surface->w * 4)
            std::wmemset(static_cast<wchar_t*>(surface->pixels), static_cast<wchar_t>(white),
                         static_cast<size_t>(surface->w) * surface->h);
        else
            SDL_FillRect(surface, nullptr, white);
        return SDL_UpdateWindowSurface(m_window) == 0;
    }

private:
    SDL_Window* m_window = nullptr;
};

LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// A window of the size it has restored, maximised, until the queue is
// empty and its frame presented; against SDL_SetWindowSize of a bare
// window to the same size, its new surface filled once and presented once.
// Each round starts with both restored, the one timed on top.
void BM_ResizeMaximiseToPresented(benchmark::State& state) {
    bench::CountingBackend* backend = bench::sdl_backend_open(1920, 1080);
    if (!backend) {
        state.SkipWithError("no private Xvfb (install xvfb)");
        return;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hInstance = 1;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "resize_bench";
    RegisterClass(&wc);
    const int x = 100, y = 100, width = 800, height = 600;
    HWND hwnd = CreateWindow("resize_bench", "Resize", WS_OVERLAPPEDWINDOW, x, y, width, height, 0, 0, 1, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    drain();
    user::Window& w = user::known_window(hwnd);
    const int restored_width = w.surface->width(), restored_height = w.surface->height();

    BareWindow bare(x, y, restored_width, restored_height, SDL_WINDOW_RESIZABLE);
    if (!bare) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    bench::PairedTiming timing;
    long presents = 0, pixels = 0, surface_pixels = 0, rounds = 0;
    bool dry = true;
    for (auto _ : state) {
        ShowWindow(hwnd, SW_RESTORE);
        display::backend().raise(w.native);
        dry &= drain();
        const long presents_before = backend->presents, pixels_before = backend->presented_pixels;
        auto t0 = clock_type::now();
        ShowWindow(hwnd, SW_MAXIMIZE);
        dry &= drain();
        auto t1 = clock_type::now();
        surface_pixels += static_cast<long>(w.surface->width()) * w.surface->height();
        ++rounds;

        const int max_width = w.surface->width(), max_height = w.surface->height();
        SDL_SetWindowSize(bare.sdl(), restored_width, restored_height);
        SDL_RaiseWindow(bare.sdl());
        bare.fill_and_present();
        SDL_PumpEvents();
        auto t2 = clock_type::now();
        SDL_SetWindowSize(bare.sdl(), max_width, max_height);
        bare.fill_and_present();
        auto t3 = clock_type::now();
        timing.record(state, seconds(t1 - t0), seconds(t3 - t2));
        // What the desktop said of the resize meanwhile the program hears
        // of now, untimed; what it presents then counts for the resize too.
        dry &= drain();
        presents += backend->presents - presents_before;
        pixels += backend->presented_pixels - pixels_before;
        if (!dry) {
            state.SkipWithError("the message queue never ran dry");
            break;
        }
    }
    timing.report(state);
    if (rounds > 0) {
        state.counters["presents_per_resize"] = static_cast<double>(presents) / rounds;
        state.counters["presented_per_surface"] = static_cast<double>(pixels) / surface_pixels;
    }
    DestroyWindow(hwnd);
    UnregisterClass("resize_bench", 1);
    test_driver::reset();  // SDL lets go of the server before the server goes
}
BENCHMARK(BM_ResizeMaximiseToPresented)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// A full repaint of the largest histogram (77 bars) in the main window at
// its maximised size on a 1920 x 1080 screen, until the present returns,
// against one fill and one present of a bare SDL2 window of the same size.
// The screen is twice as high, so that neither window covers the other.
void BM_Repaint77BarsPresented_1920x1060(benchmark::State& state) {
    if (!bench::sdl_backend_open(1920, 2160)) {
        state.SkipWithError("no private Xvfb (install xvfb)");
        return;
    }
    static const char class_name[] = "vorle_present_bench";
    WND_CLASS window_class(1, class_name);
    window_class.register_class();
    WINDOWACCEL_CLASS window(1, class_name);
    window.set_title("Pellix example");
    window.create_window();
    window.show_window();
    HWND hwnd = window.hwnd;
    // Where and how large Windows puts a maximised window on 1920 x 1080:
    // the frame just off the screen.
    user::Window& w = user::known_window(hwnd);
    user::FrameSides f = user::frame_sides(w);
    SetWindowPos(hwnd, 0, static_cast<int16_t>(-f.left), static_cast<int16_t>(-f.left),
                 static_cast<int16_t>(1920 + f.left + f.right), static_cast<int16_t>(1060 + f.top + f.bottom),
                 SWP_NOZORDER);
    drain();
    g_die_sides = 20;
    g_dice_count = 4;
    g_roll_times = 10000;
    set_random_seed(1);
    run_dice_test();
    g_results_state = RESULTS_UNSAVED;
    const int width = w.surface->width(), height = w.surface->height();
    BareWindow bare(0, 1090, width, height, 0);
    if (!bare) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    drain();
    bench::PairedTiming timing;
    for (auto _ : state) {
        auto t0 = clock_type::now();
        repaint_main_window(hwnd);
        user::present_all();
        auto t1 = clock_type::now();
        bare.fill_and_present();
        auto t2 = clock_type::now();
        timing.record(state, seconds(t1 - t0), seconds(t2 - t1));
        if (!drain()) {
            state.SkipWithError("the message queue never ran dry");
            break;
        }
    }
    timing.report(state);
    state.counters["surface_pixels"] = static_cast<double>(width) * height;
    g_results_state = RESULTS_NONE;
    DestroyWindow(hwnd);
    test_driver::reset();
}
BENCHMARK(BM_Repaint77BarsPresented_1920x1060)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
