// The message box pictures, drawn pixel by pixel: each shape is a test of
// whether a pixel's centre lies inside it, outlined in black where an
// inside pixel touches an outside one; the symbols are small pixel maps.
#include "platform/user/message_box_icons.h"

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

// A round speech balloon with its tail running down to the lower left.
bool balloon(int x, int y) {
    if (in_circle(x, y, 16.5, 13.5, 13.0)) return true;
    // The tail: a triangle from the balloon's lower left to (4, 31).
    if (y < 22 || y > 31) return false;
    double t = (y - 22) / 9.0;
    double left = 9.0 + (4.0 - 9.0) * t, right = 15.0 + (4.0 - 15.0) * t;
    return x + 0.5 >= left && x + 0.5 <= right + 0.5;
}

void draw_shape(HDC hdc, int ox, int oy, Shape shape, COLORREF fill) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!shape(x, y)) continue;
            bool edge = !shape(x - 1, y) || !shape(x + 1, y) || !shape(x, y - 1) || !shape(x, y + 1);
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
            draw_symbol(hdc, x, y, question_mark, rows_of(question_mark), 17, 7, RGB(0, 0, 255));
            break;
        case MB_ICONEXCLAMATION:
            draw_shape(hdc, x, y, triangle, RGB(255, 255, 0));
            draw_symbol(hdc, x, y, exclamation_mark, rows_of(exclamation_mark), 16, 10, RGB(0, 0, 0));
            break;
        case MB_ICONASTERISK:
            draw_shape(hdc, x, y, balloon, RGB(255, 255, 255));
            draw_symbol(hdc, x, y, information_mark, rows_of(information_mark), 17, 7, RGB(0, 0, 255));
            break;
    }
}

}  // namespace user
