// GDI's object table: pens, brushes, bitmaps and fonts under one kind of
// handle, the stock objects among them. Stock objects are made once, live
// for the whole run and are never freed; reset() drops all the others.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/surface.h"
#include "platform/win16/gdi.h"

namespace gdi {

class FontFace;

enum class ObjectKind : uint8_t { pen, brush, bitmap, font };

struct Object {
    ObjectKind kind = ObjectKind::pen;
    bool stock = false;

    // Pens and brushes.
    COLORREF colour = 0;
    int16_t pen_style = PS_SOLID;
    int16_t pen_width = 1;  // 0 and 1 both draw one pixel
    bool null_brush = false;

    // Bitmaps: always 32-bit pixels; bits_per_pixel is what GetObject tells
    // and whether the bitmap counts as monochrome (1) for blits. Pens and
    // brushes keep their colours in a monochrome bitmap; only blits into and
    // out of one convert as Windows does.
    std::shared_ptr<Surface> surface;
    int bits_per_pixel = 32;

    // Fonts: the face at its size and the attributes asked for.
    std::shared_ptr<const FontFace> face;
    int16_t weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
};

// The object behind a handle, or null for 0, unknown and stale handles.
Object* find_object(HGDIOBJ handle);
// As find_object, and null unless the object is of `kind`.
Object* find_object(HGDIOBJ handle, ObjectKind kind);
// Enters a new object; 0 when the table is full.
HGDIOBJ add_object(std::unique_ptr<Object> object);

// The 1x1 monochrome bitmap that every new memory DC holds.
HBITMAP default_bitmap();
// A stock object that GetStockObject knows by its index, or 0.
HGDIOBJ stock_object(int index);
// A stock brush of the given colour, made on first use (system colours).
HBRUSH make_stock_brush(COLORREF colour);

int object_count();    // non-stock objects alive
void drop_objects();   // frees every non-stock object

// Largest bitmap accepted: 64 mega-pixels (256 MB of pixels).
constexpr long long max_bitmap_pixels = 64LL * 1024 * 1024;

}  // namespace gdi
