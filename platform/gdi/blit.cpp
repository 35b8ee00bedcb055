// Block transfers: PatBlt, BitBlt and StretchBlt with any of the 256
// ternary raster operations (source, brush pattern and destination),
// nearest-neighbour stretching, and monochrome conversion as Windows does.
#include <algorithm>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/kernel/journal.h"

using namespace gdi;

namespace {

// The operation byte of a raster code is its truth table over pattern
// (0xF0), source (0xCC) and destination (0xAA).
uint32_t rop3(unsigned code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & 0x00FFFFFF;
}

bool uses_source(unsigned code) { return (((code >> 2) ^ code) & 0x33) != 0; }
bool uses_pattern(unsigned code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

constexpr unsigned op_srccopy = 0xCC, op_patcopy = 0xF0, op_blackness = 0x00, op_whiteness = 0xFF,
                   op_dstinvert = 0x55;

// Fills a destination box (already clipped) without a source.
void pattern_fill(Surface& s, const Box& box, unsigned code, uint32_t pattern) {
    switch (code) {
    case op_patcopy: fill_box(s, box, pattern); return;
    case op_blackness: fill_box(s, box, 0); return;
    case op_whiteness: fill_box(s, box, 0x00FFFFFF); return;
    case op_dstinvert: invert_box(s, box); return;
    default: break;
    }
    for (int y = box.top; y < box.bottom; ++y) {
        uint32_t* row = s.row(y);
        for (int x = box.left; x < box.right; ++x) row[x] = rop3(code, pattern, 0, row[x]);
    }
}

// The same on a drawing target, over white paper: one colour, or nothing
// where the operation leaves the destination as it is.
void pattern_fill(const Canvas& c, const Box& box, unsigned code, uint32_t pattern) {
    if (!c.target) {
        pattern_fill(*c.surface, box.intersect(c.clip), code, pattern);
        return;
    }
    if (code == 0xAA) return;
    c.fill(box, rop3(code, pattern, 0, paper));
}

bool pattern_of(const Dc& dc, unsigned code, uint32_t& pattern) {
    const Object& brush = brush_of(dc);
    pattern = pixel_from_colorref(brush.colour);
    return !(uses_pattern(code) && brush.null_brush);  // a null brush paints nothing
}

// How a source pixel reads in the destination: a monochrome source gives
// the destination's text colour for black and its background for white; a
// colour source going into a monochrome bitmap is white where it has the
// source's background colour and black elsewhere.
struct Convert {
    enum class Mode { none, from_mono, to_mono } mode = Mode::none;
    uint32_t white = 0, black = 0, key = 0;

    uint32_t operator()(uint32_t v) const {
        switch (mode) {
        case Mode::none: return v;
        case Mode::from_mono: return v == 0x00FFFFFF ? white : black;
        case Mode::to_mono: return v == key ? 0x00FFFFFF : 0;
        }
        return v;
    }
};

Convert conversion(const Dc& dest, const Dc& src) {
    Convert c;
    bool dest_mono = bits_per_pixel_of(dest) == 1, src_mono = bits_per_pixel_of(src) == 1;
    if (src_mono && !dest_mono) {
        c.mode = Convert::Mode::from_mono;
        c.white = pixel_from_colorref(dest.state.bk_colour);
        c.black = pixel_from_colorref(dest.state.text_colour);
    } else if (!src_mono && dest_mono) {
        c.mode = Convert::Mode::to_mono;
        c.key = pixel_from_colorref(src.state.bk_colour);
    }
    return c;
}

// Destination pixel i of a run of `dst_len` samples source pixel
// floor(i * src_len / dst_len); -1 marks samples outside the source.
std::vector<int> sample_map(int first, int last, int dst_len, int src_origin, int src_len, int src_limit) {
    std::vector<int> map(static_cast<size_t>(last - first));
    for (int i = first; i < last; ++i) {
        long long j = src_origin + static_cast<long long>(i) * src_len / dst_len;
        map[i - first] = j >= 0 && j < src_limit ? static_cast<int>(j) : -1;
    }
    return map;
}

struct Transfer {
    int x, y, width, height;  // the destination box, logical
    int src_x, src_y, src_width, src_height;
    unsigned code;
    uint32_t pattern;
};

void transfer(const Canvas& d, const Canvas& s, const Transfer& t);

// On a drawing target the destination's part becomes an image. A plain
// copy that stretches a part of its source lying inside it goes as the
// source's own pixels, stretched by the target; anything else is drawn
// over white paper as on any surface and put on the page as it is.
void transfer_to_target(const Canvas& d, const Canvas& s, const Transfer& t) {
    Box dest = d.to_device(t.x, t.y, t.x + t.width, t.y + t.height);
    Box vis = dest.intersect(d.target_clip);
    if (vis.empty()) return;
    Box part{t.src_x + s.dx, t.src_y + s.dy, t.src_x + s.dx + t.src_width, t.src_y + s.dy + t.src_height};
    bool stretched = t.width != t.src_width || t.height != t.src_height;
    Box in_source = part.intersect(bounds_of(*s.surface));
    bool whole = !part.empty() && in_source.left == part.left && in_source.top == part.top &&
                 in_source.right == part.right && in_source.bottom == part.bottom;
    if (stretched && whole && t.code == op_srccopy && conversion(*d.dc, *s.dc).mode == Convert::Mode::none) {
        Surface pixels(t.src_width, t.src_height);
        for (int row = 0; row < t.src_height; ++row) {
            const uint32_t* from = s.surface->row(part.top + row) + part.left;
            std::copy(from, from + t.src_width, pixels.row(row));
        }
        d.target->draw_image(dest, pixels, false, d.target_clip);
        return;
    }
    if (static_cast<long long>(vis.right - vis.left) * (vis.bottom - vis.top) > max_bitmap_pixels) return;
    Surface image(vis.right - vis.left, vis.bottom - vis.top, paper);
    Canvas scratch = d;
    scratch.target = nullptr;
    scratch.surface = &image;
    scratch.clip = bounds_of(image);
    scratch.dx = d.dx - vis.left;
    scratch.dy = d.dy - vis.top;
    transfer(scratch, s, t);
    d.target->draw_image(vis, image, false, vis);
}

BOOL stretch(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y, int src_width,
             int src_height, DWORD rop) {
    Canvas d = canvas_of(dest);
    if (!d || width < 0 || height < 0) return FALSE;
    unsigned code = (rop >> 16) & 0xFF;
    uint32_t pattern = 0;
    bool paint = pattern_of(*d.dc, code, pattern);
    Box box = d.to_device(x, y, x + width, y + height);
    if (!uses_source(code)) {
        if (paint) pattern_fill(d, box, code, pattern);
        return TRUE;
    }
    Canvas s = canvas_of(src);
    if (!s || src_width < 0 || src_height < 0) return FALSE;
    if (src_width == 0 || src_height == 0 || !paint) return TRUE;
    Transfer t{x, y, width, height, src_x, src_y, src_width, src_height, code, pattern};
    if (d.target)
        transfer_to_target(d, s, t);
    else
        transfer(d, s, t);
    return TRUE;
}

void transfer(const Canvas& d, const Canvas& s, const Transfer& t) {
    const int x = t.x, y = t.y, width = t.width, height = t.height;
    const int src_x = t.src_x, src_y = t.src_y, src_width = t.src_width, src_height = t.src_height;
    const unsigned code = t.code;
    const uint32_t pattern = t.pattern;
    Box box = d.to_device(x, y, x + width, y + height);
    Box vis = box.intersect(d.clip);
    if (vis.empty()) return;

    std::vector<int> xs = sample_map(vis.left - box.left, vis.right - box.left, width, src_x + s.dx, src_width,
                                     s.surface->width());
    std::vector<int> ys = sample_map(vis.top - box.top, vis.bottom - box.top, height, src_y + s.dy, src_height,
                                     s.surface->height());
    // Copying within one surface reads from a copy of the source rows, so
    // overlapping boxes (scrolling) see the pixels as they were before.
    std::vector<uint32_t> snapshot;
    int first_row = 0;
    if (s.surface == d.surface) {
        int lo = s.surface->height(), hi = -1;
        for (int sy : ys)
            if (sy >= 0) lo = std::min(lo, sy), hi = std::max(hi, sy);
        if (hi >= lo) {
            first_row = lo;
            snapshot.assign(s.surface->row(lo), s.surface->row(hi) + s.surface->width());
        }
    }
    auto source_row = [&](int sy) -> const uint32_t* {
        if (snapshot.empty()) return s.surface->row(sy);
        return snapshot.data() + static_cast<size_t>(sy - first_row) * s.surface->width();
    };
    Convert convert = conversion(*d.dc, *s.dc);
    bool plain = code == op_srccopy && convert.mode == Convert::Mode::none;
    for (int row = vis.top; row < vis.bottom; ++row) {
        int sy = ys[row - vis.top];
        if (sy < 0) continue;
        uint32_t* dst_row = d.surface->row(row) + vis.left;
        // A plain copy that enlarges repeats the row it has just written.
        if (plain && row > vis.top && ys[row - vis.top - 1] == sy) {
            const uint32_t* above = d.surface->row(row - 1) + vis.left;
            std::copy(above, above + (vis.right - vis.left), dst_row);
            continue;
        }
        const uint32_t* src_row = source_row(sy);
        for (size_t i = 0; i < xs.size(); ++i) {
            int sx = xs[i];
            if (sx < 0) continue;
            uint32_t v = convert(src_row[sx]);
            dst_row[i] = plain ? v : rop3(code, pattern, v, dst_row[i]);
        }
    }
}

}  // namespace

BOOL PatBlt(HDC hdc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) {
    JOURNAL("PatBlt", hdc, x, y, width, height, static_cast<long>(rop));
    Canvas c = canvas_of(hdc);
    unsigned code = (rop >> 16) & 0xFF;
    if (!c || uses_source(code)) return FALSE;
    int left = x, top = y, right = x + width, bottom = y + height;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    uint32_t pattern = 0;
    if (!pattern_of(*c.dc, code, pattern)) return TRUE;
    pattern_fill(c, c.to_device(left, top, right, bottom), code, pattern);
    return TRUE;
}

BOOL BitBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src, int16_t src_x, int16_t src_y,
            DWORD rop) {
    JOURNAL("BitBlt", dest, x, y, width, height, src, src_x, src_y, static_cast<long>(rop));
    return stretch(dest, x, y, width, height, src, src_x, src_y, width, height, rop);
}

// Negative sizes (mirroring) are refused.
BOOL StretchBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src, int16_t src_x, int16_t src_y,
                int16_t src_width, int16_t src_height, DWORD rop) {
    JOURNAL("StretchBlt", dest, x, y, width, height, src, src_x, src_y, src_width, src_height, static_cast<long>(rop));
    return stretch(dest, x, y, width, height, src, src_x, src_y, src_width, src_height, rop);
}
