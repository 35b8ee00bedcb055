// The software GDI's fills and stretches against their floors in the same
// run (the "ratio" counter): one Rectangle over a 1920 x 1080 surface
// against filling the same memory at memory speed, and a 150 x 148 picture
// stretched to full HD against a plain nearest-pixel copy that makes each
// distinct row once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "bench/paired_timing.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/display_dc.h"
#include "platform/gdi/surface.h"
#include "platform/win16.h"

namespace {

static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wmemset fills 32-bit pixels");
constexpr int width = 1920, height = 1080;

// The fill every other fill is measured against: Surface::fill itself.
void BM_SurfaceFill_1920x1080(benchmark::State& state) {
    gdi::Surface surface(width, height);
    std::vector<uint32_t> floor_memory(static_cast<size_t>(width) * height);
    uint32_t colour = 0;
    bench::PairedTiming timing;
    for (auto _ : state) {
        ++colour;
        timing.run(
            state,
            [&] {
                surface.fill(colour & 0x00FFFFFF);
                benchmark::DoNotOptimize(surface.data());
            },
            [&] {
                std::wmemset(reinterpret_cast<wchar_t*>(floor_memory.data()), colour & 0x00FFFFFF,
                             floor_memory.size());
                benchmark::DoNotOptimize(floor_memory.data());
            });
    }
    timing.report(state);
}
BENCHMARK(BM_SurfaceFill_1920x1080)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Rectangle_1920x1080(benchmark::State& state) {
    auto surface = std::make_shared<gdi::Surface>(width, height);
    HDC hdc = gdi::create_display_dc(surface, {0, 0}, {0, 0, width, height});
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    std::vector<uint32_t> floor_memory(static_cast<size_t>(width) * height);
    bench::PairedTiming timing;
    for (auto _ : state) {
        timing.run(
            state,
            [&] {
                Rectangle(hdc, 0, 0, width, height);
                surface->settle();  // until the pixels are in memory
                benchmark::DoNotOptimize(surface->data());
            },
            [&] {
                std::wmemset(reinterpret_cast<wchar_t*>(floor_memory.data()), 0x000000FF, floor_memory.size());
                benchmark::DoNotOptimize(floor_memory.data());
            });
    }
    timing.report(state);
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
    gdi::delete_display_dc(hdc);
}
BENCHMARK(BM_Rectangle_1920x1080)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: as StretchBlt with SRCCOPY picks them, each target pixel
// takes the source pixel whose span holds its left edge. A target row is
// made once per source row, as runs of one source pixel each (their ends
// worked out once), and copied to the target rows that repeat it.
void stretch_floor(const gdi::Surface& source, std::vector<uint32_t>& out, const std::vector<int>& run_end) {
    const int sw = source.width(), sh = source.height();
    int made = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<long>(y) * sh / height);
        uint32_t* dst = out.data() + static_cast<size_t>(y) * width;
        if (sy == made) {
            std::memcpy(dst, dst - width, width * sizeof(uint32_t));
            continue;
        }
        const uint32_t* src = source.row(sy);
        for (int sx = 0, x = 0; sx < sw; ++sx) {
            std::fill(dst + x, dst + run_end[sx], src[sx]);
            x = run_end[sx];
        }
        made = sy;
    }
}

void BM_StretchBlt_150x148_To_1920x1080(benchmark::State& state) {
    auto surface = std::make_shared<gdi::Surface>(width, height);
    HDC hdc = gdi::create_display_dc(surface, {0, 0}, {0, 0, width, height});
    gdi::Surface picture(150, 148, 0x00336699);
    HBITMAP bitmap = gdi::create_bitmap_from_surface(picture);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    std::vector<uint32_t> floor_memory(static_cast<size_t>(width) * height);
    // Where the run of each source column ends in a target row.
    std::vector<int> run_end(150, 0);
    for (int x = 0; x < width; ++x) run_end[static_cast<int>(static_cast<long>(x) * 150 / width)] = x + 1;
    bench::PairedTiming timing;
    for (auto _ : state) {
        timing.run(
            state,
            [&] {
                StretchBlt(hdc, 0, 0, width, height, mem, 0, 0, 150, 148, SRCCOPY);
                surface->settle();
                benchmark::DoNotOptimize(surface->data());
            },
            [&] {
                stretch_floor(picture, floor_memory, run_end);
                benchmark::DoNotOptimize(floor_memory.data());
            });
    }
    timing.report(state);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
    gdi::delete_display_dc(hdc);
}
BENCHMARK(BM_StretchBlt_150x148_To_1920x1080)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
