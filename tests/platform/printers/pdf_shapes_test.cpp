// Shapes on the "PDF file" printer are paths in the PDF, not pictures:
// each case is drawn once on the printer and once into a memory bitmap
// by the screen's rasterizer, the PDF's page is rendered at the printer's
// 300 dpi without smoothing and the two are compared pixel by pixel.
// Only bitmaps become images, and a page is never held as pixels.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "tests/support/print_app_support.h"
#include "tests/support/print_to_file_support.h"
#include "tests/support/printing_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every case draws inside this corner of the page, in device units.
constexpr int area = 640;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0x00FFFFFF;
        return pixels[static_cast<size_t>(y) * width + x];
    }
};

// The top-left corner of page 1 at 300 dpi, one PDF point being 300/72
// device units, so every device pixel is one rendered pixel. cairo's
// renderer without smoothing fills the pixels whose centres a shape
// covers, the rule that the rasterizer follows too.
Picture render(const std::string& file) {
    std::string png = run_command("pdftocairo -png -singlefile -r 300 -antialias none -x 0 -y 0 -W " + std::to_string(area) +
                          " -H " + std::to_string(area) + " -f 1 -l 1 " + shell_quoted(file) + " -");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_BGRA;  // one 0xAARRGGBB word a pixel on a little-endian machine
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr)) return {};
    for (uint32_t& pixel : p.pixels) pixel &= 0x00FFFFFF;
    return p;
}

// How many images `pdfimages -list` finds in the file, their masks not
// counted.
int images_in(const std::string& file) {
    std::istringstream list(run_command("pdfimages -list " + shell_quoted(file)));
    std::string line;
    int images = 0;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string page, number, type;
        fields >> page >> number >> type;
        images += type == "image";
    }
    return images;
}

// The case drawn by the screen rasterizer into a white 32-bit bitmap.
Picture rasterize(void (*draw)(HDC)) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(area, area, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, area, area, WHITENESS);
    int saved = SaveDC(dc);
    draw(dc);
    RestoreDC(dc, static_cast<int16_t>(saved));
    Picture p;
    p.width = p.height = area;
    for (int y = 0; y < area; ++y)
        for (int x = 0; x < area; ++x) {
            COLORREF c = GetPixel(dc, static_cast<int16_t>(x), static_cast<int16_t>(y));
            p.pixels.push_back((uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c));
        }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return p;
}

struct Selected {
    Selected(HDC dc, HGDIOBJ object, bool own = true) : m_dc(dc), m_object(object), m_own(own) {
        m_old = SelectObject(dc, object);
    }
    ~Selected() {
        SelectObject(m_dc, m_old);
        if (m_own) DeleteObject(m_object);
    }
    HDC m_dc;
    HGDIOBJ m_object, m_old;
    bool m_own;
};

void rectangle_with_pen_and_brush(HDC dc) {
    Selected brush(dc, CreateSolidBrush(RGB(0, 0, 255)));
    Rectangle(dc, 100, 120, 401, 333);
}
void rectangle_without_pen(HDC dc) {
    Selected pen(dc, GetStockObject(NULL_PEN), false);
    Selected brush(dc, CreateSolidBrush(RGB(200, 0, 0)));
    Rectangle(dc, 50, 50, 250, 150);
}
void rectangle_with_wide_pen(HDC dc) {
    Selected pen(dc, CreatePen(PS_SOLID, 9, RGB(0, 128, 0)));
    Selected brush(dc, GetStockObject(NULL_BRUSH), false);
    Rectangle(dc, 300, 40, 600, 500);
    Rectangle(dc, 20, 400, 35, 410);  // thinner than two pen widths: all pen
}
void ellipse_with_pen_and_brush(HDC dc) {
    Selected brush(dc, CreateSolidBrush(RGB(255, 255, 0)));
    Ellipse(dc, 40, 60, 541, 380);
    Ellipse(dc, 500, 500, 507, 530);
}
void ellipse_outline(HDC dc) {
    Selected brush(dc, GetStockObject(NULL_BRUSH), false);
    Ellipse(dc, 100, 100, 400, 400);
}
void straight_lines(HDC dc) {
    Selected pen(dc, CreatePen(PS_SOLID, 6, RGB(128, 0, 128)));
    MoveTo(dc, 50, 50);
    LineTo(dc, 550, 50);
    LineTo(dc, 550, 400);
    LineTo(dc, 100, 400);
    Selected thin(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    MoveTo(dc, 30, 600);
    LineTo(dc, 30, 450);
}
void slanted_lines(HDC dc) {
    MoveTo(dc, 20, 30);
    LineTo(dc, 600, 250);
    LineTo(dc, 400, 620);
    Selected pen(dc, CreatePen(PS_SOLID, 5, RGB(0, 0, 200)));
    MoveTo(dc, 50, 600);
    LineTo(dc, 580, 20);
}
void polygons(HDC dc) {
    // A five-pointed star: its middle is inside twice, so even-odd leaves it out.
    const POINT star[] = {{300, 20}, {420, 380}, {110, 160}, {490, 160}, {180, 380}};
    Selected brush(dc, CreateSolidBrush(RGB(255, 128, 0)));
    Polygon(dc, star, 5);
    const POINT box[] = {{40, 420}, {240, 420}, {240, 600}, {40, 600}};
    Selected pen(dc, GetStockObject(NULL_PEN), false);
    Polygon(dc, box, 4);
}
void pattern_blits(HDC dc) {
    Selected brush(dc, CreateSolidBrush(RGB(0, 160, 160)));
    PatBlt(dc, 10, 10, 300, 200, PATCOPY);
    PatBlt(dc, 500, 500, -100, -50, BLACKNESS);
    RECT fill{320, 320, 620, 340};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &fill, red);
    RECT frame{100, 400, 300, 600};
    FrameRect(dc, &frame, red);
    DeleteObject(red);
}
void clipped_shapes(HDC dc) {
    EXPECT_EQ(IntersectClipRect(dc, 100, 100, 400, 300), 2) << "SIMPLEREGION: something is left to draw on";
    Selected brush(dc, CreateSolidBrush(RGB(0, 0, 255)));
    Rectangle(dc, 50, 50, 300, 200);
    PatBlt(dc, 350, 0, 200, 600, PATCOPY);
    SetViewportOrg(dc, 20, 30);
    Ellipse(dc, 200, 150, 500, 400);
}
void bitmaps(HDC dc) {
    // 4 x 4 colour squares, stretched ten times.
    uint8_t bits[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
        bits[i * 4 + 0] = static_cast<uint8_t>(i * 16);
        bits[i * 4 + 1] = static_cast<uint8_t>(255 - i * 16);
        bits[i * 4 + 2] = static_cast<uint8_t>((i & 1) * 255);
        bits[i * 4 + 3] = 0;
    }
    HBITMAP squares = CreateBitmap(4, 4, 1, 32, bits);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, squares);
    StretchBlt(dc, 100, 100, 40, 40, memory, 0, 0, 4, 4, SRCCOPY);
    BitBlt(dc, 300, 300, 4, 4, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(squares);
}

// An icon (its pixels one by one) and a picture through a mask: the
// picture where the mask is black, the page showing through (blue here)
// where the mask is white and the picture black, and the picture over
// the white paper elsewhere (the PDF cannot read back what it holds, so
// such a mix is always taken over white paper).
void icon_and_mask(HDC dc) {
    DrawIcon(dc, 20, 20, LoadIcon(0, IDI_HAND));
    gdi::Surface image(30, 20, 0), mask(30, 20, 0x00FFFFFF);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            if (x < 10) mask.set_pixel(x, y, 0);
            if (x < 10 || x >= 20) image.set_pixel(x, y, 0x0000C000);
        }
    Selected brush(dc, CreateSolidBrush(RGB(0, 0, 255)));
    PatBlt(dc, 220, 215, 10, 30, PATCOPY);
    gdi::draw_masked(dc, 210, 220, image, mask);
}

// Not a whole number of times: a renderer's samples may fall a pixel
// beside the rasterizer's where a source pixel's block ends.
void stretched_bitmap(HDC dc) {
    uint8_t bits[3 * 2 * 4] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0, 0, 128, 255, 0, 90, 90, 90, 0};
    HBITMAP picture = CreateBitmap(3, 2, 1, 32, bits);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    StretchBlt(dc, 50, 60, 301, 155, memory, 0, 0, 3, 2, SRCCOPY);
    IntersectClipRect(dc, 0, 0, 420, 640);
    StretchBlt(dc, 400, 300, 70, 50, memory, 0, 0, 3, 2, SRCCOPY);  // cut by the clip
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
}

struct ShapeCase {
    const char* name;
    void (*draw)(HDC);
    bool exact;  // false: differences only where an edge is, within a pixel
    int images;
};

const ShapeCase shape_cases[] = {
    {"rectangle with pen and brush", rectangle_with_pen_and_brush, true, 0},
    {"rectangle without pen", rectangle_without_pen, true, 0},
    {"rectangle with a wide pen", rectangle_with_wide_pen, true, 0},
    {"ellipse with pen and brush", ellipse_with_pen_and_brush, false, 0},
    {"ellipse outline", ellipse_outline, false, 0},
    {"straight lines", straight_lines, true, 0},
    {"slanted lines", slanted_lines, false, 0},
    {"polygons", polygons, false, 0},
    {"PatBlt, FillRect and FrameRect", pattern_blits, true, 0},
    {"shapes under a clip and a viewport origin", clipped_shapes, false, 0},
    {"bitmaps", bitmaps, true, 2},
    {"stretched bitmap", stretched_bitmap, false, 2},
    {"icon and masked picture", icon_and_mask, true, 1},
};

// Renderers round colours a little.
bool same_colour(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

// A pixel is at an edge when the rasterizer gave a neighbour of it
// another colour.
bool near_an_edge(const Picture& raster, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (raster.at(x + dx, y + dy) != raster.at(x, y)) return true;
    return false;
}

class PdfPage : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        m_home = fs::current_path();
        m_dir = make_temp_dir();
        ASSERT_FALSE(m_dir.empty());
        fs::current_path(m_dir);
    }
    void TearDown() override {
        fs::current_path(m_home);
        remove_tree(m_dir);
        PrintingTest::TearDown();
    }

    // A job on FILE: asks for its file as it starts: the name offered is
    // taken. Other printers ask nothing, and the answer then finds no dialog.
    static int start_doc(HDC hdc, const char* name = "Report") {
        static PrintToFileSeen asked;
        answer_print_to_file(asked);
        return PrintingTest::start_doc(hdc, name);
    }

    // Prints one page drawn by `draw`; the file's path, or empty.
    std::string print(void (*draw)(HDC), const char* name = "Shapes") {
        HDC hdc = CreateDC("PDF", "PDF file", "FILE:", nullptr);
        if (!hdc || start_doc(hdc, name) <= 0) return {};
        draw(hdc);
        escape(hdc, NEWFRAME);
        testing::internal::CaptureStderr();
        int ended = escape(hdc, ENDDOC);
        testing::internal::GetCapturedStderr();
        DeleteDC(hdc);
        return ended > 0 ? m_dir + "/" + name + ".pdf" : std::string();
    }

    std::string m_dir;
    fs::path m_home;
};

class PdfShapes : public PdfPage, public testing::WithParamInterface<ShapeCase> {};
using PdfShapesText = PdfPage;

TEST_P(PdfShapes, AreVectorsThatCoverTheRasterizersPixels) {
    if (!have_tool("pdftocairo") || !have_tool("pdfimages")) GTEST_SKIP() << "poppler-utils are not installed";
    const ShapeCase& c = GetParam();
    std::string file = print(c.draw);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(images_in(file), c.images) << run_command("pdfimages -list " + shell_quoted(file));

    Picture pdf = render(file);
    ASSERT_EQ(pdf.width, area);
    ASSERT_EQ(pdf.height, area);
    Picture raster = rasterize(c.draw);
    int differ = 0, astray = 0, inked = 0;
    std::string first;
    for (int y = 0; y < area; ++y)
        for (int x = 0; x < area; ++x) {
            uint32_t want = raster.at(x, y), got = pdf.at(x, y);
            if (want != 0x00FFFFFF) ++inked;
            if (same_colour(want, got)) continue;
            ++differ;
            if (!c.exact && near_an_edge(raster, x, y)) continue;
            ++astray;
            if (first.empty()) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d) is %06X, the rasterizer's %06X", x, y, got, want);
                first = text;
            }
        }
    RecordProperty("differing_pixels", differ);
    RecordProperty("inked_pixels", inked);
    EXPECT_GT(inked, 0) << "the case draws something";
    EXPECT_EQ(astray, 0) << differ << " pixels differ, the first " << first;
    // Curves and slants move single pixels at their edges, never a whole
    // side: at most a sixth of the ink, an outline one pixel wide being
    // the worst case.
    if (!c.exact) {
        EXPECT_LT(differ, inked / 6) << differ << " of " << inked << " pixels differ";
    }
}

// How many pixels of `box` are not white.
int inked_in(const Picture& p, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += p.at(x, y) != 0x00FFFFFF;
    return n;
}

// Text stays text, with its underline as a line under it, and what is
// drawn later covers what came before, text or shape.
void text(HDC dc) {
    HFONT font = CreateFont(-50, 0, 0, 0, FW_NORMAL, 0, TRUE, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    Selected selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 50, 50, "Underlined", 10);
    TextOut(dc, 50, 300, "Covered", 7);
    PatBlt(dc, 40, 290, 500, 100, WHITENESS);
    Selected brush(dc, CreateSolidBrush(RGB(0, 0, 255)));
    PatBlt(dc, 40, 450, 500, 100, PATCOPY);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 50, 470, "On blue", 7);
}

TEST_F(PdfShapesText, IsTextDrawnInOrderWithTheShapes) {
    if (!have_tool("pdftocairo") || !have_tool("pdftotext")) GTEST_SKIP() << "poppler-utils are not installed";
    std::string file = print(text, "Text");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(images_in(file), 0);
    std::string words = run_command("pdftotext " + shell_quoted(file) + " -");
    for (const char* expected : {"Underlined", "Covered", "On blue"})
        EXPECT_NE(words.find(expected), std::string::npos) << expected << " is text in the PDF\n" << words;

    Picture page = render(file);
    ASSERT_EQ(page.width, area);
    Picture raster = rasterize(text);
    // The underline: the same rows as the screen's, under the whole run.
    int rows_on_screen = 0;
    for (int y = 60; y < 130; ++y) {
        bool pdf_row = inked_in(page, 60, y, 180, y + 1) == 120;
        bool screen_row = inked_in(raster, 60, y, 180, y + 1) == 120;
        rows_on_screen += screen_row;
        EXPECT_EQ(pdf_row, screen_row) << "row " << y;
    }
    EXPECT_GT(rows_on_screen, 0);
    EXPECT_EQ(inked_in(page, 40, 290, 540, 390), 0) << "the white box hides the text under it";
    int white_on_blue = 0;
    for (int y = 450; y < 550; ++y)
        for (int x = 40; x < 540; ++x) white_on_blue += page.at(x, y) == 0x00FFFFFF;
    EXPECT_GT(white_on_blue, 100) << "the white text is over the blue box";
}

// The PDF printer offers a drawing target and never a surface, so that
// nothing can make it hold a page as pixels; the banding test device
// keeps to its bands.
TEST_F(PdfShapesText, APageIsNeverHeldAsPixels) {
    HDC pdf = CreateDC("PDF", "PDF file", "FILE:", nullptr);
    ASSERT_EQ(start_doc(pdf, "Pixels"), 1);
    gdi::Device* device = gdi::device_of(pdf);
    ASSERT_NE(device, nullptr);
    Rectangle(pdf, 0, 0, 2000, 3000);
    EXPECT_EQ(device->surface(), nullptr);
    EXPECT_NE(device->drawing_target(), nullptr);
    EXPECT_GT(escape(pdf, ABORTDOC), 0);
    EXPECT_EQ(device->drawing_target(), nullptr) << "nothing to draw on between jobs";
    DeleteDC(pdf);

    printers::TestPrinterOptions banding;
    banding.banding = true;
    HDC bands = open_test_printer(banding);
    ASSERT_EQ(start_doc(bands), 1);
    RECT band{};
    ASSERT_GT(next_band(bands, band), 0);
    EXPECT_EQ(gdi::device_of(bands)->drawing_target(), nullptr);
    escape(bands, ABORTDOC);
    DeleteDC(bands);
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfShapes, testing::ValuesIn(shape_cases),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
