// Shapes on a drawing target: curves and polygons that cover the pixels
// the rasterizer would, since both fill the pixels whose centres lie
// inside; boxes go through Canvas::fill like every other fill.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/paint.h"

namespace gdi {
namespace {

double cross(const PointF& o, const PointF& a, const PointF& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of up to 16 points, counter-clockwise in a y-down plane.
int convex_hull(PointF* points, int count, PointF* hull) {
    std::sort(points, points + count, [](const PointF& a, const PointF& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    int k = 0;
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (int i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    return k - 1;
}

}  // namespace

// On a drawing target the ellipse is a curve that covers the pixels whose
// centres lie inside it, as Ellipse's rows do; the outline is a ring
// inside its edge, and the brush fills the rest.
void target_ellipse(const Canvas& c, const Box& box, const Paint& p) {
    constexpr double ring = 1;
    PointF a{double(box.left), double(box.top)}, b{double(box.right), double(box.bottom)};
    uint32_t pen = 0, brush = 0;
    bool with_brush = p.brush && mix_on_paper(p.rop2, p.brush_pixel, brush);
    if (!p.pen) {
        if (with_brush) c.target->fill_ellipse(a, b, 0, brush, c.target_clip);
        return;
    }
    if (!mix_on_paper(p.rop2, p.pen_pixel, pen)) return;
    if (with_brush) {
        // The brush goes over the whole shape in the pen's colour: one
        // edge between them, where two shapes meeting would leave a seam.
        c.target->fill_ellipse(a, b, 0, pen, c.target_clip);
        if (b.x - a.x > 2 * ring && b.y - a.y > 2 * ring)
            c.target->fill_ellipse({a.x + ring, a.y + ring}, {b.x - ring, b.y - ring}, 0, brush, c.target_clip);
        return;
    }
    c.target->fill_ellipse(a, b, ring, pen, c.target_clip);
}

// A line on a drawing target, covering the pixels Bresenham would. Along
// its longer axis the line takes the pixels from its start up to its end;
// across, the strip one pixel high (or wide) around the ideal line through
// their centres holds the centre of exactly the pixel Bresenham picks in
// each column (or row). A wide pen's square swept along that strip gives
// the squares that the rasterizer stamps at each pixel.
void target_line(const Canvas& c, int px, int py, int ex, int ey, const Paint& p) {
    uint32_t colour = 0;
    if ((px == ex && py == ey) || !mix_on_paper(p.rop2, p.pen_pixel, colour)) return;
    int w = std::max(1, static_cast<int>(p.pen_width));
    int lo = -(w - 1) / 2;
    // The first and last pixel index along an axis, the end left out.
    auto span = [](int from, int to, int& first, int& last) {
        first = from < to ? from : to + 1;
        last = from < to ? to - 1 : from;
        if (from == to) first = last = from;
    };
    if (px == ex || py == ey) {
        int x0, x1, y0, y1;
        span(px, ex, x0, x1);
        span(py, ey, y0, y1);
        c.fill({x0 + lo, y0 + lo, x1 + lo + w, y1 + lo + w}, p.pen_pixel, p.rop2);
        return;
    }
    bool x_major = std::abs(ex - px) >= std::abs(ey - py);
    // In (major, minor) coordinates, swapped back at the end.
    int a0 = x_major ? px : py, b0 = x_major ? py : px;
    int a1 = x_major ? ex : ey, b1 = x_major ? ey : ex;
    int first, last;
    span(a0, a1, first, last);
    double slope = static_cast<double>(b1 - b0) / (a1 - a0);
    auto centre = [&](double a) { return b0 + 0.5 + (a - a0 - 0.5) * slope; };
    double ends[2] = {static_cast<double>(first), static_cast<double>(last + 1)};
    PointF corners[16];
    int n = 0;
    for (double a : ends)
        for (double side : {-0.5, 0.5})
            for (int da : {lo, lo + w - 1})
                for (int db : {lo, lo + w - 1}) {
                    double major = a + da, minor = centre(a) + side + db;
                    corners[n++] = x_major ? PointF{major, minor} : PointF{minor, major};
                }
    PointF hull[17];
    int count = convex_hull(corners, n, hull);
    c.target->fill_polygon(hull, count, colour, c.target_clip);
}

void target_polygon(const Canvas& c, const PointF* points, int count, const Paint& p) {
    uint32_t colour = 0;
    if (p.brush && count >= 3 && mix_on_paper(p.rop2, p.brush_pixel, colour))
        c.target->fill_polygon(points, count, colour, c.target_clip);
}

}  // namespace gdi
