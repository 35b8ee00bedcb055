// The About box opened from the Help menu: the picture stretched over the
// whole frame, the ways that close it and those that do not, and the DCs
// and objects that every paint takes and gives back.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "resources/vorle_ids.h"
#include "tests/support/program_fixture.h"

namespace {

const int PICTURE_WIDTH = 150;
const int PICTURE_HEIGHT = 148;
const COLORREF NOT_UNIFORM = 0xFFFFFFFF;

// The bitmap as the program's resources hold it, read back pixel by pixel.
class Picture {
public:
    Picture()
    {
        HBITMAP bitmap = LoadBitmap(g_instance, "ZUDUVEVO");
        HDC memory = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        m_width = info.bmWidth;
        m_height = info.bmHeight;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                m_pixels.push_back(GetPixel(memory, static_cast<int16_t>(x), static_cast<int16_t>(y)));
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    COLORREF at(int x, int y) const { return m_pixels[y * m_width + x]; }

    // The colour of the 3 x 3 neighbourhood around (x, y) when all of it
    // has one colour, else NOT_UNIFORM: a stretched copy may round to any
    // of those source pixels, so only uniform ones predict the copy.
    COLORREF uniform_around(int x, int y) const
    {
        COLORREF colour = at(std::clamp(x, 0, m_width - 1), std::clamp(y, 0, m_height - 1));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(std::clamp(x + dx, 0, m_width - 1), std::clamp(y + dy, 0, m_height - 1)) != colour)
                    return NOT_UNIFORM;
        return colour;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};

class AboutBox : public ProgramTest {
protected:
    static HWND frame() { return GetDlgItem(about_dialog(), ID_PICTURE_FRAME); }

    static void open_about()
    {
        test_driver::key('H', display::MOD_ALT);
        test_driver::key('A');
    }

    static void repaint_dialog(BOOL erase)
    {
        InvalidateRect(about_dialog(), NULL, erase);
        UpdateWindow(about_dialog());
    }

    // Every pixel of the frame's client area holds the bitmap scaled to the
    // frame's size: black where the emblem is black, white where it is
    // white, nothing of the frame's own background and no other colour.
    static void expect_picture_fills_frame()
    {
        Picture picture;
        ASSERT_EQ(picture.width(), PICTURE_WIDTH);
        ASSERT_EQ(picture.height(), PICTURE_HEIGHT);
        std::set<COLORREF> palette;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) palette.insert(picture.at(x, y));

        RECT client;
        GetClientRect(frame(), &client);
        ASSERT_GT(client.right, 0);
        ASSERT_NE(client.right, PICTURE_WIDTH) << "the frame is not the picture's own size";
        int checked = 0, black = 0, wrong = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                COLORREF shown = test_driver::pixel(frame(), x, y);
                if (!palette.count(shown) && wrong++ < 5) ADD_FAILURE() << "colour " << shown << " at " << x << "," << y;
                int sx = (2 * x + 1) * picture.width() / (2 * client.right);
                int sy = (2 * y + 1) * picture.height() / (2 * client.bottom);
                COLORREF expected = picture.uniform_around(sx, sy);
                if (expected == NOT_UNIFORM) continue;
                ++checked;
                if (expected == RGB(0, 0, 0)) ++black;
                if (shown != expected && wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << " shown " << shown << ", the picture has " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(checked, client.right * client.bottom / 2);
        EXPECT_GT(black, 1000) << "the emblem's black ring was among the checked points";
    }
};

TEST_F(AboutBox, PictureFillsTheFrame)
{
    run({
        [] { open_about(); },
        [] {
            ASSERT_NE(about_dialog(), 0);
            EXPECT_EQ(GetActiveWindow(), about_dialog());
            EXPECT_EQ(GetFocus(), GetDlgItem(about_dialog(), IDOK));
            expect_picture_fills_frame();
            screenshot("about_box");
            // Painted again, the picture is drawn anew over a clean frame.
            // (An erasing repaint of the whole dialog would then erase it
            // with the dialog's background: the dialog does not clip its
            // children, as on Windows.)
            repaint_dialog(FALSE);
            expect_picture_fills_frame();
            test_driver::key(VK_RETURN);
        },
    });
}

// Esc and Close on the system menu send IDCANCEL, which the box ignores;
// only OK closes it, by Enter or by a click.
TEST_F(AboutBox, OnlyOkCloses)
{
    struct Case {
        const char* name;
        void (*act)();
        bool closes;
    };
    const Case cases[] = {
        {"Esc", [] { test_driver::key(VK_ESCAPE); }, false},
        {"system menu Close", [] { test_driver::close_box(about_dialog()); }, false},
        {"Enter", [] { test_driver::key(VK_RETURN); }, true},
        {"click on OK", [] { test_driver::click_center(GetDlgItem(about_dialog(), IDOK)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_start();
        run({
            [] { open_about(); },
            [&] {
                ASSERT_NE(about_dialog(), 0);
                c.act();
            },
            [&] {
                EXPECT_EQ(about_dialog() == 0, c.closes);
                if (!about_dialog()) {
                    EXPECT_EQ(GetActiveWindow(), main_window());
                    EXPECT_TRUE(IsWindowEnabled(main_window()));
                    return;
                }
                EXPECT_TRUE(IsWindowVisible(about_dialog()));
                EXPECT_FALSE(IsWindowEnabled(main_window()));
                test_driver::key(VK_RETURN);
            },
        });
    }
}

// One paint: the frame is cleaned first, the picture is loaded, stretched
// to the frame's client size through a memory DC, and everything taken is
// given back before the dialog's own painting.
TEST_F(AboutBox, OnePaintTakesAndGivesBackInOrder)
{
    run({
        [] { open_about(); },
        [] {
            ASSERT_NE(about_dialog(), 0);
            HWND f = frame();
            RECT client;
            GetClientRect(f, &client);
            journal::start();
            repaint_dialog(TRUE);
            journal::stop();
            const std::vector<journal::Entry>& log = journal::entries();
            auto at = [&](const std::string& name, size_t from = 0) {
                for (size_t i = from; i < log.size(); ++i)
                    if (log[i].name == name) return i;
                return log.size();
            };
            size_t find_frame = at("GetDlgItem");
            ASSERT_LT(find_frame, log.size());
            EXPECT_EQ(log[find_frame].args[1], ID_PICTURE_FRAME);
            size_t clean = at("InvalidateRect", find_frame);
            ASSERT_LT(clean, log.size());
            EXPECT_EQ(log[clean].args, (std::vector<long>{f, 0, TRUE})) << "the frame is erased";
            size_t load = at("LoadBitmap", clean);
            ASSERT_LT(load, log.size());
            EXPECT_LT(at("UpdateWindow", clean), load) << "the frame is repainted before the picture";
            EXPECT_GT(at("BeginPaint", load), load) << "the dialog's own painting follows";

            std::vector<std::string> names;
            size_t i = load;
            for (; i < log.size() && names.size() < 10; ++i) names.push_back(log[i].name);
            EXPECT_EQ(names, (std::vector<std::string>{"LoadBitmap", "GetDC", "CreateCompatibleDC", "GetObject",
                                                       "SelectObject", "StretchBlt", "SelectObject", "DeleteDC",
                                                       "DeleteObject", "ReleaseDC"}));
            if (names.size() == 10) {
                const journal::Entry& stretch = log[load + 5];
                EXPECT_EQ(std::vector<long>(stretch.args.begin() + 1, stretch.args.begin() + 5),
                          (std::vector<long>{0, 0, client.right, client.bottom}));
                EXPECT_EQ(std::vector<long>(stretch.args.begin() + 6, stretch.args.end()),
                          (std::vector<long>{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT, 0x00CC0020}));
                long picture = log[load + 4].args[1];
                EXPECT_EQ(log[load + 8].args[0], picture) << "the loaded picture is deleted once it is out of the DC";
                EXPECT_EQ(log[load + 9].args[0], f) << "the frame's DC goes back to the frame";
            }
            test_driver::key(VK_RETURN);
        },
    });
}

TEST_F(AboutBox, FiftyPaintsLeaveNothingBehind)
{
    run({
        [] { open_about(); },
        [] {
            ASSERT_NE(about_dialog(), 0);
            test_driver::Counts before = test_driver::counts();
            journal::start();
            for (int i = 0; i < 50; ++i) repaint_dialog(TRUE);
            journal::stop();
            test_driver::Counts after = test_driver::counts();
            EXPECT_TRUE(same(before, after)) << "before " << before << ", after " << after;
            EXPECT_EQ(journal::count("LoadBitmap"), 50) << "every paint drew the picture";
            EXPECT_EQ(journal::count("StretchBlt"), 50);
            test_driver::key(VK_RETURN);
        },
    });
}

}  // namespace
