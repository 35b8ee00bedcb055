// Object and DC lifetimes: stock objects, SelectObject's swaps, refusing
// to delete what a DC holds, stale handles, memory DCs and their bitmaps,
// saved DC states, device capabilities, system colours, the counts, and
// printer DCs over a banding device.
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/journal.h"
#include "platform/user/sys_colors.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using ObjectTest = GdiTest;

TEST_F(ObjectTest, StockObjectsAreSharedAndSurviveDeleteObjectAndReset) {
    const int16_t indices[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH,     DKGRAY_BRUSH,    BLACK_BRUSH,
                               NULL_BRUSH,  WHITE_PEN,    BLACK_PEN,      NULL_PEN,        OEM_FIXED_FONT,
                               ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, SYSTEM_FIXED_FONT};
    std::vector<HGDIOBJ> seen;
    for (int16_t i : indices) {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, 0) << i;
        EXPECT_EQ(GetStockObject(i), h);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), h), 0) << i;
        seen.push_back(h);
        EXPECT_TRUE(DeleteObject(h));
    }
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(DEFAULT_PALETTE), 0);
    EXPECT_EQ(GetStockObject(-1), 0);
    EXPECT_EQ(gdi::counts().objects, 0);
    gdi::reset();
    EXPECT_EQ(GetStockObject(BLACK_PEN), seen[7]);
    HDC dc = CreateCompatibleDC(0);
    EXPECT_NE(SelectObject(dc, seen[7]), 0);  // still a live pen
    DeleteDC(dc);
}

TEST_F(ObjectTest, SelectObjectSwapsAndOnlyUnselectedObjectsCanBeDeleted) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    EXPECT_EQ(gdi::counts().objects, 3);

    EXPECT_EQ(SelectObject(hdc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(hdc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(hdc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(font));

    EXPECT_EQ(SelectObject(hdc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(hdc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(hdc, GetStockObject(SYSTEM_FONT)), font);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(gdi::counts().objects, 0);

    // Stale handles fail as unknown ones do, and are not handed out again.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(hdc, pen), 0);
    EXPECT_EQ(SelectObject(hdc, 0x1234), 0);
    EXPECT_EQ(SelectObject(0x4321, GetStockObject(BLACK_PEN)), 0);
    HPEN again = CreatePen(PS_SOLID, 1, 0);
    EXPECT_NE(again, pen);
    DeleteObject(again);
    EXPECT_EQ(CreatePen(17, 1, 0), 0);
}

TEST_F(ObjectTest, SavedStatesHoldTheirObjectsUntilRestored) {
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
    HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
    SelectObject(hdc, first);
    SetTextColor(hdc, RGB(9, 9, 9));
    EXPECT_EQ(SaveDC(hdc), 1);
    SelectObject(hdc, second);
    SetTextColor(hdc, RGB(7, 7, 7));
    IntersectClipRect(hdc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(hdc), 2);
    EXPECT_FALSE(DeleteObject(first));  // the first saved state holds it

    EXPECT_FALSE(RestoreDC(hdc, 3));
    EXPECT_FALSE(RestoreDC(hdc, -3));
    EXPECT_FALSE(RestoreDC(hdc, 0));
    EXPECT_TRUE(RestoreDC(hdc, 1));  // both levels go
    EXPECT_FALSE(RestoreDC(hdc, -1));
    EXPECT_EQ(GetTextColor(hdc), RGB(9, 9, 9));
    EXPECT_EQ(SetPixel(hdc, 5, 5, 0), 0u);  // the clip is back to all
    EXPECT_EQ(SelectObject(hdc, GetStockObject(WHITE_BRUSH)), first);
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteObject(first));
}

TEST_F(ObjectTest, MemoryDcsStartWithAMonochromeStockBitmapAndTakeOneBitmapAtATime) {
    HDC mem = CreateCompatibleDC(hdc);
    HDC other = CreateCompatibleDC(0);
    ASSERT_NE(mem, 0);
    ASSERT_NE(other, 0);
    EXPECT_EQ(CreateCompatibleDC(0x7777), 0);
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, 5, 4);
    ASSERT_NE(bitmap, 0);

    HGDIOBJ stock = SelectObject(mem, bitmap);
    ASSERT_NE(stock, 0);
    BITMAP info{};
    EXPECT_EQ(GetObject(stock, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidthBytes, 20);

    EXPECT_EQ(SelectObject(other, bitmap), 0);  // already in `mem`
    EXPECT_EQ(SelectObject(hdc, bitmap), 0);    // not into a display DC
    EXPECT_NE(SelectObject(other, stock), 0);   // the stock bitmap goes anywhere
    EXPECT_FALSE(DeleteObject(bitmap));

    // Drawing goes into the selected bitmap.
    SelectObject(mem, GetStockObject(BLACK_BRUSH));
    Rectangle(mem, 0, 0, 5, 4);
    EXPECT_EQ(gdi::bitmap_surface(bitmap)->pixel(4, 3), 0u);
    EXPECT_EQ(GetDeviceCaps(mem, HORZRES), 5);

    EXPECT_EQ(gdi::counts().dcs, 3);
    EXPECT_FALSE(DeleteDC(hdc));  // display DCs go back through USER
    EXPECT_FALSE(gdi::delete_display_dc(mem));
    EXPECT_TRUE(DeleteDC(mem));  // frees the bitmap's selection
    EXPECT_FALSE(DeleteDC(mem));
    EXPECT_FALSE(Rectangle(mem, 0, 0, 1, 1));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_EQ(gdi::counts().dcs, 1);
    EXPECT_EQ(gdi::counts().objects, 0);
}

TEST_F(ObjectTest, BitmapRecordsAndSurfaces) {
    const uint8_t bits[6] = {0xFF, 0xC0, 0x00, 0x00, 0x55, 0x40};  // 10 pixels a row, rows of one word
    HBITMAP mono = CreateBitmap(10, 3, 1, 1, bits);
    BITMAP info{};
    ASSERT_EQ(GetObject(mono, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidthBytes, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    const gdi::Surface* s = gdi::bitmap_surface(mono);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pixel(9, 0), 0x00FFFFFFu);
    EXPECT_EQ(s->pixel(9, 1), 0u);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(s->pixel(x, 2), x % 2 ? 0x00FFFFFFu : 0u) << x;  // 0101010101

    EXPECT_EQ(GetObject(mono, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof info, &info), 0);
    EXPECT_EQ(gdi::bitmap_surface(GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(CreateBitmap(-1, 3, 1, 1, nullptr), 0);
    EXPECT_EQ(CreateBitmap(30000, 30000, 1, 32, nullptr), 0);  // too large
    EXPECT_EQ(CreateBitmap(0, 3, 1, 1, nullptr), CreateBitmap(3, 0, 1, 1, nullptr));  // the stock 1x1

    gdi::Surface pixels(3, 2, 0x00102030);
    HBITMAP copy = gdi::create_bitmap_from_surface(pixels);
    pixels.fill(0);
    EXPECT_EQ(gdi::bitmap_surface(copy)->pixel(2, 1), 0x00102030u);
    EXPECT_EQ(gdi::counts().objects, 2);
    gdi::reset();
    EXPECT_EQ(gdi::counts().objects, 0);
    EXPECT_EQ(gdi::counts().dcs, 0);
    EXPECT_EQ(gdi::bitmap_surface(copy), nullptr);
    hdc = 0;
}

TEST_F(ObjectTest, PenWidthsZeroAndOneAreOnePixelWiderPensGrowInwards) {
    for (int16_t width : {0, 1, 3}) {
        use_surface(8, 8);
        HPEN pen = CreatePen(width == 3 ? PS_SOLID : PS_DOT, width, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(hdc, pen);
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Rectangle(hdc, 0, 0, 8, 8);
        int expected = width == 3 ? 3 : 1;
        for (int x = 0; x < 4; ++x) EXPECT_EQ(surface->pixel(x, 4) == 0, x < expected) << width << " " << x;
        SelectObject(hdc, old);
        DeleteObject(pen);
    }
}

TEST_F(ObjectTest, DeviceCapsClipResultsAndEscapeOfTheDisplay) {
    use_surface(640, 480);
    struct Cap {
        int16_t index;
        int value;
    };
    for (Cap c : {Cap{HORZRES, 640}, Cap{VERTRES, 480}, Cap{BITSPIXEL, 32}, Cap{PLANES, 1}, Cap{LOGPIXELSX, 96},
                  Cap{LOGPIXELSY, 96}, Cap{TECHNOLOGY, DT_RASDISPLAY}, Cap{RASTERCAPS, RC_BITBLT | RC_STRETCHBLT}})
        EXPECT_EQ(GetDeviceCaps(hdc, c.index), c.value) << c.index;
    EXPECT_EQ(GetDeviceCaps(0, HORZRES), 0);
    EXPECT_EQ(Escape(hdc, STARTDOC, 0, nullptr, nullptr), 0);

    EXPECT_EQ(IntersectClipRect(hdc, 10, 10, 20, 20), 2);  // SIMPLEREGION
    EXPECT_EQ(IntersectClipRect(hdc, 30, 30, 40, 40), 1);  // NULLREGION
    EXPECT_EQ(IntersectClipRect(0, 0, 0, 1, 1), 0);        // ERROR
}

TEST_F(ObjectTest, SystemColoursOfTheDefaultSchemeAndTheirBrushes) {
    struct SysColour {
        int index;
        COLORREF colour;
    };
    for (SysColour c : {SysColour{COLOR_WINDOW, RGB(255, 255, 255)}, SysColour{COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                        SysColour{COLOR_BTNFACE, RGB(192, 192, 192)}, SysColour{COLOR_BTNSHADOW, RGB(128, 128, 128)},
                        SysColour{COLOR_HIGHLIGHT, 0x00800000}, SysColour{COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
                        SysColour{COLOR_GRAYTEXT, RGB(128, 128, 128)}, SysColour{COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                        SysColour{COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, SysColour{COLOR_MENUTEXT, RGB(0, 0, 0)}})
        EXPECT_EQ(GetSysColor(c.index), c.colour) << c.index;
    EXPECT_EQ(GetSysColor(21), 0u);

    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, 0);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    EXPECT_TRUE(DeleteObject(face));  // a stock brush: nothing happens
    RECT r = {0, 0, 2, 2};
    EXPECT_TRUE(FillRect(hdc, &r, face));
    EXPECT_EQ(at(1, 1), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColorBrush(21), 0);
    EXPECT_EQ(gdi::counts().objects, 0);

    EXPECT_EQ(user::brush_from_class_value(COLOR_WINDOW + 1), GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(user::brush_from_class_value(COLOR_SCROLLBAR + 1), GetSysColorBrush(COLOR_SCROLLBAR));
    HBRUSH real = CreateSolidBrush(RGB(1, 1, 1));
    EXPECT_GT(real, 21);  // object handles never look like colour numbers
    EXPECT_EQ(user::brush_from_class_value(real), real);
    EXPECT_EQ(user::brush_from_class_value(0), 0);
    EXPECT_EQ(user::brush_from_class_value(22), 22);
    DeleteObject(real);
}

TEST_F(ObjectTest, EntryPointsRecordThemselvesInTheJournal) {
    journal::start();
    Rectangle(hdc, 1, 2, 3, 4);
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
    DeleteObject(pen);
    journal::stop();
    ASSERT_EQ(journal::entries().size(), 3u);
    EXPECT_EQ(journal::lines()[0], "Rectangle(" + std::to_string(hdc) + ",1,2,3,4)");
    EXPECT_EQ(journal::count("CreatePen"), 1);
    EXPECT_EQ(journal::count("DeleteObject"), 1);
}

}  // namespace

namespace {

// A page printed in two bands of 4 rows; the test moves from band to band.
class BandDevice : public gdi::Device {
public:
    gdi::Surface band{6, 4, 0x00FFFFFF};
    int top = 0;
    int escapes = 0;
    gdi::Surface* surface() override { return &band; }
    int band_top() override { return top; }
    int device_caps(int index) override { return index == LOGPIXELSY ? 300 : 0; }
    int escape(HDC, int escape, int, const void*, void*) override { return ++escapes, escape == NEXTBAND ? 1 : 0; }
};

TEST_F(ObjectTest, PrinterDcsDrawIntoTheCurrentBandAndForwardCapsAndEscapes) {
    auto owned = std::make_unique<BandDevice>();
    BandDevice* device = owned.get();
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier");
    HDC printer = gdi::create_device_dc(std::move(owned), font);
    ASSERT_NE(printer, 0);
    EXPECT_EQ(gdi::device_of(printer), device);
    EXPECT_EQ(gdi::device_of(hdc), nullptr);
    EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSY), 300);
    EXPECT_EQ(Escape(printer, NEXTBAND, 0, nullptr, nullptr), 1);
    EXPECT_EQ(device->escapes, 1);
    TEXTMETRIC tm{};
    GetTextMetrics(printer, &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 40);
    EXPECT_FALSE(DeleteObject(font));  // the printer DC holds it

    SelectObject(printer, GetStockObject(BLACK_BRUSH));
    IntersectClipRect(printer, 0, 0, 6, 7);  // page rows 0..6
    for (int band = 0; band < 2; ++band) {
        device->top = band * 4;
        device->band.fill(0x00FFFFFF);
        Rectangle(printer, 1, 2, 3, 8);  // page rows 2..7, clipped to 2..6
        int rows = 0;
        for (int y = 0; y < 4; ++y) rows += device->band.pixel(1, y) == 0;
        EXPECT_EQ(rows, band == 0 ? 2 : 3) << band;
    }
    EXPECT_EQ(device->band.pixel(1, 3), 0x00FFFFFFu);  // page row 7 is outside the clip
    EXPECT_TRUE(DeleteDC(printer));
    EXPECT_TRUE(DeleteObject(font));
}

}  // namespace
