// Pen and brush drawing with GDI's pixel rules: Rectangle and Ellipse
// inside their right/bottom-exclusive box, lines without their last pixel,
// single pixels. Everything is clipped to the DC's clip and its surface.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/kernel/journal.h"

using namespace gdi;

namespace {

constexpr COLORREF clr_invalid = 0xFFFFFFFF;

struct Paint {
    bool pen = false;  // false for a PS_NULL pen
    bool brush = false;  // false for a null brush
    int pen_width = 1;
    uint32_t pen_pixel = 0;
    uint32_t brush_pixel = 0;
    int rop2 = rop2_copy;
};

Paint paint_of(const Dc& dc) {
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

// Windows normalises the corners; with a null pen the shape is one pixel
// narrower and lower, since the outline it would have had is not drawn.
Box shape_box(const Canvas& c, int left, int top, int right, int bottom, bool pen) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    Box box = c.to_device(left, top, right, bottom);
    if (!pen) {
        box.right -= 1;
        box.bottom -= 1;
    }
    return box;
}

// A horizontal run of pixels [x0, x1] on row y.
void run(const Canvas& c, int y, int x0, int x1, uint32_t pixel, int rop2) {
    if (x1 >= x0) c.fill({x0, y, x1 + 1, y + 1}, pixel, rop2);
}

// On a drawing target the ellipse is a curve that covers the pixels whose
// centres lie inside it, as the rows below do; the outline is a ring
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

}  // namespace

// The pen draws its outline inside the box (a wide pen grows inwards, as
// PS_INSIDEFRAME does) and the brush fills what the outline leaves.
BOOL Rectangle(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    JOURNAL("Rectangle", hdc, left, top, right, bottom);
    Canvas c = canvas_of(hdc);
    if (!c) return FALSE;
    Paint p = paint_of(*c.dc);
    Box box = shape_box(c, left, top, right, bottom, p.pen);
    if (box.empty()) return TRUE;
    if (!p.pen) {
        if (p.brush) c.fill(box, p.brush_pixel, p.rop2);
        return TRUE;
    }
    // Outline and inside share no pixel, so when they have one colour the
    // whole box is one fill, whatever the pen mix.
    if (p.brush && p.brush_pixel == p.pen_pixel) {
        c.fill(box, p.pen_pixel, p.rop2);
        return TRUE;
    }
    int w = p.pen_width;
    int top_end = std::min(box.top + w, box.bottom);
    int bottom_start = std::max(box.bottom - w, top_end);
    int left_end = std::min(box.left + w, box.right);
    int right_start = std::max(box.right - w, left_end);
    const Box inside{left_end, top_end, right_start, bottom_start};
    // On a target, where every mix is one colour, the inside may go over
    // the whole box in the pen's colour: two fills instead of five.
    if (c.target && p.brush) {
        c.fill(box, p.pen_pixel, p.rop2);
        c.fill(inside, p.brush_pixel, p.rop2);
        return TRUE;
    }
    const Box outline[] = {{box.left, box.top, box.right, top_end},
                           {box.left, bottom_start, box.right, box.bottom},
                           {box.left, top_end, left_end, bottom_start},
                           {right_start, top_end, box.right, bottom_start}};
    c.fill(outline, 4, p.pen_pixel, p.rop2);
    if (p.brush) c.fill(inside, p.brush_pixel, p.rop2);
    return TRUE;
}

// Row by row: each row's span of the ellipse inscribed in the box; the
// outline takes the ends of each span, stretched so that it joins the
// spans of the rows above and below.
BOOL Ellipse(HDC hdc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    JOURNAL("Ellipse", hdc, left, top, right, bottom);
    Canvas c = canvas_of(hdc);
    if (!c) return FALSE;
    Paint p = paint_of(*c.dc);
    Box box = shape_box(c, left, top, right, bottom, p.pen);
    if (box.empty()) return TRUE;
    if (c.target) {
        target_ellipse(c, box, p);
        return TRUE;
    }
    int w = box.right - box.left, h = box.bottom - box.top;
    std::vector<int> x0(h), x1(h);
    for (int y = 0; y < h; ++y) {
        double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
        double half = w / 2.0 * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        x0[y] = static_cast<int>(std::ceil(w / 2.0 - half - 0.5));
        x1[y] = static_cast<int>(std::floor(w / 2.0 + half - 0.5));
        if (x0[y] > x1[y]) x0[y] = x1[y] = (w - 1) / 2;
    }
    for (int y = 0; y < h; ++y) {
        int dev_y = box.top + y;
        int a = box.left + x0[y], b = box.left + x1[y];
        if (!p.pen) {
            if (p.brush) run(c, dev_y, a, b, p.brush_pixel, p.rop2);
            continue;
        }
        bool edge = y == 0 || y == h - 1;
        int left_end = edge ? x1[y] : std::max(x0[y], std::max(x0[y - 1], x0[y + 1]) - 1);
        int right_start = edge ? x0[y] : std::min(x1[y], std::min(x1[y - 1], x1[y + 1]) + 1);
        left_end = std::min(left_end, x1[y]);
        right_start = std::max(right_start, x0[y]);
        if (left_end + 1 >= right_start) {
            run(c, dev_y, a, b, p.pen_pixel, p.rop2);
            continue;
        }
        run(c, dev_y, a, box.left + left_end, p.pen_pixel, p.rop2);
        run(c, dev_y, box.left + right_start, b, p.pen_pixel, p.rop2);
        if (p.brush) run(c, dev_y, box.left + left_end + 1, box.left + right_start - 1, p.brush_pixel, p.rop2);
    }
    return TRUE;
}

DWORD MoveTo(HDC hdc, int16_t x, int16_t y) {
    JOURNAL("MoveTo", hdc, x, y);
    Dc* dc = find_dc(hdc);
    if (!dc) return 0;
    DWORD previous = MAKELONG(dc->state.pos_x, dc->state.pos_y);
    dc->state.pos_x = x;
    dc->state.pos_y = y;
    return previous;
}

// Bresenham from the current position to (x, y), the end point itself
// left out so that joined lines do not draw their corners twice.
BOOL LineTo(HDC hdc, int16_t x, int16_t y) {
    JOURNAL("LineTo", hdc, x, y);
    Canvas c = canvas_of(hdc);
    if (!c) return FALSE;
    DcState& s = c.dc->state;
    int px = s.pos_x + c.dx, py = s.pos_y + c.dy;
    int ex = x + c.dx, ey = y + c.dy;
    s.pos_x = x;
    s.pos_y = y;
    Paint p = paint_of(*c.dc);
    if (!p.pen) return TRUE;
    if (c.target) {
        target_line(c, px, py, ex, ey, p);
        return TRUE;
    }
    int dx = std::abs(ex - px), dy = -std::abs(ey - py);
    int sx = px < ex ? 1 : -1, sy = py < ey ? 1 : -1;
    int err = dx + dy;
    int lo = -(p.pen_width - 1) / 2;
    while (px != ex || py != ey) {
        if (p.pen_width <= 1)
            plot(*c.surface, c.clip, px, py, p.pen_pixel, p.rop2);
        else
            c.fill({px + lo, py + lo, px + lo + p.pen_width, py + lo + p.pen_width}, p.pen_pixel, p.rop2);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            py += sy;
        }
    }
    return TRUE;
}

// Returns the colour set, or -1 when the point lies outside the clip.
COLORREF SetPixel(HDC hdc, int16_t x, int16_t y, COLORREF colour) {
    JOURNAL("SetPixel", hdc, x, y, static_cast<long>(colour));
    Canvas c = canvas_of(hdc);
    if (c && c.target && c.target_clip.contains(x + c.dx, y + c.dy)) {
        c.fill(Box{x + c.dx, y + c.dy, x + c.dx + 1, y + c.dy + 1}, pixel_from_colorref(colour));
        return colour & 0x00FFFFFF;
    }
    if (!c || !c.clip.contains(x + c.dx, y + c.dy)) return clr_invalid;
    c.surface->row(y + c.dy)[x + c.dx] = pixel_from_colorref(colour);
    return colour & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int16_t x, int16_t y) {
    JOURNAL("GetPixel", hdc, x, y);
    Canvas c = canvas_of(hdc);
    if (!c || !c.clip.contains(x + c.dx, y + c.dy)) return clr_invalid;
    return colorref_from_pixel(c.surface->row(y + c.dy)[x + c.dx]);
}
