// The application's modal dialogs on the headless screen: the time from
// pressing OK in the Run Test dialog to the repainted histogram, and what
// a thousand dialogs leave in the platform's memory against one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "app/dice.h"
#include "app/winmain.h"
#include "platform/display/backend.h"
#include "platform/test_driver.h"
#include "platform/win16.h"
#include "resources/vorle_ids.h"

namespace {

// Runs the program with `work` as its first idle step, then closes it.
void with_program(std::function<void(HWND)> work)
{
    test_driver::reset();
    test_driver::when_idle([work] {
        HWND hwnd = test_driver::find_top_level("Pellix example");
        work(hwnd);
        SendMessage(hwnd, WM_CLOSE, 0, 0);
    });
    static char no_arguments[] = "";
    WinMain(1, 0, no_arguments, SW_SHOWNORMAL);
}

// Sends the menu command; `inside` runs once the dialog waits for input.
void run_command(HWND hwnd, WPARAM command, std::function<void()> inside)
{
    test_driver::when_idle(std::move(inside));
    SendMessage(hwnd, WM_COMMAND, command, 0);
}

// From the Enter that presses OK until the command has run the test and
// repainted the main window (about 760 x 550 client pixels). Arguments:
// die sides, number of dice, number of rolls.
void BM_RunTestOkToHistogram(benchmark::State& state)
{
    with_program([&state](HWND hwnd) {
        g_die_sides = static_cast<uint8_t>(state.range(0));
        g_dice_count = static_cast<uint8_t>(state.range(1));
        g_roll_times = static_cast<uint16_t>(state.range(2));
        for (auto _ : state) {
            auto pressed = std::chrono::steady_clock::now();
            run_command(hwnd, CMD_RUN_TEST, [&pressed] {
                pressed = std::chrono::steady_clock::now();
                test_driver::key(VK_RETURN);
            });
            auto painted = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(painted - pressed).count());
        }
    });
    g_results_state = RESULTS_NONE;
}
BENCHMARK(BM_RunTestOkToHistogram)
    ->Args({6, 2, 100})
    ->Args({20, 4, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

struct Memory {
    double heap_bytes;      // malloc's bytes in use
    double resident_bytes;  // the process's resident set
    test_driver::Counts handles;
};

Memory measure()
{
    Memory m{};
    m.heap_bytes = static_cast<double>(mallinfo2().uordblks);
    long pages_total = 0, pages_resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
        std::fclose(statm);
    }
    m.resident_bytes = static_cast<double>(pages_resident) * 4096.0;
    m.handles = test_driver::counts();
    return m;
}

// A thousand dialogs opened and closed in one run of the program: the
// memory after the first against after the last, as counters. Argument 0
// is the Run Test dialog (closed with Esc), 1 the About box (closed with
// Enter).
void BM_ThousandDialogsMemory(benchmark::State& state)
{
    const bool about = state.range(0) == 1;
    const WPARAM command = about ? CMD_ABOUT : CMD_RUN_TEST;
    const int close_key = about ? VK_RETURN : VK_ESCAPE;
    for (auto _ : state) {
        Memory after_one{}, after_all{};
        with_program([&](HWND hwnd) {
            auto close = [close_key] { test_driver::key(close_key); };
            run_command(hwnd, command, close);
            after_one = measure();
            for (int i = 1; i < 1000; ++i) run_command(hwnd, command, close);
            after_all = measure();
        });
        state.counters["heap_after_1"] = after_one.heap_bytes;
        state.counters["heap_after_1000"] = after_all.heap_bytes;
        state.counters["heap_growth_per_dialog"] = (after_all.heap_bytes - after_one.heap_bytes) / 999.0;
        state.counters["rss_after_1"] = after_one.resident_bytes;
        state.counters["rss_after_1000"] = after_all.resident_bytes;
        state.counters["windows_growth"] = after_all.handles.windows - after_one.handles.windows;
        state.counters["dcs_growth"] = after_all.handles.dcs - after_one.handles.dcs;
        state.counters["gdi_objects_growth"] = after_all.handles.gdi_objects - after_one.handles.gdi_objects;
    }
}
BENCHMARK(BM_ThousandDialogsMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
