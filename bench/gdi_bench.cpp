// The software GDI's fill speed: one Rectangle over a 1920 x 1080 surface
// against Surface::fill of the same surface (the floor for any fill), and
// a 150 x 148 picture stretched to full HD.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/display_dc.h"
#include "platform/gdi/surface.h"
#include "platform/win16.h"

namespace {

constexpr int width = 1920, height = 1080;

void BM_SurfaceFill_1920x1080(benchmark::State& state) {
    gdi::Surface surface(width, height);
    uint32_t colour = 0;
    for (auto _ : state) {
        surface.fill(colour++ & 0x00FFFFFF);
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_SurfaceFill_1920x1080);

void BM_Rectangle_1920x1080(benchmark::State& state) {
    auto surface = std::make_shared<gdi::Surface>(width, height);
    HDC hdc = gdi::create_display_dc(surface, {0, 0}, {0, 0, width, height});
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    for (auto _ : state) {
        Rectangle(hdc, 0, 0, width, height);
        benchmark::DoNotOptimize(surface->data());
    }
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
    gdi::delete_display_dc(hdc);
}
BENCHMARK(BM_Rectangle_1920x1080);

void BM_StretchBlt_150x148_To_1920x1080(benchmark::State& state) {
    auto surface = std::make_shared<gdi::Surface>(width, height);
    HDC hdc = gdi::create_display_dc(surface, {0, 0}, {0, 0, width, height});
    HBITMAP picture = gdi::create_bitmap_from_surface(gdi::Surface(150, 148, 0x00336699));
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, picture);
    for (auto _ : state) {
        StretchBlt(hdc, 0, 0, width, height, mem, 0, 0, 150, 148, SRCCOPY);
        benchmark::DoNotOptimize(surface->data());
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(picture);
    gdi::delete_display_dc(hdc);
}
BENCHMARK(BM_StretchBlt_150x148_To_1920x1080);

}  // namespace
