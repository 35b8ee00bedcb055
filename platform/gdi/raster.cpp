// Span fills for the rasterizer: whole rows with std::fill when the pen
// mix is a plain copy, pixel by pixel otherwise.
#include "platform/gdi/raster.h"

namespace gdi {

void fill_box(Surface& s, const Box& box, uint32_t pixel, int rop2) {
    if (box.empty()) return;
    for (int y = box.top; y < box.bottom; ++y) {
        uint32_t* first = s.row(y) + box.left;
        uint32_t* last = s.row(y) + box.right;
        if (rop2 == rop2_copy) {
            std::fill(first, last, pixel);
        } else {
            for (uint32_t* p = first; p != last; ++p) *p = apply_rop2(rop2, pixel, *p);
        }
    }
}

void invert_box(Surface& s, const Box& box) {
    if (box.empty()) return;
    for (int y = box.top; y < box.bottom; ++y) {
        uint32_t* p = s.row(y) + box.left;
        for (int x = box.left; x < box.right; ++x, ++p) *p ^= 0x00FFFFFF;
    }
}

}  // namespace gdi
