// What the shape calls draw with: the DC's pen, brush and pen mix, and
// the shapes as a drawing target takes them (target_shapes.cpp).
#pragma once

#include <cstdint>

#include "platform/gdi/dc.h"

namespace gdi {

struct Paint {
    bool pen = false;  // false for a PS_NULL pen
    bool brush = false;  // false for a null brush
    int pen_width = 1;
    uint32_t pen_pixel = 0;
    uint32_t brush_pixel = 0;
    int rop2 = rop2_copy;
};

inline Paint paint_of(const Dc& dc) {
    const Object& pen = pen_of(dc);
    const Object& brush = brush_of(dc);
    Paint p;
    p.pen = pen.pen_style != PS_NULL;
    p.pen_width = pen.pen_width;
    p.pen_pixel = pixel_from_colorref(pen.colour);
    p.brush = !brush.null_brush;
    p.brush_pixel = pixel_from_colorref(brush.colour);
    p.rop2 = dc.state.rop2;
    return p;
}

// The ellipse inscribed in `box` (device pixels) with its outline and inside.
void target_ellipse(const Canvas& c, const Box& box, const Paint& p);
// A line from (px, py) to (ex, ey), device pixels, the end left out.
void target_line(const Canvas& c, int px, int py, int ex, int ey, const Paint& p);
// The inside of a polygon (device pixels), even-odd.
void target_polygon(const Canvas& c, const PointF* points, int count, const Paint& p);

}  // namespace gdi
