// Bitmaps for the rest of the platform: USER makes icons and loaded
// pictures into bitmap objects and draws icons; tests read pixels back.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/win16/gdi.h"

namespace gdi {

// A new colour bitmap holding a copy of `pixels`; 0 when it is empty or
// too large.
HBITMAP create_bitmap_from_surface(const Surface& pixels);
// The pixels of a bitmap, or null for any other handle.
const Surface* bitmap_surface(HBITMAP bitmap);

// Draws an icon the way Windows does: each destination pixel inside the
// DC's clip becomes (destination AND mask) XOR image. Both surfaces have
// the same size; (x, y) is in the DC's logical coordinates.
BOOL draw_masked(HDC hdc, int x, int y, const Surface& image, const Surface& mask);

}  // namespace gdi
