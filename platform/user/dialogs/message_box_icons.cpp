// The message box pictures, drawn pixel by pixel: each shape is a test of
// whether a pixel's centre lies inside it, outlined in black where an inside
// pixel touches an outside one (diagonals too); symbols are small pixel maps.
#include "platform/user/dialogs/dialogs.h"
#include "platform/win16/gdi.h"

#include <cmath>
#include <cstring>

namespace user {
namespace {

constexpr int size = message_box_icon_size;

using Shape = bool (*)(int x, int y);

bool in_circle(int x, int y, double cx, double cy, double r) {
    double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    return dx * dx + dy * dy <= r * r;
}

// The yellow warning triangle: apex at the top centre, base on row 30.
bool triangle(int x, int y) {
    if (y < 1 || y > 30) return false;
    double half = 0.5 + (y - 1) * 15.0 / 29.0;
    return std::fabs(x + 0.5 - 16.0) <= half;
}

bool disc(int x, int y) { return in_circle(x, y, 16.0, 16.0, 15.0); }

bool in_triangle(double px, double py, double ax, double ay, double bx, double by, double cx, double cy) {
    auto side = [&](double x0, double y0, double x1, double y1) { return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0); };
    double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// A round speech balloon with its tail running down to the lower left.
bool balloon(int x, int y) {
    return in_circle(x, y, 16.0, 14.0, 13.4) || in_triangle(x + 0.5, y + 0.5, 6.0, 21.0, 13.0, 26.0, 3.0, 31.5);
}

void draw_shape(HDC hdc, int ox, int oy, Shape shape, COLORREF fill) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!shape(x, y)) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) edge = edge || !shape(x + dx, y + dy);
            SetPixel(hdc, static_cast<int16_t>(ox + x), static_cast<int16_t>(oy + y), edge ? RGB(0, 0, 0) : fill);
        }
}

// A symbol drawn from rows of '#' (ink) and '.' (left alone), centred on
// the column `cx` with its top row at `top`.
void draw_symbol(HDC hdc, int ox, int oy, const char* const* rows, int count, int cx, int top, COLORREF ink) {
    for (int row = 0; row < count; ++row) {
        int width = static_cast<int>(std::strlen(rows[row]));
        int left = cx - width / 2;
        for (int col = 0; col < width; ++col)
            if (rows[row][col] == '#')
                SetPixel(hdc, static_cast<int16_t>(ox + left + col), static_cast<int16_t>(oy + top + row), ink);
    }
}

constexpr const char* exclamation_mark[] = {
    ".####.", ".####.", ".####.", ".####.", ".####.", ".####.", "..##..", "..##..",
    "..##..", "..##..", "......", "......", ".####.", ".####.", ".####.",
};

constexpr const char* question_mark[] = {
    "..######..", ".########.", "###....###", "##......##", "......####", ".....####.", "....###...",
    "....##....", "....##....", "..........", "....##....", "....##....", "....##....",
};

constexpr const char* information_mark[] = {
    "..###.", "..###.", "......", "......", ".####.", "..###.", "..###.", "..###.",
    "..###.", "..###.", "..###.", ".#####",
};

// The white cross of the stop sign, three pixels thick.
void draw_cross(HDC hdc, int ox, int oy) {
    for (int i = 9; i <= 22; ++i)
        for (int d = -1; d <= 1; ++d) {
            SetPixel(hdc, static_cast<int16_t>(ox + i + d), static_cast<int16_t>(oy + i), RGB(255, 255, 255));
            SetPixel(hdc, static_cast<int16_t>(ox + 31 - i + d), static_cast<int16_t>(oy + i), RGB(255, 255, 255));
        }
}

template <size_t N>
constexpr int rows_of(const char* const (&)[N]) {
    return static_cast<int>(N);
}

}  // namespace

void draw_message_box_icon(HDC hdc, int x, int y, UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONHAND:
            draw_shape(hdc, x, y, disc, RGB(255, 0, 0));
            draw_cross(hdc, x, y);
            break;
        case MB_ICONQUESTION:
            draw_shape(hdc, x, y, balloon, RGB(255, 255, 255));
            draw_symbol(hdc, x, y, question_mark, rows_of(question_mark), 16, 8, RGB(0, 0, 255));
            break;
        case MB_ICONEXCLAMATION:
            draw_shape(hdc, x, y, triangle, RGB(255, 255, 0));
            draw_symbol(hdc, x, y, exclamation_mark, rows_of(exclamation_mark), 16, 10, RGB(0, 0, 0));
            break;
        case MB_ICONASTERISK:
            draw_shape(hdc, x, y, balloon, RGB(255, 255, 255));
            draw_symbol(hdc, x, y, information_mark, rows_of(information_mark), 16, 8, RGB(0, 0, 255));
            break;
    }
}

}  // namespace user
