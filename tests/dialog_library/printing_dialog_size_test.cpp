// The Printing dialog uses the system font, so its template's 182 x 40
// dialog units come out at the size Windows 3.1 gave them with the VGA
// system font's 8 x 16 base units, and the Abort button's focus
// rectangle stays round its text.
#include <algorithm>
#include <vector>

#include "print_fixture.h"

namespace {

using PrintingDialog = PrintServiceTest;

TEST_F(PrintingDialog, HasTheSizeItsTemplateGivesWithTheSystemFont)
{
    ASSERT_EQ(GetDialogBaseUnits(), static_cast<LONG>(MAKELONG(8, 16)));
    printers::install_test_printer({});  // a printer that asks for no output file
    ASSERT_NE(start_accepted_job(), 0);
    HWND printing = g_printdb.get_dialog();
    ASSERT_NE(printing, 0);
    RECT client{};
    GetClientRect(printing, &client);
    EXPECT_EQ(client.right, 182 * 8 / 4);
    EXPECT_EQ(client.bottom, 40 * 16 / 8);

    // Focused, Abort draws its dotted rectangle round the word, well inside
    // the face, not along the button's whole face.
    HWND abort = GetDlgItem(printing, IDCANCEL);
    ASSERT_NE(abort, 0);
    RECT face{};
    GetClientRect(abort, &face);
    auto pixels = [&] {
        std::vector<COLORREF> out;
        for (int y = 0; y < face.bottom; ++y)
            for (int x = 0; x < face.right; ++x) out.push_back(test_driver::pixel(abort, x, y));
        return out;
    };
    SetFocus(0);
    test_driver::drain();
    std::vector<COLORREF> plain = pixels();
    SetFocus(abort);
    test_driver::drain();
    std::vector<COLORREF> focused = pixels();
    int left = face.right, right = -1;
    for (int y = 0; y < face.bottom; ++y)
        for (int x = 0; x < face.right; ++x)
            if (plain[y * face.right + x] != focused[y * face.right + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left) << "focus changed nothing on the button";
    HDC hdc = GetDC(abort);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    int text_width = LOWORD(GetTextExtent(hdc, "Abort", 5));
    ReleaseDC(abort, hdc);
    int span = right - left + 1;
    EXPECT_LE(span, text_width + 6) << "the focus rectangle spans " << span << " of " << face.right << " pixels";
    EXPECT_LT(span, face.right - 8) << "the focus rectangle fills the face";
    g_printdb.end_job(owner);
}

}  // namespace
