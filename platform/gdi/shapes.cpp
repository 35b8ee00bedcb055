// Pen and brush drawing with GDI's pixel rules: Rectangle and Ellipse
// inside their right/bottom-exclusive box, lines without their last pixel,
// polygons, single pixels. Everything is clipped to the DC's clip and its
// surface; on a drawing target the same pixels go there as shapes.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/paint.h"
#include "platform/kernel/journal.h"

using namespace gdi;

namespace {

constexpr COLORREF clr_invalid = 0xFFFFFFFF;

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

// Bresenham from (px, py) to (ex, ey), device pixels, the end point
// itself left out so that joined lines do not draw their corners twice.
void line(const Canvas& c, int px, int py, int ex, int ey, const Paint& p) {
    if (c.target) {
        target_line(c, px, py, ex, ey, p);
        return;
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
}

// Row by row, the pixels whose centres lie between the outline's crossings
// of the row's centre line, taken in pairs (even-odd).
void fill_polygon_rows(const Canvas& c, const std::vector<PointF>& corners, uint32_t pixel, int rop2) {
    double top = corners[0].y, bottom = top;
    for (const PointF& q : corners) top = std::min(top, q.y), bottom = std::max(bottom, q.y);
    int first = std::max(static_cast<int>(std::floor(top)), c.clip.top);
    int last = std::min(static_cast<int>(std::ceil(bottom)), c.clip.bottom);
    std::vector<double> xs;
    for (int y = first; y < last; ++y) {
        double centre = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < corners.size(); ++i) {
            const PointF& a = corners[i];
            const PointF& b = corners[(i + 1) % corners.size()];
            if ((a.y <= centre) != (b.y <= centre)) xs.push_back(a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            int x0 = static_cast<int>(std::ceil(xs[i] - 0.5)), x1 = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
            if (x1 > x0) c.fill({x0, y, x1, y + 1}, pixel, rop2);
        }
    }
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

// From the current position to (x, y).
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
    if (p.pen) line(c, px, py, ex, ey, p);
    return TRUE;
}

// The inside first, the pixels whose centres lie inside the outline with
// the even-odd rule (ALTERNATE, Windows' default), then the outline with
// the pen, edge by edge as LineTo draws them.
BOOL Polygon(HDC hdc, const POINT* points, int16_t count) {
    JOURNAL("Polygon", hdc, count);
    Canvas c = canvas_of(hdc);
    if (!c || !points || count < 2) return FALSE;
    Paint p = paint_of(*c.dc);
    std::vector<PointF> corners(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) corners[i] = {double(points[i].x + c.dx), double(points[i].y + c.dy)};
    if (c.target)
        target_polygon(c, corners.data(), count, p);
    else if (p.brush)
        fill_polygon_rows(c, corners, p.brush_pixel, p.rop2);
    if (!p.pen) return TRUE;
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        line(c, a.x + c.dx, a.y + c.dy, b.x + c.dx, b.y + c.dy, p);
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
