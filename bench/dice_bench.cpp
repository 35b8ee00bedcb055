// Speed of the dice program's own work against its floor in the same run
// (the "ratio" counter): the largest test against the same tally written
// the fastest plain way; and start-up to the first painted frame. The
// repaint of the largest histogram is timed to the screen, in
// present_bench.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/dice.h"
#include "app/winmain.h"
#include "bench/paired_timing.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace {

// The largest test against its floor: the same tally and final state from
// the same seed, written the fastest plain way, with the settings read at
// run time. k steps of the generator are one multiply-add (x -> a_k x +
// c_k); two rolls of four dice are eight states, all from the state before
// them, counted into two tables so that no count waits for the one before.
// GCC would split the loop in two, one per table, each with the whole chain
// of states: slower, so it is told not to.
struct DiceFloor {
    uint32_t state;
    uint32_t counts[SUM_COUNT_SLOTS];
};

__attribute__((noinline, optimize("no-tree-loop-distribution"))) void dice_floor(DiceFloor& out, uint32_t state, uint32_t sides, unsigned dice,
                                          unsigned times)
{
    if (dice != 4) std::abort();  // the floor of the 4-dice test only
    uint32_t a[8], c[8];
    uint32_t ak = 1, ck = 0;
    for (int k = 0; k < 8; ++k) {
        ak *= 22695477u;
        ck = ck * 22695477u + 1u;
        a[k] = ak;
        c[k] = ck;
    }
    uint32_t even[4 * 254 + 1] = {}, odd[4 * 254 + 1] = {};
    unsigned roll = 0;
    for (; roll + 1 < times; roll += 2) {
        uint32_t first = 0, second = 0;
        for (int k = 0; k < 4; ++k) {
            first += (sides * (((state * a[k] + c[k]) >> 16) & 0x7FFF)) >> 15;
            second += (sides * (((state * a[4 + k] + c[4 + k]) >> 16) & 0x7FFF)) >> 15;
        }
        state = state * a[7] + c[7];
        ++even[first];
        ++odd[second];
    }
    if (roll < times) {
        uint32_t sum = 0;
        for (int k = 0; k < 4; ++k) sum += (sides * (((state * a[k] + c[k]) >> 16) & 0x7FFF)) >> 15;
        state = state * a[3] + c[3];
        ++even[sum];
    }
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i) out.counts[i] = even[i] + odd[i];
    out.state = state;
}

void BM_RunDiceTest_10000x4d20(benchmark::State& state)
{
    g_die_sides = 20;
    g_dice_count = 4;
    g_roll_times = 10000;
    set_random_seed(1);
    // Read at run time, as the program reads them.
    volatile uint8_t sides = g_die_sides, dice = g_dice_count;
    volatile uint16_t times = g_roll_times;
    uint32_t floor_state = g_random_state;
    DiceFloor floor{};
    bench::PairedTiming timing;
    for (auto _ : state) {
        const uint32_t before = g_random_state;
        timing.run(
            state,
            [] {
                run_dice_test();
                benchmark::DoNotOptimize(g_sum_counts);
            },
            [&] {
                dice_floor(floor, floor_state, sides, dice, times);
                benchmark::DoNotOptimize(floor);
            });
        // The floor did the same work: the same tally and the same state
        // after it, from the same state before it.
        if (floor_state != before || floor.state != g_random_state ||
            !std::equal(floor.counts, floor.counts + SUM_COUNT_SLOTS, g_sum_counts)) {
            std::fprintf(stderr, "BM_RunDiceTest: the floor's tally or state differs from the program's\n");
            std::abort();
        }
        floor_state = floor.state;
    }
    timing.report(state);
}
BENCHMARK(BM_RunDiceTest_10000x4d20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// WinMain from nothing until its first WM_PAINT is done, which is when the
// program first waits for input; the close that follows is not timed.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    static char no_arguments[] = "";
    for (auto _ : state) {
        test_driver::reset();
        auto start = std::chrono::steady_clock::now();
        auto first_frame = start;
        test_driver::when_idle([&first_frame] {
            first_frame = std::chrono::steady_clock::now();
            SendMessage(test_driver::find_top_level("Pellix example"), WM_CLOSE, 0, 0);
        });
        benchmark::DoNotOptimize(WinMain(1, 0, no_arguments, SW_SHOWNORMAL));
        state.SetIterationTime(std::chrono::duration<double>(first_frame - start).count());
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

