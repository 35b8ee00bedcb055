// Fonts and text: Windows metrics of the stand-in faces, the face-name
// mapping, TextOut's cell in both background modes, clipping, the ANSI
// code page, and DrawText's layout checked against plain TextOut calls.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/fonts.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

class TextTest : public GdiTest {
protected:
    TEXTMETRIC metrics() {
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(hdc, &tm));
        return tm;
    }
    int width_of(const char* text) { return LOWORD(GetTextExtent(hdc, text, static_cast<int16_t>(std::strlen(text)))); }

    HFONT dialog_font() {
        return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    }

    // The pixels that `draw` leaves on a fresh white surface of w x h with
    // the given font selected.
    gdi::Surface render(int w, int h, HFONT font, const std::function<void()>& draw) {
        use_surface(w, h);
        SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
        draw();
        gdi::Surface copy = *surface;
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        return copy;
    }

    static bool same(const gdi::Surface& a, const gdi::Surface& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::memcmp(a.data(), b.data(), sizeof(uint32_t) * a.width() * a.height()) == 0;
    }
    static int inked(const gdi::Surface& s) {
        int n = 0;
        for (int i = 0; i < s.width() * s.height(); ++i) n += s.data()[i] != 0x00FFFFFF;
        return n;
    }
};

TEST_F(TextTest, TheFontsAreInstalled) {
    std::string error;
    EXPECT_TRUE(gdi::fonts_available(error)) << error;
}

// Without any font the program must still run: fonts_available says what
// is missing, and text calls measure and draw without crashing. Run in a
// fresh process, since fontconfig reads its configuration once.
// Start-up opens the faces from Debian's font folders without starting
// fontconfig; a file there that fontconfig would not choose would draw
// other glyphs than the same program on a system where only fontconfig
// finds them.
TEST(FontFiles, TheFilesFoundWithoutFontconfigAreTheOnesItChooses) {
    for (gdi::FaceFamily family : {gdi::FaceFamily::sans, gdi::FaceFamily::system, gdi::FaceFamily::mono})
        for (bool bold : {false, true})
            for (bool italic : {false, true}) {
                SCOPED_TRACE(std::string(gdi::face_family_name(family)) + (bold ? " bold" : "") +
                             (italic ? " italic" : ""));
                std::string file = gdi::face_file(family, bold, italic);
                EXPECT_FALSE(file.empty());
                EXPECT_EQ(file, gdi::fontconfig_face_file(family, bold, italic));
            }
}

TEST(TextWithoutFonts, TheFailureIsReportedAndTextStillWorks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string config = ::testing::TempDir() + "gdi_no_fonts.conf";
            FILE* f = std::fopen(config.c_str(), "w");
            std::fputs("<?xml version=\"1.0\"?><fontconfig></fontconfig>\n", f);
            std::fclose(f);
            setenv("FONTCONFIG_FILE", config.c_str(), 1);
            std::string error;
            bool available = gdi::fonts_available(error);
            HDC hdc = gdi::create_display_dc(std::make_shared<gdi::Surface>(40, 20), {0, 0}, {0, 0, 40, 20});
            TEXTMETRIC tm{};
            bool metrics_ok = GetTextMetrics(hdc, &tm) && tm.tmHeight == 16 && tm.tmAveCharWidth > 0;
            bool drawn = TextOut(hdc, 0, 0, "Text", 4) && LOWORD(GetTextExtent(hdc, "Text", 4)) > 0;
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(!available && metrics_ok && drawn ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "missing font FreeSans Bold, Liberation Sans, Liberation Sans Bold, DejaVu Sans Mono \\(install the Debian "
        "packages fonts-freefont-ttf fonts-liberation2 fonts-dejavu-core\\)");
}

TEST_F(TextTest, MetricsAreConsistentForEveryStockAndCreatedFont) {
    std::vector<HGDIOBJ> fonts = {GetStockObject(SYSTEM_FONT),     GetStockObject(ANSI_VAR_FONT),
                                  GetStockObject(ANSI_FIXED_FONT), GetStockObject(OEM_FIXED_FONT),
                                  GetStockObject(SYSTEM_FIXED_FONT), dialog_font(),
                                  CreateFont(24, 0, 0, 0, FW_BOLD, 1, 1, 1, 0, 0, 0, 0, 0, "Courier New")};
    for (HGDIOBJ f : fonts) {
        SelectObject(hdc, f);
        TEXTMETRIC tm = metrics();
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << f;
        EXPECT_GT(tm.tmAscent, tm.tmDescent) << f;
        EXPECT_GE(tm.tmInternalLeading, 0) << f;
        EXPECT_GT(tm.tmAveCharWidth, 0) << f;
        EXPECT_LE(tm.tmAveCharWidth, tm.tmMaxCharWidth) << f;
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET) << f;
        EXPECT_EQ(HIWORD(GetTextExtent(hdc, "Ag", 2)), tm.tmHeight) << f;
    }
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC sys = metrics();
    EXPECT_EQ(sys.tmHeight, 16);  // the VGA system font's cell
    EXPECT_EQ(sys.tmWeight, FW_BOLD);

    SelectObject(hdc, fonts[5]);
    TEXTMETRIC dlg = metrics();
    EXPECT_EQ(dlg.tmHeight - dlg.tmInternalLeading, 11);  // negative height: the character height

    SelectObject(hdc, fonts[6]);
    TEXTMETRIC big = metrics();
    EXPECT_EQ(big.tmHeight, 24);  // positive height: the cell
    EXPECT_EQ(big.tmWeight, FW_BOLD);
    EXPECT_TRUE(big.tmItalic && big.tmUnderlined && big.tmStruckOut);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    for (size_t i = 5; i < fonts.size(); ++i) EXPECT_TRUE(DeleteObject(fonts[i]));
}

// The dialog font and the system font have the cells and widths of
// Windows 3.1's MS Sans Serif 8 point and VGA System font at 96 dpi, so
// that text fits the controls the templates were laid out for: the
// dialog base units (the alphabet's mean width, rounded, and the height)
// are 6 x 13 and 8 x 16, and tmAveCharWidth is the width of an 'x'.
TEST_F(TextTest, DialogAndSystemFontsHaveTheOriginalMetrics) {
    struct Case {
        const char* what;
        int16_t height;
        int16_t weight;
        const char* face;  // null: the stock system font
        int ascent, descent, internal_leading, ave, max, base_x;
    };
    const Case cases[] = {
        {"System (stock)", 0, 0, nullptr, 13, 3, 3, 7, 13, 8},
        {"System, cell height 16", 16, FW_BOLD, "System", 13, 3, 3, 7, 13, 8},
        {"MS Sans Serif 8 pt", -11, FW_NORMAL, "MS Sans Serif", 11, 2, 2, 5, 11, 6},
        {"MS Sans Serif, cell height 13", 13, FW_NORMAL, "MS Sans Serif", 11, 2, 2, 5, 11, 6},
        {"Helv 8 pt", -11, FW_NORMAL, "Helv", 11, 2, 2, 5, 11, 6},
    };
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HFONT font = c.face ? CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, c.face)
                            : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        SelectObject(hdc, font);
        TEXTMETRIC tm = metrics();
        EXPECT_EQ(tm.tmHeight, c.ascent + c.descent);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmInternalLeading, c.internal_leading);
        EXPECT_EQ(tm.tmExternalLeading, 0);
        EXPECT_EQ(tm.tmAveCharWidth, c.ave);
        EXPECT_EQ(tm.tmMaxCharWidth, c.max);
        EXPECT_EQ((width_of(alphabet) / 26 + 1) / 2, c.base_x);
        EXPECT_EQ(HIWORD(GetTextExtent(hdc, "Ag", 2)), c.ascent + c.descent);
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        if (c.face) DeleteObject(font);
    }
    EXPECT_EQ(GetDialogBaseUnits(), static_cast<LONG>(MAKELONG(8, 16)));
}

// The raster fonts of Windows 3.1 drew every glyph inside its advance with
// the last column blank, so neighbours never touch: each string is drawn
// in the dialog font and in the system font, and for every pair of
// neighbours the columns between the last ink of one and the first ink
// of the next are counted; digits keep the width the original gave them.
TEST_F(TextTest, NeighbouringGlyphsKeepAGapAndDigitsTheirWidth) {
    struct Font {
        const char* what;
        HFONT font;
        int digit_ink;  // columns of ink in every digit
    };
    const Font fonts[] = {{"MS Sans Serif 8", dialog_font(), 5},
                          {"System", static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), 0}};
    const char* strings[] = {"100", "l0", "mm", "rn", "ill", "W1", "roll01.vrl", "0123456789", "Specific Printer"};
    for (const Font& f : fonts) {
        for (const char* text : strings) {
            SCOPED_TRACE(std::string(f.what) + ": \"" + text + "\"");
            const int n = static_cast<int>(std::strlen(text));
            gdi::Surface s = render(200, 20, f.font, [&] { TextOut(hdc, 0, 0, text, static_cast<int16_t>(n)); });
            SelectObject(hdc, f.font);
            auto ink_in = [&](int x) {
                for (int y = 0; y < s.height(); ++y)
                    if (s.pixel(x, y) != 0x00FFFFFF) return true;
                return false;
            };
            // The ink of each glyph alone, then the gap to the next.
            std::vector<std::pair<int, int>> ink;  // first and last inked column, -1 when blank
            for (int i = 0; i < n; ++i) {
                int start = width_of(std::string(text, static_cast<size_t>(i)).c_str());
                int advance = width_of(std::string(1, text[i]).c_str());
                gdi::Surface one =
                    render(200, 20, f.font, [&] { TextOut(hdc, static_cast<int16_t>(start), 0, text + i, 1); });
                SelectObject(hdc, f.font);
                int first = -1, last = -1;
                for (int x = 0; x < one.width(); ++x)
                    for (int y = 0; y < one.height(); ++y)
                        if (one.pixel(x, y) != 0x00FFFFFF) {
                            if (first < 0) first = x;
                            last = x;
                        }
                if (first >= 0) {
                    EXPECT_GE(first, start) << "'" << text[i] << "' inks left of its advance";
                    EXPECT_LT(last, start + advance - 1) << "'" << text[i] << "' inks its last column";
                }
                if (f.digit_ink && text[i] >= '0' && text[i] <= '9' && first >= 0) {
                    EXPECT_EQ(last - first + 1, f.digit_ink) << "'" << text[i] << "'";
                }
                ink.emplace_back(first, last);
            }
            for (int i = 0; i + 1 < n; ++i) {
                if (ink[i].first < 0 || ink[i + 1].first < 0) continue;
                int blank = 0;
                for (int x = ink[i].second + 1; x < ink[i + 1].first; ++x) blank += !ink_in(x);
                EXPECT_GE(blank, 1) << "'" << text[i] << "' touches '" << text[i + 1] << "'";
            }
            SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        }
    }
    DeleteObject(fonts[0].font);
}

// Every character of the code page, alone, inks only the columns of its
// advance but the last, in both raster sizes.
TEST_F(TextTest, EveryGlyphOfTheRasterSizesInksInsideItsAdvance) {
    const HFONT fonts[] = {dialog_font(), static_cast<HFONT>(GetStockObject(SYSTEM_FONT))};
    for (HFONT font : fonts) {
        SCOPED_TRACE(font == fonts[0] ? "MS Sans Serif 8" : "System");
        use_surface(40, 20);
        SelectObject(hdc, font);
        SetBkMode(hdc, TRANSPARENT);
        for (int c = 0x21; c <= 0xFF; ++c) {
            char text[1] = {static_cast<char>(c)};
            int advance = width_of(std::string(text, 1).c_str());
            RECT all{0, 0, 40, 20};
            FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            TextOut(hdc, 10, 2, text, 1);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 40; ++x)
                    if (surface->pixel(x, y) != 0x00FFFFFF && (x < 10 || x >= 10 + advance - 1)) {
                        ADD_FAILURE() << "character " << c << " inks column " << x - 10 << " of an advance of "
                                      << advance;
                        y = 20;
                        break;
                    }
        }
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(fonts[0]);
}

// Glyphs are one bit deep: every pixel text touches is the text colour or
// stays the background, at any size.
TEST_F(TextTest, TextIsCrispWithoutGreyFringes) {
    for (int16_t height : {-11, 16, -20}) {
        SCOPED_TRACE(height);
        HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
        gdi::Surface s = render(120, 30, font, [&] { TextOut(hdc, 1, 1, "Directory: c:\\vorle", 20); });
        int ink = 0, grey = 0;
        for (int i = 0; i < s.width() * s.height(); ++i) {
            ink += s.data()[i] == 0;
            grey += s.data()[i] != 0 && s.data()[i] != 0x00FFFFFF;
        }
        EXPECT_GT(ink, 20);
        EXPECT_EQ(grey, 0);
        DeleteObject(font);
    }
}

TEST_F(TextTest, FaceNamesMapToTheSansOrTheMonospacedFace) {
    struct Face {
        const char* name;
        BYTE pitch_and_family;
        bool fixed;
    };
    for (Face f : {Face{"MS Sans Serif", 0, false}, Face{"Helv", 0, false}, Face{"Arial", 0, false},
                   Face{"System", 0, false}, Face{"No Such Face", 0, false}, Face{"Courier", 0, true},
                   Face{"Courier New", 0, true}, Face{"", 1 /* FIXED_PITCH */, true},
                   Face{nullptr, 0x30 /* FF_MODERN */, true}}) {
        HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, f.pitch_and_family, f.name);
        SelectObject(hdc, font);
        bool fixed = width_of("iiii") == width_of("WWWW");
        EXPECT_EQ(fixed, f.fixed) << (f.name ? f.name : "(null)");
        EXPECT_EQ((metrics().tmPitchAndFamily & 1) == 0, f.fixed);  // bit 0 set means variable pitch
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST_F(TextTest, ExtentsAddUpAndTextOutInksOnlyItsCell) {
    EXPECT_EQ(width_of("HIH"), width_of("H") + width_of("I") + width_of("H"));
    EXPECT_EQ(LOWORD(GetTextExtent(hdc, "H", 0)), 0);
    EXPECT_EQ(GetTextExtent(0, "H", 1), 0u);

    use_surface(60, 30);
    SetTextColor(hdc, RGB(200, 0, 0));
    SetBkMode(hdc, TRANSPARENT);
    int w = width_of("HH"), h = metrics().tmHeight;
    EXPECT_TRUE(TextOut(hdc, 5, 7, "HH", 2));
    int full = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            uint32_t p = surface->pixel(x, y);
            bool in_cell = x >= 5 && x < 5 + w && y >= 7 && y < 7 + h;
            if (!in_cell && p != 0x00FFFFFF) ++outside;
            if (p == 0x00C80000) ++full;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(full, 10);  // the stems are solid text colour
    EXPECT_EQ(at(5, 7), RGB(255, 255, 255));  // transparent: the background stays

    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, RGB(0, 0, 255));
    EXPECT_TRUE(TextOut(hdc, 5, 7, "HH", 2));
    EXPECT_EQ(at(5, 7), RGB(0, 0, 255));
    EXPECT_EQ(at(5 + w - 1, 7 + h - 1), RGB(0, 0, 255));
    EXPECT_EQ(at(5 + w, 7), RGB(255, 255, 255));
    EXPECT_EQ(at(5, 7 + h), RGB(255, 255, 255));
    EXPECT_FALSE(TextOut(0, 0, 0, "H", 1));
}

TEST_F(TextTest, TextIsClippedAndDrawnInTheAnsiCodePage) {
    HFONT font = dialog_font();
    gdi::Surface clipped = render(40, 20, font, [&] {
        IntersectClipRect(hdc, 0, 0, 6, 20);
        TextOut(hdc, 2, 2, "WWWW", 4);
    });
    for (int y = 0; y < 20; ++y)
        for (int x = 6; x < 40; ++x) ASSERT_EQ(clipped.pixel(x, y), 0x00FFFFFFu) << x << "," << y;
    EXPECT_GT(inked(clipped), 0);

    // 0x80 is the euro sign in code page 1252; 0x81 has no character.
    gdi::Surface euro = render(20, 20, font, [&] { TextOut(hdc, 2, 2, "\x80", 1); });
    gdi::Surface e = render(20, 20, font, [&] { TextOut(hdc, 2, 2, "E", 1); });
    gdi::Surface none = render(20, 20, font, [&] { TextOut(hdc, 2, 2, "\x81", 1); });
    EXPECT_GT(inked(euro), 0);
    EXPECT_FALSE(same(euro, e));
    EXPECT_FALSE(same(euro, none));
    DeleteObject(font);
}

TEST_F(TextTest, UnderlinedFontsDrawALineUnderTheWholeRun) {
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    gdi::Surface s = render(60, 20, font, [&] { TextOut(hdc, 0, 0, "a a", 3); });
    SelectObject(hdc, font);
    TEXTMETRIC tm = metrics();
    int w = width_of("a a");
    int row = -1;
    for (int y = tm.tmAscent; y < tm.tmHeight && row < 0; ++y) {
        bool solid = true;
        for (int x = 0; x < w; ++x) solid = solid && s.pixel(x, y) == 0;
        if (solid) row = y;
    }
    EXPECT_GE(row, tm.tmAscent) << "no solid underline in the descent";
    EXPECT_EQ(s.pixel(w, row), 0x00FFFFFFu);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

using DrawTextTest = TextTest;

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
    use_surface(200, 60);
    HFONT font = dialog_font();
    SelectObject(hdc, font);
    int h = metrics().tmHeight;
    struct Case {
        const char* text;
        UINT format;
        int width;  // rectangle width given
        int right;  // expected right edge
        int lines;
    };
    const Case cases[] = {
        {"&File", DT_SINGLELINE, 100, width_of("File"), 1},
        {"A&&B", DT_SINGLELINE, 100, width_of("A&B"), 1},
        {"&File", DT_SINGLELINE | DT_NOPREFIX, 100, width_of("&File"), 1},
        {"one two three", DT_WORDBREAK, width_of("three"), width_of("three"), 3},
        {"one two three", DT_WORDBREAK, width_of("one two"), width_of("one two"), 2},
        {"one two three", 0, 10, width_of("one two three"), 1},
        {"abcdefghij", DT_WORDBREAK, 10, width_of("abcdefghij"), 1},  // a long word is not split
        {"a\nbb\r\nccc", 0, 100, width_of("ccc"), 3},
        {"a\nbb", DT_SINGLELINE, 100, width_of("a\nbb"), 1},
    };
    for (const Case& c : cases) {
        RECT r = {10, 20, static_cast<int16_t>(10 + c.width), 25};
        int height = DrawText(hdc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * h) << c.text;
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.right, 10 + c.right) << c.text;
        EXPECT_EQ(r.bottom, 20 + c.lines * h) << c.text;
    }
    EXPECT_EQ(inked(*surface), 0);
    RECT r = {0, 0, 50, 50};
    EXPECT_EQ(DrawText(hdc, "", -1, &r, 0), 0);
    EXPECT_EQ(DrawText(0, "x", -1, &r, 0), 0);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(DrawTextTest, PlacesLinesAsTextOutWouldAtTheAlignedPositions) {
    HFONT font = dialog_font();
    SelectObject(hdc, font);
    int w = width_of("Hello"), h = metrics().tmHeight;
    int tab = 8 * metrics().tmAveCharWidth;
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    RECT box = {4, 3, 104, 43};
    struct Case {
        const char* text;
        UINT format;
        std::function<void()> expected;
    };
    const Case cases[] = {
        {"Hello", DT_LEFT, [&] { TextOut(hdc, 4, 3, "Hello", 5); }},
        {"Hello", DT_RIGHT, [&] { TextOut(hdc, static_cast<int16_t>(104 - w), 3, "Hello", 5); }},
        {"Hello", DT_CENTER, [&] { TextOut(hdc, static_cast<int16_t>(4 + (100 - w) / 2), 3, "Hello", 5); }},
        {"Hello", DT_SINGLELINE | DT_VCENTER, [&] { TextOut(hdc, 4, static_cast<int16_t>(3 + (40 - h) / 2), "Hello", 5); }},
        {"Hello", DT_SINGLELINE | DT_BOTTOM, [&] { TextOut(hdc, 4, static_cast<int16_t>(43 - h), "Hello", 5); }},
        {"He\nllo", DT_LEFT, [&] {
             TextOut(hdc, 4, 3, "He", 2);
             TextOut(hdc, 4, static_cast<int16_t>(3 + h), "llo", 3);
         }},
        {"a&&b", DT_LEFT, [&] { TextOut(hdc, 4, 3, "a&b", 3); }},
        {"a\tb", DT_EXPANDTABS, [&] {
             TextOut(hdc, 4, 3, "a", 1);
             TextOut(hdc, static_cast<int16_t>(4 + tab), 3, "b", 1);
         }},
    };
    for (const Case& c : cases) {
        gdi::Surface got = render(110, 50, font, [&] {
            RECT r = box;
            DrawText(hdc, c.text, -1, &r, c.format);
        });
        gdi::Surface want = render(110, 50, font, c.expected);
        EXPECT_GT(inked(want), 0) << c.text;
        EXPECT_TRUE(same(got, want)) << c.text << " format " << c.format;
    }
    DeleteObject(font);
}

TEST_F(DrawTextTest, PrefixUnderlinesOneCharacterAndClippingFollowsDtNoClip) {
    HFONT font = dialog_font();
    SelectObject(hdc, font);
    TEXTMETRIC tm = metrics();
    int wa = width_of("A");
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    gdi::Surface marked = render(40, 20, font, [&] {
        RECT r = {0, 0, 40, 20};
        DrawText(hdc, "&AB", -1, &r, DT_SINGLELINE);
    });
    gdi::Surface plain = render(40, 20, font, [&] { TextOut(hdc, 0, 0, "AB", 2); });
    int extra_left = 0, extra_right = 0;
    for (int y = tm.tmAscent; y < tm.tmHeight; ++y)
        for (int x = 0; x < 40; ++x)
            if (marked.pixel(x, y) != plain.pixel(x, y)) (x < wa ? extra_left : extra_right)++;
    EXPECT_GE(extra_left, wa - 1);  // a line under the A
    EXPECT_EQ(extra_right, 0);      // nothing under the B

    gdi::Surface clipped = render(60, 20, font, [&] {
        RECT r = {0, 0, 8, 20};
        DrawText(hdc, "WWWW", -1, &r, DT_SINGLELINE);
    });
    gdi::Surface unclipped = render(60, 20, font, [&] {
        RECT r = {0, 0, 8, 20};
        DrawText(hdc, "WWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    });
    for (int y = 0; y < 20; ++y)
        for (int x = 8; x < 60; ++x) ASSERT_EQ(clipped.pixel(x, y), 0x00FFFFFFu);
    EXPECT_GT(inked(unclipped), inked(clipped));
    // The DC's own clip is back after DrawText.
    EXPECT_EQ(SetPixel(hdc, 50, 10, RGB(0, 0, 0)), RGB(0, 0, 0));
    DeleteObject(font);
}

}  // namespace
