// The PDF printer's cost per page: a page of 60 text lines (text only, no
// raster), and the same page with one filled rectangle, which makes the
// 300-dpi page raster and its image in the PDF.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/testing.h"
#include "platform/win16.h"

namespace {

void print_page(HDC hdc, bool with_shape) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    if (with_shape) Rectangle(hdc, 150, 150, 2400, 300);
    for (int line = 0; line < 60; ++line) {
        std::string text = "Line " + std::to_string(line) + ": 4 dice of 6 sides, 1000 rolls, sum 14 came up 112 times";
        TextOut(hdc, 150, static_cast<int16_t>(300 + line * tm.tmHeight), text.c_str(),
                static_cast<int16_t>(text.size()));
    }
    Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
}

void run_job(benchmark::State& state, bool with_shape) {
    headless::reset();
    namespace fs = std::filesystem;
    fs::path home = fs::current_path();
    fs::path dir = fs::temp_directory_path() / "pellix-print-bench";
    fs::create_directories(dir);
    fs::current_path(dir);
    HDC hdc = CreateDC("PDF", "PDF file", "FILE:", nullptr);
    Escape(hdc, STARTDOC, 5, "Bench", nullptr);
    for (auto _ : state) print_page(hdc, with_shape);
    // Abandoned, so that the benchmark leaves no file behind.
    Escape(hdc, ABORTDOC, 0, nullptr, nullptr);
    DeleteDC(hdc);
    fs::current_path(home);
    fs::remove_all(dir);
}

void BM_PdfTextPage(benchmark::State& state) { run_job(state, false); }
BENCHMARK(BM_PdfTextPage)->Unit(benchmark::kMillisecond);

void BM_PdfTextPageWithShape(benchmark::State& state) { run_job(state, true); }
BENCHMARK(BM_PdfTextPageWithShape)->Unit(benchmark::kMillisecond);

}  // namespace
