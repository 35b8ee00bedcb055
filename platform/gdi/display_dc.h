// What USER needs from GDI: device contexts onto a window's part of a
// top-level surface, and the counts that leak tests compare.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"
#include "platform/win16/gdi.h"

namespace gdi {

// A display DC draws into `surface` with its logical (0, 0) at surface
// pixel `origin` and every pixel clipped to `clip` (surface coordinates,
// right/bottom exclusive). The DC starts with the stock black pen, white
// brush, system font, black text on a white opaque background.
HDC create_display_dc(std::shared_ptr<Surface> surface, POINT origin, RECT clip);
// Narrows the clip of a display DC further (BeginPaint's update rectangle).
void set_display_clip(HDC hdc, RECT clip);
// Frees a DC from create_display_dc; returns FALSE for any other handle.
BOOL delete_display_dc(HDC hdc);

// Objects in use, for tests that check that nothing leaks.
struct Counts {
    int dcs = 0;          // display, memory and printer DCs
    int objects = 0;      // pens, brushes, bitmaps and fonts, stock ones excluded
};
Counts counts();

// Drops every DC and non-stock object (test isolation).
void reset();

}  // namespace gdi
