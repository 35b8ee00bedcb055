// What a device that keeps shapes as shapes draws on (a page of a PDF):
// GDI works out every shape's pixels with its own rules and hands over
// boxes, outlines and images in device pixels of the page, so that what
// the device makes of them covers the same pixels as GDI's rasterizer.
#pragma once

#include <cstdint>

#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"

namespace gdi {

// A point in device pixels; pixel (x, y) is the square from (x, y) to
// (x + 1, y + 1), so that a pixel's centre is at (x + 0.5, y + 0.5).
struct PointF {
    double x = 0, y = 0;
};

class DrawingTarget {
public:
    virtual ~DrawingTarget() = default;
    // The page in device pixels: nothing is drawn outside it.
    virtual Box bounds() const = 0;
    // Boxes, already clipped, filled together in one colour (0x00RRGGBB)
    // as one shape, so that boxes that touch show no seam between them.
    virtual void fill_boxes(const Box* boxes, int count, uint32_t colour) = 0;
    // The ellipse inscribed in the box from `top_left` to `bottom_right`,
    // cut to `clip`; with a `ring` width, only the outline that wide
    // inside its edge (the ellipse less the one `ring` further in).
    virtual void fill_ellipse(PointF top_left, PointF bottom_right, double ring, uint32_t colour,
                              const Box& clip) = 0;
    // A polygon filled by the even-odd rule, cut to `clip`.
    virtual void fill_polygon(const PointF* points, int count, uint32_t colour, const Box& clip) = 0;
    // Pixels stretched over `box` (each pixel a block, not smoothed), cut
    // to `clip`; with `alpha` the top byte of each pixel is its opacity
    // (0 lets the page show through, and then the pixel must be 0), else
    // every pixel is opaque.
    virtual void draw_image(const Box& box, const Surface& pixels, bool alpha, const Box& clip) = 0;
};

// A target cannot read back what it holds, so a pen mix or raster
// operation that reads the page takes the page to be white paper
// there: the mix gives one colour, or nothing (false) when it would
// leave the page as it was.
constexpr uint32_t paper = 0x00FFFFFF;
constexpr int rop2_nop = 11;  // R2_NOP

inline bool mix_on_paper(int rop2, uint32_t pen, uint32_t& colour) {
    if (rop2 == rop2_nop) return false;
    colour = apply_rop2(rop2, pen, paper);
    return true;
}

}  // namespace gdi
