// Speed of the dice program's own work: the largest test against the bare
// generator it is built on, a full repaint of the largest histogram against
// one fill of the same surface, and start-up to the first painted frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/dice_test.h"
#include "app/main_window.h"
#include "app/winmain.h"
#include "platform/gdi/surface.h"
#include "platform/testing.h"
#include "platform/win16.h"
#include "window_classes/window_classes.h"

namespace {

void BM_RunDiceTest_10000x4d20(benchmark::State& state)
{
    g_die_sides = 20;
    g_dice_count = 4;
    g_roll_times = 10000;
    set_random_seed(1);
    for (auto _ : state) {
        run_dice_test();
        benchmark::DoNotOptimize(g_sum_counts);
    }
}
BENCHMARK(BM_RunDiceTest_10000x4d20);

// The baseline calls the generator as any caller outside the dice core
// does; run_dice_test calls it from inside, where it can be inlined.
void BM_BareGenerator_40000Steps(benchmark::State& state)
{
    set_random_seed(1);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int i = 0; i < 40000; ++i) sum += next_random();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareGenerator_40000Steps);

// The main window procedure on a window of 1920 x 1080 client pixels.
HWND make_main_window()
{
    headless::reset(2560, 1440);
    static const char class_name[] = "vorle_bench";
    WND_CLASS window_class(1, class_name);
    window_class.register_class();
    WINDOWACCEL_CLASS window(1, class_name);
    window.set_title("Pellix example");
    window.create_window();
    window.show_window();
    headless::resize(window.hwnd, 1920, 1080);
    headless::drain();
    return window.hwnd;
}

void BM_Repaint77Bars_1920x1080(benchmark::State& state)
{
    HWND hwnd = make_main_window();
    g_die_sides = 20;
    g_dice_count = 4;
    g_roll_times = 10000;
    set_random_seed(1);
    run_dice_test();
    g_results_state = RESULTS_UNSAVED;
    for (auto _ : state) repaint_main_window(hwnd);
    g_results_state = RESULTS_NONE;
    DestroyWindow(hwnd);
}
BENCHMARK(BM_Repaint77Bars_1920x1080)->Unit(benchmark::kMicrosecond);

void BM_FillSurface_1920x1080(benchmark::State& state)
{
    gdi::Surface surface(1920, 1080);
    uint32_t colour = 0x000000FF;
    for (auto _ : state) {
        surface.fill(colour);
        colour ^= 0x00FFFFFF;
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_FillSurface_1920x1080)->Unit(benchmark::kMicrosecond);

// WinMain from nothing until its first WM_PAINT is done, which is when the
// program first waits for input; the close that follows is not timed.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    static char no_arguments[] = "";
    for (auto _ : state) {
        headless::reset();
        auto start = std::chrono::steady_clock::now();
        auto first_frame = start;
        headless::when_idle([&first_frame] {
            first_frame = std::chrono::steady_clock::now();
            SendMessage(headless::find_top_level("Pellix example"), WM_CLOSE, 0, 0);
        });
        benchmark::DoNotOptimize(WinMain(1, 0, no_arguments, SW_SHOWNORMAL));
        state.SetIterationTime(std::chrono::duration<double>(first_frame - start).count());
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
