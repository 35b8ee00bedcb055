// The rasterizer's building blocks: boxes in surface pixels (right and
// bottom exclusive), the sixteen pen mixes of SetROP2, and span fills that
// every drawing call ends in. Callers clip first; these only draw.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/surface.h"

namespace gdi {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Box intersect(const Box& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    Box offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

inline Box bounds_of(const Surface& s) { return {0, 0, s.width(), s.height()}; }

// A binary raster operation as SetROP2 numbers them (R2_BLACK 1 ..
// R2_WHITE 16): code - 1 is the truth table of (pen, destination), bit
// 2 * pen + destination.
inline uint32_t apply_rop2(int rop2, uint32_t pen, uint32_t dst) {
    unsigned table = static_cast<unsigned>(rop2 - 1) & 15u;
    uint32_t result = 0;
    if (table & 1) result |= ~pen & ~dst;
    if (table & 2) result |= ~pen & dst;
    if (table & 4) result |= pen & ~dst;
    if (table & 8) result |= pen & dst;
    return result & 0x00FFFFFF;
}

constexpr int rop2_copy = 13;  // R2_COPYPEN

// Fills `box`, already clipped to the surface, with `pixel` mixed by `rop2`.
void fill_box(Surface& s, const Box& box, uint32_t pixel, int rop2 = rop2_copy);
// One pixel, clipped to `clip` (which must lie inside the surface).
inline void plot(Surface& s, const Box& clip, int x, int y, uint32_t pixel, int rop2 = rop2_copy) {
    if (!clip.contains(x, y)) return;
    uint32_t& d = s.row(y)[x];
    d = rop2 == rop2_copy ? pixel : apply_rop2(rop2, pixel, d);
}
// Inverts every pixel of `box`, already clipped.
void invert_box(Surface& s, const Box& box);

}  // namespace gdi
