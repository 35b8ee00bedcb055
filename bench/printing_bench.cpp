// The PDF printer's cost per page, each against cairo doing the same in
// the same run: a page with one filled box (GDI's Rectangle against
// cairo filling the same outline and inside), and a page of 60 text
// lines (TextOut against cairo showing the same text in the same face).
// 1000 pages a job; the box row also reports how far the resident
// memory grew over the job, peak and end.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/paired_timing.h"
#include "platform/gdi/font_engine.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace {

namespace fs = std::filesystem;

constexpr int pages_per_job = 1000;
constexpr double points_per_dot = 72.0 / 300;
constexpr int box_left = 150, box_top = 150, box_right = 2400, box_bottom = 300;
constexpr int lines_per_page = 60;

std::string line_text(int line) {
    return "Line " + std::to_string(line) + ": 4 dice of 6 sides, 1000 rolls, sum 14 came up 112 times";
}

// Resident and peak resident memory in kB, from /proc/self/status.
long status_kb(const char* field) {
    long value = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0) value = std::atol(line + n + 1);
        std::fclose(f);
    }
    return value;
}

// Makes the peak resident figure start again from the present one.
void reset_peak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// A job on the "PDF file" printer in a directory of its own, and the
// floor's PDF beside it, both thrown away at the end.
class Job {
public:
    Job() {
        test_driver::reset();
        m_home = fs::current_path();
        m_dir = fs::temp_directory_path() / ("pellix-print-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        hdc = CreateDC("PDF", "PDF file", "FILE:", nullptr);
        // The job asks for its file as it starts: Enter takes the name offered.
        test_driver::when_idle([] { test_driver::key(VK_RETURN); });
        Escape(hdc, STARTDOC, 5, "Bench", nullptr);
        surface = cairo_pdf_surface_create((m_dir / "floor.pdf").c_str(), 612, 792);
        cr = cairo_create(surface);
        cairo_scale(cr, points_per_dot, points_per_dot);
    }
    ~Job() {
        Escape(hdc, ABORTDOC, 0, nullptr, nullptr);
        DeleteDC(hdc);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        fs::current_path(m_home);
        fs::remove_all(m_dir);
    }
    HDC hdc = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

private:
    fs::path m_home, m_dir;
};

// The floor's page: the box in the black of its one-dot outline, the
// grey inside over it.
void floor_box_page(cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, box_left, box_top, box_right - box_left, box_bottom - box_top);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 192 / 255.0, 192 / 255.0, 192 / 255.0);
    cairo_rectangle(cr, box_left + 1, box_top + 1, box_right - box_left - 2, box_bottom - box_top - 2);
    cairo_fill(cr);
    cairo_show_page(cr);
}

// A page of this row takes some 30 microseconds, so the pages are timed
// ten at a time (the times reported are for ten pages): the timing of a
// single page would mostly measure the machine's noise.
constexpr int box_pages_per_round = 10;

void BM_PdfBoxPage(benchmark::State& state) {
    Job job;
    SelectObject(job.hdc, GetStockObject(LTGRAY_BRUSH));
    bench::PairedTiming timing;
    long rss_first = 0;
    int round = 0;
    for (auto _ : state) {
        timing.run(
            state,
            [&] {
                for (int page = 0; page < box_pages_per_round; ++page) {
                    Rectangle(job.hdc, box_left, box_top, box_right, box_bottom);
                    Escape(job.hdc, NEWFRAME, 0, nullptr, nullptr);
                }
            },
            [&] {
                for (int page = 0; page < box_pages_per_round; ++page) floor_box_page(job.cr);
            });
        if (++round == 1) {
            rss_first = status_kb("VmRSS");
            reset_peak();
        }
    }
    timing.report(state);
    state.counters["rss_growth_kb"] = static_cast<double>(status_kb("VmRSS") - rss_first);
    state.counters["peak_growth_kb"] = static_cast<double>(status_kb("VmHWM") - rss_first);
}
BENCHMARK(BM_PdfBoxPage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(pages_per_job / box_pages_per_round);

// The face the printer's stock font is drawn with in the PDF, as cairo's.
cairo_font_face_t* device_face() {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(gdi::face_family_name(gdi::FaceFamily::mono)));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    FcChar8* file = nullptr;
    FT_Face face = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face);
    if (match) FcPatternDestroy(match);
    return face ? cairo_ft_font_face_create_for_ft_face(face, 0) : nullptr;
}

void BM_PdfTextPage(benchmark::State& state) {
    Job job;
    TEXTMETRIC tm{};
    GetTextMetrics(job.hdc, &tm);
    std::string lines[lines_per_page];
    int widths[lines_per_page];
    for (int line = 0; line < lines_per_page; ++line) {
        lines[line] = line_text(line);
        widths[line] = LOWORD(GetTextExtent(job.hdc, lines[line].c_str(), static_cast<int16_t>(lines[line].size())));
    }
    cairo_font_face_t* face = device_face();
    bench::PairedTiming timing;
    for (auto _ : state) {
        timing.run(
            state,
            [&] {
                for (int line = 0; line < lines_per_page; ++line)
                    TextOut(job.hdc, 150, static_cast<int16_t>(300 + line * tm.tmHeight), lines[line].c_str(),
                            static_cast<int16_t>(lines[line].size()));
                Escape(job.hdc, NEWFRAME, 0, nullptr, nullptr);
            },
            [&] {
                // The DC's background mode is OPAQUE: each line's cell is
                // painted white first, as TextOut does.
                cairo_t* cr = job.cr;
                if (face) cairo_set_font_face(cr, face);
                cairo_set_font_size(cr, tm.tmHeight - tm.tmInternalLeading);
                for (int line = 0; line < lines_per_page; ++line) {
                    int top = 300 + line * tm.tmHeight;
                    cairo_set_source_rgb(cr, 1, 1, 1);
                    cairo_rectangle(cr, 150, top, widths[line], tm.tmHeight);
                    cairo_fill(cr);
                    cairo_set_source_rgb(cr, 0, 0, 0);
                    cairo_move_to(cr, 150, top + tm.tmAscent);
                    cairo_show_text(cr, lines[line].c_str());
                }
                cairo_show_page(cr);
            });
    }
    timing.report(state);
    if (face) cairo_font_face_destroy(face);
}
BENCHMARK(BM_PdfTextPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(pages_per_job);

}  // namespace
