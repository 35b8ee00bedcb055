// BITMAP_CLASS: a bitmap shown through a memory DC compatible with the
// target DC, with BitBlt at its own size or StretchBlt to any size.
#include "window_classes/drawing_classes.h"

// bitmap_info starts empty, so a draw before set_bitmap copies nothing.
BITMAP_CLASS::BITMAP_CLASS() : bitmap(0), bitmap_info(), memory_dc(0), owns_bitmap(0) {}

BITMAP_CLASS::~BITMAP_CLASS()
{
    close_bitmap();
}

void BITMAP_CLASS::draw(int x, int y)
{
    BitBlt(get_hdc(), static_cast<int16_t>(x), static_cast<int16_t>(y), bitmap_info.bmWidth, bitmap_info.bmHeight,
           memory_dc, 0, 0, SRCCOPY);
}

void BITMAP_CLASS::draw_at_origin()
{
    draw(0, 0);
}

void BITMAP_CLASS::set_bitmap(HBITMAP h)
{
    bitmap = h;
    if (!memory_dc) memory_dc = CreateCompatibleDC(get_hdc());
    if (bitmap) {
        GetObject(bitmap, sizeof(BITMAP), &bitmap_info);
        // From here on the field holds the memory DC's own bitmap.
        bitmap = SelectObject(memory_dc, bitmap);
    }
}

void BITMAP_CLASS::stretch(int width, int height)
{
    StretchBlt(get_hdc(), 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height), memory_dc, 0, 0,
               bitmap_info.bmWidth, bitmap_info.bmHeight, SRCCOPY);
}

void BITMAP_CLASS::close_bitmap()
{
    if (memory_dc && bitmap) bitmap = SelectObject(memory_dc, bitmap);
    if (memory_dc) {
        DeleteDC(memory_dc);
        memory_dc = 0;
    }
    if (bitmap && owns_bitmap) DeleteObject(bitmap);
    bitmap = 0;
}
